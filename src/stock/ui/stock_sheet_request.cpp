/*
 * Fills the request a navigator passes when it opens the stock sheet; whatever a function leaves
 * unset keeps the struct's default.
 */
#include "stock/ui/stock_sheet_request.h"

namespace stock {

StockSheetRequest stockNavigatorSheetRequest(rt::Grid& navigatorGrid, int warehouseIndex,
                                             const goods::GoodsModuleState& state, int navigatorMode) {
    StockSheetRequest r;
    r.sourceGrid = &navigatorGrid;
    r.warehouseIndex = warehouseIndex;
    r.workTablePath = state.goodsWorkTablePath;
    r.opener = SheetOpener::StockNavigator;
    // Only navigator mode 0 gives totals mode; mode 3, for example, leaves the sort choice on
    // offer.
    r.totalsMode = navigatorMode == 0 ? 1 : 0;
    r.combinedSheet = 0;
    return r;
}

StockSheetRequest goodsNavigatorSheetRequest(rt::Grid& navigatorGrid, const goods::GoodsModuleState& state) {
    StockSheetRequest r;
    r.sourceGrid = &navigatorGrid;
    r.workTablePath = state.goodsWorkTablePath;
    r.opener = SheetOpener::GoodsNavigator;
    r.totalsMode = 1;
    r.combinedSheet = 1;
    return r;
}

}  // namespace stock
