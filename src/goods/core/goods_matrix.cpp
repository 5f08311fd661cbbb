/*
 * Lays out stored matrix texts as titled grids and turns parameters into matrix text and back. The
 * titles decide a grid's shape, and the stored text is padded or cut to fit. On the way through
 * the parameter list each value carries its column number, counted from 1, so that it returns to
 * the column the stock matrices know it by.
 */
#include "goods/core/goods_matrix.h"

#include <algorithm>

#include "common/core/text_items.h"
#include "goods/core/stock_fields.h"
#include "runtime/data/text_helpers.h"

namespace goods {

namespace {

// Titles of a matrix: no text means no titles (a goods without parameters).
std::vector<std::string> titleList(const std::string& text, const std::string& sep) {
    if (text.empty()) return {};
    return common::splitItems(text, sep);
}

}  // namespace

common::TextGrid matrixLayout(const std::string& matrixText, const std::string& caption, int mode,
                              const std::string& rowSep, const std::string& cellSep, const std::string& rowTitles,
                              const std::string& columnTitles, const std::string& titleSep) {
    std::vector<std::string> rowNames = titleList(rowTitles, titleSep);
    std::vector<std::string> colNames = titleList(columnTitles, titleSep);
    // Two row titles and three column titles give a 4 by 5 grid: one line each way for titles and
    // one for totals. The blank names added below stand for the total row and column.
    const size_t R = rowNames.size() + 2, C = colNames.size() + 2;
    rowNames.emplace_back();
    colNames.emplace_back();

    std::vector<std::string> rows = matrixText.empty() ? std::vector<std::string>{} : common::splitItems(matrixText, rowSep);
    // Adds empty rows for a text that is too short and drops surplus ones, so the loop below can
    // index every row.
    rows.resize(R - 1);

    common::TextGrid grid(R, std::vector<std::string>(C));
    for (size_t c = 1; c < C; ++c) grid[0][c] = colNames[c - 1];
    common::TextGrid data;
    for (size_t r = 1; r < R; ++r) {
        std::vector<std::string> cells = common::splitItems(rows[r - 1], cellSep);
        cells.resize(C - 1);
        grid[r][0] = rowNames[r - 1];
        data.push_back(cells);
    }
    // Totals are worked out on the data area alone, before titles are joined to it; in plain mode
    // the stored total cells are shown as they are.
    if (mode == kMatrixTotalsMode) {
        recomputeStockTotals(data);
        grid[0][C - 1] = "0";  // the title row's own total: it holds no figures
    }
    for (size_t r = 1; r < R; ++r)
        for (size_t c = 1; c < C; ++c) grid[r][c] = data[r - 1][c - 1];

    // Has to come last, because "合计" replaces the "0" that totals mode puts in the same cell.
    if (!caption.empty()) {
        grid[0][0] = caption;
        grid[R - 1][0] = "累计";
        grid[0][C - 1] = "合计";
    }
    return grid;
}

std::vector<Parameter> parametersOf(const std::string& header, const std::string& content) {
    const std::vector<std::string> names = titleList(common::splitItem(header, 1, "&"), "!");
    if (names.empty()) return {};
    const std::vector<std::string> rows = common::splitItems(content, "&");
    // The extra row is the total row, so two names need three rows.
    if (rows.size() != names.size() + 1) return {};
    std::vector<Parameter> out;
    for (size_t i = 0; i < names.size(); ++i) {
        Parameter p{names[i], {}};
        const std::vector<std::string> cells = common::splitItems(rows[i], "!");
        // The last cell is the total column; positions follow the cell index, gaps included.
        for (size_t j = 0; j + 1 < cells.size(); ++j) {
            // "Red!!Blue!" gives Red at position 1 and Blue at position 3.
            if (cells[j].empty() || cells[j] == "0") continue;
            p.values.push_back({cells[j], static_cast<int>(j + 1)});
        }
        out.push_back(std::move(p));
    }
    return out;
}

ParameterContent parameterContentOf(const std::vector<Parameter>& parameters, int summaryRows, int summaryCols) {
    ParameterContent out;
    int rows = std::max(summaryRows, 1), cols = std::max(summaryCols, 1);
    common::TextGrid copy(static_cast<size_t>(rows), std::vector<std::string>(static_cast<size_t>(cols)));
    // Cells outside the given shape are dropped without notice, so summaryRows has to count the
    // title row and the total row besides the parameters.
    auto setCell = [&](int r, int c, const std::string& text) {
        if (r >= 0 && c >= 0 && r < rows && c < cols) copy[r][c] = text;
    };
    int k = 0;
    for (const Parameter& p : parameters) {
        ++k;
        out.kinds += (k > 1 ? "!" : "") + p.name;
        if (p.values.empty()) {
            // Two columns are only titles and totals, so "综合" would land in the total column. The
            // grid is widened once; after that cols is 3.
            if (cols == 2) {
                for (auto& row : copy) row.emplace_back();
                ++cols;
                out.positionTitles = "1";
                out.forcedPosition = true;
            }
            setCell(k, 1, "综合");
        }
        int c = 0;
        for (const ParamValue& v : p.values) {
            // Positions 1, 3 and 0 land in columns 1, 3 and 4.
            c = v.position > 0 ? v.position : c + 1;
            setCell(k, c, v.name);
        }
    }
    common::TextGrid data;
    // Leaves out title row 0 and title column 0.
    for (int r = 1; r < rows; ++r) data.emplace_back(copy[r].begin() + 1, copy[r].end());
    out.content = common::rowsToMatrixText(data, "&", "!");
    return out;
}

}  // namespace goods
