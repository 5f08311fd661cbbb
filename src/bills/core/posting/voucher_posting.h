#pragma once
// The voucher step of a posting: the fixed scheme of voucher lines each document type writes into
// the voucher store, and the voucher number the bill's lines take.

#include <optional>
#include <string>
#include <vector>

#include "accounting/accounting.h"
#include "bills/core/posting/posting_bill.h"
#include "common/core/rule_result.h"
#include "runtime/data/table_database.h"

namespace bills::posting {

// The lines of the bill's vouchers in the order they are appended: the payment voucher under
// `number` and, for sales and customer returns, the cost voucher under number + 1. 智能补货
// writes none. `maker` signs every line.
std::vector<accounting::VoucherLine> billVoucherLines(const PostingBill& bill, int number, const std::string& maker);

// Appends the lines to the store (a member of the running transaction). On a failure the
// message is the table's error text; the caller adds "处理财务凭证失败".
common::RuleResult postVouchers(rt::TableSession& session, const std::string& storePath, const std::string& password,
                                const std::vector<accounting::VoucherLine>& lines);

}  // namespace bills::posting
