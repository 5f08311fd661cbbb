#pragma once
// Printing a grid window: the report built from its grid (laid out by common/core/grid_report_layout.h)
// and its print layout window (common/ui/print_layout_window.h).

#include <string>
#include <vector>

#include "common/ui/print_layout_window.h"


namespace rt {
class Grid;
class ReportSheet;
}  // namespace rt

namespace common {

struct GridReportRequest {
    rt::Grid* grid = nullptr;           // the grid to print
    rt::ReportSheet* sheet = nullptr;   // the window's report table
    std::string sourceName, providerName;  // its data source and provider
    std::string settingsFile;           // the print settings file (an ini)
    std::string section;
    std::string title;                  // replaced by a non-empty 标题 of the section
    std::string paper, orientation;     // defaults of 纸型 and 打印方向
    std::string unusedText;
    std::string font, fontSize, rowHeight;  // defaults of 字体, 字体大小 (a font) and 行高
    int layout = 1;                     // 1 the title row, 2 also the sub-header line; else neither
    std::string leftText, middleText, rightText;
    // Grid column counts at which the sub-header parts end: left over 1..leftBound, middle over
    // leftBound+1..middleBound, right over middleBound+1..rightBound (one column later each with
    // the serial column); a middle or right part with a bound of 0 is left out.
    int leftBound = 0, middleBound = 0, rightBound = 0;
};

inline constexpr const char* kNothingToPrint = "当前没有可打印的内容。";
inline constexpr const char* kNothingToPrintTitle = "温馨提示";

// Builds the report of the grid into the sheet with the section's page setup; the caller then
// previews or prints it (showReportAsSectionSays). A grid with only its header row shows
// kNothingToPrint titled kNothingToPrintTitle and leaves the sheet as it was (false).
bool printGridReport(const GridReportRequest& request);

// Shows a built report as the 预览 key of its print section says (default "真"): "真" previews it,
// "假" prints it at once under the job name, without a printer dialog; any other value does
// neither. Returns whether it was shown or printed.
bool showReportAsSectionSays(const rt::ReportSheet& sheet, const std::string& settingsFile,
                             const std::string& section, const std::string& jobName);

}  // namespace common
