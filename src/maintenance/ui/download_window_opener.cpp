// Stand-in until the window is built; its file takes this one's place.
#include "common/ui/shared_dialogs.h"
#include "maintenance/maintenance_windows.h"

namespace maintenance {

QWidget* openDownloadWindow(const common::ModuleContext& ctx) { return showMaintenanceStandIn("下载说明书", common::ownerWindow(ctx)); }

}  // namespace maintenance
