#include "bills/ui/posting/post_shown_bill.h"

#include <QPushButton>

#include "bills/bills_windows.h"
#include "bills/core/entry/bill_settings.h"
#include "bills/core/entry/checkout_entry.h"
#include "bills/core/posting/module_posting.h"
#include "bills/ui/entry/bill_window.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/lists.h"

namespace bills {

namespace {

bool running = false;

}  // namespace

bool postingRunning() { return running; }

void postShownBill(BillWindow& w) {
    posting::PostingGuard guard(running);
    if (!guard) return;
    BillModule& m = w.module();
    // Every road to a posting ends here (the checkout's button, Enter in its 收现, the types posted
    // at once), and the lines stay typeable while the checkout window is open.
    if (!w.checkBillLines()) {
        m.state.billOperationOk = 0;
        rt::messageBox(kIncompleteLineMessage, "", rt::kIconQuestion);
        return;
    }
    const BillDocument& bill = w.document();
    // The kept bill holds the lines that were posted.
    m.state.billContentText = bill.contentText();
    const posting::PostingOutcome out = posting::postBill(m.session, postingPlacesOf(m), bill);
    m.session.closeAll();
    m.state.billOperationOk = out.result.ok ? 1 : 0;
    // The transaction is closed by now: every message shows after the tables are back.
    for (const auto& n : out.result.notices) rt::messageBox(n.text, n.title, static_cast<int>(n.icon));
    if (!out.result.ok) return;
    w.startNextBill();
}

void BillWindow::startNextBill() {
    typeButton_->setFocus();
    if (printBillAtOnce(module_.state)) billModuleSlots().printBill(*this);
    refreshOrderTables();
    refreshApprovalTables();
    resetBillForm();
    setBillDate();
    typeList_->setCurrent(defaultTypePosition(module_));
    onBillTypePick();
}

}  // namespace bills
