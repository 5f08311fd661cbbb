#pragma once
// The goods area's public core: what other areas' rules and stores may include. It registers the
// goods tables for the template folder and gives other areas the definitions of the goods tables
// they read (the goods table, warehouses), the module the goods windows run on, the goods listing
// and matrix routines the stock area shares, the one rule by which every writer of a goods' stock
// fields moves them (the posting, the stock sheets, the repair) and the posting's movement of them, and the repair of the goods
// records that data maintenance runs. Nothing here takes or returns a widget; the windows, their
// entry and their slots are in goods/goods_windows.h.

#include "common/core/module_context.h"
#include "goods/core/extension_flags.h"
#include "goods/core/goods_matrix.h"
#include "goods/core/goods_module_state.h"
#include "goods/core/goods_navigator_rules.h"
#include "goods/core/goods_repair.h"
#include "goods/core/goods_store.h"
#include "goods/core/kit_cells.h"
#include "goods/core/stock_fields.h"
#include "goods/core/stock_movement.h"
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

}  // namespace goods
