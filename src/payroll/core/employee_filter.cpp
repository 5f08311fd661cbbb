#include "payroll/core/employee_filter.h"

#include <algorithm>

#include "hr/hr.h"
#include "runtime/data/file_ops.h"

namespace payroll {

std::vector<EmployeePick> listEmployees(rt::TableSession& session, const std::string& rosterPath,
                                        const std::string& password, const std::string& departmentPath,
                                        std::string* error) {
    if (!rt::exists(rosterPath)) return {};
    hr::EmployeeStore store(session, rosterPath, password);
    hr::EmployeeStore::Match match;
    if (!departmentPath.empty())
        match = [&](const rt::Row& r) { return hr::departmentMatches(departmentPath, r.text(hr::kDepartment)); };
    std::vector<EmployeePick> out;
    for (const hr::Employee& e : store.list(match))
        out.push_back({e.text(hr::kStaffName), e.text(hr::kEmployeeFileNumber)});
    if (error) *error = store.lastError();
    return out;
}

int addToSelection(std::vector<EmployeePick>& selection, const std::vector<EmployeePick>& picks) {
    int added = 0;
    for (const EmployeePick& p : picks) {
        const bool held = std::any_of(selection.begin(), selection.end(),
                                      [&](const EmployeePick& s) { return s.code == p.code; });
        if (held) continue;
        selection.push_back(p);
        ++added;
    }
    return added;
}

}  // namespace payroll
