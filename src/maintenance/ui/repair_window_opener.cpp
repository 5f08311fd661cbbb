// Stand-in until the window is built; its file takes this one's place.
#include "common/ui/shared_dialogs.h"
#include "maintenance/maintenance_windows.h"

namespace maintenance {

QWidget* openRepairWindow(const common::ModuleContext& ctx) { return showMaintenanceStandIn("数据修复", common::ownerWindow(ctx)); }

}  // namespace maintenance
