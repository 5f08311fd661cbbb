#include "app/ui/module_wiring.h"

#include <QPointer>
#include <QWidget>

#include "app/core/first_run.h"
#include "app/core/module_items.h"
#include "app/ui/tree_group_editor.h"
#include "bills/bills_windows.h"
#include "cashier/cashier_windows.h"
#include "checkout/checkout_windows.h"
#include "commission/commission_windows.h"
#include "common/ui/shared_dialogs.h"
#include "goods/goods_windows.h"
#include "maintenance/maintenance_windows.h"
#include "printing/printing_windows.h"
#include "stock/stock_windows.h"
#include "vouchers/vouchers_windows.h"

namespace app {

namespace {

// What one module borrows from another through its context. A module reaches these only through
// its ModuleContext's dialogs, never by including the other module.
class AppDialogs : public common::SharedDialogs {
public:
    explicit AppDialogs(QWidget* mainWindow) : mainWindow_(mainWindow) {}
    QWidget* mainWindow() const override { return mainWindow_; }
    // goods, hr, partners … → the application's tree editor.
    void openTreeEditor(common::TreeEditorRequest request) override { openPublicParamEditor(std::move(request)); }
    // statistics → commission (statistics type 3 the commission, 4 the business add-ons).
    void openCommissionStatistics(const common::ModuleContext& ctx, int type) override {
        commission::openCommissionStatistics(ctx, type == 4 ? commission::CommissionStatistics::AddOn
                                                            : commission::CommissionStatistics::Commission);
    }
    // statistics → cashier.
    void openCashierWindow(const common::ModuleContext& ctx, int kind) override {
        if (kind == static_cast<int>(StatisticsQuery::ShiftHandover)) cashier::openShiftHandover(ctx);
        if (kind == static_cast<int>(StatisticsQuery::CashHistory)) cashier::openCollectionHistory(ctx);
    }

private:
    QPointer<QWidget> mainWindow_;
};

}  // namespace

std::unique_ptr<common::SharedDialogs> makeSharedDialogs(QWidget* mainWindow) {
    return std::make_unique<AppDialogs>(mainWindow);
}

void connectModules() {
    // goods → stock: the stock windows the goods windows open, on the goods module's tables.
    goods::StockWindowSlots& stockSlots = goods::stockWindows();
    stockSlots.stockNavigator = stock::openStockNavigatorWindow;
    stockSlots.basicStock = stock::openBasicStockWindow;
    stockSlots.bundle = stock::openBundleWindow;
    stockSlots.stockSheet = stock::openNavigatorStockSheet;
    stockSlots.stockSheetFollow = stock::followEditorGoods;
    // goods → bills: the held bills a delete of a goods names.
    goods::heldBillsOfGoodsSlot() = [](const common::ModuleContext& ctx, const std::string& goodsCode) {
        rt::TableSession session;
        return bills::heldBillsWithGoods(session, ctx, ctx.tablePassword(), goodsCode);
    };
    goods::detailImportSlot() = stock::deliverDetailImport;

    // vouchers → printing: the financial document's print settings.
    vouchers::financeDocSlots().printSettings = printing::runFinanceDocPrintSettings;

    // bills → checkout: settling and printing a bill.
    bills::BillModuleSlots& billSlots = bills::billModuleSlots();
    billSlots.openCheckout = checkout::openCheckoutWindow;
    billSlots.printBill = checkout::printBill;
    billSlots.printReceipt = checkout::printReceipt;

    // app core → maintenance: first-run setup ends with the demonstration data.
    setDemoDataLauncher([](const DemoDataRequest& r) {
        return maintenance::openDemoDataWindow(r.tablePassword, r.supplierFolder, r.booksFolder, r.customerFolder,
                                               r.goodsFolder, r.editionCode);
    });
}

}  // namespace app
