/*
 * Entry points that build the request or pick the receiver and hand the call straight to the stock
 * windows, keeping no state of their own.
 */
#include "stock/stock_windows.h"

#include "stock/ui/basic_stock_window.h"
#include "stock/ui/bundle_window.h"
#include "stock/ui/stock_navigator_window.h"
#include "stock/ui/stock_sheet_request.h"
#include "stock/ui/stock_sheet_window.h"

namespace stock {

void openStockNavigatorWindow(goods::GoodsModule& module, QWidget* owner, goods::StockItem item) {
    openStockNavigator(module, owner, item == goods::StockItem::NavigatorByLimit ? 3 : 0);
}

void openNavigatorStockSheet(goods::GoodsModule& module, QWidget* owner, rt::Grid& navigatorGrid) {
    openStockSheet(module, goodsNavigatorSheetRequest(navigatorGrid, module.state), owner);
}

void followEditorGoods(QWidget* owner, int workRecord, const std::string& goodsCode) {
    StockSheetWindow::followOwnerGoods(owner, SheetGoods{workRecord, goodsCode});
}

// Target 1 means the basic stock window and any other value the stock sheet. When owner is null or
// of another class, qobject_cast gives null and the text is dropped without a message.
void deliverDetailImport(QWidget* owner, int targetSheet, const std::string& text) {
    if (targetSheet == 1) {
        if (auto* sheet = qobject_cast<BasicStockWindow*>(owner)) sheet->takeImportedDetail(text);
    } else if (auto* sheet = qobject_cast<StockSheetWindow*>(owner)) {
        sheet->takeImportedDetail(text);
    }
}

}  // namespace stock
