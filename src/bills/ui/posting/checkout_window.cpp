/*
 * Settles the shown bill in cash from a one-button window. The total is read from the bill
 * window's footer grid, stored as checkout amounts in the module state and posted through the
 * postBill slot, which answers in billOperationOk.
 */
#include "bills/ui/posting/checkout_window.h"

#include <QLabel>
#include <QPushButton>

#include "bills/bills_windows.h"
#include "bills/ui/entry/bill_window.h"
#include "common/core/money.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/make_control.h"

namespace bills {

CheckoutStandInWindow::CheckoutStandInWindow(BillWindow& billWindow)
    : rt::Window(&billWindow), billWindow_(billWindow) {
    setWindowFlag(Qt::Window, true);
    setCaption("结账");
    resize(320, 120);
    rt::makeControl<QLabel>(this, "提示标签", {12, 12, 296, 40}, "按小计全部现金收款");
    auto* settleButton = rt::makeControl<QPushButton>(this, "结帐按钮", {120, 70, 80, 26}, "结账");
    connect(settleButton, &QPushButton::clicked, this, [this] { settle(); });
}

void CheckoutStandInWindow::settle() {
    BillModuleState& s = billWindow_.module().state;
    // The footer is looked up by its object name, so renaming that grid breaks the link without a
    // compile error; the total is then 0 and the note empty.
    const rt::Grid* footer = rt::find<rt::Grid>(&billWindow_, "窗底表");
    const common::Fen total = footer ? common::toFen(rt::textToNumber(footer->text(0, 3))) : 0;
    s.checkout = CheckoutAmounts{};
    s.checkout.receivable = total;
    s.checkout.cash = total;
    s.checkout.reconcileNote = footer ? footer->text(2, 1) : "";
    billModuleSlots().postBill(billWindow_);
    // Any value other than 1 keeps the window open, so the user can settle again.
    if (s.billOperationOk == 1) destroyWindow();
}

void openCheckoutStandIn(BillWindow& billWindow) {
    auto* w = new CheckoutStandInWindow(billWindow);
    w->loadWindow(&billWindow, false);
}

}  // namespace bills
