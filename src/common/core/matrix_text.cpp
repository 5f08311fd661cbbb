/*
 * Turns a grid of texts into one separated string and back. Writing puts a space after a trailing
 * separator, because splitPieces drops one empty last piece when reading. Reading then evens out
 * the rows, so each row of the returned grid has the same number of cells.
 */
#include "common/core/matrix_text.h"

#include <algorithm>

#include "common/core/text_items.h"

namespace common {

namespace {

// An empty tail counts as no match, so an empty separator does not add a space.
bool endsWith(const std::string& text, std::string_view tail) {
    return !tail.empty() && text.size() >= tail.size() &&
           std::string_view(text).substr(text.size() - tail.size()) == tail;
}

// The pieces between separators: none for an empty text, and no empty piece after a trailing
// separator (so "a!b!" gives a and b). Empty pieces elsewhere count.
std::vector<std::string> splitPieces(std::string_view text, std::string_view sep) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    pieces = splitItems(text, sep);
    if (!sep.empty() && pieces.size() > 1 && pieces.back().empty()) pieces.pop_back();
    return pieces;
}

}  // namespace

std::string rowsToMatrixText(const TextGrid& rows, std::string_view rowSep, std::string_view cellSep) {
    std::string text;
    for (size_t r = 0; r < rows.size(); ++r) {
        std::string row;
        for (size_t c = 0; c < rows[r].size(); ++c) {
            if (c) row += cellSep;
            row += rows[r][c];
        }
        // The row {"a", ""} becomes "a!" and then "a! ", which reads back as a and " ".
        if (endsWith(row, cellSep)) row += ' ';
        if (r) text += rowSep;
        text += row;
    }
    if (endsWith(text, rowSep)) text += ' ';
    return text;
}

std::string grid2DToText(const TextGrid& array, std::string_view rowSep, std::string_view cellSep) {
    bool hasMembers = false;
    for (const auto& row : array)
        if (!row.empty()) hasMembers = true;
    if (!hasMembers) return " ";
    return rowsToMatrixText(array, rowSep, cellSep);
}

TextGrid textToGrid2D(std::string_view text, std::string_view rowSep, std::string_view cellSep,
                      int rows, int cells) {
    // Counts are widened by one for the totals: rows = 2 gives 3 rows, while 0 means no count was
    // given.
    const size_t rowCount = rows > 0 ? static_cast<size_t>(rows) + 1 : 0;
    const size_t cellCount = cells > 0 ? static_cast<size_t>(cells) + 1 : 0;
    if (text.empty())
        return TextGrid(std::max<size_t>(rowCount, 1), std::vector<std::string>(std::max<size_t>(cellCount, 1)));
    std::vector<std::string> rowPieces = splitPieces(text, rowSep);
    if (rowCount) rowPieces.resize(rowCount);
    // Without a cell count the first row sets the width: "a!b&c" gives {a, b} and {c, ""}, and a
    // longer later row is cut to two cells.
    const size_t width = cellCount ? cellCount : splitPieces(rowPieces.front(), cellSep).size();
    TextGrid grid;
    grid.reserve(rowPieces.size());
    for (const std::string& piece : rowPieces) {
        std::vector<std::string> row = splitPieces(piece, cellSep);
        row.resize(width);
        grid.push_back(std::move(row));
    }
    return grid;
}

}  // namespace common
