#include "stock/core/bundle_matrix.h"

namespace stock {

bool isBundleTotalsCell(int rows, int cols, int row, int col) {
    // A matrix of fewer than three rows or columns has no data row or column before its totals.
    return (rows >= 3 && row == rows - 1) || (cols >= 3 && col == cols - 1);
}

bool isBundleCompositionCell(int rows, int cols, int row, int col) {
    return row >= 1 && col >= 1 && row < rows && col < cols && !isBundleTotalsCell(rows, cols, row, col);
}

}  // namespace stock
