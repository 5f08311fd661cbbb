#include "goods/ui/goods_module.h"

#include "common/ui/shared_dialogs.h"

#include <QPointer>

#include "goods/ui/goods_copy_window.h"
#include "goods/ui/goods_edit_window.h"
#include "goods/ui/goods_navigator_window.h"
#include "goods/ui/warehouse_window.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/dialogs.h"

namespace goods {

namespace {

// The category chosen in the last opening is where a new goods goes in the next one, until another
// is chosen. It is the only thing an opening leaves behind: each opening has its own module.
std::string& carriedCategoryPath() {
    static std::string path;
    return path;
}

bool warehouseExists(GoodsModule& module) {
    if (hasWarehouse(module)) return true;
    rt::messageBox("没有创建仓库或仓库有问题，请检查创建仓库窗口", "", rt::kIconQuestion);
    return false;
}

}  // namespace

void enterGoodsModule(GoodsModule& module, const std::string& goodsFolder, const std::string& tablePassword,
                      const std::string& level1TitleLayout, const std::string& level2TitleLayout) {
    if (!prepareGoodsModule(module, goodsFolder, tablePassword, level1TitleLayout, level2TitleLayout))
        rt::messageBox(kNoWarehouseMessage, "", rt::kIconQuestion);
}

StockWindowSlots& stockWindows() {
    static StockWindowSlots table;
    return table;
}

DetailImportSlot& detailImportSlot() { return GoodsCopyWindow::detailImportSlot(); }

HeldBillsOfGoodsSlot& heldBillsOfGoodsSlot() {
    static HeldBillsOfGoodsSlot slot{"goods::heldBillsOfGoodsSlot()"};
    return slot;
}

bool heldBillsLetGoodsGo(const GoodsModule& module, const std::string& goodsCode) {
    const std::vector<std::string> held = heldBillsOfGoodsSlot()(module.state.context, goodsCode);
    if (held.empty()) return true;
    std::string numbers;
    for (const std::string& n : held) numbers += (numbers.empty() ? "" : "、") + n;
    const std::string question =
        "挂单" + numbers + "中有该商品，删除后这些单据将不能保存，如果一定要删除，请按确认，否则按取消";
    return rt::messageBox(question, "", rt::kButtonsOkCancel) == rt::kOk;
}

void takeSavedStock(QWidget* sheet, int workRecord, const std::string& goodsCode) {
    // The sheet is docked into the editor or into the navigator, perhaps inside a frame of its own;
    // a navigator's sheet follows the navigator's editor while that is up.
    for (QWidget* w = sheet; w; w = w->parentWidget()) {
        GoodsEditWindow* editor = qobject_cast<GoodsEditWindow*>(w);
        if (!editor)
            if (auto* navigator = qobject_cast<GoodsNavigatorWindow*>(w)) editor = navigator->editor();
        if (editor) {
            editor->takeStoredStock(workRecord, goodsCode);
            return;
        }
    }
}

void openGoodsDetailImport(GoodsModule& module, QWidget* owner, int targetSheet) {
    QPointer<QWidget> target = owner;
    QPointer<GoodsCopyWindow> w = new GoodsCopyWindow(
        module, nullptr, nullptr, GoodsCopyWindow::kDetailMode, targetSheet, [target](int sheet, const std::string& text) {
            // The sheet may have gone while the import window was up.
            if (target) detailImportSlot()(target.data(), sheet, text);
        });
    w->loadWindow(owner, true);
    delete w.data();
}

void openGoodsModule(const common::ModuleContext& ctx, GoodsWindow window, StockItem item) {
    QWidget* hostWindow = common::ownerWindow(ctx);
    GoodsModule module;
    module.state.selectedCategoryPath = carriedCategoryPath();
    enterGoodsModule(module, ctx.goodsFolder, ctx.tablePassword(), ctx.level1TitleLayout, ctx.level2TitleLayout);
    module.state.context = ctx;
    switch (window) {
    case GoodsWindow::Warehouses: {
        QPointer<WarehouseWindow> w = new WarehouseWindow(module);
        w->loadWindow(hostWindow, true);
        delete w.data();
        break;
    }
    case GoodsWindow::GoodsEntry:
        if (warehouseExists(module)) {
            QPointer<GoodsNavigatorWindow> w = new GoodsNavigatorWindow(module);
            w->loadWindow(hostWindow, true);
            delete w.data();
        }
        break;
    case GoodsWindow::StockSheets:
        if (item == StockItem::Navigator || item == StockItem::NavigatorByLimit)
            stockWindows().stockNavigator(module, hostWindow, item);
        else if (item == StockItem::BasicStock)
            stockWindows().basicStock(module, hostWindow);
        break;
    case GoodsWindow::Bundles:
        if (warehouseExists(module)) stockWindows().bundle(module, hostWindow);
        break;
    }
    // Whatever window ran, the module's tables do not outlive it.
    closeModuleTables(module);
    carriedCategoryPath() = module.state.selectedCategoryPath;
}

}  // namespace goods
