#pragma once
// The payroll area's public windows; only window code and the application include it.

#include <functional>
#include <string>
#include <vector>

#include "common/core/module_context.h"
#include "payroll/payroll.h"
#include "payroll/ui/account_set_window.h"
#include "payroll/ui/employee_filter_window.h"
#include "payroll/ui/payroll_window.h"
#include "payroll/ui/salary_import_window.h"

class QWidget;

namespace rt {
class Grid;
}

namespace payroll {

// Takes the payroll context from the module context and opens the payroll window ("立店工资管理"),
// not modal; returns it. It deletes itself when closed.
QWidget* openPayrollModule(const common::ModuleContext& ctx);

// ---- Column auto-fill ("自动填数") ---------------------------------------------------------------
// What the payroll window lends the fill window while it is open (the fill is not modal, so each
// is asked afresh at every fill): the sheet it shows (which carries its own year and month), and
// the call that lays the changed sheet onto the grid again with the cursor in the given column and
// refreshes the money labels.
struct SalarySheetHost {
    std::function<SalarySheet*()> sheet;           // null while no sheet is shown
    std::function<void(int column)> sheetChanged;  // redraw, cursor into column
};
// Opens "自动填列数据" not modal over parent on the column fillColumn of the host's sheet and
// returns it (it deletes itself when closed). A column that is no item column (the names, the
// net pay 合计, none) shows "请将光标置于工资表对应列中" and opens nothing (nullptr).
QWidget* openSalaryAutoFillWindow(const PayrollContext& ctx, SalarySheetHost host, int fillColumn, QWidget* parent);

// ---- Payroll statistics ("工资统计") ---------------------------------------------------------------
// Edits a list of employees in place (names and the parallel 档案编号): the employee filter the
// statistics window's "编辑" runs on its employee list. The window computes nothing on its return.
using EmployeeListEditor =
    std::function<void(QWidget* owner, std::vector<std::string>& names, std::vector<std::string>& codes)>;
// Opens "工资统计" not modal over parent, listing setNames (the payroll window's set list, in
// order) and the whole roster; returns it. It deletes itself when closed.
QWidget* openPayrollStatisticsWindow(const PayrollContext& ctx, const std::vector<std::string>& setNames,
                                     EmployeeListEditor editEmployees, QWidget* parent);

// ---- Payslips ("打印工资条") ----------------------------------------------------------------------
// Opens "工资条打印" not modal over parent with the payslips of the sheet as the grid shows it now
// (its texts, cell kinds and column widths are copied once); returns it. It deletes itself when
// closed. Its "打印" button prints them with the default page settings.
QWidget* openPayslipWindow(const rt::Grid& sheet, QWidget* parent);
// The print of an open payslip window (what its "打印" button runs); false when it failed.
bool printPayslips(QWidget* payslipWindow);

}  // namespace payroll
