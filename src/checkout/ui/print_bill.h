#pragma once
// Receipt printing from the checkout window. The bill and receipt printing of the bill window
// (printBill, printReceipt) are in checkout/checkout_windows.h.

#include "bills/bills_windows.h"
#include "checkout/checkout_windows.h"
#include "checkout/core/bill_print.h"

namespace checkout {

class CheckoutWindow;
// Prints the receipt of the bill being settled on the checkout window's "打印机1", with the
// checkout's six amounts.
void printCheckoutReceipt(CheckoutWindow& window);

}  // namespace checkout
