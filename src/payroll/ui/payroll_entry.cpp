#include "common/core/table_def.h"
#include "common/ui/stand_in_window.h"
#include "common/ui/shared_dialogs.h"
#include "payroll/payroll_windows.h"
#include "runtime/data/file_ops.h"

namespace payroll {

QWidget* openPayrollModule(const common::ModuleContext& ctx) {
    const PayrollContext pay = payrollContextOf(ctx);
    // The saves keep their copies in the work folder of the program folder.
    if (!rt::isFolder(common::kWorkTableFolder)) rt::createFolder(common::kWorkTableFolder);
    (void)pay;
    return common::showStandInWindow("立店工资管理", common::ownerWindow(ctx));
}

}  // namespace payroll
