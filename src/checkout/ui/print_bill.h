#pragma once
// Bill and receipt printing from the bill window: the routines the bill module's printBill and
// printReceipt slots run, on the bill window's document.

#include "bills/bills_windows.h"
#include "checkout/core/bill_print.h"

namespace checkout {

// Prints the bill shown, with the document's reconcileNote as its reconciliation line; a busy
// window prints nothing, a layout whose lists do not fit together shows "打印设置有误：" and the key.
void printBill(bills::BillWindow& window);
// Prints the receipt of the bill shown on the bill window's "打印机1".
void printReceipt(bills::BillWindow& window);

class CheckoutWindow;
// Prints the receipt of the bill being settled on the checkout window's "打印机1", with the
// checkout's six amounts.
void printCheckoutReceipt(CheckoutWindow& window);

}  // namespace checkout
