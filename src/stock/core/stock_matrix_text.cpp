/*
 * Converts between stored matrix texts and flat lists of their A × B data cells, and makes item
 * codes for such a list. The lists hold cell (i, j), counted from 0, at i × B + j, so a list is
 * only meaningful with the A and B it was laid out for. Totals are left to the goods module, which
 * adds them when a text is built.
 */
#include "stock/core/stock_matrix_text.h"

#include <algorithm>

#include "goods/goods.h"
#include "runtime/data/text_helpers.h"

namespace stock {

std::vector<std::string> splitPieces(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    // An empty separator would match at every position without advancing, and the loop below would
    // not end.
    if (separator.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    size_t from = 0;
    // A separator at the very end leaves nothing to read, so no empty piece follows it, while
    // empty pieces inside stay: "a!!b" gives a, an empty piece and b.
    while (from < text.size()) {
        const size_t at = text.find(separator, from);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(from));
            return pieces;
        }
        pieces.emplace_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    return pieces;
}

ParameterAxes parameterAxesOf(const std::string& header) {
    ParameterAxes axes;
    const std::vector<std::string> parts = splitPieces(header, common::kMatrixRowSeparator);
    if (parts.size() > 0) axes.levelOne = splitPieces(parts[0], common::kMatrixCellSeparator);
    if (parts.size() > 1) axes.levelTwo = splitPieces(parts[1], common::kMatrixCellSeparator);
    return axes;
}

std::vector<std::string> stockMatrixCells(const std::string& text, int a, int b) {
    std::vector<std::string> cells;
    if (a <= 0 || b <= 0) return cells;
    const common::TextGrid grid =
        common::textToGrid2D(text, common::kMatrixRowSeparator, common::kMatrixCellSeparator, a, b);
    cells.reserve(static_cast<size_t>(a) * b);
    for (int i = 0; i < a; ++i)
        for (int j = 0; j < b; ++j) {
            // The bounds are checked for each cell, so a short or ragged grid yields empty texts
            // and the list still has A × B entries.
            const bool inside = i < static_cast<int>(grid.size()) && j < static_cast<int>(grid[i].size());
            cells.push_back(inside ? grid[i][j] : std::string());
        }
    return cells;
}

namespace {

// Row-major cells as the A × B grid of data cells the goods' stock rule takes.
common::TextGrid gridOfCells(const std::vector<std::string>& cells, int a, int b) {
    common::TextGrid grid(static_cast<size_t>(a), std::vector<std::string>(static_cast<size_t>(b)));
    for (int i = 0; i < a; ++i)
        for (int j = 0; j < b; ++j) {
            const size_t k = static_cast<size_t>(i) * b + j;
            if (k < cells.size()) grid[i][j] = cells[k];
        }
    return grid;
}

}  // namespace

std::string stockMatrixText(const std::vector<std::string>& cells, int a, int b) {
    // Negative sizes are raised to 0 before gridOfCells casts them to size_t, where they would
    // become huge.
    a = std::max(a, 0);
    b = std::max(b, 0);
    return goods::stockMatrixText(gridOfCells(cells, a, b), {a, b});
}

std::string sumWarehouseMatrices(const std::vector<std::string>& warehouseTexts, int a, int b) {
    return goods::sumOfStockMatrices(warehouseTexts, {std::max(a, 0), std::max(b, 0)});
}

namespace {

std::string positionText(int n, int width) {
    std::string text = std::to_string(n);
    // A width of 0 means no padding, and a number longer than the width is not cut.
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), '0');
    return text;
}

}  // namespace

std::vector<std::string> generateItemCodes(const std::vector<std::string>& codes, const std::string& goodsCode,
                                           int a, int b, bool swapped) {
    std::vector<std::string> out = codes;
    if (a <= 0 || b <= 0) return out;
    // The list only grows; codes beyond A × B stay as they are.
    out.resize(std::max(out.size(), static_cast<size_t>(a) * b));
    // Below 10 a position is one digit, so plain numbers cannot collide; from 10 on "1" + "11"
    // and "11" + "1" would, so both positions take the same fixed width.
    const int width = (a >= 10 || b >= 10) ? static_cast<int>(std::to_string(std::max(a, b)).size()) : 0;
    for (int i = 1; i <= a; ++i)
        for (int j = 1; j <= b; ++j) {
            std::string& code = out[static_cast<size_t>(i - 1) * b + (j - 1)];
            const bool empty = swapped ? code.empty() : code.find_first_not_of(' ') == std::string::npos;
            if (!empty) continue;
            // With A = 3 and B = 12 the width is 2, so i = 2 and j = 11 add "0211" to the goods
            // code, or "1102" when swapped.
            code = goodsCode + (swapped ? positionText(j, width) + positionText(i, width)
                                        : positionText(i, width) + positionText(j, width));
        }
    return out;
}

}  // namespace stock
