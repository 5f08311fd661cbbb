#pragma once
// What the statements window and the statement items editor build alike: the title line, the four
// tab pages with one grid each, their layout on a size change, the captioned grid of a statement
// and the print requests over the statement template file.

#include <array>
#include <string>
#include <vector>

#include "accounting/statements/core/statement_grids.h"
#include "common/ui/grid_report.h"
#include "common/ui/print_layout_window.h"

class QLabel;
class QWidget;

namespace rt {
class Grid;
class ReportSheet;
class TabControl;
class ToolBar;
}  // namespace rt

namespace accounting {

inline constexpr const char* kStatementPrintSettingsCaption = "会计报表打印模板设置";

// The large centred title across the top of the window.
QLabel* makeStatementTitle(QWidget* window, const char* name, const std::string& text);

// The four pages "资产负债表" … "现金流量表", each filled by one read-only grid named 资产表, 利润表,
// 利润分配表 and 现金流量表, with its caption row fixed.
std::array<rt::Grid*, 4> addStatementPages(rt::TabControl* tabs);

// The title takes the full width, the tab control fills the window below its top with a margin of
// 8, and the toolbar keeps to the tab control's right end.
void layOutStatementWindow(QWidget* window, QLabel* title, rt::TabControl* tabs, rt::ToolBar* toolbar);

// One caption row of the columns, centred, with their default widths.
void captionStatementGrid(rt::Grid& grid, const std::vector<StatementGridColumn>& columns);
void sizeStatementGrid(rt::Grid& grid, const std::vector<StatementGridColumn>& columns);

// A report of the grid under a section of the template file, with the statements' fonts and row
// height; the caller sets the layout and the sub-titles.
common::GridReportRequest statementReportRequest(rt::Grid* grid, rt::ReportSheet* sheet, const std::string& file,
                                                 const std::string& section, const std::string& title,
                                                 const std::string& paper);
// The print settings window kStatementPrintSettingsCaption over a section of the template file, the title box
// locked.
common::PrintOnlySettingsRequest statementPrintSettingsRequest(QWidget* window, rt::Grid* grid,
                                                               const std::string& file, const std::string& section,
                                                               const std::string& title);

}  // namespace accounting
