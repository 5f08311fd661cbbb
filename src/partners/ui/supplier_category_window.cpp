/*
 * Edits the supplier category tree in memory and writes it back as a whole. Buttons, popup menu
 * and double click all lead to the same few methods, which change just the tree; save turns it
 * into rows, hands them to saveSupplierCategories and then has the owning supplier window read its
 * trees again. Removal is the one edit checked against the module's data beforehand. Closing
 * without save therefore leaves the stored categories as they were.
 */
#include "partners/ui/supplier_category_window.h"

#include <QPushButton>

#include "common/core/table_store.h"
#include "common/ui/show_result.h"
#include "common/ui/tree_view_load.h"
#include "partners/core/partners_module_state.h"
#include "partners/core/supplier_categories.h"
#include "partners/ui/supplier_window.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/tree.h"

namespace partners {

namespace {

constexpr const char* kAddRefused = "新建同级分组失败，请退出程序后重试一次...";

// Adds the item, shows it, selects it and opens its title for editing.
bool addAndEdit(rt::Tree& tree, int parent, const char* title) {
    // A negative index means the tree took no item, and the callers then leave selectedPath_
    // alone. On success the new item is made current before editing starts, which is how the
    // callers find it again.
    const int item = tree.addItem(parent, title);
    if (item < 0) {
        rt::messageBox(kAddRefused, "错误", rt::kIconError);
        return false;
    }
    tree.ensureItemVisible(item);
    tree.setCurrent(item);
    tree.beginEdit(item);
    return true;
}

}  // namespace

std::vector<common::TreeRowRecord> supplierCategoryRows(const rt::Tree& tree) {
    std::vector<common::TreeRowRecord> rows;
    const int n = tree.itemCount();
    for (int i = 0; i < n; ++i) {
        common::TreeRowRecord r;
        r.title = tree.title(i);
        r.pictureIndex = tree.image(i);
        r.selectedPicture = tree.selectedImage(i);
        r.itemValue = tree.value(i);
        // The first item is tested before the last, which decides the case of a single item. Four
        // items give 3, 2, 2, 0.
        r.flag = i == 0 ? 3 : i == n - 1 ? 0 : 2;
        // No parent is written to the row, so the nesting rests on the level together with the
        // item order; the rows must not be sorted.
        r.level = tree.level(i);
        rows.push_back(r);
    }
    return rows;
}

SupplierCategoryWindow::SupplierCategoryWindow(SupplierWindow& owner, QWidget* parent)
    : rt::Window(parent), owner_(owner) {
    setCaption(kSupplierCategoryCaption);
    setGeometry(50, 50, 286, 312);
    tree_ = rt::makeControl<rt::Tree>(this, "供应分类树型框", {6, 8, 268, 232});
    // Each entry ties a button to the method it runs, so a further button needs just one more line
    // here.
    const struct {
        const char* name;
        const char* caption;
        int x, width;
        void (SupplierCategoryWindow::*act)();
    } buttons[] = {{"按钮5", "加同级", 0, 54, &SupplierCategoryWindow::addSibling},
                   {"按钮6", "加下级", 55, 54, &SupplierCategoryWindow::addChild},
                   {"按钮7", "修改", 110, 54, &SupplierCategoryWindow::rename},
                   {"按钮8", "删除", 166, 54, &SupplierCategoryWindow::remove},
                   {"按钮1", "保存", 224, 54, &SupplierCategoryWindow::save}};
    for (const auto& b : buttons) {
        auto* button = rt::makeControl<QPushButton>(this, b.name, {b.x, 240, b.width, 22}, b.caption);
        // The method pointer is copied into the lambda because the table is local to the
        // constructor and gone by the time of a click.
        connect(button, &QPushButton::clicked, this, [this, act = b.act] { (this->*act)(); });
    }
    menu_ = rt::makeControl<rt::PopupMenu>(this, "分类修改", {}, "分类修改");
    for (const char* item : {"添加分类同级", "添加分类下级", "修改分类", "删除分类"}) menu_->addItem(item);
    // The numbers follow the order in which the items were added above; a new item in the middle
    // shifts the cases after it.
    connect(menu_, &rt::PopupMenu::chosenItem, this, [this](int i) {
        switch (i) {
        case 0: addSibling(); break;
        case 1: addChild(); break;
        case 2: rename(); break;
        case 3: remove(); break;
        default: break;
        }
    });
    // The click comes in the tree's viewport coordinates, while the menu is placed on the screen.
    connect(tree_, &rt::Tree::rightClickedAt, this,
            [this](int, int x, int y) { menu_->showAt(tree_->viewport()->mapToGlobal(QPoint(x, y))); });
    connect(tree_, &rt::Tree::doubleClickedAt, this, [this](int) { rename(); });
    connect(tree_, &rt::Tree::selectionChangedBy, this, [this](int item, int cause) {
        // Moving with the keyboard leaves the path at the item chosen before.
        if (cause != rt::Tree::ByKeyboard) selectedPath_ = common::treeItemPath(*tree_, item);
    });

    PartnersModule& m = owner_.module();
    std::string error;
    {
        // The braces end the use of the table as soon as the tree is loaded, so it is not held
        // while the window is open.
        common::TableUse use(m.session, m.state.supplierCategoryTablePath(), m.state.partnersDbPassword, error);
        if (use) common::loadTreeFromTable(m.session, *tree_, m.state.supplierCategoryTablePath());
    }
    for (int i = 0; i < tree_->itemCount(); ++i) tree_->expandItem(i);
    selectedPath_ = tree_->itemCount() > 0 ? tree_->title(0) : std::string();
}

void SupplierCategoryWindow::addSibling() {
    const int cur = tree_->current();
    if (cur < 0) {
        tree_->addItem(-1, "新项目");  // at the end of the top level, neither selected nor edited
        return;
    }
    // The new item takes the selected one's parent. The path is read after the call because
    // current() then means the new item and not cur.
    if (addAndEdit(*tree_, tree_->parentOf(cur), "新项目")) selectedPath_ = common::treeItemPath(*tree_, tree_->current());
}

void SupplierCategoryWindow::addChild() {
    // Unlike addSibling, this needs a selected item: without one there is no parent to add below.
    const int cur = tree_->current();
    if (cur < 0) return;
    if (addAndEdit(*tree_, cur, "新子项目")) selectedPath_ = common::treeItemPath(*tree_, tree_->current());
}

void SupplierCategoryWindow::rename() {
    const int cur = tree_->current();
    if (cur < 0) return;
    const std::string title = tree_->title(cur);
    const rt::InputResult answer = rt::inputBox("被修改的名称是：" + title, "修改尺码型号分类名称", title);
    if (!answer.accepted) return;
    // The save refuses an empty or too wide title, so the tree may hold one until then.
    tree_->setTitle(cur, answer.text);
}

void SupplierCategoryWindow::remove() {
    const int cur = tree_->current();
    if (cur < 0) return;
    // The item's own path decides, together with everything below it: a supplier filed under a
    // sub-category keeps the whole branch.
    const std::string path = common::treeItemPath(*tree_, cur);
    if (!common::showResult(categoryRemovalCheck(owner_.module(), path))) return;
    // Just the tree changes here; the stored table follows with the next save.
    tree_->deleteItem(cur);
}

void SupplierCategoryWindow::save() {
    if (!common::showResult(saveSupplierCategories(owner_.module(), supplierCategoryRows(*tree_)))) return;
    // Must come after the save, since the owner reads its trees from the stored table. A refused
    // save leaves the edited tree as it is for another try.
    owner_.reloadCategoryTrees();
}

}  // namespace partners
