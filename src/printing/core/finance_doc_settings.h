#pragma once
// The financial document print settings as their window shows and saves them: [财务单据设置] of the
// program folder's dycc.ini, the same for every accounting unit.

#include <optional>
#include <string>
#include <vector>

#include "common/core/rule_result.h"

namespace printing {

// The paper list, in order; an item's paper code is its first four characters, blanks trimmed.
const std::vector<std::string>& financePaperItems();
std::string financePaperCode(int item);  // "" for a position outside the list
inline constexpr const char* kFinancePortrait = "0、纵向";
inline constexpr const char* kFinanceLandscape = "1、横向";

struct FinanceDocSettingsEntry {
    int paperItem = -1;      // -1: no paper chosen
    bool landscape = false;
    std::string titleFont, tableFont;
    std::string rowHeight, rowsPerPage, copies;
    std::string top, bottom, left, right;
    // The 立即打印 box: stored "是" ticks it, "否" clears it, any other value leaves it as it was.
    std::optional<bool> printAtOnce;
};

// The section as the window shows it when it opens: a stored 纸张 of more than three characters
// is the last item (1086), any other the item its number names.
FinanceDocSettingsEntry readFinanceDocSettings(const std::string& path);

// Writes the section in one replacement of the file ("保存失败" when that failed, nothing changed).
// Row height, copies and margins must be whole numbers of 0 or more and the rows per page one of 1
// or more ("填写有误：" and the box's label). With no paper chosen the stored value is kept.
common::RuleResult saveFinanceDocSettings(const std::string& path, const FinanceDocSettingsEntry& entry);

}  // namespace printing
