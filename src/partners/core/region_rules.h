#pragma once
// Adding, renaming and deleting sales regions. Every goods' commission list holds one ratio per
// region in region-table order, so adding and deleting a region rewrite those lists in the same
// transaction; a rename carries the new name into the customers that name the region. Each rule
// returns what the user must be told; none shows anything itself.

#include <string>
#include <vector>

#include "common/core/next_free_code.h"
#include "common/core/rule_result.h"
#include "partners/core/partners_module_state.h"
#include "partners/core/tables.h"

namespace partners {

inline constexpr int kFirstRegionCode = 10001;
inline constexpr int kLastRegionCode = 19999;

inline constexpr const char* kRegionNameMissing = "内容不能为空";
inline constexpr const char* kRegionCodeMissing = "区域编号不能为空";
inline constexpr const char* kRegionCodeOutOfRange = "区域编号必须是10001到19999之间的整数";
inline constexpr const char* kRegionModified = "完成！";
inline constexpr const char* kNoRegionModifyTarget = "请选择修改对象";

// Every region in table order. None when the table is there but cannot be read, with *error
// (when given) saying so; else it is cleared.
std::vector<SalesRegionRecord> salesRegions(PartnersModule& module, std::string* error = nullptr);
// A region code as the list shows it (10001).
std::string regionCodeText(double code);

// The first code not in use between the lowest and the highest code, else highest + 1; "" with
// "编号已满，请另外分类" once the highest code has reached 19999.
common::CodeProposal nextFreeRegionCode(PartnersModule& module);

// codeText must be a whole number from 10001 to 19999; an empty code (the range is full) is refused.
common::RuleResult addSalesRegion(PartnersModule& module, const std::string& codeText, const std::string& name);
// Rewrites the region coded listedCodeText with the new code and name, after the checks of an add
// that leave the region itself out.
common::RuleResult modifySalesRegion(PartnersModule& module, const std::string& listedCodeText,
                                     const std::string& codeText, const std::string& name);
// position: the region's place in the list (1 = first), whose ratio leaves every commission list.
common::RuleResult deleteSalesRegion(PartnersModule& module, int position, const std::string& listedCodeText);

// A commission list with one more, empty, ratio at its end ("0.05/0.1" gives "0.05/0.1/ ").
std::string ratioListWithNewRegion(const std::string& list);
// The list without its position-th ratio; a list with fewer ratios stays as it is.
std::string ratioListWithoutRegion(const std::string& list, int position);

}  // namespace partners
