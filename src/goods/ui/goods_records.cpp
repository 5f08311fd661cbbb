/*
 * Forwards goods deletion and quantity checks to the rules that take a module, supplying the
 * running one.
 */
#include "goods/ui/goods_records.h"

#include "common/ui/show_result.h"
#include "goods/core/goods_store.h"

namespace goods {

bool deleteGoodsEverywhere(const std::string& code) {
    return common::showResult(deleteGoodsEverywhere(currentGoodsModule(), code));
}

bool goodsHasQuantity(rt::TableSession& session, const std::string& goodsTablePath, const std::string& code) {
    GoodsModule& module = currentGoodsModule();
    // The module's own table goes through the module's check; another session or table is searched
    // directly for the code.
    if (&session == &module.session && goodsTablePath == module.state.goodsTablePath)
        return goodsHasQuantity(module, code);
    const std::optional<GoodsRecord> g =
        GoodsStore(session, goodsTablePath, warehouseStockFieldNames(module.state)).find(code);
    return g && holdsQuantity(*g);
}

}  // namespace goods
