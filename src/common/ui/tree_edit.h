#pragma once
// The tree-view half of every tree editor: adding items beside or under the current one, reading
// the items back as tree rows, saving them into a tree-row table, and the renames a save makes.

#include <string>
#include <vector>

#include "common/core/rule_result.h"
#include "common/core/tree_rows.h"
#include "common/core/tree_table.h"

namespace rt {
class TableSession;
class Tree;
}  // namespace rt

namespace common {

// In-place editing of the tree's titles takes no more than the title field holds.
void limitTreeTitleWidth(rt::Tree& tree);

// Adds "新项目" beside the current item (or at the top level), makes it current and opens it for
// editing. False, after the failure message, when the tree refuses the item.
bool addSiblingNode(rt::Tree& tree);
// The same under the current item, titled "新子项目".
bool addChildNode(rt::Tree& tree);

// The tree's items as rows in item order, with the position flags the editors store.
std::vector<TreeRowRecord> treeRows(const rt::Tree& tree);

// Writes the tree into the table in item order with the position flags 3 (first), 2, 0 (last),
// and the same entries to the hand-off file lsk\ggfl.dat, all or nothing. The result says why a
// save was refused (a title wider than its field) or failed.
RuleResult storeTree(const std::string& tablePath, const std::string& password, rt::TableSession* session,
                     const rt::Tree& tree, int openFlag);
bool saveTreeToTable(const std::string& tablePath, const std::string& password, rt::TableSession* session,
                     const rt::Tree& tree, int openFlag);

// The renames between the paths the items were loaded with (kept on each item) and their paths now.
TreeRenames treeRenames(const rt::Tree& tree);
// Remembers every item's current path as its loaded path.
void markTreePaths(rt::Tree& tree);

}  // namespace common
