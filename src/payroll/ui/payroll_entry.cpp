#include "common/core/table_def.h"
#include "common/ui/shared_dialogs.h"
#include "payroll/payroll_windows.h"
#include "payroll/ui/payroll_window.h"
#include "runtime/data/file_ops.h"

namespace payroll {

QWidget* openPayrollModule(const common::ModuleContext& ctx) {
    // The saves keep their copies in the work folder of the program folder.
    if (!rt::isFolder(common::kWorkTableFolder)) rt::createFolder(common::kWorkTableFolder);
    auto* w = new PayrollWindow(payrollContextOf(ctx));
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->loadWindow(nullptr, false);
    w->maximise();
    return w;
}

}  // namespace payroll
