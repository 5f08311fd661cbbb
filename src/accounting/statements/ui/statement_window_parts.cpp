/*
 * Builds what the statement windows share: the title label, the tab pages with their grids, the
 * window geometry, the caption row and the request structs for printing. The functions keep no
 * state of their own; a window holds the returned pointers and passes them back for later layout
 * and printing. Captioning cuts a grid down to one row, so it has to come before the data rows are
 * filled.
 */
#include "accounting/statements/ui/statement_window_parts.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include "runtime/ui/controls.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/report_sheet.h"

namespace accounting {

namespace {

constexpr int kCentre = 5;

}  // namespace

// The geometry given here is only a start: layOutStatementWindow later replaces the left edge and
// the width and keeps the top and the height.
QLabel* makeStatementTitle(QWidget* window, const char* name, const std::string& text) {
    auto* title = rt::makeControl<QLabel>(window, name, {0, 4, 1000, 30});
    title->setText(rt::qs(text));
    title->setAlignment(Qt::AlignCenter);
    QFont big = title->font();
    big.setPointSize(16);
    title->setFont(big);
    return title;
}

// The two name arrays run in parallel, and their order fixes the statement numbers:
// StatementsWindow takes page 0 as statement 1 and page 3 as statement 4, so reordering one array
// alone would mix up pages and grids.
std::array<rt::Grid*, 4> addStatementPages(rt::TabControl* tabs) {
    static const char* tabNames[] = {"资产负债表", "利润表", "利润分配表", "现金流量表"};
    static const char* gridNames[] = {"资产表", "利润表", "利润分配表", "现金流量表"};
    std::array<rt::Grid*, 4> grids{};
    for (size_t i = 0; i < grids.size(); ++i) {
        auto* page = new QWidget;
        tabs->addPage(tabNames[i], page);
        auto* g = new rt::Grid(page, gridNames[i]);
        // Each grid fills its page, so every size change of the window reaches it.
        auto* fill = new QVBoxLayout(page);
        fill->setContentsMargins(4, 4, 4, 8);
        fill->addWidget(g);
        g->setEditable(false);
        g->setFixedRows(1);
        g->setFixedCols(0);
        grids[i] = g;
    }
    return grids;
}

// The top edges are read from the widgets and written back, so the values set at construction
// persist. The tab control is placed first because the toolbar is measured from its new right end:
// in a window 1000 wide the tabs span 8 to 992, and a toolbar 300 wide starts at 684. The clamps
// keep sizes and positions from going negative in a very small window.
void layOutStatementWindow(QWidget* window, QLabel* title, rt::TabControl* tabs, rt::ToolBar* toolbar) {
    const int w = window->width(), h = window->height();
    title->setGeometry(0, title->y(), w, title->height());
    const int top = tabs->y();
    tabs->setGeometry(8, top, std::max(0, w - 16), std::max(0, h - top - 8));
    toolbar->move(std::max(0, tabs->x() + tabs->width() - toolbar->width() - 8), toolbar->y());
}

// The widths are worked out from the grid's width at the moment of the call, so a later size
// change needs another call to take effect.
void sizeStatementGrid(rt::Grid& grid, const std::vector<StatementGridColumn>& columns) {
    const std::vector<int> widths = columnWidthsFor(columns, grid.width());
    for (size_t c = 0; c < widths.size(); ++c) grid.setColumnWidth(static_cast<int>(c), widths[c]);
}

void captionStatementGrid(rt::Grid& grid, const std::vector<StatementGridColumn>& columns) {
    const int cols = static_cast<int>(columns.size());
    grid.setColCount(cols);
    grid.setRowCount(1);
    std::vector<std::string> captions;
    for (const StatementGridColumn& c : columns) captions.push_back(c.caption);
    grid.setRowTexts(0, captions);
    grid.setAlignment({0, 0, 1, cols}, kCentre);
    sizeStatementGrid(grid, columns);
}

// The sheet is emptied first, so nothing of an earlier report remains in it. The request stores
// plain pointers to the grid and the sheet, and both must outlive its use.
common::GridReportRequest statementReportRequest(rt::Grid* grid, rt::ReportSheet* sheet, const std::string& file,
                                                 const std::string& section, const std::string& title,
                                                 const std::string& paper) {
    *sheet = rt::ReportSheet();
    common::GridReportRequest r;
    r.grid = grid;
    r.sheet = sheet;
    r.sourceName = "数据源1";
    r.providerName = "通用提供者1";
    r.settingsFile = file;
    r.section = section;
    r.title = title;
    r.paper = paper;
    r.orientation = "1";
    r.font = "黑体,14";
    r.fontSize = "宋体,10";
    r.rowHeight = "60";
    return r;
}

common::PrintOnlySettingsRequest statementPrintSettingsRequest(QWidget* window, rt::Grid* grid,
                                                               const std::string& file, const std::string& section,
                                                               const std::string& title) {
    common::PrintOnlySettingsRequest s;
    s.window = window;
    s.grid = grid;
    s.settingsFile = file;
    s.caption = kStatementPrintSettingsCaption;
    s.reportName = title;
    s.title = title;
    s.section = section;
    s.paper = "2";
    s.orientation = "1";
    s.font = "黑体,14";
    s.fontSize = "宋体,10";
    s.rowHeight = "60";
    s.titleLocked = true;
    return s;
}

}  // namespace accounting
