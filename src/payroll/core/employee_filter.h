#pragma once
// Picking employees of the roster for the payroll: the roster listed whole or by department, and
// the selection an account set's members or the statistics' employees are edited in. An employee
// is known by 档案编号, so two people of one name can both be picked.

#include <string>
#include <vector>

#include "runtime/data/table_database.h"

namespace payroll {

struct EmployeePick {
    std::string name;  // 姓名
    std::string code;  // 档案编号
    bool operator==(const EmployeePick&) const = default;
};

// The employees of the roster at rosterPath in record order; with a department path only those of
// that department and the departments below it (matched by whole path components, so 门店 does
// not take in 门店二部). A missing roster lists nobody; one that cannot be read, or lacks a field
// read, gives an empty list and, in *error when given, common::damagedTableMessage for a damaged
// table, else the table layer's error text.
std::vector<EmployeePick> listEmployees(rt::TableSession& session, const std::string& rosterPath,
                                        const std::string& password, const std::string& departmentPath = {},
                                        std::string* error = nullptr);

// Appends the picks in order, leaving out every one whose code the selection already holds.
// Returns how many were added.
int addToSelection(std::vector<EmployeePick>& selection, const std::vector<EmployeePick>& picks);

}  // namespace payroll
