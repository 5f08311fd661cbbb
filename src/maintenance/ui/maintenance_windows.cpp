/*
 * Links the module context to the backup core and opens the backup window. backupPlace turns the
 * context into the paths and password the core needs, and the startup and automatic backups both
 * go through it.
 */
#include "maintenance/maintenance_windows.h"

#include <QWidget>

#include "common/ui/shared_dialogs.h"
#include "maintenance/ui/backup_window.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/ui/dialogs.h"

namespace maintenance {

BackupPlace backupPlace(const common::ModuleContext& ctx) {
    BackupPlace place;
    place.dataRoot = rt::dataRoot();
    place.settingsPassword = ctx.settingsPassword();
    const std::string name = rt::fileNameOf(ctx.userDataFolder);
    // When the context's folder yields no name, the default userDataName of BackupPlace stays.
    if (!name.empty()) place.userDataName = name;
    return place;
}

void backupAtStartup(const common::ModuleContext& ctx, const std::string& caption) {
    if (QWidget* host = common::ownerWindow(ctx)) host->setWindowTitle(QString::fromStdString(caption));
    // Older installations expect the folder; nothing writes into it.
    const std::string folder = rt::dataRoot() + "\\bfk";
    if (!rt::isFolder(folder)) rt::createFolder(folder);
    // The place is built afresh for the due test and again for the run.
    if (startupBackupDueIn(backupPlace(ctx), rt::today())) runAutoBackup(ctx, BackupKind::Startup);
}

void runAutoBackup(const common::ModuleContext& ctx, BackupKind kind) {
    // The BackupPlace argument selects the core's overload, not this function again.
    rt::WaitCursor wait;
    // Reports nothing: a failed automatic backup leaves its time unwritten, so it runs again.
    (void)maintenance::runAutoBackup(backupPlace(ctx), kind);
}

BackupWindow* openBackupWindow(const common::ModuleContext& ctx) {
    auto* w = new BackupWindow(ctx);
    // The returned pointer is valid only until the window closes and deletes itself.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->loadWindow(common::ownerWindow(ctx), false);
    return w;
}

}  // namespace maintenance
