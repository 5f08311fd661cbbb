#pragma once
// Parameter matrices of a goods shown in a grid, and the parameter tree of a goods. The texts and
// totals come from the core (goods/core/goods_matrix.h); these only put them on the controls.

#include <string>
#include <vector>

#include "goods/core/goods_matrix.h"

namespace rt {
class Grid;
class Tree;
}

namespace goods {

// Rebuilds the grid from a matrix text with the given row and column titles (see matrixLayout).
// Titles are bold; a caption colours the title row and column, the totals row and column.
void buildMatrixGrid(rt::Grid& grid, const std::string& matrixText, const std::string& caption, int mode,
                     const std::string& rowSep, const std::string& cellSep, const std::string& rowTitles,
                     const std::string& columnTitles, const std::string& titleSep);

// Fills the parameter tree (names) from 表头 and 内容, and positions with one number per tree item
// in tree order: a parameter's place (1, 2 …), a value's position column. A content whose row
// count does not fit the names leaves both empty.
void fillParameterTree(rt::Tree& tree, std::vector<int>& positions, const std::string& header,
                       const std::string& content);

// The parameters a tree holds: its top-level items with their children as values. With the
// positions that fillParameterTree filled, each value keeps the column it was loaded from.
std::vector<Parameter> parametersInTree(const rt::Tree& tree, const std::vector<int>* positions = nullptr);

// The content of the parameter tree laid out in a summary grid of the given shape.
ParameterContent buildParameterContent(const rt::Tree& tree, int summaryRows, int summaryCols,
                                       const std::vector<int>* positions = nullptr);

}  // namespace goods
