#pragma once
// The level-1 stock sheet: one row per goods without parameters, its stock fields edited in the grid.

#include <string>

#include "goods/goods.h"
#include "runtime/ui/window.h"

namespace stock {

class BasicStockWindow : public rt::Window {
    Q_OBJECT
public:
    explicit BasicStockWindow(goods::GoodsModule& module, QWidget* parent = nullptr);

    // A detail text chosen in "商品导入" for the cursor row: shown in the panel and stored.
    void takeImportedDetail(const std::string& text);

private:
    goods::GoodsModule& module_;
};

// Runs the sheet modally over owner.
void openBasicStockWindow(goods::GoodsModule& module, QWidget* owner);

}  // namespace stock
