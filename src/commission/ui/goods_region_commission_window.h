#pragma once
// The goods × region ratio editor: a category tree, a grid of goods rows by sales-region columns,
// a batch strip that fills one set of ratios into many goods, and the per-parameter panel that
// edits one goods' ratios by colour and size for one region.

#include <optional>
#include <string>
#include <vector>

#include "commission/core/commission_module.h"
#include "commission/core/goods_region_rules.h"
#include "common/ui/unsaved_input.h"
#include "runtime/ui/window.h"

class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace rt {
class Grid;
class ToolBar;
class Tree;
}  // namespace rt

namespace commission {

// Opens the window modally over the module.
void openGoodsRegionCommissionWindow(CommissionModule& module, QWidget* owner);

// The toolbar's buttons by index.
enum GoodsRegionToolbar : int { kRegionSave = 0, kRegionPrint = 1, kRegionOpenAll = 3, kRegionBatch = 4, kRegionExport = 5 };

class GoodsRegionCommissionWindow : public rt::Window, public common::UnsavedInput {
    Q_OBJECT
public:
    GoodsRegionCommissionWindow(CommissionModule& module, QWidget* parent = nullptr);
    ~GoodsRegionCommissionWindow() override;

    rt::Grid* goodsGrid() const { return grid_; }
    rt::Grid* batchGrid() const { return batchGrid_; }
    rt::Grid* parameterGrid() const { return paramGrid_; }
    rt::Tree* categoryTree() const { return tree_; }
    rt::ToolBar* toolbar() const { return toolbar_; }
    QFrame* parameterPanel() const { return paramPanel_; }
    QFrame* batchPanel() const { return batchPanel_; }

    // The goods grid's columns for the window's regions.
    int regionCount() const { return static_cast<int>(regions_.size()); }
    int firstRegionColumn() const { return 6; }
    int modeColumn() const { return regionCount() + 6; }
    int storedListColumn() const { return regionCount() + 7; }
    // The goods rows differ from what was loaded or last saved (typed, filled by the batch or the
    // per-parameter panel, or a changed mode tick).
    bool holdsUnsavedInput() const override;

protected:
    void onResized(int width, int height) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool queryClose() override;

private:
    void buildControls();
    void buildGoodsGrid();
    void buildBatchPanel();
    void buildParameterPanel();
    void layoutControls();

    void onCategorySelected(int cause);
    void openCategory(int item);
    void openAllGoods();
    void showRows(GoodsRegionView view, const std::string& categoryPath, const std::string& workTable);
    void setRowEditable(int row, bool editable);
    void onModeChanged(int row, int col);
    void onToolbar(int index);
    void saveGrid();
    void printGrid();
    void fillBatch();
    void toggleBatchPanel();

    bool isRegionColumn(int col) const { return col >= firstRegionColumn() && col < modeColumn(); }
    bool isGoodsRow(int row) const;
    void followCursor(int row, int col);
    void openParameterRatioPanel(int row, int col);
    void saveParameterRatios();
    void printParameterRatios();
    void closeParameterPanel();
    std::vector<std::vector<std::string>> goodsRowTexts() const;

    CommissionModule& module_;
    GoodsRegionTables tables_;
    std::vector<std::string> regions_;
    // Why the region table could not be read: then no goods are listed, so none can be saved.
    std::string regionsUnread_;

    // What the grid shows: a save writes back the view it was loaded from, whatever the tree's
    // selection became since.
    struct ShownView {
        GoodsRegionView view = GoodsRegionView::AllGoods;
        std::string categoryPath;
        std::vector<std::string> codes;  // the goods code of each row as loaded
    };
    std::optional<ShownView> shown_;
    std::vector<std::vector<std::string>> rowsAtRest_;  // goodsRowTexts() as loaded or saved

    // The goods row and region cell the per-parameter panel was opened for.
    struct ParameterTarget {
        int row = -1, col = -1;
        std::string code;
        int level1Count = 0, level2Count = 0;
    };
    std::optional<ParameterTarget> target_;

    rt::ToolBar* toolbar_ = nullptr;
    rt::Grid* grid_ = nullptr;
    rt::Tree* tree_ = nullptr;
    QLabel* treeLabel_ = nullptr;
    QLabel* hint_ = nullptr;
    QFrame* batchPanel_ = nullptr;
    rt::Grid* batchGrid_ = nullptr;
    QPushButton* batchFill_ = nullptr;
    QPushButton* batchClose_ = nullptr;
    QFrame* paramPanel_ = nullptr;
    QLabel* paramLabel_ = nullptr;
    rt::Grid* paramGrid_ = nullptr;
    QPushButton* paramSave_ = nullptr;
    QPushButton* paramPrint_ = nullptr;
    QPushButton* paramClose_ = nullptr;
};

}  // namespace commission
