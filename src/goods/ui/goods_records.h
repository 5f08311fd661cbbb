#pragma once
// Being replaced: the goods record rules live in goods/core/goods_records.h and take the module
// object. These two serve the windows not yet handed one.

#include <string>

#include "goods/core/goods_records.h"

namespace goods {

// deleteGoodsEverywhere on the running module, its result shown; true when the goods is gone.
bool deleteGoodsEverywhere(const std::string& code);
// goodsHasQuantity on a goods table of the session, with the running module's warehouses.
bool goodsHasQuantity(rt::TableSession& session, const std::string& goodsTablePath, const std::string& code);

}  // namespace goods
