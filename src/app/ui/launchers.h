#pragma once
// Module launchers and the main window's menus, re-login and close.
//
// Every launcher the main window calls goes through one table of routines, each opening its
// module's entry (restoreModuleLaunchers() puts them back). Tests swap slots for recorders, so a
// dispatch can be checked without opening anything. Each module is handed the copy of the main
// context (moduleContext) and named codes. Where a module opens another module's window, the
// slots are filled in app/ui/module_wiring.cpp.

#include <functional>
#include <string>
#include <vector>

#include "app/core/main_context.h"
#include "app/core/module_items.h"
#include "common/core/module_context.h"
#include "accounting/accounting.h"
#include "goods/goods.h"

class QWidget;

namespace app {

struct LoginContext;

// What every accounting window works on lives in the accounting area; the application fills it
// from the module context at each opening and hands it to the window, which keeps its own copy.
using accounting::AccountingContext;

// The accounting context of a module context.
AccountingContext accountingContextOf(const common::ModuleContext& ctx, AccountingRights rights);
// Loads the accounting window through loadAccountingWindow on accountingContextOf(ctx, rights), not
// modal and without owner.
void openAccountingModule(const common::ModuleContext& ctx, AccountingWindow window,
                          AccountingRights rights = AccountingRights::All);

// The archive format the backups are written in.
inline constexpr const char* kBackupArchiveFormat = "ZIP压缩";

struct LauncherTable {
    // One accounting window on the accounting context it is handed: the accounting area's windows
    // and the vouchers area's voucher window.
    std::function<void(const AccountingContext& ctx, AccountingWindow window)> loadAccountingWindow;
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
// Puts every module's launcher and the core's own windows back into every slot.
void restoreModuleLaunchers();

// Accounting window through the accounting launcher.
void openAccountingWindow(MainContext& ctx, QWidget* mainWindow, AccountingWindow window);
// Title of an accounting window; "" for a code outside the list.
std::string accountingWindowTitle(AccountingWindow window);

// The popup menus of the main window: entry captions in order, and what an entry runs.
std::vector<std::string> menuEntries(const std::string& menuName);
void runMenuEntry(MainContext& ctx, QWidget* mainWindow, const std::string& menuName, int entry1,
                  const std::function<void()>& relogin = {});

// Closes every open window but the main window, each through its own close (a window inside
// another before it). False, with the rest left open, when one stays open: its user turned the
// close down.
bool closeModuleWindows(QWidget* mainWindow);

// Asks once, naming them, when open windows hold unsaved input (common::UnsavedInput; 否 leaves
// everything open and unlocked), closes every module window (closeModuleWindows; nothing more
// happens when one stays open), hides the main window, logs an operator in again and shows the new group and name through
// showLoginLabel. The group is taken over too, so the label and the rights belong together.
void lockAndRelogin(MainContext& ctx, QWidget* mainWindow,
                    const std::function<void(const std::string&)>& showLoginLabel);

// The close question; on 是 the same question over unsaved input as the lock, then every module
// window closed (closeModuleWindows) and the exit backup run when asked for. True when the window
// may close: nothing else is open any more.
bool confirmMainWindowClose(MainContext& ctx, QWidget* mainWindow);

// The about box with the given application name.
void showAboutBox(const std::string& applicationName);

}  // namespace app
