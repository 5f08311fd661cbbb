#pragma once
// The option lists of the roster's fields: a two-level tree kept in rssz.edb (a tree-row table),
// each root a field name, each item below it a value the field offers; every field's values are
// also written as one key of [人事可选] in the HR folder's dycc.ini, where the card editor and the
// query read them.

#include <optional>
#include <string>
#include <vector>

#include "common/core/rule_result.h"
#include "common/core/setting_entry.h"
#include "common/core/tree_table.h"
#include "hr/core/tables.h"

namespace hr {

inline constexpr const char* kOptionWorkTable = "lsk\\lssz.edb";

// One root row per field, numbered from 1 in 项目数值, at level 1.
std::vector<common::TreeRowRecord> optionRootRows(const std::vector<std::string>& fieldNames);

// When the option tree table holds no rows, gives it one root per field (the first opening).
// False when it cannot be opened or written.
bool seedOptionTree(const std::string& treePath, const std::string& password,
                    const std::vector<std::string>& fieldNames);
// The work table (lsk\lssz.edb) rebuilt at each opening: a copy of the option tree table holding
// one root per field of the current design. False when it cannot be copied or written.
bool buildOptionWorkTable(const std::string& treePath, const std::string& workPath, const std::string& password,
                          const std::vector<std::string>& fieldNames);

// The fields of `fieldNames` that have no root among `rows`, in order: what "刷新" appends.
std::vector<std::string> missingOptionRoots(const std::vector<common::TreeRowRecord>& rows,
                                            const std::vector<std::string>& fieldNames);

// One key of [人事可选] per root, in tree order: the root's title and its values joined by "&"
// (empty when it has none). Two roots of one title give two keys; the later one wins in the file.
struct OptionList {
    std::string field;
    std::string values;
};
std::vector<OptionList> optionLists(const std::vector<common::TreeRowRecord>& rows);

// A title that would not read back as one value or one key: empty, or holding "&", "=", "[", "]"
// or a line break, gives "名称含有非法字符"; a title wider than the tree's title field its width
// refusal.
// A value offered twice under one field (the card editor would list it twice and the query count it
// once) gives "填写有误：<field>“<value>”重复".
common::RuleResult checkOptionTitles(const std::vector<common::TreeRowRecord>& rows);
// The first of those refusals with the row of the refused title, for the window to put that
// title's editor on: the tree edits a title only where it is added, so a refused one could not
// be mended otherwise.
std::optional<common::ListEntryRefusal> optionTitleRefusal(const std::vector<common::TreeRowRecord>& rows);
// The row of the first repeated value with its message.
std::optional<common::ListEntryRefusal> repeatedOptionValue(const std::vector<common::TreeRowRecord>& rows);

// Writes the tree into rssz.edb (all or nothing) and its lists into [人事可选] of `settingsPath`
// (in one replacement of the file). Keys of roots no longer in the tree keep their last value.
// A failure carries "保存失败！" or the refusal; "保存完成！" is the caller's on success.
struct OptionTables {
    std::string optionTreePath;  // rssz.edb
    std::string settingsPath;    // the HR folder's dycc.ini
    std::string password;
};
common::RuleResult saveOptionLists(const OptionTables& tables, const std::vector<common::TreeRowRecord>& rows);

}  // namespace hr
