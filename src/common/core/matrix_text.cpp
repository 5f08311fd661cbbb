#include "common/core/matrix_text.h"

#include "common/core/text_items.h"

namespace common {

namespace {

bool endsWith(const std::string& text, std::string_view tail) {
    return !tail.empty() && text.size() >= tail.size() &&
           std::string_view(text).substr(text.size() - tail.size()) == tail;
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
    const size_t rowCount = rows < 0 ? 1 : static_cast<size_t>(rows) + 1;
    const size_t cellCount = cells < 0 ? 1 : static_cast<size_t>(cells) + 1;
    TextGrid grid(rowCount, std::vector<std::string>(cellCount));
    const auto textRows = splitItems(text, rowSep);
    for (size_t r = 0; r < rowCount && r < textRows.size(); ++r) {
        const auto textCells = splitItems(textRows[r], cellSep);
        for (size_t c = 0; c < cellCount && c < textCells.size(); ++c) grid[r][c] = textCells[c];
    }
    return grid;
}

}  // namespace common
