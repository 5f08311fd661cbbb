#pragma once
// The employees of a roster table. Its fields are designed by the shop, so an employee is read and
// written by field name: the store walks whatever fields the table holds.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/core/rule_result.h"
#include "runtime/data/table_database.h"

namespace hr {

// One employee: the values by field name in table order, and the live record number it was read
// from (0 for one not stored yet). The number identifies the record even where old data holds a
// file number twice.
struct Employee {
    int recordNumber = 0;
    std::vector<std::pair<std::string, rt::Value>> values;

    // The value of a field; empty when the employee has no such field.
    rt::Value get(const std::string& name) const;
    std::string text(const std::string& name) const { return get(name).text(); }
    // Sets a field, adding it at the end when it is not there yet.
    void set(const std::string& name, rt::Value value);
};

inline constexpr const char* kEmptyFileNumber = "档案编号不能空，请修改";
inline constexpr const char* kFileNumberTaken = "编号重复，请修改";
inline constexpr const char* kNotSavedYet = "尚未保存本条信息，请先保存";
inline constexpr const char* kDeleteTargetGone = "该记录已不存在，请重新打开花名册";

class EmployeeStore {
public:
    using Match = std::function<bool(const rt::Row&)>;

    // path: the roster table as a program path; password: the table password.
    EmployeeStore(rt::TableSession& session, std::string path, std::string password = {});

    const std::string& path() const { return path_; }
    std::string lastError() const { return error_; }

    // The fields of the table in order; empty when it will not open.
    std::vector<rt::FieldDef> fields();
    // Every employee that matches (all without a match), in table order, each with every field.
    // None, with lastError() set, when the table cannot be opened or read to its end.
    std::vector<Employee> list(const Match& match = {});
    // The record count; -1 when the table will not open.
    int count();

    // Appends an employee; fields the table lacks are ignored and missing ones stay empty. The new
    // record's number is stored in *recordNumber when given.
    bool append(const Employee& employee, int* recordNumber = nullptr);
    // Rewrites the given fields of record recordNumber (fields the table lacks are ignored).
    bool update(int recordNumber, const Employee& employee);
    // Removes record recordNumber, but only while it still holds fileNumber, and packs the table.
    // The records after it move up by one.
    common::RuleResult remove(int recordNumber, const std::string& fileNumber);
    // True when a record other than exceptRecord holds 档案编号 number.
    bool fileNumberTaken(const std::string& number, int exceptRecord = 0);

    // 保存 of a new employee: a file number is required and no employee may hold it yet.
    common::RuleResult checkNewNumber(const std::string& number);
    // 修改 of the employee loaded from recordNumber (0: not saved yet): the number may not be
    // empty nor held by another employee.
    common::RuleResult checkChangedNumber(int recordNumber, const std::string& number);

private:
    bool fail();
    rt::TableSession& session_;
    std::string path_, password_, error_;
};

}  // namespace hr
