#include "checkout/core/checkout_settlement.h"

namespace checkout {

CheckoutInputs checkoutInputsOf(const bills::BillDocument& bill, Fen giftLimit) {
    CheckoutInputs in;
    in.billType = checkoutTypeOf(bill.type);
    in.billAmount = bill.subtotal;
    in.freight = bill.freight.value_or(0);
    in.deposit = bill.deposit;
    in.cardBalance = bill.party.cardBalance;
    in.creditBalance = bill.party.creditBalance;
    in.pointsValue = bill.party.pointsValue.value_or(0);
    in.creditAllowed = bill.party.creditAllowed;
    in.creditLimit = bill.party.creditLimit;
    in.pointsAllowed = bill.party.pointsAllowed;
    in.giftLimit = giftLimit;
    return in;
}

common::RuleResult settlementAmounts(const SettlementFields& fields, Fen total, const std::string& note,
                                     bills::CheckoutAmounts& amounts) {
    bills::CheckoutAmounts a;
    a.points = fenOfText(fields.points);
    a.card = fenOfText(fields.card);
    a.credit = fenOfText(fields.credit);
    a.gift = fenOfText(fields.gift);
    a.cash = fenOfText(fields.cash);
    // Parts that do not cover the total exactly would book money never taken, or taken twice.
    if (a.points + a.card + a.credit + a.gift + a.cash + fenOfText(fields.deposit) != total)
        return common::RuleResult::failure(kPartsDoNotAddUp, common::NoticeIcon::Warning);
    a.receivable = total;
    a.reconcileNote = note;
    amounts = a;
    return common::RuleResult::success();
}

}  // namespace checkout
