#include "common/ui/shared_dialogs.h"
#include "maintenance/maintenance_windows.h"
#include "maintenance/ui/cleanup_window.h"

namespace maintenance {

// The catalogue code names the edition's rights; every edition cleans the same tables.
QWidget* openCleanupWindow(const common::ModuleContext& ctx, int) {
    auto* w = new CleanupWindow(ctx);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->loadWindow(common::ownerWindow(ctx), false);
    return w;
}

}  // namespace maintenance
