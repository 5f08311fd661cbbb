#pragma once
// Spreading one voucher line of a multi-column account over the account's columns: the amount seen
// from the account's side, the line's row of the allocation work table, shares by a scheme or as
// typed, the correction that makes them add up to the amount, and the save of the row.
//
// Shares are worked in whole 分, so a correction never leaves a fraction of a 分 behind.

#include <optional>
#include <string>
#include <vector>

#include "common/core/money.h"
#include "common/core/rule_result.h"
#include "runtime/data/table_database.h"

namespace accounting {

inline constexpr const char* kCostAllocationTitle = "多栏账簿费用分摊";
inline constexpr const char* kAllocationMismatch = "金额不相等,系统将为你修改";
inline constexpr int kCostAllocationHelpTopic = 728;

// The voucher line the allocation windows work on, as the voucher window hands it over.
struct AllocationRequest {
    int year = 0, month = 0, day = 0, number = 0, lineNumber = 0;  // 年, 月, 日, 号 and the line's 行次
    std::string summary;                                           // 摘要
    double debit = 0, credit = 0;                                  // exactly one of them is not 0
    std::string direction;                                         // "真" debit side, "假" credit side
    std::string account;                                           // the multi-column 总账科目
};

// The line's amount seen from the account's side: a debit counts + on a debit-side account and −
// on a credit-side one, a credit the other way round. nullopt when both amounts are set.
std::optional<double> allocationAmount(const AllocationRequest& request);

// The line's row of the work table as the window shows it: every field name in order and the
// row's values.
struct AllocationLine {
    std::vector<std::string> fields;
    std::vector<rt::Value> values;
    // The allocation columns: the fields from the eleventh on.
    std::vector<std::string> columns() const;
    std::vector<double> shares() const;
};

// Reads the row of the request's 行次 with the request's values over its fixed fields (its 余额 and
// column amounts kept), or a new row of the request's values with 余额 and the columns 0 when the
// table holds none. Writes nothing: the row reaches the table only by saveAllocationRow, so a
// window closed without saving leaves a new line unallocated.
common::RuleResult loadAllocationLine(rt::TableSession& session, const std::string& password,
                                      const AllocationRequest& request, AllocationLine* out);

// Makes shares (in 分) add up to the amount. With d = total − amount: for an amount that is not
// negative the first share above d becomes share − d, for a negative amount the first share below
// d; when no share is, d comes off the shares from left to right, each taken at most down to 0.
std::vector<common::Fen> correctAllocationDifference(std::vector<common::Fen> shares, common::Fen amount);

// The shares of a scheme: amount × ratio / 100 per column to the 分 (halves away from zero),
// corrected to add up to the amount.
std::vector<double> schemeAllocation(double amount, const std::vector<double>& ratios);

// Typed shares against the amount: unchanged when they add up to it (within 1e-7), else rounded to
// the 分 and corrected, with `mismatch` set so the window can say so first.
struct AllocationCheck {
    bool mismatch = false;
    std::vector<double> shares;
};
AllocationCheck checkAllocationTotal(double amount, const std::vector<double>& shares);

// Writes the line's row (found by 行次, appended when missing): the request's fixed values, the
// 余额 the row had (0 for a new one) and the shares in column order.
common::RuleResult saveAllocationRow(rt::TableSession& session, const std::string& password,
                                     const AllocationRequest& request, const std::vector<double>& shares);

}  // namespace accounting
