#pragma once
// The stock area's public windows; only window code and the application include it. Stock editing
// and bundles run inside the goods module, on the module each goods opening hands them; the goods
// windows reach them through goods::stockWindows() and goods::detailImportSlot(), which start-up
// fills with these routines. The area's core offers other areas nothing, so it has no core header.

#include <string>

#include "goods/goods_windows.h"

class QWidget;

namespace rt { class Grid; }

namespace stock {

// The stock navigator, modal over owner: StockItem::NavigatorByLimit lists the goods against their
// stock limits, any other item lists them all.
void openStockNavigatorWindow(goods::GoodsModule& module, QWidget* owner, goods::StockItem item);
// The level-1 stock sheet, modal over owner on the module's open tables.
void openBasicStockWindow(goods::GoodsModule& module, QWidget* owner);
// The bundle window, modal over owner.
void openBundleWindow(goods::GoodsModule& module, QWidget* owner);
// The single-goods stock sheet for the cursor row of the goods navigator's grid, docked into owner.
void openNavigatorStockSheet(goods::GoodsModule& module, QWidget* owner, rt::Grid& navigatorGrid);
// The goods editor moved to another goods (record workRecord of the navigator's work table, code
// goodsCode): every sheet docked into owner shows it.
void followEditorGoods(QWidget* owner, int workRecord, const std::string& goodsCode);
// A detail import goes to the stock sheet that opened the import window (owner); any other owner
// gets nothing.
void deliverDetailImport(QWidget* owner, int targetSheet, const std::string& text);

}  // namespace stock
