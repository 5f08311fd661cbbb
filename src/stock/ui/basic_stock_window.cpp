#include "stock/ui/basic_stock_window.h"

#include "stock/ui/stock_notice.h"

namespace stock {

BasicStockWindow::BasicStockWindow(goods::GoodsModule& module, QWidget* parent) : rt::Window(parent), module_(module) {
    setCaption("基本参数商品库存编辑");
}

void BasicStockWindow::takeImportedDetail(const std::string&) {}

void openBasicStockWindow(goods::GoodsModule&, QWidget*) { showNotYetOpen("基本参数商品库存编辑"); }

}  // namespace stock
