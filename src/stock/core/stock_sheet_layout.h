#pragma once
// How the level-2 stock sheet lays out one goods: one data row per combination of a level-1 and a
// level-2 value (level-1-major, in both column orders), the texts of the two parameter columns,
// the rows that stay hidden, and the values each stock column shows. A goods whose flags say it
// holds one figure gets a single data row.

#include <string>
#include <vector>

#include "stock/core/stock_matrix_text.h"

namespace stock {

struct SheetDataRow {
    int levelOne = 1, levelTwo = 1;  // 1-based positions of the combination
    std::string first, second;       // texts of grid columns 0 and 1
    bool hidden = false;
};

struct StockSheetLayout {
    bool matrix = false;  // false: the single-row layout
    int a = 0, b = 0;
    std::vector<SheetDataRow> rows;  // the data rows, from grid row 2 on
    int firstWidth = 50, secondWidth = 50;  // matrix layout only
};

// The layout of a goods from its 扩展方式, 表头 and 内容. In the default order column 0 shows the
// level-1 value on the first row of each value and column 1 the combination's label; swapped, the
// two columns trade places. A row whose label is empty, or whose level-1 value is empty on its
// first row, is hidden. A goods whose parameters give no combination gets the single row too.
StockSheetLayout stockSheetLayoutOf(const std::string& flags, const std::string& header, const std::string& content,
                                    bool swapped);

// The texts a stock column shows on the data rows of a matrix layout, from a StockMatrixText:
// cell (i, j) on its row, empty on hidden rows.
std::vector<std::string> columnCellsOf(const StockSheetLayout& layout, const std::string& matrixText);

// The fields a save writes, in this order: K<编号>数量, 合计数量, K<编号>金额, 合计金额, 价格, 总条码, 图片.
struct StockSheetValues {
    std::string quantity, totalQuantity, amount, totalAmount, price, itemCode, detail;
};

// The data-row texts of the sheet columns a save reads (one entry per data row, from grid row 2).
struct SheetColumns {
    std::vector<std::string> quantity, amount, price, itemCode, totalQuantity, totalAmount, detail;
};

// What a save stores: for a field kept per cell the StockMatrixText of its column over the A × B
// data rows (hidden rows included), otherwise the text of the first data row. The single-row
// layout (a goods of one figure, or of no combination) has no matrix to read, so it stores
// first-row texts whatever the other flags say.
StockSheetValues stockSheetValuesOf(const std::string& flags, int a, int b, const SheetColumns& columns);

}  // namespace stock
