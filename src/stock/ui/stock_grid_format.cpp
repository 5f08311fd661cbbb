/*
 * Formats the header cells of a stock grid, sets or removes its column sums, and finds its goods
 * rows from the row count alone, taking the last row as the totals row.
 */
#include "stock/ui/stock_grid_format.h"

#include <algorithm>

namespace stock {

void formatGridHeaderRows(rt::Grid& grid, int n) {
    grid.setBold({0, 0, n, grid.colCount()}, true);
    grid.setBold({0, 0, grid.rowCount(), 1}, true);
    grid.setAlignment({0, 0, n, grid.colCount()}, 5);
}

void adjustStockGridColumns(rt::Grid& grid) {
    grid.removeColumnTotal(7);
    grid.removeColumnTotal(10);
}

void setStockGridTotals(rt::Grid& grid) {
    const int totalsRow = grid.rowCount() - 1;
    for (int c : {7, 10}) grid.setColumnTotal(c, kFirstGoodsRow, totalsRow - 1, totalsRow);
}

// With 8 rows, 8 - 2 - 1 gives 5 goods; with just the two header rows the result would be -1,
// hence the lower bound.
int goodsRowCount(const rt::Grid& grid) { return std::max(grid.rowCount() - kFirstGoodsRow - 1, 0); }

std::vector<std::string> listedGoodsCodes(const rt::Grid& grid) {
    std::vector<std::string> codes;
    const int n = goodsRowCount(grid);
    codes.reserve(static_cast<size_t>(n));
    for (int r = kFirstGoodsRow; r < kFirstGoodsRow + n; ++r) codes.push_back(grid.text(r, 0));
    return codes;
}

}  // namespace stock
