/*
 * Edits a tree of parameter categories and the list of names stored under the selected one. The
 * tree control and the rows in categories_ are two copies of one tree, matched by position, so a
 * change goes to the rows first, where it can be refused, and to the control only afterwards. Name
 * changes go to the model table at once, while the tree is saved on closing, if
 * categoryTreeChanged is set. openParamCategoryWindow runs the window and has it finish before
 * deleting it.
 */
#include "goods/ui/param_category_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include "common/core/tree_table.h"
#include "common/ui/gbk_length_limit.h"
#include "common/ui/show_result.h"
#include "common/ui/tree_view_load.h"
#include "runtime/data/paths.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/tree.h"

namespace goods {

namespace {

// The rows the tree control shows, in its item order.
std::vector<common::TreeRowRecord> rowsOfTree(const rt::Tree& tree) {
    // Row i describes tree item i, which lets the window use a tree index directly as a row index.
    std::vector<common::TreeRowRecord> rows;
    for (int i = 0; i < tree.itemCount(); ++i)
        rows.push_back({tree.title(i), tree.image(i), tree.selectedImage(i), tree.value(i), 0, tree.level(i)});
    return rows;
}

}  // namespace

std::string treeItemSlashPath(const rt::Tree& tree, int item) {
    if (item < 0 || item >= tree.itemCount()) return "";
    return tree.path(item, "/");
}

// One flag for the whole program, not one per window. It is handed out by reference, so callers
// can both read and set it.
bool& ParamCategoryWindow::categoryTreeChanged() {
    static bool changed = false;
    return changed;
}

ParamCategoryWindow::ParamCategoryWindow(GoodsModule& module, const std::string& categoryTablePath,
                                         const std::string& modelTablePath, int reloadOwnerTree, rt::Tree* ownerTree,
                                         QWidget* owner)
    : rt::Window(owner), module_(module), categoryTablePath_(categoryTablePath), modelTablePath_(modelTablePath),
      reloadOwnerTree_(reloadOwnerTree), ownerTree_(ownerTree) {
    setCaption("参数分类设置");
    resize(632, 302);
    rt::makeControl<QLabel>(this, "标签12", {}, "参数分类")->move(8, 8);
    tree_ = rt::makeControl<rt::Tree>(this, "颜色分类树型框", {8, 28, 300, 230});
    auto* sibling = rt::makeControl<QPushButton>(this, "按钮5", {8, 266, 60, 22}, "加同级");
    auto* child = rt::makeControl<QPushButton>(this, "按钮6", {72, 266, 60, 22}, "加下级");
    auto* rename = rt::makeControl<QPushButton>(this, "按钮7", {136, 266, 60, 22}, "修改");
    auto* remove = rt::makeControl<QPushButton>(this, "按钮8", {200, 266, 60, 22}, "删除");
    rt::makeControl<QLabel>(this, "标签15", {}, "子项名称")->move(320, 8);
    names_ = rt::makeControl<rt::ListBox>(this, "三级显示框", {320, 28, 300, 170});
    rt::makeControl<QLabel>(this, "标签10", {}, "填写子项名称")->move(320, 206);
    nameBox_ = rt::makeControl<QLineEdit>(this, "部门编辑框", {320, 228, 300, 22});
    // The box is limited to the width of the name field, measured in GBK, where a Chinese
    // character takes two bytes.
    common::capGbkLength(nameBox_, modelNameWidth());
    auto* addName = rt::makeControl<QPushButton>(this, "按钮16", {420, 266, 60, 22}, "添加(&A)");
    auto* renameName = rt::makeControl<QPushButton>(this, "按钮10", {490, 266, 60, 22}, "修改(&S)");
    auto* deleteName = rt::makeControl<QPushButton>(this, "按钮14", {560, 266, 60, 22}, "删除(&D)");

    auto* menu = rt::makeControl<QMenu>(this, "分类修改", {}, "分类修改");
    connect(menu->addAction(QStringLiteral("添加颜色同级")), &QAction::triggered, this, [this] { addSiblingCategory(); });
    connect(menu->addAction(QStringLiteral("添加颜色下级")), &QAction::triggered, this, [this] { addChildCategory(); });
    connect(menu->addAction(QStringLiteral("修改颜色")), &QAction::triggered, this, [this] { renameCategory(); });
    connect(menu->addAction(QStringLiteral("删除颜色")), &QAction::triggered, this, [this] { deleteCategory(); });
    // The click position is relative to the tree's viewport, while popup needs screen coordinates.
    connect(tree_, &rt::Tree::rightClickedAt, this,
            [this, menu](int, int x, int y) { menu->popup(tree_->viewport()->mapToGlobal(QPoint(x, y))); });

    connect(sibling, &QPushButton::clicked, this, [this] { addSiblingCategory(); });
    connect(child, &QPushButton::clicked, this, [this] { addChildCategory(); });
    connect(rename, &QPushButton::clicked, this, [this] { renameCategory(); });
    connect(tree_, &rt::Tree::doubleClickedAt, this, [this](int) { renameCategory(); });
    connect(remove, &QPushButton::clicked, this, [this] { deleteCategory(); });
    connect(addName, &QPushButton::clicked, this, [this] { addModelName(); });
    connect(renameName, &QPushButton::clicked, this, [this] { renameModelName(); });
    connect(deleteName, &QPushButton::clicked, this, [this] { deleteModelName(); });
    connect(tree_, &rt::Tree::selectionChangedBy, this, [this](int, int cause) { onCategorySelected(cause); });
    connect(tree_, &rt::Tree::editFinished, this,
            [this](int item, const std::string& text, bool accepted) { onTitleEdited(item, text, accepted); });
    // Choosing a name copies it into the box, so a rename starts from the present text.
    connect(names_, &rt::ListBox::chosen, this,
            [this](int i) { nameBox_->setText(QString::fromStdString(names_->itemText(i))); });

    common::loadTreeFromTable(module_.session, *tree_, categoryTablePath_);
    // Taken from the loaded control rather than read from the table again, so both copies start in
    // the same order.
    categories_.rows = rowsOfTree(*tree_);
}

// An in-place edit still open when the window goes must not call back into a half-destroyed window.
ParamCategoryWindow::~ParamCategoryWindow() {
    if (tree_) tree_->disconnect(this);
}

void ParamCategoryWindow::onCategorySelected(int cause) {
    if (cause == rt::Tree::ByKeyboard) return;
    names_->clear();
    nameBox_->clear();
    // Kept as the key under which renameModelName and deleteModelName look for the chosen name.
    currentCategoryPath_ = categories_.slashPath(tree_->current());
    // The last argument trims spaces from the stored paths before comparing, so a padded path is
    // still listed.
    for (const std::string& n : modelNamesOf(module_.session, modelTablePath_, currentCategoryPath_, true)) names_->add(n);
}

void ParamCategoryWindow::afterNodeAdded(int item) {
    // Set even when the control failed to add its item, because the rows already hold the new
    // category by then.
    categoryTreeChanged() = true;
    if (item < 0) return;
    tree_->setCurrent(item);
    // Set here as well as in onCategorySelected, so the path is right whatever cause the selection
    // change reports.
    currentCategoryPath_ = categories_.slashPath(item);
    // Opens the placeholder title for typing; the result comes back through onTitleEdited, which
    // applies the rename rule.
    tree_->beginEdit(item);
}

void ParamCategoryWindow::addSiblingCategory() {
    const int selected = tree_->current();
    common::RuleResult why;
    // With nothing selected the category goes to the top level, and it is neither selected nor
    // opened for typing.
    if (selected < 0) {
        const int item = categories_.addSibling(-1, &why);
        if (item < 0) {
            common::showResult(why);
            return;
        }
        if (tree_->addItem(-1, "新项目", 0, 2) < 0)
            rt::messageBox("新建同级分组失败，请退出程序后重试一次...", "错误", rt::kIconError);
        categoryTreeChanged() = true;
        return;
    }
    // The new category will become the current one and has no names yet, so the old category's
    // names are cleared.
    names_->clear();
    nameBox_->clear();
    const int item = categories_.addSibling(selected, &why);
    if (item < 0) {
        common::showResult(why);
        return;
    }
    // The control appends the same last child at the same pre-order place as the rows.
    const int shown = tree_->addItem(tree_->parentOf(selected), "新项目", 0, 2);
    if (shown < 0) rt::messageBox("新建同级分组失败，请退出程序后重试一次...", "错误", rt::kIconError);
    afterNodeAdded(shown);
}

void ParamCategoryWindow::addChildCategory() {
    const int selected = tree_->current();
    // A child needs a parent, so unlike addSiblingCategory this does nothing without a selection.
    if (selected < 0) return;
    names_->clear();
    nameBox_->clear();
    common::RuleResult why;
    if (categories_.addChild(selected, &why) < 0) {
        common::showResult(why);
        return;
    }
    const int shown = tree_->addItem(selected, "新子项目", 0, 2);
    if (shown < 0) rt::messageBox("新建同级分组失败，请退出程序后重试一次...", "错误", rt::kIconError);
    // The parent is opened before the child's title is edited, since the edit needs a visible
    // item.
    tree_->expandItem(selected);
    afterNodeAdded(shown);
}

void ParamCategoryWindow::renameCategory() {
    const int selected = tree_->current();
    if (selected < 0) return;
    // The old title comes from the rows, which hold the last accepted one even if the control
    // shows something else.
    const std::string old = categories_.rows[selected].title;
    const rt::InputResult r = rt::inputBox("被修改的名称是：" + old, "修改尺码型号分类名称", old);
    if (!r.accepted) return;
    if (!common::showResult(categories_.rename(module_.session, modelTablePath_, selected, r.text))) return;
    tree_->setTitle(selected, r.text);
    categoryTreeChanged() = true;
    // The path contains the title, so without this the next name change would look under the old
    // path.
    currentCategoryPath_ = categories_.slashPath(selected);
}

void ParamCategoryWindow::onTitleEdited(int item, const std::string& text, bool accepted) {
    // The index comes from the control, so it is checked before it is used on the rows.
    if (item < 0 || item >= static_cast<int>(categories_.rows.size())) return;
    const std::string old = categories_.rows[item].title;
    // A cancelled edit or an unchanged title needs no rule check; the accepted title is simply put
    // back.
    if (!accepted || text == old) {
        tree_->setTitle(item, old);
        return;
    }
    // The title typed into the tree goes through the same rule as the rename box; a refused one
    // is put back.
    if (!common::showResult(categories_.rename(module_.session, modelTablePath_, item, text))) {
        tree_->setTitle(item, old);
        return;
    }
    categoryTreeChanged() = true;
    if (item == tree_->current()) currentCategoryPath_ = categories_.slashPath(item);
}

void ParamCategoryWindow::deleteCategory() {
    const int selected = tree_->current();
    if (selected < 0) return;
    if (!common::showResult(categories_.remove(module_.session, modelTablePath_, selected))) return;
    // The rows have already lost this category, so the control must drop it too or later indexes
    // would point at different items.
    tree_->deleteItem(selected);
    categoryTreeChanged() = true;
}

// Adds the typed name to the table first and to the list only once that worked. With no category
// selected, nameCheck receives -1 as the item.
void ParamCategoryWindow::addModelName() {
    const int selected = tree_->current();
    const std::string name = nameBox_->text().toStdString();
    if (!common::showResult(categories_.nameCheck(selected, name))) return;
    // Worked out again because a keyboard selection skips onCategorySelected and leaves the path
    // of the earlier category.
    currentCategoryPath_ = categories_.slashPath(selected);
    // The goods:: prefix is needed: the member function of the same name hides the free one. The
    // rename and delete calls below need it for the same reason.
    if (!common::showResult(goods::addModelName(module_.session, modelTablePath_, {currentCategoryPath_, name}))) return;
    names_->add(name);
    nameBox_->clear();
    // Leaves the box empty and focused, so several names can be typed one after another.
    nameBox_->setFocus();
}

void ParamCategoryWindow::renameModelName() {
    const int i = names_->current();
    const std::string name = nameBox_->text().toStdString();
    if (i < 0) {
        rt::messageBox("请选择被修改名称", "", rt::kIconQuestion);
        return;
    }
    if (name.empty()) {
        rt::messageBox("请填写修改名称", "", rt::kIconQuestion);
        return;
    }
    // The row is found by category path and old name, the latter taken from the list, so the list
    // line must keep its old text until the table has been changed.
    if (!common::showResult(
            goods::renameModelName(module_.session, modelTablePath_, currentCategoryPath_, names_->itemText(i), name)))
        return;
    names_->setItemText(i, name);
    nameBox_->clear();
}

void ParamCategoryWindow::deleteModelName() {
    const int i = names_->current();
    if (i < 0) {
        rt::messageBox("请选择删除名称", "", rt::kIconQuestion);
        return;
    }
    if (!common::showResult(
            goods::deleteModelName(module_.session, modelTablePath_, currentCategoryPath_, names_->itemText(i))))
        return;
    // Removed only after the table deletion succeeded, so a failure leaves the name visible.
    names_->remove(i);
    nameBox_->clear();
}

// A failed save is shown to the user, but it does not stop the window from closing.
void ParamCategoryWindow::saveParamCategoryTree() {
    common::showResult(categories_.save(module_.session, categoryTablePath_, rt::dataRoot() + "\\spk\\ysfl.dat"));
}

// Closing is never refused; the unsaved tree is dealt with first.
bool ParamCategoryWindow::queryClose() {
    finishClosing();
    return true;
}

void ParamCategoryWindow::finishClosing() {
    // Both queryClose and openParamCategoryWindow call this, and the flag keeps the save and the
    // reload from running twice.
    if (finished_) return;
    finished_ = true;
    // A title still open in place is saved with the rest, as if Enter had ended it.
    tree_->commitEdit();
    // Tested only after commitEdit, because a title accepted at that moment sets the flag through
    // onTitleEdited.
    if (!categoryTreeChanged()) return;
    saveParamCategoryTree();
    // The owner's tree is read from the table, so it is reloaded only after the save. This needs
    // both a flag of exactly 1 and a tree.
    if (reloadOwnerTree_ == 1 && ownerTree_) common::loadTreeFromTable(module_.session, *ownerTree_, categoryTablePath_);
}

void openParamCategoryWindow(GoodsModule& module, const std::string& categoryTablePath,
                             const std::string& modelTablePath, int reloadFlag, QWidget* ownerWindow,
                             rt::Tree* ownerTree) {
    // The window may be deleted while it runs; the pointer is then null, the finish is skipped and
    // the delete does nothing.
    QPointer<ParamCategoryWindow> w =
        new ParamCategoryWindow(module, categoryTablePath, modelTablePath, reloadFlag, ownerTree, ownerWindow);
    w->loadWindow(ownerWindow, true);
    // Covers a window that ended without passing through queryClose; after a normal close it
    // returns at once.
    if (w) w->finishClosing();
    delete w.data();
}

}  // namespace goods
