#pragma once
// Spreading a multi-column line over its account's columns: the checks before the allocation
// dialog opens, the work table it writes into, and the record it keeps per line.

#include <optional>
#include <string>

#include "common/core/rule_result.h"
#include "vouchers/core/voucher_module.h"

namespace vouchers {

inline constexpr const char* kNoAmountMessage = "请填写分摊金额";
inline constexpr const char* kBothSidesMessage = "借贷方同时存在数据怎么分摊的了？";
inline constexpr const char* kGeneratedLineMessage = "系统自制凭证，不能修改";
inline constexpr const char* kNoLedgerMessage = "尚未创建多栏科目";

// What the allocation dialog is handed for one line.
struct AllocationRequest {
    int year = 0, month = 0, day = 0, number = 0, lineNumber = 0;
    std::string summary;
    double debit = 0, credit = 0;
    std::string direction, account;
};

struct AllocationHandOff {
    common::RuleResult result;                // a refusal's message; ok with no request: nothing to do
    std::optional<AllocationRequest> request; // set when the dialog is to open
};

// The hand-off for one row: the line's checks, its amounts shown violet, and the account's work
// table prepared (copied from the ledger for this voucher the first time the account is
// allocated). Only a multi-column line gets a request.
AllocationHandOff prepareAllocation(VoucherModule& module, const VoucherHeader& header, VoucherRows& rows, int row);

// The amount to spread, signed by the account's side: a debit line counts + on a debit-side
// account, a credit line + on a credit-side one.
double signedAllocationAmount(const AllocationRequest& request);

// Writes the line's record of the work table (found by 行次, appended when missing) with the
// request's values and the column amounts in field order from the first column on.
bool writeAllocationRecord(rt::TableSession& session, const std::string& password, const AllocationRequest& request,
                           const std::vector<double>& columnAmounts, std::string* error = nullptr);

}  // namespace vouchers
