// The openers of the payroll window's statistics and payslips.
#include <QPointer>

#include "payroll/payroll_windows.h"
#include "payroll/ui/payroll_stats_window.h"
#include "payroll/ui/payslip_window.h"

namespace payroll {

namespace {
template <class W>
QWidget* showNonModal(W* w, QWidget* parent) {
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->loadWindow(parent, false);
    return w;
}
}  // namespace

QWidget* openPayrollStatisticsWindow(const PayrollContext& ctx, const std::vector<std::string>& setNames,
                                     EmployeeListEditor editEmployees, QWidget* parent) {
    return showNonModal(new PayrollStatsWindow(ctx, setNames, std::move(editEmployees), parent), parent);
}

QWidget* openPayslipWindow(const rt::Grid& sheet, QWidget* parent) {
    return showNonModal(new PayslipWindow(sheet, parent), parent);
}

bool printPayslips(QWidget* payslipWindow) {
    auto* w = qobject_cast<PayslipWindow*>(payslipWindow);
    return w && w->printPayslips();
}

}  // namespace payroll
