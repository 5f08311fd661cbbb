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

// DemoDataWindow over the data root's tables, after the template tables have come in: writes the
// demonstration data into the supplier, books and customer folders handed in (and the HR and
// commission folders of the data root) while its bar moves, and shows the table layer's error
// when a step fails. Returns when the window has gone; true only when every step succeeded.
// Editions 5 and 31 get only the department tree. The goods folder is taken for the record: the
// goods commission always reads the data root's goods table.
bool openDemoDataWindow(const std::string& tablePassword, const std::string& supplierFolder,
                        const std::string& booksFolder, const std::string& customerFolder,
                        const std::string& goodsFolder, int editionCode = kAllDemoSteps, QWidget* owner = nullptr);
bool openDemoDataWindow(const std::string& tablePassword, const DemoDataPlaces& places, int editionCode,
                        QWidget* owner);

}  // namespace maintenance
