#pragma once
// The goods module's only entry, openGoodsModule, and the stock windows it opens.

#include <functional>
#include <string>

#include "goods/core/goods_module_state.h"
#include "goods/goods.h"

class QWidget;

namespace goods {

// prepareGoodsModule, then the warning when the shop has no warehouse yet.
void enterGoodsModule(GoodsModule& module, const std::string& goodsFolder, const std::string& tablePassword,
                      const std::string& level1TitleLayout, const std::string& level2TitleLayout);

// The windows of the stock-editing subsystem that the goods entry opens. Until that subsystem is
// built each slot shows a small notice; it replaces the slot when it lands.
struct StockWindowSlots {
    // item: StockItem::Navigator, or StockItem::NavigatorByLimit for the list against stock limits.
    std::function<void(QWidget* owner, StockItem item)> stockNavigator;
    std::function<void(QWidget* owner)> basicStock;
    std::function<void(QWidget* owner)> bundle;
    // The single-goods stock sheet for the navigator's current row, not modal.
    std::function<void(QWidget* owner)> stockSheet;
};
StockWindowSlots& stockWindows();

}  // namespace goods
