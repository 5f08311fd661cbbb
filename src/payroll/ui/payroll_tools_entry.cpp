// The openers of the payroll window's column fill, statistics and payslips.
#include <QPointer>

#include "payroll/payroll_windows.h"
#include "payroll/ui/payroll_stats_window.h"
#include "payroll/ui/payslip_window.h"
#include "payroll/ui/salary_fill_window.h"
#include "runtime/ui/dialogs.h"

namespace payroll {

namespace {
// WA_DeleteOnClose makes the window free itself, so a caller that keeps the returned pointer past
// the close needs a QPointer.
template <class W>
QWidget* showNonModal(W* w, QWidget* parent) {
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->loadWindow(parent, false);
    return w;
}
}  // namespace

QWidget* openSalaryAutoFillWindow(const PayrollContext& ctx, SalarySheetHost host, int fillColumn, QWidget* parent) {
    // An unset callback and a callback that returns null both count as a sheet of 0 columns, so
    // checkFillColumn decides those cases too.
    const SalarySheet* sheet = host.sheet ? host.sheet() : nullptr;
    const common::RuleResult column = checkFillColumn(fillColumn, sheet ? sheet->columnCount() : 0);
    // The column is checked before a window is made; a refusal shows its message and returns null.
    if (!column) {
        rt::messageBox(column.message());
        return nullptr;
    }
    return showNonModal(new SalaryFillWindow(ctx, std::move(host), fillColumn, parent), parent);
}

QWidget* openPayrollStatisticsWindow(const PayrollContext& ctx, const std::vector<std::string>& setNames,
                                     EmployeeListEditor editEmployees, QWidget* parent) {
    return showNonModal(new PayrollStatsWindow(ctx, setNames, std::move(editEmployees), parent), parent);
}

QWidget* openPayslipWindow(const rt::Grid& sheet, QWidget* parent) {
    return showNonModal(new PayslipWindow(sheet, parent), parent);
}

bool printPayslips(QWidget* payslipWindow) {
    // The cast gives null for a null pointer or another kind of window, and the result is then
    // false.
    auto* w = qobject_cast<PayslipWindow*>(payslipWindow);
    return w && w->printPayslips();
}

}  // namespace payroll
