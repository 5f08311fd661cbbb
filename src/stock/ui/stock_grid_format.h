#pragma once
// Grid set-up shared by the stock totals grids (the navigator's 库存总表 and the level-1 sheet's
// 一级库存总表): both lay out their two header rows, totals row and colours the same way.

#include <string>
#include <vector>

#include "runtime/ui/grid.h"

namespace stock {

// Background of the warehouse columns of the goods rows, RGB(254, 247, 222).
inline constexpr int kWarehouseCellBack = 0xDEF7FE;
inline constexpr int kFirstGoodsRow = 2;

// Bold header rows and first column; the header rows centred.
void formatGridHeaderRows(rt::Grid& grid, int headerRows);

// Removes the running sums of columns 7 and 10 before a grid is refilled.
void adjustStockGridColumns(rt::Grid& grid);
// Sets the running sums of columns 7 and 10 over the goods rows into the totals row (the last).
void setStockGridTotals(rt::Grid& grid);

// The goods codes of the goods rows (column 0 of rows 2 to the row before the totals row).
std::vector<std::string> listedGoodsCodes(const rt::Grid& grid);
// Number of goods rows: the rows between the header rows and the totals row, 0 before a listing.
int goodsRowCount(const rt::Grid& grid);

}  // namespace stock
