#pragma once
// A small editor for a tree kept in a tree-row table: add items beside or under the current one,
// rename in place, delete, clear, and save the tree back. The opener names the table, the tree to
// reload when the editor closes and whether the editor opens the table itself.

#include <QPointer>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/ui/window.h"

namespace rt {
class TableSession;
class Tree;
}  // namespace rt

namespace app {

// Item paths that a save changed: (old path, new path) for each item that was loaded under the
// old path and is still there under another one.
using TreeRenames = std::vector<std::pair<std::string, std::string>>;

struct TreeEditorRequest {
    std::string tablePath;
    std::string password;
    QPointer<QWidget> ownerWindow;
    QPointer<rt::Tree> ownerTree;  // reloaded from the table when the editor closes
    // 1: the editor opens and closes the table around each use; 0: the opener keeps it open in
    // `session` for as long as the editor is open.
    int openFlag = 1;
    rt::TableSession* session = nullptr;
    int reloadFlag = 1;
    std::string title;
    // Runs after a successful save with the items renamed by it, so tables that refer to items by
    // path can follow.
    std::function<bool(const TreeRenames&)> afterSave;
};

// Adds "新项目" beside the current item (or at the top level), makes it current and opens it for
// editing. False, after the failure message, when the tree refuses the item.
bool addSiblingNode(rt::Tree& tree);
// The same under the current item, titled "新子项目".
bool addChildNode(rt::Tree& tree);

// Writes the tree into the table in item order with the position flags 3 (first), 2, 0 (last),
// and the same entries to the hand-off file lsk\ggfl.dat. False when the table cannot be opened or
// written; the table then keeps what a failed write left, and the caller reports it.
bool saveTreeToTable(const std::string& tablePath, const std::string& password, rt::TableSession* session,
                     const rt::Tree& tree, int openFlag);

// The renames between the paths the items were loaded with (kept on each item) and their paths now.
TreeRenames treeRenames(const rt::Tree& tree);
// Remembers every item's current path as its loaded path.
void markTreePaths(rt::Tree& tree);

class TreeGroupEditorWindow : public rt::Window {
    Q_OBJECT
public:
    explicit TreeGroupEditorWindow(TreeEditorRequest request, QWidget* parent = nullptr);

    rt::Tree* tree() const { return tree_; }
    bool save();

protected:
    // Closing reloads the owner's tree from the table, so unsaved edits are dropped there too.
    bool queryClose() override;

private:
    bool loadInto(rt::Tree& tree);
    void reloadOwner();

    TreeEditorRequest request_;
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
