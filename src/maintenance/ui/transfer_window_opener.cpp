// Stand-in until the window is built; its file takes this one's place.
#include "common/ui/shared_dialogs.h"
#include "maintenance/maintenance_windows.h"

namespace maintenance {

QWidget* openTransferWindow(const common::ModuleContext& ctx) { return showMaintenanceStandIn("数据转移", common::ownerWindow(ctx)); }

}  // namespace maintenance
