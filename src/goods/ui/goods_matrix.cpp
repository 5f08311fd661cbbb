#include "goods/ui/goods_matrix.h"

#include "common/core/matrix_text.h"
#include "common/core/text_items.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/tree.h"

namespace goods {

namespace {

// Titles of a matrix: no text means no titles (a goods without parameters).
std::vector<std::string> titleList(const std::string& text, const std::string& sep) {
    if (text.empty()) return {};
    return common::splitItems(text, sep);
}

constexpr int kBlue = 0xFF0000, kRed = 0x0000FF;
constexpr int kCentre = 5;

}  // namespace

void buildMatrixGrid(rt::Grid& grid, const std::string& matrixText, const std::string& caption, int mode,
                     const std::string& rowSep, const std::string& cellSep, const std::string& rowTitles,
                     const std::string& columnTitles, const std::string& titleSep) {
    const bool totals = mode == kMatrixTotalsMode;
    if (totals)
        for (int c = 1; c < grid.colCount(); ++c) grid.removeColumnTotal(c);
    grid.clear();
    grid.setRowCount(1);

    std::vector<std::string> rowNames = titleList(rowTitles, titleSep);
    std::vector<std::string> colNames = titleList(columnTitles, titleSep);
    const int R = static_cast<int>(rowNames.size()) + 2, C = static_cast<int>(colNames.size()) + 2;
    rowNames.emplace_back();
    colNames.emplace_back();

    std::vector<std::string> rows = matrixText.empty() ? std::vector<std::string>{} : common::splitItems(matrixText, rowSep);
    rows.resize(static_cast<size_t>(R - 1));

    grid.setColCount(C);
    grid.setRowCount(R);
    grid.setBold({0, 0, 1, C}, true);
    grid.setAlignment({0, 0, 1, C}, kCentre);
    const bool liveTotals = totals && R >= 3;
    if (totals) {
        for (int c = 1; c < C; ++c) {
            grid.setColumnKind(c, rt::CellKind::Numeric, 2);
            if (liveTotals) grid.setColumnTotal(c, 1, R - 2, R - 1);
        }
    }

    for (int r = 0; r < R; ++r) {
        double sum = 0;
        if (r == 0) {
            for (int c = 1; c < C; ++c) grid.setText(0, c, colNames[c - 1]);
        } else {
            std::vector<std::string> cells = common::splitItems(rows[r - 1], cellSep);
            cells.resize(static_cast<size_t>(C - 1));
            grid.setText(r, 0, rowNames[r - 1]);
            for (int c = 1; c < C; ++c) {
                grid.setText(r, c, cells[c - 1]);
                if (totals && c <= C - 2) sum += rt::textToNumber(cells[c - 1]);
            }
        }
        if (totals) grid.setText(r, C - 1, rt::numberText(sum));
    }

    if (!caption.empty()) {
        grid.setForeColor({0, 0, R, 1}, kBlue);
        grid.setForeColor({0, 0, 1, C}, kBlue);
        grid.setText(0, 0, caption);
        grid.setAlignment({0, 0, 1, 1}, kCentre);
        grid.setForeColor({0, 0, 1, 1}, kRed);
        grid.setBold({0, 0, 1, 1}, true);
        grid.setText(R - 1, 0, "累计");
        grid.setText(0, C - 1, "合计");
        grid.setForeColor({R - 1, 0, 1, C}, kRed);
        grid.setAlignment({R - 1, 0, 1, C}, kCentre);
        grid.setForeColor({0, C - 1, R, 1}, kRed);
        grid.setAlignment({0, C - 1, R, 1}, kCentre);
    }
    if (liveTotals) grid.recalc();
}

void fillParameterTree(rt::Tree& tree, rt::Tree& positionCopy, const std::string& header,
                       const std::string& content) {
    tree.clearItems();
    positionCopy.clearItems();
    const std::vector<std::string> names = titleList(common::splitItem(header, 1, "&"), "!");
    if (names.empty()) return;
    const std::vector<std::string> rows = common::splitItems(content, "&");
    if (rows.size() != names.size() + 1) return;
    for (size_t i = 0; i < names.size(); ++i) {
        const int t = tree.addItem(-1, names[i], 0, 2);
        const int tc = positionCopy.addItem(-1, std::to_string(i + 1));
        const std::vector<std::string> cells = common::splitItems(rows[i], "!");
        // The last cell is the total column; positions follow the cell index, gaps included.
        for (size_t j = 0; j + 1 < cells.size(); ++j) {
            if (cells[j].empty() || cells[j] == "0") continue;
            tree.addItem(t, cells[j], 0, 2);
            positionCopy.addItem(tc, std::to_string(j + 1));
        }
        tree.expandItem(t);
    }
}

ParameterContent buildParameterContent(const rt::Tree& tree, int summaryRows, int summaryCols,
                                       const rt::Tree* positionCopy) {
    const bool havePositions = positionCopy && positionCopy->itemCount() == tree.itemCount();
    ParameterContent out;
    int rows = std::max(summaryRows, 1), cols = std::max(summaryCols, 1);
    common::TextGrid copy(static_cast<size_t>(rows), std::vector<std::string>(static_cast<size_t>(cols)));
    auto setCell = [&](int r, int c, const std::string& text) {
        if (r >= 0 && c >= 0 && r < rows && c < cols) copy[r][c] = text;
    };
    int k = 0, c = 0;
    std::vector<std::string> kinds;
    for (int i = 0; i < tree.itemCount(); ++i) {
        const int parent = tree.parentOf(i);
        if (parent < 0) {
            ++k;
            kinds.push_back(tree.title(i));
            if (!tree.hasChildren(i)) {
                if (cols == 2) {
                    for (auto& row : copy) row.emplace_back();
                    ++cols;
                    out.positionTitles = "1";
                    out.forcedPosition = true;
                }
                setCell(k, 1, "综合");
            }
            c = 0;
        } else if (tree.parentOf(parent) < 0) {
            const int stored = havePositions ? static_cast<int>(rt::textToNumber(positionCopy->title(i))) : 0;
            c = stored > 0 ? stored : c + 1;
            setCell(k, c, tree.title(i));
        }
    }
    for (size_t i = 0; i < kinds.size(); ++i) out.kinds += (i ? "!" : "") + kinds[i];
    common::TextGrid data;
    for (int r = 1; r < rows; ++r) data.emplace_back(copy[r].begin() + 1, copy[r].end());
    out.content = common::rowsToMatrixText(data, "&", "!");
    return out;
}

}  // namespace goods
