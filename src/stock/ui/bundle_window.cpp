#include "stock/ui/bundle_window.h"

#include "stock/ui/stock_notice.h"

namespace stock {

BundleWindow::BundleWindow(goods::GoodsModule& module, QWidget* parent) : rt::Window(parent), module_(module) {
    setCaption("套餐合成导航");
}

void openBundleWindow(goods::GoodsModule&, QWidget*) { showNotYetOpen("套餐合成导航"); }

}  // namespace stock
