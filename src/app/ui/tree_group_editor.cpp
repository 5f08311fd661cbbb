/*
 * Shows one tree of items for editing. The constructor builds the controls and loads the rows, the
 * buttons change only the tree on screen, and save() writes the whole tree back, through the
 * opener's own routine or straight to the table. After the load and after each successful save,
 * the shown rows are kept in atRest_, and the check for unsaved input compares the tree with them.
 * An agreed close reloads the opener's tree from the table. The open functions create the window
 * on the heap, and it deletes itself on closing.
 */
#include "app/ui/tree_group_editor.h"

#include <QLabel>
#include <QPushButton>
#include <map>

#include "common/core/tree_table.h"
#include "common/ui/show_result.h"
#include "common/ui/tree_view_load.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/tree.h"

namespace app {

namespace {

common::TreeTableAccess accessOf(const TreeEditorRequest& r) { return {r.tablePath, r.password, r.session, r.openFlag}; }

}  // namespace

// The parameter is moved into request_ before the body runs, so everything below has to read
// request_ and not the emptied parameter.
TreeGroupEditorWindow::TreeGroupEditorWindow(TreeEditorRequest request, QWidget* parent)
    : rt::Window(parent), request_(std::move(request)) {
    setObjectName(QStringLiteral("TreeGroupEditorWindow"));
    setCaption(request_.title);
    setFixedSize(330, 424);

    rt::makeControl<QLabel>(this, "标签2", {6, 0, 312, 32}, ("   " + request_.title).c_str());
    tree_ = rt::makeControl<rt::Tree>(this, "分类设置框", {6, 40, 312, 280});
    common::limitTreeTitleWidth(*tree_);
    auto* sibling = rt::makeControl<QPushButton>(this, "同级按钮", {42, 320, 80, 22}, "添加同级(&S)");
    auto* child = rt::makeControl<QPushButton>(this, "下级按钮", {124, 320, 80, 22}, "添加下级(&Q)");
    auto* remove = rt::makeControl<QPushButton>(this, "删除按钮", {206, 320, 64, 22}, "删除(&D)");
    rt::makeControl<QFrame>(this, "外形框1", {-3, 350, 330, 4})->setFrameShape(QFrame::HLine);
    auto* clear = rt::makeControl<QPushButton>(this, "清空按钮", {10, 356, 76, 32}, "清空重填");
    auto* saveButton = rt::makeControl<QPushButton>(this, "按钮2", {234, 356, 76, 32}, "保存(&W)");

    connect(sibling, &QPushButton::clicked, this, [this] {
        // With no current item there is nothing to stand beside, so the new item goes in at the
        // top; this is also how the first item gets into an empty tree.
        if (tree_->current() < 0) tree_->addItem(-1, "新项目");
        else addSiblingNode(*tree_);
    });
    connect(child, &QPushButton::clicked, this, [this] {
        if (tree_->current() >= 0) addChildNode(*tree_);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (tree_->current() >= 0) tree_->deleteItem(tree_->current());
    });
    connect(clear, &QPushButton::clicked, this, [this] { tree_->clearItems(); });
    connect(saveButton, &QPushButton::clicked, this, [this] {
        if (common::showResult(save())) rt::messageBox("完成", "", rt::kIconQuestion);
    });
    connect(tree_, &QTreeWidget::itemClicked, this, [this] {
        if (tree_->current() >= 0) tree_->beginEdit(tree_->current());
    });

    loadInto(*tree_);
    // The paths are marked before any edit is possible, and again after each successful save;
    // save() collects the renames before it marks anew.
    markTreePaths(*tree_);
    if (tree_->itemCount() > 0) tree_->setCurrent(0);
    atRest_ = shownTree();
}

std::vector<std::string> TreeGroupEditorWindow::shownTree() const {
    std::vector<std::string> items;
    // The separator keeps neighbouring numbers apart: level 1 with picture 12 must not read the
    // same as level 11 with picture 2. The rows stay in tree order, so a moved item also counts as
    // a change.
    for (const common::TreeRowRecord& row : treeRows(*tree_))
        items.push_back(row.title + '\x1f' + std::to_string(row.level) + '\x1f' + std::to_string(row.pictureIndex) +
                        '\x1f' + std::to_string(row.selectedPicture) + '\x1f' + std::to_string(row.itemValue));
    return items;
}

bool TreeGroupEditorWindow::holdsUnsavedInput() const { return shownTree() != atRest_; }

bool TreeGroupEditorWindow::loadInto(rt::Tree& tree) {
    return common::withTreeTable(accessOf(request_),
                         [&](rt::TableSession& t) { return common::loadTreeFromTable(t, tree, request_.tablePath); });
}

common::RuleResult TreeGroupEditorWindow::save() {
    const TreeRenames renames = treeRenames(*tree_);
    if (store_) {
        // A store routine replaces both storeTree and afterSave. When it fails, the marks and
        // atRest_ stay as they were, so the tree still counts as unsaved.
        common::RuleResult stored = store_(treeRows(*tree_), renames);
        if (stored) {
            markTreePaths(*tree_);
            atRest_ = shownTree();
        }
        return stored;
    }
    common::RuleResult stored = storeTree(request_.tablePath, request_.password, request_.session, *tree_, request_.openFlag);
    if (!stored) return stored;
    // The tree is already stored when afterSave runs. If that fails, the function returns before
    // atRest_ is renewed, and the edits go on counting as unsaved.
    if (request_.afterSave && !request_.afterSave(renames))
        return common::RuleResult::failure("保存失败", common::NoticeIcon::Error);
    markTreePaths(*tree_);
    atRest_ = shownTree();
    return common::RuleResult::success();
}

void TreeGroupEditorWindow::reloadOwner() {
    if (request_.reloadFlag != 1 || !request_.ownerTree) return;
    loadInto(*request_.ownerTree);
}

bool TreeGroupEditorWindow::queryClose() {
    if (!common::unsavedInputMayClose(*this)) return false;
    // Only a close that goes ahead may reload; a refused one leaves the opener's tree untouched.
    reloadOwner();
    return true;
}

TreeGroupEditorWindow* openTreeEditor(TreeEditorRequest request) {
    // Read before the request is moved into the window, since the moved-from request can no longer
    // be relied on.
    QWidget* owner = request.ownerWindow;
    // A child window of the opener: a modal opener would block a window of its own.
    auto* w = new TreeGroupEditorWindow(std::move(request), owner);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->loadWindow(owner, false);
    return w;
}

PublicParamWindow::PublicParamWindow(TreeEditorRequest request, QWidget* parent)
    : TreeGroupEditorWindow(std::move(request), parent) {
    setObjectName(QStringLiteral("PublicParamWindow"));
}

PublicParamWindow* openPublicParamEditor(TreeEditorRequest request) {
    QWidget* owner = request.ownerWindow;
    auto* w = new PublicParamWindow(std::move(request), owner);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->loadWindow(owner, false);
    return w;
}

}  // namespace app
