#pragma once
// The card editor's rules: an employee built from the values of a registration card, and the
// card's 保存, 修改 and 删除 over the roster store. A card works on the record its roster row was
// read from, so old data that holds a file number twice never has the wrong record changed.

#include <string>
#include <vector>

#include "common/core/rule_result.h"
#include "hr/core/employee_store.h"
#include "runtime/data/table_database.h"

namespace hr {

inline constexpr const char* kCardSaved = "保存完成！";
inline constexpr const char* kCardModified = "修改完成！";

// One value cell of a card: the field its label names and the text the card shows.
struct CardFieldValue {
    std::string field;
    std::string text;
};

// What a card holds beside its value cells: the photo's file name and the department path.
struct CardEntry {
    std::vector<CardFieldValue> values;   // in row order; a later value of the same field wins
    std::string photoPath;
    std::string departmentPath;
};

// The employee a card describes, each value converted to its field's kind: a date text to a
// date (an empty or unreadable text to an empty date), a number text to a number. Fields the
// table lacks are left out; 照片 and 部门 come from the entry's holders.
Employee employeeFromCard(const std::vector<rt::FieldDef>& fields, const CardEntry& entry);

// The file number a card carries, trimmed of blanks.
std::string cardFileNumber(const CardEntry& entry);

struct CardWrite {
    common::RuleResult result;
    Employee employee;   // as written, with its record number
};

// "保存": adds the card as a new employee. Refuses an empty 档案编号, one any employee holds, and
// a text wider than its field ("姓名最长30个字节（一个汉字占两个字节）"), before anything is written.
CardWrite saveEmployeeCard(EmployeeStore& store, const CardEntry& entry);
// "修改": writes the card into the record `recordNumber`, which must still hold `rowFileNumber`
// (the number its roster row shows); a row not stored yet has record 0. The card may change the
// number, but not to one another employee holds; a text wider than its field is refused as by 保存.
CardWrite modifyEmployeeCard(EmployeeStore& store, int recordNumber, const std::string& rowFileNumber,
                             const CardEntry& entry);
// "删除": removes record `recordNumber` while it still holds `rowFileNumber`; a row never stored
// (record 0) has nothing to remove.
common::RuleResult deleteEmployeeCard(EmployeeStore& store, int recordNumber, const std::string& rowFileNumber);

// The values [人事可选] of the HR settings file offers for a field, in order; none for a field
// without values.
std::vector<std::string> fieldOptionValues(const std::string& settingsPath, const std::string& field);

}  // namespace hr
