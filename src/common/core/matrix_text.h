#pragma once
// A grid of texts kept in one text field: rows joined by "&", cells by "!". Nothing is escaped,
// so a cell holding a separator splits there when read. A row ending in the cell separator and a
// whole text ending in the row separator each get one space, so a trailing empty cell or row is
// never lost to a split that drops trailing empty items.

#include <string>
#include <string_view>
#include <vector>


namespace common {

inline constexpr const char* kMatrixRowSeparator = "&";
inline constexpr const char* kMatrixCellSeparator = "!";

using TextGrid = std::vector<std::vector<std::string>>;

// Rows of cells encoded with the trailing-separator rule; no rows give "".
std::string rowsToMatrixText(const TextGrid& rows, std::string_view rowSep, std::string_view cellSep);

// A two-dimensional array as matrix text; an array with no members gives " ".
std::string grid2DToText(const TextGrid& array, std::string_view rowSep, std::string_view cellSep);

// Splits a matrix text into rows of cells. A count of 0 is not given; a given count n yields
// exactly n + 1 rows (cells), missing ones empty and surplus ones dropped, since callers pass the
// data rows and cells of a matrix whose last row and cell hold totals. Without a cell count every
// row takes the number of cells of the first row; without a row count the text's rows are kept.
// An empty text yields no row piece and a trailing separator no empty last piece, so a written
// " " (the protected empty cell) comes back as " ". Negative counts count as 0.
TextGrid textToGrid2D(std::string_view text, std::string_view rowSep, std::string_view cellSep,
                      int rows = 0, int cells = 0);

}  // namespace common
