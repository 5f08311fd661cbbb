#pragma once
// The detail listing of the goods statistics: the lines of mssjk.edb broken down by goods cell,
// one row per cell in the order of its first line, then a "累计" row. Rows go into the detail grid
// below its two title rows and its header.

#include <string>
#include <vector>

#include "runtime/data/date_time.h"
#include "runtime/data/table_database.h"
#include "statistics/core/statistics_context.h"

namespace statistics {

// Which parameter the listing shows first; None leaves both parameter columns empty.
enum class ParameterOrder { Level1First, Level2First, None };

// The value of 颜色尺码排序 an order is stored as, and the order a stored value means ("1", "2",
// anything else None).
std::string parameterOrderValue(ParameterOrder order);
ParameterOrder parameterOrderOf(const std::string& value);

inline constexpr int kDetailColumns = 13;
inline constexpr int kDetailTitleRows = 3;  // time title, scope title, header

struct DetailListing {
    std::vector<std::vector<std::string>> rows;  // one per cell, kDetailColumns texts each
    std::vector<std::string> total;              // the "累计" row
    // Why the table, there but unreadable, lists nothing (common::damagedTableMessage for a damaged
    // one); rows and total are then empty.
    std::string error;
};

// Reads the table (sorted by 编号) and lists it; purchase statistics take 利润 as 0. A cell is told by 编号, 实际编号 and the row's
// value 颜色 together, so cells whose joined codes read alike stay apart. Column 2 (the name) and
// column 3 (the leading parameter) are left blank when they repeat the row above. A missing table
// lists nothing and totals 0; one that is there but cannot be read lists nothing with error set.
DetailListing detailListing(rt::TableSession& session, const std::string& tablePath, const std::string& password,
                            ParameterOrder order, StatisticsGroup group);

// "时间：" start "——" end, and "范围：" scope "      对象：" object.
std::string detailTimeTitle(const rt::DateTime& start, const rt::DateTime& end);
std::string detailScopeTitle(const std::string& scope, const std::string& object);

}  // namespace statistics
