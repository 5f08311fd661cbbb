#pragma once
// The goods area's public windows: what takes or returns a widget. Only window code and the
// application include it. It opens the goods and stock windows on a module context, puts the goods
// matrices on a grid, and holds the slots through which the goods windows open the windows of the
// stock area, which runs inside the goods module.

#include <functional>
#include <string>
#include <vector>

#include "common/ui/window_slot.h"
#include "goods/goods.h"
#include "goods/ui/goods_matrix.h"

class QWidget;

namespace rt { class Grid; }

namespace goods {

// Prepares the module on the context's goods folder and runs the window modally over
// the context's main window (common::ownerWindow); returns when it has closed, with the module's tables closed again.
void openGoodsModule(const common::ModuleContext& ctx, GoodsWindow window, StockItem item = StockItem::None);

// ---- for the stock windows ----

// The windows of the stock-editing area that the goods windows open; start-up fills them
// (app/ui/module_wiring.cpp). Every slot runs on the module of the opening that asks, whose tables
// are open.
struct StockWindowSlots {
    // item: StockItem::Navigator, or StockItem::NavigatorByLimit for the list against stock limits.
    // Modal over owner.
    common::WindowSlot<void(GoodsModule& module, QWidget* owner, StockItem item)> stockNavigator{
        "goods::stockWindows().stockNavigator"};
    common::WindowSlot<void(GoodsModule& module, QWidget* owner)> basicStock{"goods::stockWindows().basicStock"};
    common::WindowSlot<void(GoodsModule& module, QWidget* owner)> bundle{"goods::stockWindows().bundle"};
    // The single-goods stock sheet for the cursor row of the goods navigator's grid 导航表 (whose
    // rows list the work table from row 2 on), docked into owner, not modal.
    common::WindowSlot<void(GoodsModule& module, QWidget* owner, rt::Grid& navigatorGrid)> stockSheet{
        "goods::stockWindows().stockSheet"};
    // The goods editor moved to another goods, record workRecord of the work table the navigator
    // lists, which carries goodsCode: every sheet docked into owner shows that goods.
    common::WindowSlot<void(QWidget* owner, int workRecord, const std::string& goodsCode)> stockSheetFollow{
        "goods::stockWindows().stockSheetFollow"};
};
StockWindowSlots& stockWindows();

// A stock sheet docked under the goods windows (sheet is the sheet itself) saved the goods at
// work-table record workRecord, coded goodsCode: the goods editor, when it shows that goods, takes
// the stored stock texts it has not edited, so its next 修改 and parameter edits start from them.
void takeSavedStock(QWidget* sheet, int workRecord, const std::string& goodsCode);

// Where "商品导入" in detail mode delivers its text: owner is the stock window that opened it,
// targetSheet 1 the level-1 sheet, 2 the level-2 sheet. Start-up fills it with the stock area's
// receiver.
using DetailImportSlot = common::WindowSlot<void(QWidget* owner, int targetSheet, const std::string& text)>;
DetailImportSlot& detailImportSlot();

// "商品导入" in detail mode, modal over owner: the chosen goods' detail (targetSheet 1), or that of
// one parameter combination (2), goes to detailImportSlot with owner.
void openGoodsDetailImport(GoodsModule& module, QWidget* owner, int targetSheet);

// The numbers of the held bills holding a line of the goods, which a delete of the goods names
// before it goes on. The held bills are the bill area's; start-up fills the slot with its reader.
using HeldBillsOfGoodsSlot =
    common::WindowSlot<std::vector<std::string>(const common::ModuleContext& ctx, const std::string& goodsCode)>;
HeldBillsOfGoodsSlot& heldBillsOfGoodsSlot();

// Asked by every delete of a goods, after its other questions: when held bills hold the goods, a
// question names them (none of them could be posted afterwards). True to go on with the delete.
bool heldBillsLetGoodsGo(const GoodsModule& module, const std::string& goodsCode);

// The goods category editor, modal over owner; true when it saved (the caller reloads its tree).
bool openCategoryEditor(GoodsModule& module, QWidget* owner);

}  // namespace goods
