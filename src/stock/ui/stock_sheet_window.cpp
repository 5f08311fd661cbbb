#include "stock/ui/stock_sheet_window.h"

#include "stock/ui/stock_notice.h"

namespace stock {

StockSheetWindow::StockSheetWindow(goods::GoodsModule& module, StockSheetRequest request, QWidget* parent)
    : rt::Window(parent), module_(module), request_(std::move(request)) {
    setCaption("二级商品库存单表编辑");
}

void StockSheetWindow::showPreviousStockGoods() {}
void StockSheetWindow::showNextStockGoods() {}
void StockSheetWindow::takeImportedDetail(const std::string&) {}
void StockSheetWindow::storeSheetDetailText() {}

void StockSheetWindow::followOwnerCursor(QWidget* owner, int step) {
    auto* sheet = owner ? owner->findChild<StockSheetWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!sheet) return;
    if (step < 0) sheet->showPreviousStockGoods();
    else sheet->showNextStockGoods();
}

void openStockSheet(goods::GoodsModule&, const StockSheetRequest&, QWidget*) { showNotYetOpen("二级商品库存单表编辑"); }

}  // namespace stock
