// Stand-in until the updater hand-over is built; its file takes this one's place.
#include "common/ui/shared_dialogs.h"
#include "maintenance/maintenance_windows.h"

namespace maintenance {

void runUpdater(const common::ModuleContext& ctx) { showMaintenanceStandIn("检查并升级版本", common::ownerWindow(ctx)); }

}  // namespace maintenance
