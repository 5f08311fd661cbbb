#pragma once
// The cash checkout stand-in ("结账"): the bill module's checkout slot holds it until the checkout
// area fills the slot with its checkout window. It settles the whole bill in cash, so a bill can
// still be handed to the posting where the checkout area is not linked (the bills tests).

#include "runtime/ui/window.h"

namespace bills {

class BillWindow;

class CashCheckoutStandIn : public rt::Window {
    Q_OBJECT
public:
    explicit CashCheckoutStandIn(BillWindow& billWindow);

    // 结帐按钮: the bill's 小计 becomes the amount due and the cash received, every other
    // amount 0; then the posting runs, and the window closes when it succeeded.
    void settle();

private:
    BillWindow& billWindow_;
};

// Opens the stand-in, not modal, owned by the bill window.
void openCashCheckoutStandIn(BillWindow& billWindow);

}  // namespace bills
