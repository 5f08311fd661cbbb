#pragma once
// The checkout area's public windows; only window code and the application include it: the
// checkout window that settles a bill of the bill window, and the bill and receipt printing of
// that window. Start-up puts them into the bill module's slots (app/ui/module_wiring.cpp). The
// payment split and the settlement are in the core header checkout/checkout.h.

namespace bills {
class BillWindow;
}

namespace checkout {

// Opens the checkout over the bill window, not modal, owned by it.
void openCheckoutWindow(bills::BillWindow& billWindow);
// Prints the bill shown, with the document's reconcileNote as its reconciliation line; a busy
// window prints nothing, a layout whose lists do not fit together shows "打印设置有误：" and the key.
void printBill(bills::BillWindow& window);
// Prints the receipt of the bill shown on the bill window's "打印机1".
void printReceipt(bills::BillWindow& window);

}  // namespace checkout
