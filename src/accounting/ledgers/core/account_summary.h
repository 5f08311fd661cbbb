#pragma once
// The account summary: per first-level account, the debit and credit of the voucher lines of one
// month whose voucher numbers lie in a range, and a closing "合计" row.

#include <optional>
#include <string>
#include <vector>

#include "accounting/core/accounting_context.h"
#include "accounting/core/tables.h"
#include "common/core/rule_result.h"
#include "runtime/data/table_database.h"

namespace accounting {

struct AccountSummaryRow {
    std::string firstLevel;  // 总账科目
    double debit = 0, credit = 0;
};

inline constexpr const char* kSummaryTotal = "合计";
inline constexpr const char* kNoVoucherStore = "尚未创建本年凭证，因此也不能汇总";
inline constexpr const char* kSummaryRangeMissing = "请选择凭证起始号码";
inline constexpr const char* kSummaryRangeOrder = "凭证号序列错误";
inline constexpr const char* kSummaryRangeTooHigh = "凭证尾号超出范围，请修改";

// The largest voucher number of the month, 0 for a month without vouchers; nothing when the
// voucher store does not exist, or (with *error set) when it is there but cannot be read.
std::optional<int> monthVoucherCount(rt::TableSession& session, const AccountingContext& ctx, double year,
                                     double month, std::string* error = nullptr);
// "2025年3月共有凭证7张".
std::string voucherCountLine(const std::string& year, const std::string& month, int count);

// The range check of 汇总, in the order the user sees the refusals.
common::RuleResult checkSummaryRange(const std::string& first, const std::string& last, int monthVoucherCount);

// The lines of the month with a number from first to last and a first-level account, as rows.
// None, with *error set, when the store is there but cannot be read.
std::vector<AccountSummaryRow> summaryLines(rt::TableSession& session, const AccountingContext& ctx, double year,
                                            double month, double first, double last, std::string* error = nullptr);

// One row per account whose debit or credit is not zero, then "合计" over them. The rows come in
// the order of the accounts' first lines turned left by (n - k) mod k' places, n lines of k
// accounts giving k' rows: each of the n gathering passes moves the first row to the end.
std::vector<AccountSummaryRow> gatherAccountTotals(const std::vector<AccountSummaryRow>& lines);

}  // namespace accounting
