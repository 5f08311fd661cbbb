/*
 * Reads employees from the roster table, optionally narrowed to a department, and merges picked
 * ones into a selection without repeating a file number.
 */
#include "payroll/core/employee_filter.h"

#include <algorithm>

#include "common/core/table_store.h"
#include "hr/hr.h"
#include "runtime/data/file_ops.h"

namespace payroll {

std::vector<EmployeePick> listEmployees(rt::TableSession& session, const std::string& rosterPath,
                                        const std::string& password, const std::string& departmentPath,
                                        std::string* error) {
    std::vector<std::string> fields{hr::kStaffName, hr::kEmployeeFileNumber};
    // The department field is requested only when it is needed for filtering, so listing the whole
    // roster does not depend on it.
    if (!departmentPath.empty()) fields.push_back(hr::kDepartment);
    std::vector<EmployeePick> out;
    // Rows collected before a failed walk are dropped, so the caller never gets a partial roster.
    if (!common::walkTableIfAny(session, rosterPath, password, fields,
                                [&](const rt::Row& r) {
                                    if (departmentPath.empty() ||
                                        hr::departmentMatches(departmentPath, r.text(hr::kDepartment)))
                                        out.push_back({r.text(hr::kStaffName), r.text(hr::kEmployeeFileNumber)});
                                },
                                error))
        out.clear();
    return out;
}

int addToSelection(std::vector<EmployeePick>& selection, const std::vector<EmployeePick>& picks) {
    int added = 0;
    for (const EmployeePick& p : picks) {
        // The selection grows during the loop, so repeats within the picks are caught too: picks
        // coded 1, 1, 2 against a selection holding 2 add one.
        const bool held = std::any_of(selection.begin(), selection.end(),
                                      [&](const EmployeePick& s) { return s.code == p.code; });
        if (held) continue;
        selection.push_back(p);
        ++added;
    }
    return added;
}

}  // namespace payroll
