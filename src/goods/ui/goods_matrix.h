#pragma once
// Parameter matrices of a goods: one row per parameter plus a total row, one column per value
// position plus a total column. The grid form keeps titles in row 0 and column 0; the text form
// (a matrix text) keeps only the data area.

#include <string>

namespace rt {
class Grid;
class Tree;
}

namespace goods {

inline constexpr int kMatrixTotalsMode = 2;
inline constexpr int kMatrixPlainMode = 1;

// Rebuilds the grid from a matrix text with the given row and column titles. In totals mode every
// row gets its total in the last column and the last row holds the column totals, kept live by
// the grid; a caption adds the corner text, "累计" and "合计".
void buildMatrixGrid(rt::Grid& grid, const std::string& matrixText, const std::string& caption, int mode,
                     const std::string& rowSep, const std::string& cellSep, const std::string& rowTitles,
                     const std::string& columnTitles, const std::string& titleSep);

// Fills the parameter tree (names) and its position copy ("1", "2" …) from 表头 and 内容. A content
// whose row count does not fit the names leaves both trees empty.
void fillParameterTree(rt::Tree& tree, rt::Tree& positionCopy, const std::string& header,
                       const std::string& content);

struct ParameterContent {
    std::string kinds;           // parameter names joined by "!"
    std::string positionTitles;  // "1" when a parameter without values forced a position column
    std::string content;         // matrix text: row k lists the values of parameter k
    bool forcedPosition = false;
};
// The content of the parameter tree laid out in a summary grid of the given shape. With the
// position copy that fillParameterTree filled, each value keeps the column it was loaded from,
// so a stored gap stays a gap and the stock matrices keep matching their values.
ParameterContent buildParameterContent(const rt::Tree& tree, int summaryRows, int summaryCols,
                                       const rt::Tree* positionCopy = nullptr);

}  // namespace goods
