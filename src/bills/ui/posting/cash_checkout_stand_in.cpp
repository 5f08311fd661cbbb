/*
 * Opens a small window whose single button settles the shown bill entirely in cash. The amounts go
 * into the module's document, the postBill slot does the posting, and the outcome comes back
 * through billOperationOk.
 */
#include "bills/ui/posting/cash_checkout_stand_in.h"

#include <QLabel>
#include <QPushButton>

#include "bills/bills_windows.h"
#include "bills/ui/entry/bill_window.h"
#include "runtime/ui/make_control.h"

namespace bills {

CashCheckoutStandIn::CashCheckoutStandIn(BillWindow& billWindow)
    : rt::Window(&billWindow), billWindow_(billWindow) {
    setWindowFlag(Qt::Window, true);
    setCaption("结账");
    resize(320, 120);
    rt::makeControl<QLabel>(this, "提示标签", {12, 12, 296, 40}, "按小计全部现金收款");
    auto* settleButton = rt::makeControl<QPushButton>(this, "结帐按钮", {120, 70, 80, 26}, "结账");
    connect(settleButton, &QPushButton::clicked, this, [this] { settle(); });
}

void CashCheckoutStandIn::settle() {
    BillModule& m = billWindow_.module();
    const BillDocument& bill = billWindow_.document();
    // Starts from fresh amounts, so nothing entered for an earlier bill is posted with this one.
    m.document.checkout = CheckoutAmounts{};
    m.document.checkout.receivable = bill.subtotal;
    m.document.checkout.cash = bill.subtotal;
    m.document.checkout.reconcileNote = bill.hint;
    billModuleSlots().postBill(billWindow_);
    // After a failed posting the window stays open for another try.
    if (m.state.billOperationOk == 1) destroyWindow();
}

void openCashCheckoutStandIn(BillWindow& billWindow) {
    auto* w = new CashCheckoutStandIn(billWindow);
    w->loadWindow(&billWindow, false);
}

}  // namespace bills
