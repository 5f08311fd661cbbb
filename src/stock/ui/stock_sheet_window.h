#pragma once
// The level-2 stock sheet: the stock of one goods per parameter cell and warehouse, with its
// detail panel.

#include <string>

#include "goods/goods.h"
#include "runtime/ui/window.h"
#include "stock/core/stock_sheet_request.h"

namespace stock {

class StockSheetWindow : public rt::Window {
    Q_OBJECT
public:
    StockSheetWindow(goods::GoodsModule& module, StockSheetRequest request, QWidget* parent = nullptr);

    void showPreviousStockGoods();
    void showNextStockGoods();
    // A detail text chosen in "商品导入" for the chosen combination: shown in the panel and stored.
    void takeImportedDetail(const std::string& text);
    // Rebuilds the detail text of the cursor row from the panel (after the titles changed too).
    void storeSheetDetailText();

    // The goods editor moved the goods navigator's cursor by step: the sheet docked into owner,
    // if there is one, shows the goods of the new row.
    static void followOwnerCursor(QWidget* owner, int step);

private:
    goods::GoodsModule& module_;
    StockSheetRequest request_;
};

// Opener 1: modal over owner. Opener 2: docked into owner, not modal.
void openStockSheet(goods::GoodsModule& module, const StockSheetRequest& request, QWidget* owner);

}  // namespace stock
