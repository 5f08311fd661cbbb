#pragma once
// The bill module's checkout and printing slots filled with this area's windows, as start-up fills
// them; the fixtures' resetBillModuleSlots() empties them again.

#include "bills/bills_windows.h"
#include "checkout/checkout_windows.h"

namespace checkouttest {

inline void fillCheckoutSlots() {
    bills::BillModuleSlots& table = bills::billModuleSlots();
    table.openCheckout = checkout::openCheckoutWindow;
    table.printBill = checkout::printBill;
    table.printReceipt = checkout::printReceipt;
}

}  // namespace checkouttest
