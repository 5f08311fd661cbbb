/*
 * Carries edits between a tree view and its stored form. New items go in under a default title and
 * open for renaming, and saving flattens the view into rows and passes them to storeTreeRows.
 * Renames are found by comparing each item's path with the one markTreePaths left in its user
 * data.
 */
#include "common/ui/tree_edit.h"

#include <QLineEdit>
#include <QStyledItemDelegate>

#include "common/ui/gbk_length_limit.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/tree.h"

namespace common {

namespace {

constexpr const char* kAddFailed = "新建同级分组失败，请退出程序后重试一次...";

// True means the item exists and its title is open for editing, not that a title has been typed.
bool addNode(rt::Tree& tree, int parent, const char* title) {
    const int idx = tree.addItem(parent, title);
    if (idx < 0) {
        rt::messageBox(kAddFailed, "错误", rt::kIconError);
        return false;
    }
    tree.ensureItemVisible(idx);
    tree.setCurrent(idx);
    tree.beginEdit(idx);
    return true;
}

// The title box of an item being renamed takes no more than the title field holds.
class TitleWidthDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        common::capGbkLength(qobject_cast<QLineEdit*>(editor), common::kTreeTitleWidth);
        return editor;
    }
};

}  // namespace

// A view does not take ownership of its delegate, so the tree is made the parent and deletes it.
void limitTreeTitleWidth(rt::Tree& tree) { tree.setItemDelegate(new TitleWidthDelegate(&tree)); }

bool addSiblingNode(rt::Tree& tree) {
    const int cur = tree.current();
    // Parent -1 stands for the top level, so with no current item the new one goes there.
    return addNode(tree, cur >= 0 ? tree.parentOf(cur) : -1, "新项目");
}

bool addChildNode(rt::Tree& tree) {
    const int cur = tree.current();
    if (cur < 0) return false;
    return addNode(tree, cur, "新子项目");
}

std::vector<TreeRowRecord> treeRows(const rt::Tree& tree) {
    std::vector<TreeRowRecord> rows;
    for (int i = 0; i < tree.itemCount(); ++i) {
        TreeRowRecord r;
        r.title = tree.title(i);
        r.pictureIndex = tree.image(i);
        r.selectedPicture = tree.selectedImage(i);
        r.itemValue = tree.value(i);
        r.level = tree.level(i);
        rows.push_back(r);
    }
    // The flags depend on a row's place in the finished list, so they are set last.
    return withPositionFlags(std::move(rows));
}

RuleResult storeTree(const std::string& tablePath, const std::string& password, rt::TableSession* session,
                     const rt::Tree& tree, int openFlag) {
    return storeTreeRows({tablePath, password, session, openFlag}, treeRows(tree));
}

bool saveTreeToTable(const std::string& tablePath, const std::string& password, rt::TableSession* session,
                     const rt::Tree& tree, int openFlag) {
    return storeTree(tablePath, password, session, tree, openFlag).ok;
}

TreeRenames treeRenames(const rt::Tree& tree) {
    TreeRenames out;
    for (int i = 0; i < tree.itemCount(); ++i) {
        const std::string was = tree.userData(i);
        const std::string now = tree.path(i);
        // An item without a remembered path, such as one just added by addNode, has nothing that
        // could refer to it and is skipped.
        if (!was.empty() && was != now) out.emplace_back(was, now);
    }
    return out;
}

// Until this runs again treeRenames keeps reporting the same renames, so it belongs after a load
// and after a save whose renames were applied.
void markTreePaths(rt::Tree& tree) {
    for (int i = 0; i < tree.itemCount(); ++i) tree.setUserData(i, tree.path(i));
}

}  // namespace common
