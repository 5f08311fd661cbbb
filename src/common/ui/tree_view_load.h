#pragma once
// Loading a tree view from a tree table, and reading an item's path back from the view.

#include <string>

#include "common/core/tree_table.h"

namespace rt { class Tree; }

namespace common {

// Makes the table at tablePath current in session (already opened by the caller's module), writes
// the tree content file and gives it to the tree. Afterwards every item's value is its position
// (1 = first record) and every item is collapsed. An empty table leaves the tree as it was.
// False when the table is not open or the scratch file cannot be written.
bool loadTreeFromTable(rt::TableSession& session, rt::Tree& tree, const std::string& tablePath);

// The titles from the top level down to the item, joined by "\" ("服装\女士服装").
std::string treeItemPath(const rt::Tree& tree, int itemIndex);

}  // namespace common
