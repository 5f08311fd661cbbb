#pragma once
// A small editor for a tree kept in a tree-row table: add items beside or under the current one,
// rename in place, delete, clear, and save the tree back. The opener names the table, the tree to
// reload when the editor closes and whether the editor opens the table itself.

#include <QPointer>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/core/rule_result.h"
#include "common/core/tree_table.h"
#include "common/ui/shared_dialogs.h"
#include "runtime/ui/window.h"

namespace rt {
class TableSession;
class Tree;
}  // namespace rt

namespace app {

using common::TreeEditorRequest;
using common::TreeRenames;

// Adds "新项目" beside the current item (or at the top level), makes it current and opens it for
// editing. False, after the failure message, when the tree refuses the item.
bool addSiblingNode(rt::Tree& tree);
// The same under the current item, titled "新子项目".
bool addChildNode(rt::Tree& tree);

// Writes the tree into the table in item order with the position flags 3 (first), 2, 0 (last),
// and the same entries to the hand-off file lsk\ggfl.dat, all or nothing. The result says why a
// save was refused (a title wider than its field) or failed.
common::RuleResult storeTree(const std::string& tablePath, const std::string& password, rt::TableSession* session,
                             const rt::Tree& tree, int openFlag);
bool saveTreeToTable(const std::string& tablePath, const std::string& password, rt::TableSession* session,
                     const rt::Tree& tree, int openFlag);

// The tree's items as rows in item order, with the position flags the editors store.
std::vector<common::TreeRowRecord> treeRows(const rt::Tree& tree);

// The renames between the paths the items were loaded with (kept on each item) and their paths now.
TreeRenames treeRenames(const rt::Tree& tree);
// Remembers every item's current path as its loaded path.
void markTreePaths(rt::Tree& tree);

class TreeGroupEditorWindow : public rt::Window {
    Q_OBJECT
public:
    explicit TreeGroupEditorWindow(TreeEditorRequest request, QWidget* parent = nullptr);

    rt::Tree* tree() const { return tree_; }
    // Saves the tree, then lets the opener follow the renamed items; the result is what the save
    // button shows.
    common::RuleResult save();

    // An opener whose tables must follow the tree in the same transaction stores the rows itself
    // (in item order, position flags set); afterSave is then not used.
    using StoreRoutine = std::function<common::RuleResult(const std::vector<common::TreeRowRecord>& rows,
                                                          const TreeRenames& renames)>;
    void setStoreRoutine(StoreRoutine store) { store_ = std::move(store); }

protected:
    // Closing reloads the owner's tree from the table, so unsaved edits are dropped there too.
    bool queryClose() override;

private:
    bool loadInto(rt::Tree& tree);
    void reloadOwner();

    TreeEditorRequest request_;
    StoreRoutine store_;
    rt::Tree* tree_ = nullptr;
};

// The same editor for the goods editor's public parameters, with a request of its own.
class PublicParamWindow : public TreeGroupEditorWindow {
    Q_OBJECT
public:
    explicit PublicParamWindow(TreeEditorRequest request, QWidget* parent = nullptr);
};

// Stores the request and shows the editor, not modal; returns at once with the window.
TreeGroupEditorWindow* openTreeEditor(TreeEditorRequest request);
PublicParamWindow* openPublicParamEditor(TreeEditorRequest request);

}  // namespace app
