#pragma once
// The rules of the account-set editor: the names a new set and a salary column may take, saving a
// set (with its default accounts) and deleting one, its saved sheets too when the user wants.

#include <string>
#include <vector>

#include "common/core/rule_result.h"
#include "payroll/core/payroll_context.h"
#include "payroll/core/tables.h"
#include "runtime/data/table_database.h"

namespace payroll {

inline constexpr const char* kNewSetCaption = "新建工资帐套";
inline constexpr const char* kNewSetPrompt = "填写帐套名称";
inline constexpr const char* kSetNameTaken = "名称重复，请修改";
// "!" and "&" separate the items and parts of the stored lists and sheet headers.
inline constexpr const char* kIllegalNameCharacters = "名称含有非法字符";
inline constexpr const char* kChooseSetToEdit = "请选择一个帐套";
inline constexpr const char* kChooseSetToSave = "未选择要保存的帐套名";
inline constexpr const char* kChooseSetToDelete = "请选择要删除的帐套";
inline constexpr const char* kDeleteSheetsToo = "要同时删除本帐套的工资记录吗？";
inline constexpr const char* kSetSaved = "保存完成";

// "确定要删除帐套" + name + "吗?"
std::string deleteSetQuestion(const std::string& name);

// True when a set or column name holds a character the stored lists cannot keep.
bool hasIllegalNameCharacter(const std::string& name);

// A name typed for 新建帐套, against the sets listed in the editor. An empty name is refused without
// a notice (it counts as a cancel); a listed name gives 名称重复，请修改.
common::RuleResult checkNewSetName(const std::vector<std::string>& listedSets, const std::string& name);
// A salary column name typed under 应发栏目 or 应扣栏目.
common::RuleResult checkColumnName(const std::string& name);

// 保存帐套: empty account texts take 管理费用 and 工资, each on its own; the record overwrites the
// first set of its name or is appended. ok with 保存完成.
common::RuleResult saveAccountSet(rt::TableSession& session, const PayrollContext& ctx, PayrollSetRecord record);

// 删除帐套 once the user has confirmed: every set of the name goes, and with withSheets every saved
// sheet of it, of every year and month, in one transaction.
common::RuleResult deleteAccountSet(rt::TableSession& session, const PayrollContext& ctx, const std::string& name,
                                    bool withSheets);

}  // namespace payroll
