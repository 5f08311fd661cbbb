#pragma once
// Stock fields kept per parameter cell (StockMatrixText): A + 1 rows of B + 1 cells for a goods
// with A level-1 and B level-2 values, no title row or cell; the last cell of each row is its
// total, the last row holds the column totals and, in its last cell, the grand total. Sums count
// every data cell as a number (empty or non-numeric is 0) and are written without trailing zeros.
// The sums themselves are the goods' stock rule's (goods/core/stock_fields.h); the sheet's routines
// here lay its cells out in sheet-row order.

#include <string>
#include <string_view>
#include <vector>

#include "common/core/matrix_text.h"

namespace stock {

// The pieces of a text split at a separator: an empty text gives none, and a text ending with the
// separator gives no empty last piece ("a!b!" gives a and b).
std::vector<std::string> splitPieces(std::string_view text, std::string_view separator);

// The parameter values of a goods' 表头: the level-1 values, "&", the level-2 values, each list
// joined by "!". A missing part gives no values.
struct ParameterAxes {
    std::vector<std::string> levelOne, levelTwo;
    int a() const { return static_cast<int>(levelOne.size()); }
    int b() const { return static_cast<int>(levelTwo.size()); }
};
ParameterAxes parameterAxesOf(const std::string& header);

// The A × B data cells of a stored matrix text, row-major (cell (i, j) at (i − 1) × B + j − 1).
// Missing cells read as empty, surplus ones are dropped.
std::vector<std::string> stockMatrixCells(const std::string& text, int a, int b);

// The StockMatrixText of A × B data cells given row-major (missing cells count as empty).
std::string stockMatrixText(const std::vector<std::string>& cells, int a, int b);

// The all-warehouse matrix of one stock field: the cell-by-cell sum of the warehouses' matrix
// texts, with its row and column totals. No warehouse gives a matrix of zero sums.
std::string sumWarehouseMatrices(const std::vector<std::string>& warehouseTexts, int a, int b);

// Item codes for the A × B rows of a matrix sheet, in row order. A row whose code is empty gets
// the goods code followed by the two positions of its combination, the one shown first leading
// (level-1 then level-2 in the default order, level-2 then level-1 when swapped). When A or B is
// 10 or more both positions are padded with zeros to the width of the larger count, so "B07" with
// 12 sizes gives B070101 … B070212 and no two rows share a code; smaller matrices give plain
// numbers (B0711). In the default order a code of blanks counts as empty too. Codes already
// there stay.
std::vector<std::string> generateItemCodes(const std::vector<std::string>& codes, const std::string& goodsCode,
                                           int a, int b, bool swapped);

}  // namespace stock
