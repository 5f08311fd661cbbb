#pragma once
// The level-1 stock sheet: the stock of goods held as one figure per field, entered one warehouse
// at a time in one grid, with a detail (picture and texts) per goods, saved together.

#include <string>
#include <vector>

#include "common/ui/unsaved_input.h"
#include "goods/goods_windows.h"
#include "runtime/ui/window.h"
#include "stock/core/stock_listing.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rt {
class Grid;
class ListBox;
class PictureBox;
class RichEdit;
class TabControl;
class Timer;
class ToolBar;
class Tree;
}

class QKeyEvent;

namespace stock {

class BasicStockWindow : public rt::Window, public common::UnsavedInput {
    Q_OBJECT
public:
    explicit BasicStockWindow(goods::GoodsModule& module, QWidget* parent = nullptr);
    ~BasicStockWindow() override;

    // The toolbar's buttons, in index order.
    enum ToolButton : int { kSave = 0, kPrint = 1, kPrintSettings = 2, kPrintLabels = 3 };

    goods::GoodsModule& module() const { return module_; }
    rt::Grid* stockGrid() const { return grid_; }
    rt::Tree* categoryTree() const { return tree_; }
    rt::ListBox* warehouseList() const { return warehouses_; }
    rt::ToolBar* toolbar() const { return toolbar_; }
    QFrame* detailPanel() const { return panel_; }
    rt::TabControl* detailPages() const { return pages_; }
    const std::vector<std::string>& columnWidths() const { return widths_; }
    // Quantities, amounts, prices or details typed (or added) since the grid was listed or saved.
    bool holdsUnsavedInput() const override;

    // The tree's selection handler; cause 2 (keyboard) is ignored.
    void onBasicCategorySelected(int cause);
    void openAllBasicCategories();
    void onBasicWarehouseSelected();
    void onBasicStockToolbar(int index);
    void saveBasicStock();
    void openBasicCategoryEditor();

    // The detail panel.
    void showBasicStockDetail();
    void showStockDetailText(const std::string& text);
    // "添加": the panel's detail into column 14 of the cursor row; false when refused.
    bool onBasicStockDetailDone();
    void importBasicStockDetail();
    // A detail chosen in the goods import window: shown in the panel, then stored as by "添加".
    void takeImportedDetail(const std::string& text);
    void editBasicStockDetailTitles();
    void openDetailPicture();
    void toggleDetailPictureSize();

protected:
    void onResized(int width, int height) override;
    // F1 opens the stock help topic.
    void keyPressEvent(QKeyEvent* event) override;
    void onDestroying() override;
    // A close over unsaved input asks first.
    bool queryClose() override;

private:
    void buildControls();
    void buildGrid();
    void buildDetailPanel();
    void layoutBasicStockWindow();
    void alignPanelToGrid();
    WarehousePair chosenPair() const;
    bool listBasicStock(const ListingScope& scope, const std::string& title);
    void fillBasicStockGrid(const std::string& title, const WarehousePair& pair);
    void setEditableRanges();
    // An edited warehouse cell moves the goods' total: column 8 = 6 + 15, column 10 = 7 + 16. Done
    // per edited row rather than as a column formula, which would also write into the totals row
    // and into rows without stock cells.
    void followWarehouseEdit(int row, int col);
    int cursorGoodsRow() const;
    void printBasicStockGrid();
    void finish();
    // The cells a save writes, row by row: what is compared to tell unsaved input.
    std::vector<std::vector<std::string>> savedCellTexts() const;
    void noteStockAtRest();
    // Before a step that lists the grid again or empties it: true when nothing typed would be
    // lost, or the person lets it go.
    bool mayDropTypedStock(const std::string& step);

    goods::GoodsModule& module_;
    QLabel* title_ = nullptr;
    QFrame *frame1_ = nullptr, *frame2_ = nullptr, *frame3_ = nullptr;
    QPushButton *allButton_ = nullptr, *categoryButton_ = nullptr;
    rt::ToolBar* toolbar_ = nullptr;
    rt::Tree* tree_ = nullptr;
    rt::Grid* grid_ = nullptr;
    QLabel* listLabel_ = nullptr;
    rt::ListBox* warehouses_ = nullptr;
    rt::Timer* timer_ = nullptr;

    QFrame* panel_ = nullptr;
    rt::PictureBox* picture_ = nullptr;
    QPushButton* sizeButton_ = nullptr;
    QLineEdit* picturePath_ = nullptr;
    rt::RichEdit* texts_[4] = {};
    rt::TabControl* pages_ = nullptr;

    std::vector<std::string> widths_, defaultWidths_;
    bool widthsChanged_ = false;
    ListingScope listed_;
    std::string listedTitle_;
    bool hasListing_ = false;
    bool finished_ = false;
    std::vector<std::vector<std::string>> cellsAtRest_;
    // The warehouse item and the tree item (-1: every category) the grid shows.
    int shownWarehouse_ = 0;
    int listedTreeItem_ = -1;
};

}  // namespace stock
