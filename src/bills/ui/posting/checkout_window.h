#pragma once
// The checkout window's stand-in ("结账"): until the real checkout is built it settles the whole
// bill in cash, so a bill can still be handed to the posting.

#include "runtime/ui/window.h"

namespace bills {

class BillWindow;

class CheckoutStandInWindow : public rt::Window {
    Q_OBJECT
public:
    explicit CheckoutStandInWindow(BillWindow& billWindow);

    // 结帐按钮: the bill's 小计 becomes the amount due and the cash received, every other
    // amount 0; then the posting runs, and the window closes when it succeeded.
    void settle();

private:
    BillWindow& billWindow_;
};

// Opens the stand-in, not modal, owned by the bill window.
void openCheckoutStandIn(BillWindow& billWindow);

}  // namespace bills
