#pragma once
// "套餐合成导航": composes bundle kits out of other goods.

#include "goods/goods.h"
#include "runtime/ui/window.h"

namespace stock {

class BundleWindow : public rt::Window {
    Q_OBJECT
public:
    explicit BundleWindow(goods::GoodsModule& module, QWidget* parent = nullptr);

private:
    goods::GoodsModule& module_;
};

// Runs the window modally over owner.
void openBundleWindow(goods::GoodsModule& module, QWidget* owner);

}  // namespace stock
