#include "common/ui/shared_dialogs.h"
#include "maintenance/maintenance_windows.h"
#include "maintenance/ui/repair_window.h"

namespace maintenance {

QWidget* openRepairWindow(const common::ModuleContext& ctx) {
    auto* w = new RepairWindow(ctx);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->loadWindow(common::ownerWindow(ctx), false);
    return w;
}

}  // namespace maintenance
