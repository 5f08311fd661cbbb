#pragma once
// The BundleMatrix: the composition matrix of a kit with a parameter range, as the bundle window
// lays it out: a title row and column, one row per level-1 value and one column per level-2
// value, then the 累计 row and the 合计 column. The stored text leaves the titles out and keeps the
// 累计 row and the 合计 column, which carry no composition.

#include <string>

namespace stock {

inline constexpr const char* kBundleMatrixCaption = "套餐组";
// What the preview shows of a cell: one that came stored with a composition, one just added.
inline constexpr const char* kBundleStoredCellText = "有数据";
inline constexpr const char* kBundleAddedCellText = "有合成";
// The highlight of a composed cell (red 216, green 216, blue 0) as 0xBBGGRR.
inline constexpr int kBundleComposedColour = 0x00D8D8;

// True when (row, col) of the laid-out matrix of rows × cols cells is in its 累计 row or its 合计
// column: no composition goes there.
bool isBundleTotalsCell(int rows, int cols, int row, int col);

// True when (row, col) is a composition cell: neither a title nor a total.
bool isBundleCompositionCell(int rows, int cols, int row, int col);

}  // namespace stock
