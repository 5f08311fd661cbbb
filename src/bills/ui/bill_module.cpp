#include <QPointer>

#include "bills/bills.h"
#include "bills/ui/entry/bill_window.h"
#include "bills/ui/posting/checkout_window.h"
#include "common/ui/shared_dialogs.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/ui/dialogs.h"

namespace bills {

namespace {

void notYetOpen(const std::string& what) { rt::messageBox("该功能尚未开放：" + what, "提示", rt::kIconInformation); }

BillModuleSlots makeStandIns() {
    BillModuleSlots s;
    s.openCheckout = [](BillWindow& window) { openCheckoutStandIn(window); };
    s.postBill = [](BillWindow& window) {
        // Nothing is posted yet, so nothing may look posted: the checkout stays open.
        window.module().state.billOperationOk = 0;
        notYetOpen("单据过账");
    };
    s.printBill = [](BillWindow&) { notYetOpen("账单打印"); };
    s.printReceipt = [](BillWindow&) { notYetOpen("小票打印"); };
    s.billPrintSettings = [](BillWindow& window) {
        notYetOpen("打印设置");
        window.restoreHotkeysToBillWindow();
    };
    s.openGoodsDetail = [](BillWindow&) { notYetOpen("商品明细"); };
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
