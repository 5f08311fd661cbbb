// Stand-in until the window is built; its file takes this one's place.
#include "common/ui/shared_dialogs.h"
#include "maintenance/maintenance_windows.h"

namespace maintenance {

QWidget* openCleanupWindow(const common::ModuleContext& ctx, int) { return showMaintenanceStandIn("数据清理", common::ownerWindow(ctx)); }

}  // namespace maintenance
