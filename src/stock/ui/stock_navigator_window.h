#pragma once
// "商品库存编辑导航": the goods of a category with their stock in one warehouse and in all
// warehouses, marked against their limits; opens the level-2 sheet for the cursor row.

#include "goods/goods.h"
#include "runtime/ui/window.h"

namespace stock {

class StockNavigatorWindow : public rt::Window {
    Q_OBJECT
public:
    // navigatorMode: 0 all goods against their limits, 3 goods with advanced parameters.
    StockNavigatorWindow(goods::GoodsModule& module, int navigatorMode, QWidget* parent = nullptr);

private:
    goods::GoodsModule& module_;
    int mode_ = 0;
};

// Runs the navigator modally over owner.
void openStockNavigator(goods::GoodsModule& module, QWidget* owner, int navigatorMode);

}  // namespace stock
