/*
 * Covers both ends of a checkout: checkoutInputsOf gathers from the bill document what the payment
 * split opens with, and settlementAmounts turns the payment texts back into amounts for the
 * posting. Nothing is kept between the two calls.
 */
#include "checkout/core/checkout_settlement.h"

#include "common/core/points_period.h"

#include <iterator>
#include <utility>

namespace checkout {

CheckoutInputs checkoutInputsOf(const bills::BillDocument& bill, Fen giftLimit) {
    CheckoutInputs in;
    in.billType = checkoutTypeOf(bill.type);
    in.billAmount = bill.subtotal;
    // A bill without a freight value counts as freight 0, and missing points value is treated the
    // same way below.
    in.freight = bill.freight.value_or(0);
    in.deposit = bill.deposit;
    in.cardBalance = bill.party.cardBalance;
    in.creditBalance = bill.party.creditBalance;
    in.pointsValue = bill.party.pointsValue.value_or(0);
    in.creditAllowed = bill.party.creditAllowed;
    in.creditLimit = bill.party.creditLimit;
    // Points pay only within the level's points period, the days on which the posting takes them.
    in.pointsAllowed = bill.party.pointsAllowed &&
                       common::withinPointsPeriod(bill.party.pointsFrom, bill.party.pointsTo, bill.date);
    in.giftLimit = giftLimit;
    return in;
}

common::RuleResult settlementAmounts(const SettlementFields& fields, Fen total, const std::string& note,
                                     bills::CheckoutAmounts& amounts) {
    bills::CheckoutAmounts a;
    // parts and boxes are matched by index, so a reordered or added entry must change in both, or
    // a refusal names the wrong box.
    const std::pair<const std::string*, Fen*> parts[] = {{&fields.points, &a.points}, {&fields.card, &a.card},
                                                         {&fields.credit, &a.credit}, {&fields.gift, &a.gift},
                                                         {&fields.deposit, &a.deposit}, {&fields.cash, &a.cash}};
    const char* const boxes[] = {"积分支付", "储卡支付", "挂账金额", "赠送金额", "定金抵扣", "现收金额"};
    for (size_t i = 0; i < std::size(parts); ++i) {
        const common::MoneyReading read = common::readMoneyBox(*parts[i].first, boxes[i]);
        // The first box that cannot be read ends the settlement. Amounts read so far sit in the
        // local a, so the caller's amounts stay untouched.
        if (!read) return common::RuleResult::failure(read.refusal, common::NoticeIcon::Warning);
        *parts[i].second = *read.fen;
    }
    // Parts that do not cover the total exactly would book money never taken, or taken twice.
    if (a.points + a.card + a.credit + a.gift + a.cash + a.deposit != total)
        return common::RuleResult::failure(kPartsDoNotAddUp, common::NoticeIcon::Warning);
    // Reached only on an exact sum: 1000 points and 9000 cash pass for a total of 10000, not for
    // 10001.
    a.receivable = total;
    a.reconcileNote = note;
    amounts = a;
    return common::RuleResult::success();
}

}  // namespace checkout
