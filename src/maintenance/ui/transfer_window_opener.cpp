/*
 * Opens the transfer window under the context's owner; the returned pointer lasts until the window
 * closes and deletes itself.
 */
#include "common/ui/shared_dialogs.h"
#include "maintenance/maintenance_windows.h"
#include "maintenance/ui/transfer_window.h"

namespace maintenance {

QWidget* openTransferWindow(const common::ModuleContext& ctx) {
    auto* w = new TransferWindow(ctx);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->loadWindow(common::ownerWindow(ctx), false);
    return w;
}

}  // namespace maintenance
