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

// (rows + 1) × (cells + 1) texts: text row i in element i - 1, text cell j in element j - 1;
// missing rows and cells are empty, rows and cells beyond the size are dropped.
TextGrid textToGrid2D(std::string_view text, std::string_view rowSep, std::string_view cellSep,
                      int rows, int cells);

}  // namespace common
