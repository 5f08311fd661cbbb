#pragma once
// The parameter category window: the size and colour model categories (cmfl.edb) as a tree, and
// the model names of each leaf category (spcm.edb). Names are written at once; the tree is written
// when the window closes, and the opener's tree is then reloaded. The tree rows live in the
// window's ParamCategoryTree; the tree control only shows them.

#include <string>

#include "goods/core/goods_module_state.h"
#include "goods/core/param_category_rules.h"
#include "runtime/ui/window.h"

class QLineEdit;

namespace rt {
class ListBox;
class Tree;
}

namespace goods {

// The titles from the top level down to the item of a tree control, joined by "/"; "" for no item.
std::string treeItemSlashPath(const rt::Tree& tree, int item);

class ParamCategoryWindow : public rt::Window {
    Q_OBJECT
public:
    ParamCategoryWindow(GoodsModule& module, const std::string& categoryTablePath, const std::string& modelTablePath,
                        int reloadOwnerTree, rt::Tree* ownerTree, QWidget* owner = nullptr);
    ~ParamCategoryWindow() override;

    void onCategorySelected(int cause);
    void addSiblingCategory();
    void addChildCategory();
    void renameCategory();
    void deleteCategory();
    void addModelName();
    void renameModelName();
    void deleteModelName();
    // Writes the tree to its table and to spk\ysfl.dat.
    void saveParamCategoryTree();

    const std::string& currentCategoryPath() const { return currentCategoryPath_; }
    const ParamCategoryTree& categories() const { return categories_; }
    // Set by every change of the tree and kept for the rest of the run.
    static bool& categoryTreeChanged();

    // Saves the tree when it changed and reloads the opener's tree; runs once, when the window closes.
    void finishClosing();

protected:
    bool queryClose() override;

private:
    void afterNodeAdded(int item);
    void onTitleEdited(int item, const std::string& text, bool accepted);

    GoodsModule& module_;
    std::string categoryTablePath_, modelTablePath_;
    int reloadOwnerTree_ = 0;
    rt::Tree* ownerTree_ = nullptr;
    bool finished_ = false;
    ParamCategoryTree categories_;
    std::string currentCategoryPath_;
    rt::Tree* tree_ = nullptr;
    rt::ListBox* names_ = nullptr;
    QLineEdit* nameBox_ = nullptr;
};

// Opens the window modally with the opener's tables and tree (reloaded at close when reloadFlag is 1).
void openParamCategoryWindow(GoodsModule& module, const std::string& categoryTablePath,
                             const std::string& modelTablePath, int reloadFlag, QWidget* ownerWindow,
                             rt::Tree* ownerTree);

}  // namespace goods
