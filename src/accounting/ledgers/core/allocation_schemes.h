#pragma once
// Allocation schemes of fpfa.edb: per multi-column account, named sets of percentages, one row per
// column of the account. A unit whose folder has no fpfa.edb has no schemes; the first save makes
// the table.

#include <optional>
#include <string>
#include <vector>

#include "accounting/core/tables.h"
#include "common/core/rule_result.h"
#include "common/core/setting_entry.h"
#include "runtime/data/table_database.h"

namespace accounting {

inline constexpr const char* kAllocationSchemeTitle = "编辑分配方案";
inline constexpr const char* kSchemeHint = "新建分配方案请填写一个方案名称，打开一个分配方案请选择一个方案名称";
inline constexpr const char* kNoColumnTemplate = "尚未创建多栏账户明细科目或该科目不是多栏科目";
inline constexpr const char* kSchemeNameMissing = "请填写一个便于识别的方案名称";
inline constexpr const char* kSchemeSharesNot100 = "分配比例相加要等于100";
inline constexpr const char* kSchemeSaved = "完成";

// Where the schemes are read and written: the unit's folder, the session and the table password.
struct SchemePlace {
    rt::TableSession& session;
    std::string acctFolder;
    std::string password;
    std::string schemePath() const { return allocationSchemeTable().pathIn(acctFolder); }
};

// The account's columns: the field names of its template <account>fzpzmb.edb from the eleventh on.
// nullopt (with kNoColumnTemplate) when the account has no template.
std::optional<std::vector<std::string>> allocationColumns(SchemePlace place, const std::string& account,
                                                          common::RuleResult* refusal);

// Each reader of the scheme table gives nothing for a missing table; for one that is there but
// cannot be read, nothing with *error set (common::damagedTableMessage for a damaged table), so
// that it is not taken for an account without schemes.

// The account's scheme names in table order, each once (a scheme's rows lie together).
std::vector<std::string> schemeNamesInTableOrder(SchemePlace place, const std::string& account,
                                                 std::string* error = nullptr);
// The account's scheme names in ascending order, each once.
std::vector<std::string> sortedSchemeNames(SchemePlace place, const std::string& account, std::string* error = nullptr);

// The rows of one scheme in the order they were stored.
std::vector<AllocationSchemeRow> schemeRows(SchemePlace place, const std::string& account, const std::string& scheme,
                                            std::string* error = nullptr);

// The scheme's percentage for each column: that of the first row naming the column, 0 for a
// column without one. With *error set every column is 0: the caller must not apply them.
std::vector<double> schemeRatios(SchemePlace place, const std::string& account, const std::string& scheme,
                                 const std::vector<std::string>& columns, std::string* error = nullptr);

// One row of the scheme editor: the column and the typed share (empty counts 0).
struct SchemeShareText {
    std::string column, share;
};

// The first share that is no percentage from 0 to 100 ("填写有误：分配比例"); an empty share is 0.
// Row is the index into `rows`, column 1 (the grid's share column).
std::optional<common::CellRefusal> schemeShareRefusal(const std::vector<SchemeShareText>& rows);

// Replaces the scheme whole by the rows, in one batch; each share passes schemeShareRefusal and
// together they add up to 100. The success result carries kSchemeSaved.
common::RuleResult saveAllocationScheme(SchemePlace place, const std::string& account, const std::string& scheme,
                                        const std::vector<SchemeShareText>& rows);

}  // namespace accounting
