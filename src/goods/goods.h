#pragma once
// The goods area's public face: the one header other areas include. It opens the goods and stock
// windows on a module context, registers the goods tables for the template folder, and gives
// other areas the definitions of the goods tables they read (the goods table, warehouses).

#include "common/core/module_context.h"
#include "goods/core/tables.h"

namespace goods {

// The windows the main window opens in the goods area.
enum class GoodsWindow : int {
    Warehouses = 1,   // 仓库设置
    GoodsEntry = 2,   // 商品编辑 (the navigator)
    StockSheets = 3,  // 库存编辑, with a StockItem
    Bundles = 4,      // 套餐合成
};

// The entries of the stock-editing menu, in menu order.
enum class StockItem : int {
    None = 0,
    Navigator = 1,         // 商品库存编辑导航
    BasicStock = 2,        // 基本参数商品库存编辑
    NavigatorByLimit = 3,  // the navigator listing goods against their stock limits
};

// Prepares the module on the context's goods folder and runs the window modally over
// the context's main window (common::ownerWindow); returns when it has closed, with the module's tables closed again.
void openGoodsModule(const common::ModuleContext& ctx, GoodsWindow window, StockItem item = StockItem::None);

}  // namespace goods
