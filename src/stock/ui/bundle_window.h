#pragma once
// "套餐合成导航": composes bundle kits out of other goods. The kit list shows every kit; a kit is
// opened into the window, its components are picked from the goods of a category, their values
// chosen from a drop-down list, and the composition is saved back into the kit's 合计数量: once for
// a kit without a parameter range, per cell of its matrix for a kit with one.

#include <string>
#include <vector>

#include "common/ui/unsaved_input.h"
#include "goods/goods_windows.h"
#include "runtime/ui/window.h"
#include "stock/core/bundle_composition.h"

class QPushButton;

namespace common {
class KitSurface;
}

namespace rt {
class Grid;
class ListBox;
class Tree;
}

namespace stock {

class BundleWindow : public rt::Window, public common::UnsavedInput {
    Q_OBJECT
public:
    explicit BundleWindow(goods::GoodsModule& module, QWidget* parent = nullptr);

    // The kit of the kit list's cursor row becomes the kit being edited.
    void openBundleKit();
    // The composition of the preview's cursor cell goes into the edit grid.
    void openCellComposition();
    // The buttons by number: 1 删除行, 2 添加 or 保存, 3 清除, 4 保存.
    void runBundleButton(int number);
    // The skin item id of button 1 … 4, for the click callback.
    int buttonId(int number) const;
    // The components differ from the kit or cell composition opened, added or saved, or a ranged
    // kit's matrix from the one opened or saved.
    bool holdsUnsavedInput() const override;

protected:
    bool queryClose() override;

private:
    void createBundleWindow();
    void layoutBundleWindow(int width, int height);
    void sizeBundleColumns();
    void setupBundleListColumns();
    void setupBundleEditColumns();
    void setupBundleKitColumns();
    void fillBundleKitList();

    void loadBundleComposition(const std::string& text);
    void addCellComposition();
    void clearCellComposition();
    void saveBundleMatrix();
    void saveBundleComposition();
    void deleteBundleEditRow();
    // True when the kit list's cursor row is the kit last opened; else it says so.
    bool cursorKitIsOpened();

    void onBundleCategorySelected(int item, int cause);
    void listCategoryGoods();
    void addBundleComponent();
    void showComponentValueList();
    void pickComponentValue(int index);
    void checkDuplicateComponent();
    void onComponentEdited(int row, int col);
    void wheelComponentQuantity(int delta);
    void wheelBundleKitList(int delta);
    void syncQuantityCursor();
    void setBundleSaveCaption();
    void toggleBundleZoomGlyph();
    void showPreviewOfMatrix();
    void hideValueList();

    std::vector<ComponentRow> componentRows() const;
    ComponentRow componentRow(int row) const;
    void setComponentRow(int row, const ComponentRow& values);
    bool cursorKitRanged() const;
    std::vector<std::vector<std::string>> componentTexts() const;
    std::vector<std::vector<std::string>> matrixTexts() const;
    void noteComponentsAtRest();

    goods::GoodsModule& module_;
    common::KitSurface* skin_ = nullptr;
    int titleId_ = 0;
    int labelIds_[4] = {};
    int buttonIds_[4] = {};

    rt::Grid* kitGrid_ = nullptr;      // 套餐导航表
    rt::Tree* categoryTree_ = nullptr; // 套餐分类框
    rt::Grid* goodsGrid_ = nullptr;    // 套餐商品表
    rt::Grid* editGrid_ = nullptr;     // 套餐编辑表
    rt::Grid* previewGrid_ = nullptr;  // 预览表
    rt::Grid* matrixGrid_ = nullptr;   // 数量编辑表
    rt::ListBox* valueList_ = nullptr; // 列表框1
    QPushButton* zoomButton_ = nullptr;  // 按钮4

    // The kit last opened, and whether 数量编辑表 holds that kit's matrix. Saves write only into it.
    std::string openedKitCode_;
    bool kitOpened_ = false, matrixIsOpenedKit_ = false;
    std::string listedCategory_;
    std::vector<std::vector<std::string>> componentsAtRest_, matrixAtRest_;
    // The edit cell the drop-down list was filled for: a pick goes there even when the cursor has
    // moved on, so one column's values never land in another.
    int listRow_ = -1, listColumn_ = -1;
};

}  // namespace stock
