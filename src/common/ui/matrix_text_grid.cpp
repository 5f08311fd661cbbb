/*
 * Copies the cells below and right of a grid's titles into rows of strings and leaves the joining
 * to rowsToMatrixText.
 */
#include "common/ui/matrix_text_grid.h"

#include "runtime/ui/grid.h"

namespace common {

std::string gridToText(const rt::Grid& grid, std::string_view rowSep, std::string_view cellSep,
                       bool skipSecondTitleRow) {
    const int rows = grid.rowCount();
    const int cols = grid.colCount();
    TextGrid data;
    // With rowCount 3, one title row gives rows 1 and 2, two give row 2.
    for (int r = skipSecondTitleRow ? 2 : 1; r < rows; ++r) {
        std::vector<std::string> cells;
        for (int c = 1; c < cols; ++c) cells.push_back(grid.text(r, c));
        data.push_back(std::move(cells));
    }
    return rowsToMatrixText(data, rowSep, cellSep);
}

}  // namespace common
