#pragma once
// The bill module's checkout and printing slots filled with this area's windows, as start-up fills
// them; the fixtures' resetBillModuleSlots() empties them again.

#include "bills/bills_windows.h"
#include "checkout/checkout_windows.h"

namespace checkouttest {

inline void fillCheckoutSlots() {
    bills::BillModuleSlots& slots = bills::billModuleSlots();
    slots.openCheckout = checkout::openCheckoutWindow;
    slots.printBill = checkout::printBill;
    slots.printReceipt = checkout::printReceipt;
}

}  // namespace checkouttest
