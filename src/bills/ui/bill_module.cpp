#include <QPointer>

#include "bills/bills_windows.h"
#include "bills/ui/detail/goods_detail_window.h"
#include "bills/ui/entry/bill_print_settings_link.h"
#include "bills/ui/entry/bill_window.h"
#include "bills/ui/posting/cash_checkout_stand_in.h"
#include "bills/ui/posting/post_shown_bill.h"
#include "bills/ui/printing/staff_pick_window.h"
#include "common/ui/shared_dialogs.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/ui/dialogs.h"

namespace bills {

namespace {

void notYetOpen(const std::string& what) { rt::messageBox("该功能尚未开放：" + what, "提示", rt::kIconInformation); }

BillModuleSlots makeStandIns() {
    BillModuleSlots s;
    s.openCheckout = [](BillWindow& window) { openCashCheckoutStandIn(window); };
    s.postBill = [](BillWindow& window) { postShownBill(window); };
    s.printBill = [](BillWindow&) { notYetOpen("账单打印"); };
    s.printReceipt = [](BillWindow&) { notYetOpen("小票打印"); };
    s.billPrintSettings = [](BillWindow& window) { openBillPrintSettings(window); };
    // The staff picker of the common handlers is still to come.
    s.openStaffPicker = [](BillWindow& w, QWidget* owner) { openStaffPickWindow(billModuleOf(w), owner, kHandlerFilterMode); };
    s.openGoodsDetail = [](BillWindow& window) { openGoodsDetailWindow(window); };
    return s;
}

}  // namespace

BillModuleSlots& billModuleSlots() {
    static BillModuleSlots table = makeStandIns();
    return table;
}

void restoreBillModuleStandIns() { billModuleSlots() = makeStandIns(); }

void openBillModule(const common::ModuleContext& ctx, BillGroup group, bool canChangeDiscount,
                    const std::string& allowedTypes) {
    BillModule module;
    fillBillModuleContext(module.context, ctx, group, canChangeDiscount, allowedTypes);
    const std::string workFolder = rt::dataRoot() + "\\lsk";
    if (!rt::isFolder(workFolder)) rt::createFolder(workFolder);
    QWidget* host = common::ownerWindow(ctx);
    QPointer<BillWindow> w = new BillWindow(module);
    if (w->startedUp()) w->loadWindow(host, true);
    delete w.data();
    module.session.close();
}

}  // namespace bills
