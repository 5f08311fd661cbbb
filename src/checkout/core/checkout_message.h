#pragma once
// The settlement note the checkout shows the customer and hands to posting and printing: the
// party's previous bill number, its balance before this bill and the balance after it, between
// the message title and ending of the bill group's print settings.

#include <string>

#include "common/core/money.h"
#include "printing/printing.h"

namespace checkout {

struct CheckoutMessageInputs {
    int billType = 1;
    bool salesGroup = true;      // the wording: 应收 for the sales group, 应付 for the others
    std::string lastBillNumber;  // the party's last bill number as the bill window shows it
    common::Fen balanceBefore = 0;  // the party's balance on account before this bill
    common::Fen credit = 0;         // the credit part of this settlement
};

// The balance after this bill: credit adds to it, except on returns (types 4 and 9), which
// deduct from it.
common::Fen balanceAfter(const CheckoutMessageInputs& in);

// 信息标题, CR LF, the three optional pieces, CR LF, 信息结尾.
std::string buildCheckoutMessage(const printing::PrintSettingsFile& file, const CheckoutMessageInputs& in);

}  // namespace checkout
