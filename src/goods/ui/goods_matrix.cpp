/*
 * Puts matrix texts on a grid and moves parameters between their text form and a tree. The grid is
 * laid out in full by matrixLayout, then copied cell by cell and coloured. fillParameterTree
 * writes a two-level tree and a parallel list of positions; parametersInTree reads both back, and
 * buildParameterContent passes its result on for a summary shape.
 */
#include "goods/ui/goods_matrix.h"

#include "runtime/ui/grid.h"
#include "runtime/ui/tree.h"

namespace goods {

namespace {

// Colours are packed with blue in the high byte and red in the low one.
constexpr int kBlue = 0xFF0000, kRed = 0x0000FF;
constexpr int kCentre = 5;
constexpr int kTotalDecimals = 2;

}  // namespace

void buildMatrixGrid(rt::Grid& grid, const std::string& matrixText, const std::string& caption, int mode,
                     const std::string& rowSep, const std::string& cellSep, const std::string& rowTitles,
                     const std::string& columnTitles, const std::string& titleSep) {
    const common::TextGrid cells =
        matrixLayout(matrixText, caption, mode, rowSep, cellSep, rowTitles, columnTitles, titleSep);
    // Needs at least one row, and no row shorter than the first, whose width sets C for all.
    const int R = static_cast<int>(cells.size()), C = static_cast<int>(cells.front().size());
    grid.clear();
    grid.setRowCount(1);
    grid.setColCount(C);
    grid.setRowCount(R);
    grid.setBold({0, 0, 1, C}, true);
    grid.setAlignment({0, 0, 1, C}, kCentre);
    if (mode == kMatrixTotalsMode)
        for (int c = 1; c < C; ++c) grid.setColumnKind(c, rt::CellKind::Numeric, kTotalDecimals);
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c) grid.setText(r, c, cells[r][c]);

    // Ranges are row, column, row count, column count. Later calls override earlier ones where
    // they overlap: with 4 rows, {3, 0, 1, C} turns the bottom-left cell from blue to red.
    if (!caption.empty()) {
        grid.setForeColor({0, 0, R, 1}, kBlue);
        grid.setForeColor({0, 0, 1, C}, kBlue);
        grid.setAlignment({0, 0, 1, 1}, kCentre);
        grid.setForeColor({0, 0, 1, 1}, kRed);
        grid.setBold({0, 0, 1, 1}, true);
        grid.setForeColor({R - 1, 0, 1, C}, kRed);
        grid.setAlignment({R - 1, 0, 1, C}, kCentre);
        grid.setForeColor({0, C - 1, R, 1}, kRed);
        grid.setAlignment({0, C - 1, R, 1}, kCentre);
    }
}

void fillParameterTree(rt::Tree& tree, std::vector<int>& positions, const std::string& header,
                       const std::string& content) {
    tree.clearItems();
    positions.clear();
    const std::vector<Parameter> parameters = parametersOf(header, content);
    for (size_t i = 0; i < parameters.size(); ++i) {
        const int t = tree.addItem(-1, parameters[i].name, 0, 2);
        // Pushed in step with addItem, so index i describes tree item i: a first parameter with
        // values in columns 1 and 3 gives 1, 1, 3.
        positions.push_back(static_cast<int>(i + 1));
        for (const ParamValue& v : parameters[i].values) {
            tree.addItem(t, v.name, 0, 2);
            positions.push_back(v.position);
        }
        tree.expandItem(t);
    }
}

std::vector<Parameter> parametersInTree(const rt::Tree& tree, const std::vector<int>* positions) {
    // A list whose length differs from the tree's is ignored, and every value then gets position
    // 0.
    const bool havePositions = positions && static_cast<int>(positions->size()) == tree.itemCount();
    std::vector<Parameter> out;
    for (int i = 0; i < tree.itemCount(); ++i) {
        const int parent = tree.parentOf(i);
        if (parent < 0) {
            out.push_back({tree.title(i), {}});
        } else if (tree.parentOf(parent) < 0 && !out.empty()) {
            // out.back() is the parent only because items come parent first; deeper levels are
            // skipped.
            const int stored = havePositions ? (*positions)[static_cast<size_t>(i)] : 0;
            out.back().values.push_back({tree.title(i), stored});
        }
    }
    return out;
}

ParameterContent buildParameterContent(const rt::Tree& tree, int summaryRows, int summaryCols,
                                       const std::vector<int>* positions) {
    return parameterContentOf(parametersInTree(tree, positions), summaryRows, summaryCols);
}

}  // namespace goods
