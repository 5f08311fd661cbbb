/*
 * Runs the bill window as one modal session and holds the table of calls through which the area's
 * windows are reached. The table starts with this area's own entries, and resetBillModuleSlots
 * puts it back to that state.
 */
#include <QPointer>

#include "bills/bills_windows.h"
#include "bills/ui/detail/goods_detail_window.h"
#include "bills/ui/entry/bill_print_settings_link.h"
#include "bills/ui/entry/bill_window.h"
#include "bills/ui/posting/post_shown_bill.h"
#include "bills/ui/printing/staff_pick_window.h"
#include "common/ui/shared_dialogs.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/ui/dialogs.h"

namespace bills {

namespace {

// The slots this area fills with its own windows; the checkout area's stay empty until start-up.
BillModuleSlots ownSlots() {
    BillModuleSlots s;
    s.postBill = [](BillWindow& window) { postShownBill(window); };
    s.billPrintSettings = [](BillWindow& window) { openBillPrintSettings(window); };
    s.openStaffPicker = [](BillWindow& w, QWidget* owner) { openStaffPickWindow(billModuleOf(w), owner, kHandlerFilterMode); };
    s.openGoodsDetail = [](BillWindow& window) { openGoodsDetailWindow(window); };
    return s;
}

}  // namespace

BillModuleSlots& billModuleSlots() {
    static BillModuleSlots table = ownSlots();
    return table;
}

void resetBillModuleSlots() { billModuleSlots() = ownSlots(); }

// The module, with its open tables, lives on this function's stack while the window refers to it.
// The window therefore has to be gone before the session is closed and the function returns.
void openBillModule(const common::ModuleContext& ctx, BillGroup group, bool canChangeDiscount,
                    const std::string& allowedTypes) {
    BillModule module;
    fillBillModuleContext(module.context, ctx, group, canChangeDiscount, allowedTypes);
    const std::string workFolder = rt::dataRoot() + "\\lsk";
    if (!rt::isFolder(workFolder)) rt::createFolder(workFolder);
    QWidget* host = common::ownerWindow(ctx);
    // The guarded pointer turns null if the window deletes itself during its run; the delete below
    // then does nothing.
    QPointer<BillWindow> w = new BillWindow(module);
    if (w->startedUp()) w->loadWindow(host, true);
    delete w.data();
    module.session.close();
}

}  // namespace bills
