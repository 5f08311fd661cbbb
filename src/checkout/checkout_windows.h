#pragma once
// The checkout area's public windows; only window code and the application include it: the
// checkout window that settles a bill of the bill window, put into the bill module's checkout slot
// when the application connects its modules. The payment split and the settlement are in the core
// header checkout/checkout.h.

namespace checkout {

// Fills the bill module's checkout slot with CheckoutWindow.
void installCheckoutWindow();
// Fills the bill module's bill and receipt printing slots, and the checkout window's receipt.
void installBillPrinting();

}  // namespace checkout
