#pragma once
// The tables of the HR folder and the roster's field design. The roster hmc.edb is laid out by the
// shop: two fixed leading fields, the designed table fields, 部门 and 照片, the designed clause
// fields and 应收款. Its default design (34 fields) is the layout a fresh HR folder gets.

#include <functional>
#include <string>
#include <vector>

#include "common/core/rule_result.h"
#include "common/core/table_def.h"
#include "runtime/data/table_database.h"

namespace hr {

inline constexpr const char* kHrFolder = "rsk";
inline constexpr const char* kStaffName = "姓名";
inline constexpr const char* kEmployeeFileNumber = "档案编号";
inline constexpr const char* kDepartment = "部门";
inline constexpr const char* kPhoto = "照片";
inline constexpr const char* kReceivable = "应收款";
inline constexpr int kStaffNameWidth = 30;
inline constexpr int kFileNumberWidth = 20;

// The HR folder's settings file: [花名册] column widths and print settings, [人事可选] options.
inline constexpr const char* kHrSettingsFile = "dycc.ini";
inline constexpr const char* kRosterSection = "花名册";
inline constexpr const char* kOptionSection = "人事可选";
// The field design lives in rsk\dycc.ini of the program folder, whatever HR folder is in use.
inline constexpr const char* kDesignSettingsPath = "rsk\\dycc.ini";
inline constexpr const char* kDesignSection = "创建字段表";
inline constexpr const char* kTableFieldsKey = "表格字段";
inline constexpr const char* kClauseFieldsKey = "条款字段";
inline constexpr const char* kDefaultTableFields =
    "在职职位!10!10&文化程度!10!10&所学专业!10!10&岗位!10!10&性别!10!6&出生年月!8!14&职称!10!10&民族!10!10&"
    "婚况!10!10&籍贯!10!10&身高!10!6&体重!10!6&入本单位时间!8!18&参加工作时间!8!18&原工作单位!10!30&"
    "毕业学校!10!24&银行帐号!10!20&养老保险帐号!10!20&医疗保险帐号!10!20&身份证号码!10!22&手机号码!10!15&"
    "电子邮件!10!20&住宅电话!10!14&家庭住址!10!30&户口所在地!10!16";
inline constexpr const char* kDefaultClauseFields = "个人简历&家庭成员&奖惩记录&培训记录";
// Type codes of a designed table field.
inline constexpr const char* kTextTypeCode = "10";
inline constexpr const char* kDateTypeCode = "8";

// Work tables: the rebuilt roster before it replaces hmc.edb, and the last query result.
inline constexpr const char* kRebuildWorkTable = "lsk\\lsrssjk.edb";
inline constexpr const char* kQueryWorkTable = "lsk\\lshmc.edb";

// The fixed fields in the designer's order.
const std::vector<std::string>& fixedFieldNames();

// One designed table field: name, type code ("10" text, "8" date-time) and length as typed.
struct TableField {
    std::string name;
    std::string type = kTextTypeCode;
    std::string length;
    bool isDate() const { return type == kDateTypeCode; }
    bool operator==(const TableField&) const = default;
};

struct FieldDesign {
    std::vector<TableField> tableFields;
    std::vector<std::string> clauses;
    bool operator==(const FieldDesign&) const = default;
};

// The stored forms: "name!type!length" items joined by "&", and clause names joined by "&".
std::vector<TableField> parseTableFields(const std::string& text);
std::string tableFieldsText(const std::vector<TableField>& fields);
std::vector<std::string> parseClauses(const std::string& text);
std::string clausesText(const std::vector<std::string>& clauses);

FieldDesign defaultFieldDesign();
// [创建字段表] of the settings file, each missing key taking its default.
FieldDesign readFieldDesign(const std::string& settingsPath = kDesignSettingsPath);
// Writes both keys; false when a write failed.
bool writeFieldDesign(const FieldDesign& design, const std::string& settingsPath = kDesignSettingsPath);

// The text size of a designed text field: the integer part of its length, at least 1.
int designedTextWidth(const TableField& field);
// The record layout of a design, in table order.
std::vector<rt::FieldDef> recordFields(const FieldDesign& design);

// rsk\hmc.edb in its default design.
const common::TableDef& rosterTable();
// rsk\jsyg.edb: the handlers offered on purchase and warehouse bills and on finance documents.
const common::TableDef& handlerTable();
// rsk\rsbm.edb: the department tree.
const common::TableDef& departmentTable();
// rsk\rssz.edb: the option trees.
const common::TableDef& optionTreeTable();

// Makes the folder a table file lives in (a work table's lsk) when it is missing.
void ensureFolderOf(const std::string& tablePath);

// Adds the HR folder's tables to the template registry.
void addTemplateTables();

// Appends the rows (each in field order) to the HR table open and current in the session,
// inside the caller's batch on it; the caller commits. appended, when given, runs after each row.
// A failure carries the table layer's error. Other areas' rules fill HR tables only through it.
common::RuleResult appendRows(const rt::TableBatch& batch, rt::TableSession& session,
                              const std::vector<std::vector<rt::Value>>& rows,
                              const std::function<void()>& appended = {});

}  // namespace hr
