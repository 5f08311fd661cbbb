/*
 * Totals the edited voucher's rows, decides whether debit equals credit, and checks the header
 * boxes as a separate step. Balancing goes over the rows twice, first to add them up and then to
 * rewrite the group heads in place, so the caller's rows change even when the result is a failure.
 * No table is opened here.
 */
#include "vouchers/core/voucher_balance.h"

#include <cmath>

#include "runtime/data/text_helpers.h"

namespace vouchers {

BalanceOutcome balanceVoucher(VoucherRows& rows) {
    BalanceOutcome out;
    for (const VoucherRow& r : rows) {
        if (r.colour == AmountColour::Blue) continue;  // group heads: their lines count instead
        out.debit += rt::textToNumber(r.cell(kColDebit));
        out.credit += rt::textToNumber(r.cell(kColCredit));
    }
    out.debitText = rt::numberText(out.debit);
    out.creditText = rt::numberText(out.credit);

    VoucherRow* head = nullptr;
    for (VoucherRow& r : rows) {
        // Clearing the head first keeps a repeated call from adding to old sums: lines of 30 and
        // 70 give 100 each time.
        if (r.kind() == kDetailKind) {
            head = &r;
            r.cell(kColDebit).clear();
            r.cell(kColCredit).clear();
        } else if (head && r.account().empty()) {
            for (int col : {kColDebit, kColCredit})
                head->cell(col) = rt::numberText(rt::textToNumber(head->cell(col)) + rt::textToNumber(r.cell(col)));
        }
    }

    const double difference = out.debit - out.credit;
    // The tolerance absorbs binary rounding: debits of 0.1 and 0.2 against a credit of 0.3 still
    // balance.
    if (std::fabs(difference) <= 1e-7) {
        out.balanced = true;
        out.label = kBalancedText;
    } else {
        out.balanced = false;
        out.label = std::string(kDifferencePrefix) + rt::numberText(difference);
        out.result = common::RuleResult::failure(kUnbalancedMessage);
    }
    return out;
}

common::RuleResult checkVoucherHeader(const VoucherHeader& h, const std::string& acctOperator) {
    using common::NoticeIcon;
    if (h.year.empty() || h.month.empty()) return common::RuleResult::failure("请填写时间", NoticeIcon::Error);
    if (h.number.empty()) return common::RuleResult::failure("请填写凭证号码", NoticeIcon::Error);
    if (h.maker != acctOperator)
        return common::RuleResult::failure("请不要用别人的名义制作凭证，你这样做是行不通的");
    return common::RuleResult::success();
}

}  // namespace vouchers
