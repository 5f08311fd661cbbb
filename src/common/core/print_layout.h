#pragma once
// The report print layout a report printout keeps in its section of a print settings file, as the
// print layout window shows and saves it: preview or print, title, paper, orientation, rows per
// page, row height, margins, fonts, line style, serial numbers and the columns to print. The key
// names are the report engine's (common/core/grid_report_layout.h), which reads the same section.

#include <string>
#include <vector>

#include "common/core/rule_result.h"

namespace common {

inline constexpr const char* kReportFieldsKey = "打印字段";   // "1"/"0" per grid column, joined by ","
inline constexpr const char* kReportSavedKey = "保存配置";    // "真" on every save; nothing reads it
inline constexpr const char* kReportSelectAllKey = "全选";    // the 全选 box

// The paper list of the window, in order; item i stands for 纸型 i + 1, the last for 1086.
const std::vector<std::string>& printLayoutPaperItems();
// The item a stored 纸型 selects (a stored 9 is 1086), -1 when none matches.
int printLayoutPaperItem(const std::string& stored);
// The 纸型 an item stands for; "" for a position outside the list.
std::string printLayoutPaperCode(int item);

inline constexpr int kPrintLayoutOrientationCount = 2;  // "#纵向", "#横向"

// The caller's defaults of the keys whose default is the caller's.
struct PrintLayoutDefaults {
    std::string title, paper, orientation, rowsPerPage, titleFont, bodyFont;
    std::string fields;  // 打印字段 default, may be empty
};

// What the window shows and saves.
struct PrintLayoutEntry {
    bool preview = true;
    std::string title;
    std::vector<bool> fields;          // one per listed grid column
    std::string titleFont, bodyFont;   // "name,size"
    int paperItem = -1;                // -1: no paper chosen
    int orientationItem = -1;          // -1: no orientation chosen
    std::string rowsPerPage;           // may be empty
    int lineStyle = 1;                 // 1 to 4; any other value stores 1
    bool numbered = false, selectAll = false;
    std::string top, bottom, left, right, rowHeight;
};

// The section as the window shows it when it opens. `fields` is filled only when the stored (or
// default) 打印字段 has exactly `columnCount` items.
PrintLayoutEntry readPrintLayout(const std::string& path, const std::string& section,
                                 const PrintLayoutDefaults& defaults, int columnCount);

// The 打印字段 items as stored (or the default), blanks trimmed.
std::vector<std::string> printedFieldItems(const std::string& path, const std::string& section,
                                           const std::string& defaultFields);

// Writes the entry into the section, every key in one replacement of the file, so a failed save
// changes nothing ("保存失败"). Margins and the row height must be whole numbers of 0 or more and
// the rows per page empty or a whole number of 1 or more ("填写有误：" and the box's label). With no
// paper or orientation chosen the stored value (or the default) is written back.
RuleResult savePrintLayout(const std::string& path, const std::string& section, const PrintLayoutEntry& entry,
                           const PrintLayoutDefaults& defaults);

}  // namespace common
