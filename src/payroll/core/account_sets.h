#pragma once
// The rules of the account-set designer: the names a new set and a column may take, the record a
// save writes with its default accounts, and the delete of a set with or without its sheets.

#include <optional>
#include <string>
#include <vector>

#include "common/core/rule_result.h"
#include "payroll/core/payroll_context.h"
#include "payroll/core/tables.h"
#include "runtime/data/table_database.h"

namespace payroll {

inline constexpr const char* kNewSetCaption = "新建工资帐套";
inline constexpr const char* kNewSetPrompt = "填写帐套名称";
inline constexpr const char* kIllegalNameMessage = "名称含有非法字符";
inline constexpr const char* kDuplicateSetMessage = "名称重复，请修改";
inline constexpr const char* kNoSetToEditMessage = "请选择一个帐套";
inline constexpr const char* kNoSetToSaveMessage = "未选择要保存的帐套名";
inline constexpr const char* kNoSetToDeleteMessage = "请选择要删除的帐套";
inline constexpr const char* kSetSavedMessage = "保存完成";
inline constexpr const char* kDeleteSheetsQuestion = "要同时删除本帐套的工资记录吗？";

// True when a set or column name holds a separator of the stored lists ("!" or "&"), which would
// split it into two names when read back.
bool hasListSeparator(const std::string& name);
// True when a set name cannot be part of its month files' names: it holds "\\", "/", ":" or "..",
// which would lead the file out of the payroll folder, a NUL, which would end it early, or a list
// separator.
bool isIllegalSetName(const std::string& name);

// The name typed for a new set, against the sets listed: an empty name counts as Cancel (a
// failure without a notice), a separator or a path character gives "名称含有非法字符", a listed name "名称重复，请修改".
common::RuleResult checkNewSetName(const std::vector<std::string>& listed, const std::string& name);
// A column name against the set's columns listed (应发 and 扣除 together, since the sheet and the
// payslips find a column by its name): a separator gives "名称含有非法字符", an empty name
// "填写有误：工资项目不能为空" and a listed one "填写有误：工资项目“<name>”重复".
common::RuleResult checkColumnName(const std::string& name, const std::vector<std::string>& listed = {});

// What the designer shows of a set when it is saved.
struct AccountSetEdit {
    std::string name;
    std::vector<std::string> members, codes;  // codes parallel to members
    std::vector<std::string> earnings, deductions;
    std::string firstLevel, detail;  // as typed; empty takes the default
};
// The first refusal among the set's columns (earnings, then deductions), as checkColumnName gives it.
common::RuleResult checkColumnNames(const std::vector<std::string>& earnings, const std::vector<std::string>& deductions);
// The record a save writes: empty accounts become "管理费用" and "工资" (each on its own), and the
// codes are cut or padded to one per member.
PayrollSetRecord setRecordOf(const AccountSetEdit& edit);

// Saves the set (the first record of its name is overwritten, else it is appended): "未选择要保存的帐套名"
// with no name, "名称含有非法字符" for a name or column holding a separator, the table layer's
// error when the write failed; on success the notice "保存完成".
common::RuleResult saveAccountSet(const PayrollContext& ctx, const AccountSetEdit& edit);

// "确定要删除帐套" + name + "吗?"
std::string deleteSetQuestion(const std::string& name);
// Deletes every set of that name and, when asked, every saved sheet of it, in one transaction:
// "请选择要删除的帐套" with no name, the table layer's error when a step failed (nothing deleted).
common::RuleResult deleteAccountSet(const PayrollContext& ctx, const std::string& name, bool withSheets);

// The first-level accounts a set may post to: every non-empty 总账科目 of zzkm.edb in record
// order; nullopt when the chart cannot be read.
std::optional<std::vector<std::string>> firstLevelAccountNames(const PayrollContext& ctx);

}  // namespace payroll
