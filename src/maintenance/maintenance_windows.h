#pragma once
// The maintenance area's public windows and the steps the main window runs at start and close;
// only window code and the application include it.

#include <string>

#include "common/core/module_context.h"
#include "maintenance/maintenance.h"

class QWidget;

namespace maintenance {

class BackupWindow;

// The backup place of a module context: the data root, the settings password and the settings
// base name (the last part of the user-data folder, "lykt").
BackupPlace backupPlace(const common::ModuleContext& ctx);

// Run while the main window is created: sets its caption, makes <run>\bfk when missing and runs
// the start-up backup when it is due.
void backupAtStartup(const common::ModuleContext& ctx, const std::string& caption);

// The start-up or exit backup; reports nothing.
void runAutoBackup(const common::ModuleContext& ctx, BackupKind kind);

// BackupWindow ("数据备份与恢复"), not modal, owned by the context's main window.
BackupWindow* openBackupWindow(const common::ModuleContext& ctx);

// The other maintenance windows. Each returns the window it opened (null when none opened).
QWidget* openRepairWindow(const common::ModuleContext& ctx);
QWidget* openCleanupWindow(const common::ModuleContext& ctx, int catalogueCode);
QWidget* openTransferWindow(const common::ModuleContext& ctx);
// 检查并升级版本: writes updata.ini and starts the updater named by [在线升级] 升级程序 ("没有找到升级程序"
// when it names no executable file). The program itself never fetches or runs an update.
void runUpdater(const common::ModuleContext& ctx);
// DownloadWindow, modal: downloads the manual package and opens the manual's page of the topic.
// Returns once the window has closed.
void openDownloadWindow(const common::ModuleContext& ctx, const std::string& topic = "1");

}  // namespace maintenance
