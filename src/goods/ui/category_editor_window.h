#pragma once
// The goods category editor: adds, renames and deletes categories (typed in or taken from the
// model names of the parameter categories), empties the catalogue, prints the code table and
// saves the tree together with the goods it moved.

#include <string>
#include <vector>

#include "goods/core/category_editor_logic.h"
#include "goods/core/goods_module_state.h"
#include "runtime/ui/window.h"

class QFrame;
class QPushButton;

namespace rt {
class Grid;
class ListBox;
class Tree;
}

namespace goods {

class CategoryEditorWindow : public rt::Window {
    Q_OBJECT
public:
    explicit CategoryEditorWindow(GoodsModule& module, QWidget* owner = nullptr);

    // Commands 1 to 7: 导入, 清空重填, 打印编号, 保存, 添加同级, 添加下级, 删除.
    void runCategoryCommand(int number);
    // kind 1 beside the selected category, 2 under it, 3 rename it; with a given name no box asks.
    void addOrRenameCategory(int kind, const std::string& givenName = "");
    void addListItemAsChild();
    void addListItemAsSibling();

    const CategoryEditorModel& model() const { return model_; }
    bool categoryEditorSaved() const { return saved_; }

protected:
    bool queryClose() override;

private:
    void showTree(int select);
    void onModelCategoryPicked();
    void addListItem(int kind);
    bool saveModel();
    std::string clearBackupPath() const;

    GoodsModule& module_;
    CategoryEditorModel model_;
    rt::Tree* tree_ = nullptr;
    QFrame* importPanel_ = nullptr;
    rt::Tree* modelTree_ = nullptr;
    rt::ListBox* pickedList_ = nullptr;
    rt::Grid* printGrid_ = nullptr;
    bool saved_ = false;
};

// Opens the editor modally over the navigator; true when it saved.
bool openCategoryEditor(GoodsModule& module, QWidget* owner);

}  // namespace goods
