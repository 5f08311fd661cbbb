#pragma once
// Module launchers and the main window's menus, re-login and close.
//
// Every launcher the main window calls goes through one table of routines. Modules that are not
// built yet sit there as stand-ins that open a small window saying so; when a module lands, its
// real launcher takes the stand-in's slot (restoreStandInLaunchers() is where the defaults are
// set). Tests swap slots for recorders, so a dispatch can be checked without opening anything.
// Each module is handed the copy of the main context (moduleContext) and named codes.

#include <functional>
#include <string>
#include <vector>

#include "app/core/main_context.h"
#include "app/core/module_items.h"
#include "common/core/module_context.h"
#include "common/ui/stand_in_window.h"
#include "accounting/accounting.h"
#include "goods/goods.h"

class QWidget;

namespace app {

struct LoginContext;

// What every accounting window works on lives in the accounting area; the application fills it.
using accounting::AccountingContext;
using accounting::accountingContext;

// Fills the accounting context from the module context and loads the accounting window through
// loadAccountingWindow, not modal and without owner.
void openAccountingModule(const common::ModuleContext& ctx, AccountingWindow window,
                          AccountingRights rights = AccountingRights::All);

// The archive format the backups are written in.
inline constexpr const char* kBackupArchiveFormat = "ZIP压缩";

struct LauncherTable {
    // One accounting window on the filled accounting context; each accounting subsystem puts its
    // windows here.
    std::function<void(AccountingWindow window)> loadAccountingWindow;
    std::function<void(const common::ModuleContext& ctx, AccountingWindow window, AccountingRights rights)>
        openAccountingModule;

    // Goods catalogue: warehouses, goods entry, stock sheets (with the menu's item) and bundles.
    std::function<void(const common::ModuleContext& ctx, goods::GoodsWindow window, goods::StockItem item)>
        openGoodsModule;

    // The bill window of a group, the document types it offers ("1/2/3/4") and whether the
    // operator may change discounts.
    std::function<void(const common::ModuleContext& ctx, BillGroup group, bool canChangeDiscount,
                       const std::string& allowedTypes)>
        openBillModule;
    std::function<void(const common::ModuleContext& ctx)> openFinanceDocModule;
    std::function<void(const common::ModuleContext& ctx, StatisticsType type, StatisticsQuery query)>
        openStatisticsModule;
    // The commission module's statistics that the statistics entry opens (type 3 commission, 4
    // business add-ons), reached through the shared dialogs.
    std::function<void(const common::ModuleContext& ctx, int type)> openCommissionStatistics;
    // The customer window gets its sub-rights; the others ignore them.
    std::function<void(const common::ModuleContext& ctx, PartnerType type, CustomerSubRights customerRights)>
        openPartnersModule;
    std::function<void(const common::ModuleContext& ctx)> openHrModule;
    std::function<void(const common::ModuleContext& ctx)> openPayrollModule;
    std::function<void(const common::ModuleContext& ctx, CommissionItem item)> openCommissionModule;

    // Data maintenance.
    std::function<void(const common::ModuleContext& ctx)> openBackupWindow;
    std::function<void(const common::ModuleContext& ctx)> openRepairWindow;
    std::function<void(const common::ModuleContext& ctx, int catalogueCode)> openCleanupWindow;
    std::function<void(const common::ModuleContext& ctx)> openTransferWindow;
    // Writes the start-up or exit archive of the data folders; returns when it is written.
    std::function<void(const common::ModuleContext& ctx, BackupKind kind)> backupOnExit;
    // Sets the main window's caption, makes <run>\bfk and runs the start-up archive when the
    // settings ask for it and the last one is older than today.
    std::function<void(const common::ModuleContext& ctx, const std::string& caption)> backupAtStartup;
    std::function<void(const common::ModuleContext& ctx)> startUpdater;
    std::function<void(const common::ModuleContext& ctx, const std::string& topic)> openHelpWindow;

    // The core's own modal windows; slots so a dispatch test never opens a modal window.
    std::function<void(MainContext& ctx, QWidget* mainWindow)> openGeneralSettings;
    std::function<void(MainContext& ctx, QWidget* mainWindow)> openRightsWindow;
    // Runs the operator login modally over the filled context; returns when it has closed.
    std::function<void(LoginContext& login)> runLoginWindow;
    std::function<void(const std::string& applicationName)> showAbout;
};

LauncherTable& launchers();

// The copy of the main context a module is handed: its window owner and the shared dialogs.
common::ModuleContext moduleContext(const MainContext& ctx, QWidget* mainWindow);
// The name of the user-data folder of a module context ("lykt"): the folder of the shop settings
// file and the operator tables.
std::string userDataFolderName(const common::ModuleContext& ctx);
// The shared dialogs the application lends every module.
common::SharedDialogs& sharedDialogs();
// Puts the stand-ins and the core's own windows back into every slot.
void restoreStandInLaunchers();
// Connects the windows that one module opens in another (the stock windows of the goods module);
// run once at start-up, before any module opens.
void connectModuleDialogs();

// A plain window titled with the module's name that says the module is not available yet;
// owned by `owner` when given. Returns it so callers and tests can find it.
QWidget* showModuleStandIn(const std::string& title, QWidget* owner = nullptr);
inline constexpr const char* kStandInText = common::kStandInText;

// Accounting window through the accounting launcher.
void openAccountingWindow(MainContext& ctx, QWidget* mainWindow, AccountingWindow window);
// Title of an accounting window; "" for a code outside the list.
std::string accountingWindowTitle(AccountingWindow window);

// The popup menus of the main window: entry captions in order, and what an entry runs.
std::vector<std::string> menuEntries(const std::string& menuName);
void runMenuEntry(MainContext& ctx, QWidget* mainWindow, const std::string& menuName, int entry1,
                  const std::function<void()>& relogin = {});

// Hides the main window, logs an operator in again and shows the new group and name through
// showLoginLabel. The group is taken over too, so the label and the rights belong together.
void lockAndRelogin(MainContext& ctx, QWidget* mainWindow,
                    const std::function<void(const std::string&)>& showLoginLabel);

// The close question; true when the window may close (the exit backup has run when asked for).
bool confirmMainWindowClose(MainContext& ctx, QWidget* mainWindow);

// The about box with the given application name.
void showAboutBox(const std::string& applicationName);

}  // namespace app
