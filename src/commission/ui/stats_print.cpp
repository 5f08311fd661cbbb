/*
 * Fills one report request from a statistics grid and the section's settings in dycc.ini, prints
 * the grid into the sheet, then shows the sheet as that section says. The result is false if
 * either step fails.
 */
#include "commission/ui/stats_print.h"

#include "commission/core/commission_statistics.h"
#include "common/ui/grid_report.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/report_sheet.h"

namespace commission {

bool printStatisticsGrid(rt::Grid& grid, rt::ReportSheet& sheet, const std::string& commissionFolder,
                         const std::string& title, const std::string& periodText) {
    // The sheet and the request below carry the same source and provider names; change them
    // together.
    sheet.setSource("数据源1");
    sheet.setProvider("通用提供者1");
    common::GridReportRequest r;
    r.grid = &grid;
    r.sheet = &sheet;
    r.sourceName = "数据源1";
    r.providerName = "通用提供者1";
    r.settingsFile = commissionFolder + "\\dycc.ini";
    r.section = kStatsPrintSection;
    r.title = title;
    r.paper = "1";
    r.orientation = "2";
    r.font = "黑体,12";
    r.fontSize = "宋体,10";
    r.rowHeight = "60";
    r.layout = 2;
    r.leftText = std::string(kStatsPeriodCaption) + periodText;
    r.leftBound = grid.colCount();
    // A report that could not be built is not shown.
    if (!common::printGridReport(r)) return false;
    return common::showReportAsSectionSays(sheet, r.settingsFile, r.section, r.title);
}

}  // namespace commission
