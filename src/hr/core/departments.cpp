/*
 * Checks an edited department tree and saves it together with the employees' department paths that
 * its renames affect. saveDepartmentTree drives the rest: it validates the rows before opening a
 * table, replaces the tree and rewrites the roster inside one transaction, and writes the hand-off
 * file after the commit. The roster step relies on renamedDepartment, which maps one old path to
 * its new form, both to test the widths and to produce the values written.
 */
#include "hr/core/departments.h"

#include "common/core/table_def.h"
#include "common/core/table_store.h"
#include "hr/core/tables.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"

namespace hr {

namespace {

constexpr const char* kBadTitle = "名称含有非法字符";
constexpr const char* kDuplicateTitle = "名称重复，请修改";
constexpr const char* kSaveFailed = "保存失败！";

common::RuleResult refused(const std::string& text) { return common::RuleResult::failure(text, common::NoticeIcon::Warning); }

}  // namespace

// Picks the longest matching old path and keeps what follows it. With the renames A to X and A\B
// to X\C, the path A\B\D matches both; A\B is longer, so the result is X\C\D. The shorter rename
// alone would give X\B\D and lose the change of B.
std::optional<std::string> renamedDepartment(const common::TreeRenames& renames, const std::string& department) {
    const std::pair<std::string, std::string>* best = nullptr;
    for (const auto& rename : renames)
        if (departmentMatches(rename.first, department) && (!best || rename.first.size() > best->first.size()))
            best = &rename;
    if (!best) return std::nullopt;
    return best->second + department.substr(best->first.size());
}

common::RuleResult checkDepartmentTitle(const std::string& title, const std::vector<std::string>& siblingTitles) {
    // "\" joins the titles of a path, so a title holding one would read as two levels.
    if (title.empty() || title.find('\\') != std::string::npos) return refused(kBadTitle);
    for (const auto& sibling : siblingTitles)
        if (sibling == title) return refused(kDuplicateTitle);
    return common::RuleResult::success();
}

common::RuleResult checkDepartmentTree(const std::vector<common::TreeRowRecord>& rows) {
    if (auto refusal = common::treeTitleRefusal(rows)) return refused(*refusal);
    // The titles seen so far under each open ancestor: siblings[level - 1] for the current parent.
    std::vector<std::vector<std::string>> siblings;
    for (const auto& row : rows) {
        // Levels count from 1. Anything lower is raised to 1, since level - 1 is used as an
        // unsigned index.
        const std::size_t level = static_cast<std::size_t>(row.level < 1 ? 1 : row.level);
        // Going back up drops the lists of the deeper levels. For A, its child B, then C and its
        // child B, the row C shrinks the list to one level, so the second B starts with no
        // siblings and is accepted.
        siblings.resize(level);
        const common::RuleResult checked = checkDepartmentTitle(row.title, siblings[level - 1]);
        if (!checked) return checked;
        siblings[level - 1].push_back(row.title);
    }
    return common::RuleResult::success();
}

int renameDepartmentPaths(rt::TableSession& roster, const common::TreeRenames& renames, std::string* refusal) {
    if (renames.empty() || !roster.hasField(kDepartment)) return 0;
    // Stays 0 if no width is found, and the width test is then skipped.
    int width = 0;
    for (const auto& f : roster.fields())
        if (f.name == kDepartment) width = f.width;
    std::optional<std::string> tooWide;
    // Used as a plain scan: the routine returns false for each row and the count is ignored. The
    // scan ends before the first write, so a path that is too wide leaves every record as it was.
    roster.countWhere([&](const rt::Row& row) {
        const auto renamed = renamedDepartment(renames, row.text(kDepartment));
        if (!tooWide && renamed && width > 0)
            tooWide = common::widthRefusal(kDepartment, *renamed, width);
        return false;
    });
    if (tooWide) {
        if (refusal) *refusal = *tooWide;
        return -1;
    }
    // The condition and the value use the same function on the same row, which is why the value
    // can be taken without another test for nullopt.
    return roster.replaceWhere(
        [&](const rt::Row& row) { return renamedDepartment(renames, row.text(kDepartment)).has_value(); },
        {{kDepartment, rt::ValueRoutine([&](const rt::Row& row) {
              return rt::Value(*renamedDepartment(renames, row.text(kDepartment)));
          })}});
}

common::RuleResult saveDepartmentTree(const DepartmentTables& t, const std::vector<common::TreeRowRecord>& treeRows,
                                      const common::TreeRenames& renames) {
    // These flagged rows, not the caller's, are what is checked, stored and handed off.
    const std::vector<common::TreeRowRecord> rows = common::withPositionFlags(treeRows);
    const common::RuleResult checked = checkDepartmentTree(rows);
    if (!checked) return checked;
    const common::RuleResult failed = common::RuleResult::failure(kSaveFailed, common::NoticeIcon::Error);
    rt::TableSession s;
    if (!s.open(t.departmentPath, t.password)) return failed;
    // Without a roster there are no employees to follow the tree.
    const bool withRoster = !renames.empty() && rt::exists(t.rosterPath);
    if (withRoster && !s.open(t.rosterPath, t.password)) return failed;
    // The transaction covers the roster just when it was opened above.
    std::vector<std::string> members = {t.departmentPath};
    if (withRoster) members.push_back(t.rosterPath);
    {
        // The block limits the transaction's life. Any return before commit leaves it uncommitted,
        // so a refused roster path also undoes the replaced tree, and the transaction is over
        // before closeAll runs.
        rt::TableTransaction tx = s.transaction(members, t.password);
        if (!tx.active() || !common::replaceTreeRows(s, t.departmentPath, rows))
            return common::writeFailure(s.lastRefusal(), kSaveFailed);
        if (withRoster) {
            std::string refusal;
            if (!s.select(t.rosterPath) || renameDepartmentPaths(s, renames, &refusal) < 0)
                return refusal.empty() ? failed : refused(refusal);
        }
        if (!tx.commit()) return failed;
    }
    s.closeAll();
    // Written after the commit, so the file does not carry a tree that the tables refused.
    if (!common::writeTreeHandOff(rows, kDepartmentHandOffFile)) return failed;
    return common::RuleResult::success();
}

}  // namespace hr
