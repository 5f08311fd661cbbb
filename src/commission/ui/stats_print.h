#pragma once
// Printing a commission statistics grid: the report under the section "提成统计表" of dycc.ini in
// the commission folder, titled with the last run's title and with its period below the title,
// then previewed or printed as the section's 预览 says.

#include <string>

namespace rt {
class Grid;
class ReportSheet;
}  // namespace rt

namespace commission {

bool printStatisticsGrid(rt::Grid& grid, rt::ReportSheet& sheet, const std::string& commissionFolder,
                         const std::string& title, const std::string& periodText);

}  // namespace commission
