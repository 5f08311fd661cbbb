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
#include "common/ui/tree_edit.h"
#include "common/ui/shared_dialogs.h"
#include "common/ui/unsaved_input.h"
#include "runtime/ui/window.h"

namespace rt {
class TableSession;
class Tree;
}  // namespace rt

namespace app {

using common::TreeEditorRequest;
using common::TreeRenames;

// The tree routines every editor shares live in common; the app's editors use them as its own.
using common::addChildNode;
using common::addSiblingNode;
using common::markTreePaths;
using common::saveTreeToTable;
using common::storeTree;
using common::treeRenames;
using common::treeRows;

class TreeGroupEditorWindow : public rt::Window, public common::UnsavedInput {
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

    // An item added, renamed, moved or deleted since the tree was loaded or last saved.
    bool holdsUnsavedInput() const override;

protected:
    // Closing over unsaved edits asks first; a close that goes ahead reloads the owner's tree from
    // the table, so the edits are dropped there too.
    bool queryClose() override;

private:
    bool loadInto(rt::Tree& tree);
    void reloadOwner();
    std::vector<std::string> shownTree() const;
    std::vector<std::string> atRest_;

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
