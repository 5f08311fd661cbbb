#pragma once
// The goods entry screen: the category tree, the goods of the chosen category, and the commands
// that open the goods editor, delete goods and print the list.

#include <functional>
#include <string>
#include <vector>

#include "goods/core/category_editor_rules.h"
#include "goods/core/goods_module_state.h"
#include "goods/core/goods_navigator_rules.h"
#include "runtime/ui/window.h"

class QLabel;
class QPushButton;

namespace rt {
class Grid;
class Tree;
}

namespace goods {

class GoodsEditWindow;

class GoodsNavigatorWindow : public rt::Window {
    Q_OBJECT
public:
    explicit GoodsNavigatorWindow(GoodsModule& module, QWidget* parent = nullptr);
    ~GoodsNavigatorWindow() override;

    GoodsModule& module() const { return module_; }
    rt::Grid* goodsGrid() const { return grid_; }
    rt::Tree* categoryTree() const { return tree_; }
    // The full code of the chosen category (its code and its ancestors', top first), which the
    // goods editor's automatic codes start with.
    std::string categoryCodeText() const { return categoryCode_; }
    const std::string& printTitle() const { return goodsPrintTitle_; }

    // The tree's selection handler; cause 2 (keyboard) is ignored.
    void showCategoryGoods(int cause);
    // Lists the goods just copied into the work table, below the two header rows: `count` of them
    // when the copy said how many, else (-1) as many as the table holds.
    void listWorkTable(int count = -1);
    void newGoods();
    void editCurrentGoods();
    void deleteNavigatorGoods();
    void openStockSheetForGoods();
    // The commands of the navigator's buttons, in button order.
    enum Button : int {
        kNewGoods = 1,    // 新建
        kEditGoods,       // 修改
        kDeleteGoods,     // 删除
        kRecategorise,    // 调整分类
        kPrintList,       // 打印表格
        kPrintSettings,   // 打印设置
        kCategories,      // 商品分类
    };
    // Runs the command of a Button.
    void runButton(int button);
    // Reloads both category trees from the category table (after the category editor).
    void reloadCategoryTrees();
    // Refills the list from the tables after another window may have changed the work table.
    void refreshAfterChildWindow();

    GoodsEditWindow* editor() const { return editor_; }

    // How the goods editor is run over the navigator; tests replace it to drive the editor.
    static std::function<void(GoodsNavigatorWindow*, GoodsEditWindow*)>& editorRunner();

protected:
    void onResized(int width, int height) override;
    void onDestroying() override;

private:
    void openEditor();
    void finishNavigator();  // closes the tables and keeps changed column widths
    void layoutControls();

    GoodsModule& module_;
    // The category records in tree order: item k of the tree is record k.
    std::vector<CategoryTreeRecord> categories_;
    std::string categoryCode_;
    rt::Tree* tree_ = nullptr;
    rt::Grid* grid_ = nullptr;
    QLabel* header_ = nullptr;
    std::vector<QPushButton*> buttons_;
    std::string goodsPrintTitle_;
    std::vector<std::string> savedWidths_, defaultWidths_;
    bool widthsChanged_ = false;
    bool finished_ = false;
    GoodsEditWindow* editor_ = nullptr;
};

}  // namespace goods
