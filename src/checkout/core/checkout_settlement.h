#pragma once
// What settling a checkout hands to the posting: the six amounts read once from the payment
// fields, accepted only when they add up to the bill total.

#include <string>

#include "bills/bills.h"
#include "checkout/core/checkout_split.h"
#include "common/core/rule_result.h"

namespace checkout {

inline constexpr const char* kPartsDoNotAddUp = "付款合计与应收金额不符";

// What the checkout reads of a bill document when it opens: the amounts of the bill, the order
// types settled as the sales they become, and the party's card, credit and points. The gift
// limit comes from the shop settings.
CheckoutInputs checkoutInputsOf(const bills::BillDocument& bill, Fen giftLimit);

// The texts of the payment fields at settlement.
struct SettlementFields {
    std::string points, card, credit, gift, deposit, cash;
};

// Fills amounts (receivable = total, the note as given) when points, card, credit, gift, deposit
// and cash add up to total exactly; otherwise refuses with kPartsDoNotAddUp and leaves amounts
// alone. The deposit is the part of the total already paid: the posting takes it off the account
// the order's execution booked it on.
common::RuleResult settlementAmounts(const SettlementFields& fields, Fen total, const std::string& note,
                                     bills::CheckoutAmounts& amounts);

}  // namespace checkout
