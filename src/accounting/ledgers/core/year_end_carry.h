#pragma once
// The year-end carry forward: the balances of one period (year Y, month M) recomputed from the
// opening balances of the year (rows of December of Y - 1) and every voucher line of year Y up
// to month M, written into bb.edb and mxbb.edb in place of the rows those tables held for the
// period. Run for December it writes the next year's opening balances.

#include <functional>
#include <string>
#include <vector>

#include "accounting/core/accounting_module.h"
#include "accounting/core/tables.h"
#include "common/core/rule_result.h"

namespace accounting {

inline constexpr const char* kCarryPeriodMissing = "请填写会计期间";
inline constexpr const char* kCarryYearWrong = "结转年度应为1到9999";
inline constexpr const char* kCarryOverwriteQuestion = "该期间已有余额，确定要覆盖吗？";
inline constexpr const char* kCarryNothing = "没有可结转的数据";
inline constexpr const char* kCarryBadDirection = "科目方向错误：";
inline constexpr const char* kCarryFailed = "结转失败，数据未改变";
inline constexpr const char* kCarryDone = "结转完成";
// The folder under the unit's folder that takes copies of the balance tables before a run.
inline constexpr const char* kCarryBackupFolder = "bak";

// What a run would write, worked out without touching a table.
struct CarryPlan {
    common::RuleResult result;  // ok false: the run is refused with its message
    int year = 0, month = 0;
    std::vector<AccountBalanceRow> general;
    std::vector<DetailBalanceRow> detail;
    bool periodHasRows = false;  // bb.edb or mxbb.edb already holds rows of (year, month)
};

// Reads the boxes (a whole year 1 to 9999, else kCarryYearWrong before anything is read; a month
// 1 to 12) and the books, and sums the new rows. Refused
// when an account's first row has a direction that is neither side, and when the run would
// write nothing over rows the period already has.
CarryPlan planCarryForward(AccountingModule& module, const std::string& yearText, const std::string& monthText);

// Test seam: called before the new rows are appended; returning false fails the run there.
using CarryFault = std::function<bool()>;

// Copies both balance tables into bak\, then replaces the period's rows of both in one
// transaction; on any failure both tables stay as they were (kCarryFailed). The window has asked
// kCarryOverwriteQuestion first when plan.periodHasRows, and the success result carries kCarryDone.
common::RuleResult carryBalancesForward(AccountingModule& module, const CarryPlan& plan,
                                        const CarryFault& beforeAppend = {});

}  // namespace accounting
