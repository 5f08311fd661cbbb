#pragma once
// The goods entry screen: the category tree, the goods of the chosen category, and the commands
// that open the goods editor, delete goods and print the list.

#include <functional>
#include <string>
#include <vector>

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
    explicit GoodsNavigatorWindow(QWidget* parent = nullptr);
    ~GoodsNavigatorWindow() override;

    rt::Grid* goodsGrid() const { return grid_; }
    rt::Tree* categoryTree() const { return tree_; }
    std::string categoryCodeText() const;
    const std::string& printTitle() const { return goodsPrintTitle_; }

    // The tree's selection handler; cause 2 (keyboard) is ignored.
    void showCategoryGoods(int cause);
    void fillGoodsGrid();
    void newGoods();
    void editCurrentGoods();
    void deleteNavigatorGoods();
    void openStockSheetForGoods();
    // Runs the command of skin button 1..7.
    void runButton(int index);
    // Reloads both category trees from the category table (after the category editor).
    void reloadCategoryTrees();
    // Refills the list from the tables after another window may have changed the work table.
    void refreshAfterChildWindow();

    GoodsEditWindow* editor() const { return editor_; }

    // Windows of the catalogue that other parts provide; each returns when its window closed.
    static std::function<void(GoodsNavigatorWindow*)>& recategoriseWindowSlot();
    static std::function<void(GoodsNavigatorWindow*)>& categoryEditorSlot();
    // How the goods editor is run over the navigator; tests replace it to drive the editor.
    static std::function<void(GoodsNavigatorWindow*, GoodsEditWindow*)>& editorRunner();

protected:
    void onResized(int width, int height) override;
    void onDestroying() override;

private:
    void openEditor();
    void finishNavigator();  // closes the tables and keeps changed column widths
    void layoutControls();

    rt::Tree* tree_ = nullptr;
    rt::Tree* codeTree_ = nullptr;  // hidden: item k titled with the code of category k
    rt::Grid* grid_ = nullptr;
    QLabel* codeLabel_ = nullptr;
    QLabel* header_ = nullptr;
    std::vector<QPushButton*> buttons_;
    std::string goodsPrintTitle_;
    std::vector<std::string> savedWidths_, defaultWidths_;
    bool widthsChanged_ = false;
    bool finished_ = false;
    GoodsEditWindow* editor_ = nullptr;
};

}  // namespace goods
