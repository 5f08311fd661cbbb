#pragma once
// The entry of stock editing: the goods of a category (or of all categories) with their stock in
// the chosen warehouse beside their stock in all warehouses, marked against their limits, and the
// door to the level-2 stock sheet of the goods under the cursor.

#include <string>
#include <vector>

#include "goods/goods_windows.h"
#include "runtime/ui/window.h"
#include "stock/core/stock_listing.h"

class QLabel;

namespace common { class KitSurface; }

namespace rt {
class Grid;
class ListBox;
class PopupMenu;
class Tree;
}

class QKeyEvent;

namespace stock {

class StockNavigatorWindow : public rt::Window {
    Q_OBJECT
public:
    // navigatorMode: 0 all goods against their limits, 3 goods with advanced parameters (1 and 2
    // list the other flag kinds).
    StockNavigatorWindow(goods::GoodsModule& module, int navigatorMode, QWidget* parent = nullptr);
    ~StockNavigatorWindow() override;

    // The navigator's buttons, in index order.
    enum Button : int {
        kModify = 1,        // 修改
        kPrintGrid = 2,     // 打印表格
        kPrintSettings = 3, // 打印设置
        kCategories = 4,    // 商品分类
        kAllCategories = 5, // 打开全部分类
    };

    goods::GoodsModule& module() const { return module_; }
    NavigatorMode mode() const { return mode_; }
    rt::Grid* stockGrid() const { return grid_; }
    rt::Tree* categoryTree() const { return tree_; }
    rt::ListBox* warehouseList() const { return warehouses_; }
    rt::PopupMenu* sheetMenu() const { return menu_; }
    common::KitSurface* surface() const { return kit_; }
    int buttonId(int index) const;
    std::string titleCaption() const;
    bool enterOpensStockSheet() const { return enterOpensSheet_ != 0; }
    const std::vector<std::string>& columnWidths() const { return widths_; }

    // The tree's selection handler; cause 2 (keyboard) is ignored.
    void onStockCategorySelected(int cause);
    void openAllStockCategories();
    void onStockWarehouseSelected();
    void openStockSheetForRow();
    void runStockNavigatorButton(int index);
    void printStockNavigatorGrid();

protected:
    void onResized(int width, int height) override;
    // F1 opens the stock help topic.
    void keyPressEvent(QKeyEvent* event) override;
    void onDestroying() override;

private:
    void buildSkin();
    void buildGrid();
    void layoutStockNavigator();
    // Fills the work table for the scope and the grid from it; false (grid unchanged) when the
    // work table could not be filled.
    bool listStock(const ListingScope& scope, const std::string& title);
    void fillStockGrid(const std::string& title, const WarehousePair& pair, bool markLimits);
    void markStockLimits();
    WarehousePair chosenPair() const;
    void onGridKey(int code);
    void onGridDoubleClick();
    // Opens the level-2 sheet for the goods of a goods row, modally.
    void openLevel2Sheet(int row);
    void finish();

    goods::GoodsModule& module_;
    NavigatorMode mode_;
    common::KitSurface* kit_ = nullptr;
    int headerId_ = 0, titleId_ = 0, treeLabelId_ = 0, listLabelId_ = 0;
    std::vector<int> buttonIds_;
    rt::Tree* tree_ = nullptr;
    rt::Grid* grid_ = nullptr;
    rt::ListBox* warehouses_ = nullptr;
    rt::PopupMenu* menu_ = nullptr;
    std::vector<QLabel*> legend_;
    std::vector<std::string> widths_, defaultWidths_;
    bool widthsChanged_ = false;
    int enterOpensSheet_ = 1;
    // What the grid shows, so that a stale work table can be listed again the same way.
    ListingScope listed_;
    std::string listedTitle_;
    bool hasListing_ = false;
    bool finished_ = false;
};

// Runs the navigator modally over owner on the module's open tables.
void openStockNavigator(goods::GoodsModule& module, QWidget* owner, int navigatorMode);

}  // namespace stock
