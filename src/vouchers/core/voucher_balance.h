#pragma once
// Totals and balance of the voucher being edited, and the checks of its header boxes.

#include <string>

#include "common/core/rule_result.h"
#include "vouchers/core/voucher_rows.h"

namespace vouchers {

inline constexpr const char* kBalancedText = "借贷平衡";
inline constexpr const char* kDifferencePrefix = "借贷相差：";
inline constexpr const char* kUnbalancedMessage = "借贷数据不相等,有明细科目时必须填列明细";

struct BalanceOutcome {
    double debit = 0, credit = 0;
    std::string debitText, creditText;  // the totals as the totals grid shows them
    bool balanced = true;
    std::string label;                  // "借贷平衡" or "借贷相差：<difference>"
    common::RuleResult result;          // the message when not balanced
};

// Adds up every line except group heads (blue amounts), then rewrites each head's amounts as the
// sums of the continuation lines under it. Debit and credit balance within 1e-7.
BalanceOutcome balanceVoucher(VoucherRows& rows);

// The header checks in order: time, number, then that the maker is the operator.
common::RuleResult checkVoucherHeader(const VoucherHeader& header, const std::string& acctOperator);

}  // namespace vouchers
