#pragma once
// The directory of the statistics panel (the root items of each statistics mode) and what its
// partner items give: the partner summary of the sorted lines and the list of partners to pick.

#include <string>
#include <vector>

#include "runtime/data/table_database.h"
#include "statistics/core/goods_table.h"
#include "statistics/core/statistics_context.h"

namespace statistics {

// The captions a directory item gives the current statistics.
inline constexpr const char* kCategoryScope = "指定分类";
inline constexpr const char* kPartnerScope = "单位统计";
inline constexpr const char* kAllPartnersObject = "全部单位";
inline constexpr const char* kPickedPartnerScope = "指定单位";

// The party a bill names when no partner was chosen; listed first among the partners.
inline constexpr const char* kDefaultPartner = "默认";

// The partner summary of the lines at sortedPath (sorted by 单位名): one row per distinct 单位名 in
// the order of its first line, with 金额合计, 成本合计 and 利润合计, closed by a "累计" row. Sales use
// five columns (序号, 单位名称, 金额合计, 成本合计, 利润合计), purchases the first three. Any other group
// gives an empty table. Lines that are there but cannot be read give the header alone with error
// set (common::damagedTableMessage for a damaged table).
StatisticsTable buildPartnerSummary(rt::TableSession& session, const std::string& sortedPath,
                                    const std::string& password, StatisticsGroup group);

// The items of the partner tree: "默认", then the 单位名称 of every record of the partner table in
// table order. Empty when the table does not exist; empty with *error set (common::damagedTableMessage
// for a damaged table) when it is there but cannot be read.
std::vector<std::string> partnerTreeItems(rt::TableSession& session, const std::string& partnerTablePath,
                                          const std::string& password, std::string* error = nullptr);

}  // namespace statistics
