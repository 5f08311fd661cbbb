#pragma once
// What a window hands the level-2 stock sheet when it opens it: the grid whose cursor row names
// the goods, the work table that grid lists, and how the sheet is to look.

#include <string>

#include "goods/goods.h"

namespace rt { class Grid; }

namespace stock {

enum class SheetOpener : int {
    StockNavigator = 1,  // modal over the stock navigator, maximised
    GoodsNavigator = 2,  // docked into the goods navigator or editor, not modal
};

struct StockSheetRequest {
    // The source grid: its cursor row r (r >= 2) shows record r - 1 of workTablePath, and the
    // sheet writes its saved values back into that row.
    rt::Grid* sourceGrid = nullptr;
    // Opener 1: the position (0-based) in the warehouse list of the warehouse shown first.
    int warehouseIndex = 0;
    std::string workTablePath;
    SheetOpener opener = SheetOpener::StockNavigator;
    // 1: no sort choice is offered (the navigator's totals listing, and every docked sheet).
    int totalsMode = 0;
    // 1: the detail panel does not open on cursor moves.
    int combinedSheet = 0;
};

// The stock navigator's request: its grid 库存总表 and the current item of its warehouse list;
// totals mode in navigator mode 0.
StockSheetRequest stockNavigatorSheetRequest(rt::Grid& navigatorGrid, int warehouseIndex,
                                             const goods::GoodsModuleState& state, int navigatorMode);
// The goods navigator's request ("单表综合"): its grid 导航表, docked, totals mode, no panel.
StockSheetRequest goodsNavigatorSheetRequest(rt::Grid& navigatorGrid, const goods::GoodsModuleState& state);

}  // namespace stock
