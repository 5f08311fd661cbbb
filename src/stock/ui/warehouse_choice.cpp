/*
 * Checks on the chosen warehouse and on the shared work table, with a prompt or a relisting when
 * they fail.
 */
#include "stock/ui/warehouse_choice.h"

#include "goods/goods.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/lists.h"
#include "stock/core/stock_listing.h"
#include "stock/ui/stock_grid_format.h"

namespace stock {

bool hasWarehouseChosen(const rt::ListBox& warehouses) {
    const int item = warehouses.current();
    return item >= 0 && !warehouses.itemText(item).empty();
}

bool requireWarehouseChosen(const rt::ListBox& warehouses) {
    if (hasWarehouseChosen(warehouses)) return true;
    rt::messageBox("请选择对应仓库", "", rt::kIconQuestion);
    return false;
}

// A mismatch returns false even after relist has run, so the caller has to stop there. Without a
// listing it returns false and relists nothing.
bool listedGoodsStillInWorkTable(goods::GoodsModule& module, const rt::Grid& grid, bool hasListing,
                                 const std::function<void()>& relist) {
    if (workTableMatches(module.session, module.state.goodsWorkTablePath, listedGoodsCodes(grid))) return true;
    if (hasListing) {
        rt::WaitCursor wait;
        relist();
    }
    return false;
}

}  // namespace stock
