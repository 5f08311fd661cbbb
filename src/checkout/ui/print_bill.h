#pragma once
// Bill and receipt printing from the bill window: what the two routines read of the window, and
// the routines the bill module's printBill and printReceipt slots run.

#include "bills/bills_windows.h"
#include "checkout/core/bill_print.h"

class QWidget;

namespace checkout {

// The bill window's cells, boxes and module values the bill print composes from.
BillPrintInput readBillPrintInput(QWidget& billWindow, const bills::BillModule& module);

// Prints the bill shown, with the module's reconcileNote as its reconciliation line; a busy window
// prints nothing, a layout whose lists do not fit together shows "打印设置有误：" and the key.
void printBill(bills::BillWindow& window);
// Prints the receipt of the bill shown on the bill window's "打印机1".
void printReceipt(bills::BillWindow& window);

class CheckoutWindow;
// Prints the receipt of the bill being settled on the checkout window's "打印机1", with the
// checkout's six amounts.
void printCheckoutReceipt(CheckoutWindow& window);

}  // namespace checkout
