// A program built from the public core headers alone, linked with the core halves and no Qt
// library: what another area's rule can reach of goods, it can also link without a window system.

#include "goods/goods.h"

int main() {
    const common::TableDef& goodsTable = goods::goodsTable();
    const common::TableDef& warehouses = goods::warehouseTable();
    goods::GoodsModuleState state;
    state.warehouseCodes = {{"401", "一号库"}, {"402", "二号库"}};
    const auto stockFields = goods::warehouseStockFieldNames(state);
    const bool ok = !goodsTable.fields.empty() && !warehouses.fields.empty() && stockFields.size() == 2 * 2 &&
                    goods::stockQuantityField("402") == "K402数量";
    return ok ? 0 : 1;
}
