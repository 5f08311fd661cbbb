#pragma once
// Spreading a multi-column line over its account's columns: the checks before the allocation
// dialog opens and the work table it writes into.

#include <optional>
#include <string>

#include "common/core/rule_result.h"
#include "vouchers/core/voucher_module.h"

namespace vouchers {

inline constexpr const char* kNoAmountMessage = "请填写分摊金额";
inline constexpr const char* kBothSidesMessage = "借贷方同时存在数据怎么分摊的了？";
inline constexpr const char* kGeneratedLineMessage = "系统自制凭证，不能修改";
inline constexpr const char* kNoLedgerMessage = "尚未创建多栏科目";

// What the allocation dialog of the ledgers is handed for one line.
using accounting::AllocationRequest;

struct AllocationHandOff {
    common::RuleResult result;                // a refusal's message; ok with no request: nothing to do
    std::optional<AllocationRequest> request; // set when the dialog is to open
};

// The hand-off for one row: the line's checks, its amounts shown violet, and the account's work
// table prepared (copied from the ledger for this voucher the first time the account is
// allocated). Only a multi-column line gets a request.
AllocationHandOff prepareAllocation(VoucherModule& module, const VoucherHeader& header, VoucherRows& rows, int row);

}  // namespace vouchers
