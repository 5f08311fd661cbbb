#include "stock/ui/stock_navigator_window.h"

#include "stock/ui/stock_notice.h"

namespace stock {

StockNavigatorWindow::StockNavigatorWindow(goods::GoodsModule& module, int navigatorMode, QWidget* parent)
    : rt::Window(parent), module_(module), mode_(navigatorMode) {
    setCaption("商品库存编辑导航");
}

void openStockNavigator(goods::GoodsModule&, QWidget*, int) { showNotYetOpen("商品库存编辑导航"); }

}  // namespace stock
