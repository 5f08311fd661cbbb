#pragma once
// The grids of the two statement windows: the computed statements (各类会计报表) and the template
// items (会计报表项目设置). Which column holds what, the captions and the default widths, as
// plain data both windows and their tests read.

#include <string>
#include <vector>

namespace accounting {

struct StatementGridColumn {
    const char* caption;
    double widthPercent;  // of the grid control's width when the widths are applied
};

// The statements window's grid of statement 1 to 4 (9, 4, 4 or 7 columns).
const std::vector<StatementGridColumn>& statementGridColumns(int statement);
// The items editor's grid of statement 1 to 4 (7, 3, 3 or 7 columns).
const std::vector<StatementGridColumn>& itemsGridColumns(int statement);

// Pixel widths of the columns for a grid of the given width, truncated as the widths always were.
std::vector<int> columnWidthsFor(const std::vector<StatementGridColumn>& columns, int gridWidth);

// Statements 1 and 4 have a right side; 2 and 3 the left one only.
bool statementIsTwoSided(int statement);

// Where the statements window shows a side: its name and row-text columns (the right side's are
// -1 on a one-sided statement) and its value columns, the first one the opening or month value.
struct StatementSideColumns {
    int name = -1, rowText = -1;
    std::vector<int> values;
};
StatementSideColumns statementSideColumns(int statement, bool right);

// The items editor's columns of a side: name, row text, formula.
struct ItemsSideColumns {
    int name = -1, rowText = -1, formula = -1;
};
ItemsSideColumns itemsSideColumns(int statement, bool right);
// The formula columns ("参与计算的科目"): 2 and 6 on statements 1 and 4, 2 on the others.
bool isItemsFormulaColumn(int statement, int column);

// Tab captions, title texts and print sections by statement 1 to 4.
std::string statementName(int statement);                // 资产负债表 …, "" outside 1..4
std::string statementPrintSection(int statement);        // 资产负债打印设置 …
std::string templatePrintSection(int statement);         // 资产负债整体设置 …
std::string templateTitle(int statement);                // 资产负债表计算模板 …

}  // namespace accounting
