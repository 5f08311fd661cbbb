#pragma once
// The goods module's only entry, openGoodsModule, and the stock windows it opens.

#include <string>

#include "goods/core/goods_module_state.h"
#include "goods/goods_windows.h"

class QWidget;

namespace goods {

// prepareGoodsModule, then the warning when the shop has no warehouse yet.
void enterGoodsModule(GoodsModule& module, const std::string& goodsFolder, const std::string& tablePassword,
                      const std::string& level1TitleLayout, const std::string& level2TitleLayout);

}  // namespace goods
