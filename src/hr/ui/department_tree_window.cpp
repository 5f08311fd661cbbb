/*
 * Edits the department tree in memory and writes it to the department table when the user saves.
 * Paths are marked on the tree after loading and after each successful save; comparing them with
 * the current paths gives the renames, which are passed to the save together with the roster's
 * path. Whether a save carried renames is remembered until the window closes, and
 * openDepartmentTreeWindow returns it to the caller.
 */
#include "hr/ui/department_tree_window.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidgetItem>

#include "common/ui/show_result.h"
#include "common/ui/tree_edit.h"
#include "common/ui/tree_view_load.h"
#include "hr/core/departments.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/tree.h"

namespace hr {

namespace {

// Goes through the flat item list and keeps the items with the same parent. The item itself is
// left out, so confirming a title unchanged does not clash with itself.
std::vector<std::string> siblingTitles(const rt::Tree& tree, int item) {
    std::vector<std::string> out;
    const int parent = tree.parentOf(item);
    for (int i = 0; i < tree.itemCount(); ++i)
        if (i != item && tree.parentOf(i) == parent) out.push_back(tree.title(i));
    return out;
}

}  // namespace

DepartmentTreeWindow::DepartmentTreeWindow(HrContext ctx, QWidget* parent) : rt::Window(parent), ctx_(std::move(ctx)) {
    setObjectName(QStringLiteral("DepartmentTreeWindow"));
    setCaption("部门分类");
    setFixedSize(370, 374);

    rt::makeControl<QLabel>(this, "标签2", {0, 0, 370, 32}, "部门分类")->setAlignment(Qt::AlignCenter);
    tree_ = rt::makeControl<rt::Tree>(this, "部门树型框", {4, 40, 356, 192});
    common::limitTreeTitleWidth(*tree_);
    auto* sibling = rt::makeControl<QPushButton>(this, "按钮5", {8, 248, 54, 22}, "加同级");
    auto* child = rt::makeControl<QPushButton>(this, "按钮6", {63, 248, 54, 22}, "加下级");
    auto* rename = rt::makeControl<QPushButton>(this, "按钮7", {118, 248, 54, 22}, "修改");
    auto* remove = rt::makeControl<QPushButton>(this, "按钮8", {174, 248, 54, 22}, "删除");
    rt::makeControl<QFrame>(this, "外形框1", {0, 280, 360, 3})->setFrameShape(QFrame::HLine);
    auto* save = rt::makeControl<QPushButton>(this, "按钮2", {266, 296, 88, 32}, "保存(&W)");

    connect(sibling, &QPushButton::clicked, this, [this] { addSibling(); });
    connect(child, &QPushButton::clicked, this, [this] { addChild(); });
    connect(rename, &QPushButton::clicked, this, [this] { renameDepartment(); });
    connect(remove, &QPushButton::clicked, this, [this] { deleteDepartment(); });
    connect(tree_, &rt::Tree::activatedAt, this, [this](int) { renameDepartment(); });
    connect(save, &QPushButton::clicked, this, [this] {
        // The completion message depends on the save's result, so a failed save does not show it.
        if (common::showResult(saveDepartmentTree())) rt::messageBox("保存完成！", "部门分类");
    });

    rt::TableSession s;
    const std::string path = ctx_.departmentsPath();
    // When the table cannot be opened the tree stays empty and the window still opens.
    if (s.open(path, ctx_.hrDbPassword)) {
        common::loadTreeFromTable(s, *tree_, path);
        s.close();
    }
    // The paths as loaded: a save compares them with the paths then to find the renames.
    common::markTreePaths(*tree_);
}

void DepartmentTreeWindow::addSibling() {
    // With nothing selected, as in an empty tree, a top-level item is added under its stock title
    // and no name is asked for.
    if (tree_->current() < 0) {
        tree_->addItem(-1, "新项目");
        return;
    }
    common::addSiblingNode(*tree_);
    // The new title is asked for at once, for whichever item is current after the add. Cancelling
    // the box keeps the added item with the title it was given.
    renameDepartment();
}

void DepartmentTreeWindow::addChild() {
    if (tree_->current() < 0) return;
    common::addChildNode(*tree_);
    renameDepartment();
}

void DepartmentTreeWindow::renameDepartment() {
    const int cur = tree_->current();
    if (cur < 0) return;
    // The title is asked for in a box of its own; an in-place editor left open would write its
    // text back over the answer when it closes.
    if (QTreeWidgetItem* item = tree_->treeItem(cur)) tree_->closePersistentEditor(item, 0);
    const std::string old = tree_->title(cur);
    const rt::InputResult answer = rt::inputBox("被修改的名称是：" + old, "修改部门名称是：", old);
    if (!answer.accepted) return;
    // The new title is checked against the siblings alone, so the same name may stand under
    // another parent as far as this list goes. A rejected title leaves the old one in place.
    if (!common::showResult(checkDepartmentTitle(answer.text, siblingTitles(*tree_, cur)))) return;
    tree_->setTitle(cur, answer.text);
}

void DepartmentTreeWindow::deleteDepartment() {
    // This changes the tree in the window; the table follows at the next save.
    if (tree_->current() >= 0) tree_->deleteItem(tree_->current());
}

common::RuleResult DepartmentTreeWindow::saveDepartmentTree() {
    // The renames have to be taken before the paths are marked again, since marking makes the
    // current paths the new starting point.
    const common::TreeRenames renames = common::treeRenames(*tree_);
    // The hr:: is needed: inside the class the plain name means this method and not the free
    // function.
    common::RuleResult saved = hr::saveDepartmentTree({ctx_.departmentsPath(), ctx_.rosterPath(), ctx_.hrDbPassword},
                                                      common::treeRows(*tree_), renames);
    if (saved) {
        // After A was renamed to B and saved, a later change to C must count as B to C. When the
        // save fails the old marks stay, so the next try finds the same renames.
        common::markTreePaths(*tree_);
        // Once set it stays set: a later save without renames does not undo that employees were
        // moved earlier.
        employeesMoved_ = employeesMoved_ || !renames.empty();
    }
    return saved;
}

bool openDepartmentTreeWindow(const HrContext& ctx, QWidget* owner) {
    // The guarded pointer becomes null if the window is destroyed while it is open; the result is
    // then false and the delete does nothing.
    QPointer<DepartmentTreeWindow> w = new DepartmentTreeWindow(ctx, owner);
    w->loadWindow(owner, true);
    // Read before the delete, as the flag goes with the window.
    const bool moved = w && w->employeesMoved();
    delete w.data();
    return moved;
}

}  // namespace hr
