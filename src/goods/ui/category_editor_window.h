#pragma once
// The goods category editor: adds, renames and deletes categories (typed in or taken from the
// model names of the parameter categories), empties the catalogue, prints the code table and
// saves the tree together with the goods it moved.

#include <string>
#include <vector>

#include "goods/core/category_editor_rules.h"
#include "goods/core/goods_module_state.h"
#include "goods/goods_windows.h"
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

    // The commands of the editor's buttons, in button order.
    enum Command : int {
        kImport = 1,     // 导入
        kClearAll,       // 清空重填
        kPrintCodes,     // 打印编号
        kSave,           // 保存
        kAddSibling,     // 添加同级
        kAddChild,       // 添加下级
        kDelete,         // 删除
    };
    void runCategoryCommand(int command);
    // What addOrRenameCategory does with the selected category.
    enum Edit : int { kEditAddBeside = kBesideSelected, kEditAddUnder = kUnderSelected, kEditRename = 3 };
    // With a given name no box asks.
    void addOrRenameCategory(int edit, const std::string& givenName = "");
    void addListItemAsChild();
    void addListItemAsSibling();

    const CategoryEditorModel& model() const { return model_; }
    bool categoryEditorSaved() const { return saved_; }

protected:
    bool queryClose() override;

private:
    void showTree(int select);
    void onModelCategoryPicked();
    void addListItem(CategoryPlace place);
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

}  // namespace goods
