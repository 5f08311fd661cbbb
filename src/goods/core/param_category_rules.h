#pragma once
// The parameter categories: the size and colour model categories (cmfl.edb), a tree kept as tree
// rows, and the model names of each leaf category (spcm.edb), each naming its category by the
// titles from the top level down joined by "/". Names are written at once; the tree is written
// when the window closes.

#include <string>
#include <vector>

#include "common/core/rule_result.h"
#include "common/core/tree_table.h"
#include "runtime/data/table_database.h"

namespace goods {

// The widths of the path (kModelNameField1) and name (kModelNameField2) fields of the names'
// table, in GBK bytes.
int modelPathWidth();
int modelNameWidth();

struct ModelNameRecord {
    std::string path;  // 一: category titles from the top level down, joined by "/"
    std::string name;  // 二
};

// True when the model path is the category's path or lies below it ("A/x" under "A", never "AB").
bool modelPathMatches(const std::string& modelPath, const std::string& categoryPath);

// The names of one category in table order. trimmed: paths stored with blanks around them count.
std::vector<std::string> modelNamesOf(rt::TableSession& session, const std::string& modelTablePath,
                                      const std::string& categoryPath, bool trimmed);

// Number of names of the category and of every category below it.
int modelNamesBelow(rt::TableSession& session, const std::string& modelTablePath, const std::string& categoryPath);

// Refuses a path or a name wider than its field (it would be stored cut and never found again);
// "添加失败" when the append fails.
common::RuleResult addModelName(rt::TableSession& session, const std::string& modelTablePath,
                                const ModelNameRecord& record);
// The first record of the category with that name gets the new name; "修改失败" when none does
// or the write fails.
common::RuleResult renameModelName(rt::TableSession& session, const std::string& modelTablePath,
                                   const std::string& categoryPath, const std::string& oldName,
                                   const std::string& newName);
// Every record of the category with that name; the table is packed. "删除失败" when the delete
// or the pack failed.
common::RuleResult deleteModelName(rt::TableSession& session, const std::string& modelTablePath,
                                   const std::string& categoryPath, const std::string& name);
// The names of a renamed category and of its sub-categories follow it to the new path.
int moveModelCategory(rt::TableSession& session, const std::string& modelTablePath, const std::string& oldPath,
                      const std::string& newPath);

// The category tree as the window edits it: tree rows in pre-order (an item, its descendants,
// then its next sibling), the same order in which the tree view numbers its items.
class ParamCategoryTree {
public:
    std::vector<common::TreeRowRecord> rows;

    int parentOf(int item) const;  // -1 for a top-level item or none
    bool hasChildren(int item) const;
    // The titles from the top level down to the item, joined by "/"; "" for no item.
    std::string slashPath(int item) const;

    // Adds "新项目" beside the item (-1: at the top level) or "新子项目" under it; the new item, or
    // -1 when it cannot be added (the result says why).
    int addSibling(int item, common::RuleResult* why = nullptr);
    int addChild(int item, common::RuleResult* why = nullptr);
    // Renames the item and moves the names of it and of every category below it to the new
    // path. An empty title, one holding "/", a title wider than its field or one that makes a
    // path below it wider than the names' path field is refused and nothing changes.
    common::RuleResult rename(rt::TableSession& session, const std::string& modelTablePath, int item,
                              const std::string& title);
    // Removes the item with everything below it, unless a name is filed under any of them.
    common::RuleResult remove(rt::TableSession& session, const std::string& modelTablePath, int item);
    // Whether a name can be added to the item: a leaf below the top level, and a name given.
    common::RuleResult nameCheck(int item, const std::string& name) const;

    // Empties the category table and writes the rows in order (position flags by place), in one
    // batch, then the same rows to the tree file at treeFilePath. "保存失败" when the table
    // cannot be written; the table is then as it was.
    common::RuleResult save(rt::TableSession& session, const std::string& categoryTablePath,
                            const std::string& treeFilePath) const;

private:
    int insertAt(int parent, const std::string& title, common::RuleResult* why);
};

}  // namespace goods
