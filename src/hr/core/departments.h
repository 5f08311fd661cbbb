#pragma once
// The department tree of the HR folder (rsbm.edb, a tree-row table) and the department paths the
// roster keeps in 部门: the titles from the top level down, joined by "\".

#include <optional>
#include <string>
#include <vector>

#include "common/core/rule_result.h"
#include "common/core/tree_rows.h"
#include "common/core/tree_table.h"
#include "hr/core/hr_context.h"
#include "runtime/data/table_database.h"

namespace hr {

inline constexpr const char* kDepartmentHandOffFile = "cmfl.dat";

// The 部门 text after the renames of a tree save: the part that is the longest renamed path it
// lies in (departmentMatches) is replaced by that path's new form. nullopt when no rename reaches it. Taking every
// rename against the old paths at once keeps swapped titles apart.
std::optional<std::string> renamedDepartment(const common::TreeRenames& renames, const std::string& department);

// A department's title as the user typed it, against the titles of its siblings (itself not
// among them): empty or holding "\" gives "名称含有非法字符", a sibling's title "名称重复，请修改".
common::RuleResult checkDepartmentTitle(const std::string& title, const std::vector<std::string>& siblingTitles);
// Every title of the tree, with the same checks and the title field's width.
common::RuleResult checkDepartmentTree(const std::vector<common::TreeRowRecord>& rows);

// Rewrites 部门 of every record of the current table (the roster) by the renames; the count
// changed, or -1 when a write failed. A new path wider than 部门 is refused beforehand (-1, with
// *refusal set), since a cut path would no longer name its department.
int renameDepartmentPaths(rt::TableSession& roster, const common::TreeRenames& renames,
                          std::string* refusal = nullptr);

// Saves the department tree and the renames it made in one transaction over the department
// table and the roster: either both change or neither. Then the tree goes to the hand-off file
// lsk\cmfl.dat. "保存完成！" is the caller's on success; a failure carries "保存失败！" or the
// refusal.
struct DepartmentTables {
    std::string departmentPath;  // rsbm.edb
    std::string rosterPath;      // hmc.edb
    std::string password;
};
common::RuleResult saveDepartmentTree(const DepartmentTables& tables, const std::vector<common::TreeRowRecord>& rows,
                                      const common::TreeRenames& renames);

}  // namespace hr
