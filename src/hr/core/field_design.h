#pragma once
// The roster's field design: the checks a design passes before anything is written, the stored
// values a new design would lose, and rebuildRosterTable, which gives hmc.edb the designed
// structure while keeping every employee.

#include <functional>
#include <string>
#include <vector>

#include "common/core/rule_result.h"
#include "hr/core/hr_context.h"
#include "hr/core/tables.h"
#include "runtime/data/table_database.h"

namespace hr {

inline constexpr const char* kDuplicateFieldName = "栏目名称重复，请修改";
inline constexpr const char* kEmptyFieldName = "请填写栏目内容";
inline constexpr const char* kEmptyClauseEdit = "请填写栏目修改内容";
inline constexpr const char* kNoClauseChosen = "没有选择修改对象";
inline constexpr const char* kIllegalName = "名称含有非法字符";
inline constexpr const char* kDesignSaved = "保存成功！";
inline constexpr const char* kDesignSaveFailed = "保存失败！";
inline constexpr const char* kTextTypeCaption = "文本型";
inline constexpr const char* kDateTypeCaption = "日期型";

// One grid row of the designer as typed: name, type caption, length.
struct DesignRow {
    std::string name, typeCaption, length;
};
// The table fields of the rows: a wholly empty row (no name, no length) is skipped; a row reading
// "文本型" is text ("10"), any other date-time ("8").
std::vector<TableField> tableFieldsOfRows(const std::vector<DesignRow>& rows);
// The grid rows of a design's table fields.
std::vector<DesignRow> rowsOfTableFields(const std::vector<TableField>& fields);

// Two field names clash as the table layer compares them (ASCII letters in either case).
bool sameFieldName(const std::string& a, const std::string& b);
// True when the name holds "!", "&", "=", "[", "]" or a line break, which the stored lists and the
// settings file cannot carry.
bool hasIllegalNameCharacter(const std::string& name);

// A name typed for a new clause ("添加") or for the chosen one ("修改", rename true): filled, legal,
// and equal to no fixed, table or clause field (the chosen clause's own name included).
common::RuleResult checkClauseName(const FieldDesign& design, const std::string& name, bool rename);

// Every check a save makes before writing: names filled, legal and unique across the fixed, the
// table and the clause fields; a text length of at least 1.
common::RuleResult checkFieldDesign(const FieldDesign& design);

// The fields of the roster whose stored values the new design would lose: a field or clause no
// longer there, a text narrowed below a stored value, a kind change a stored value does not
// survive. In table order; empty when the roster is missing. A roster that is there but cannot be
// read, or has no 姓名, gives none with *error set (common::damagedTableMessage for a damaged one):
// nothing may then be rebuilt from it.
std::vector<std::string> lostFields(rt::TableSession& session, const std::string& rosterPath,
                                    const std::string& password, const FieldDesign& design, std::string* error = nullptr);
// "保存后以下栏目中的数据将丢失：" + the names joined by "、" + "，确定吗？"
std::string dataLossQuestion(const std::vector<std::string>& names);

// The value a stored value becomes in a field of another kind or width: a value that does not
// convert becomes empty, a text is cut at a character boundary.
rt::Value convertedValue(const rt::Value& value, const rt::FieldDef& from, const rt::FieldDef& to);

// Copies .edb (and .edt) of a table over another; replaced in tests to force a failure.
using TableFileCopy = std::function<bool(const std::string& from, const std::string& to)>;

// Builds lsrssjk.edb with the design's structure, carries every employee over by field name,
// replaces hmc.edb with it only when it holds as many records, then writes the design to the
// settings file. Any failure leaves hmc.edb, hmc.edt and the design as they were ("保存失败！",
// after the table layer's error text where it gave one); success says "保存成功！".
common::RuleResult rebuildRosterTable(rt::TableSession& session, const HrContext& ctx, const FieldDesign& design,
                                      const std::string& workTablePath = kRebuildWorkTable,
                                      const TableFileCopy& copyFiles = {});

}  // namespace hr
