#pragma once
// Module launchers and the main window's menus, re-login and close.
//
// Every launcher the main window calls goes through one table of routines. Modules that are not
// built yet sit there as stand-ins that open a small window saying so; when a module lands, its
// real launcher takes the stand-in's slot (restoreStandInLaunchers() is where the defaults are
// set). Tests swap slots for recorders, so a dispatch can be checked without opening anything.
// The argument lists are the ones each module expects, in its order.

#include <functional>
#include <string>
#include <vector>

#include "app/core/main_context.h"
#include "common/core/module_context.h"
#include "goods/goods.h"

class QWidget;

namespace app {

struct LoginContext;

// What every accounting window works on; filled by openAccountingModule before it loads one.
struct AccountingContext {
    std::string acctDbKeyBytes;      // enciphered table password (piece 2)
    std::string acctDbKey;           // its key
    std::string acctFolder;
    std::string acctOperator;
    std::string acctUnitName;
    QWidget* acctHostWindow = nullptr;
    std::string acctUnitListFolder;  // "lykt"
    std::string acctDbPasswordText;  // the settings password
    std::string voucherStorePath;    // acctFolder + "\\pz.edb"
    int acctRightsMode = 0;          // 0: every function of the accounting windows allowed
};
AccountingContext& accountingContext();

// Fills the accounting context and loads accounting window `type` (1..10) through
// loadAccountingWindow, not modal and without owner.
void openAccountingModule(const std::string& settingsPassword, const std::string& dbPieceKey,
                          const std::string& piece2, const std::string& accountingFolder,
                          const std::string& operatorName, const std::string& unitName, const std::string& iniName,
                          QWidget* mainWindow, int rightsMode, int type);

struct LauncherTable {
    // One accounting window by type on the filled accounting context; each accounting subsystem
    // puts its windows here.
    std::function<void(int type)> loadAccountingWindow;

    // Accounting windows 1..10 on the shared accounting context; rightsMode 0 allows everything.
    std::function<void(const std::string& settingsPassword, const std::string& dbPieceKey,
                       const std::string& piece2, const std::string& accountingFolder,
                       const std::string& operatorName, const std::string& unitName,
                       const std::string& iniName, QWidget* mainWindow, int rightsMode, int type)>
        openAccountingModule;

    // Goods catalogue: warehouses, goods entry, stock sheets (with the menu's item) and bundles.
    std::function<void(const common::ModuleContext& ctx, goods::GoodsWindow window, goods::StockItem item)>
        openGoodsModule;

    // Bill window for group 1 sales, 2 purchases, 3 warehouse.
    std::function<void(const std::string& goodsFolder, const std::string& salesDocFolder,
                       const std::string& purchaseDocFolder, const std::string& accountingFolder,
                       const std::string& customerFolder, const std::string& supplierFolder,
                       const std::string& hrFolder, const std::string& spareFolder, const std::string& iniName,
                       const std::string& commissionFolder, const std::string& tablePassword,
                       const std::string& settingsPassword, const std::string& operatorName,
                       const std::string& unitName, QWidget* mainWindow, int openFlag, int group,
                       bool canChangeDiscount, const std::string& allowedTypes,
                       const std::string& level1TitleLayout, const std::string& level2TitleLayout,
                       const std::string& dbPieceKey, int reserved)>
        openBillModule;

    std::function<void(const std::string& goodsFolder, const std::string& financeDocFolder,
                       const std::string& accountingFolder, const std::string& customerFolder,
                       const std::string& supplierFolder, const std::string& hrFolder,
                       const std::string& tablePassword, const std::string& settingsPassword,
                       const std::string& operatorName, const std::string& unitName, const std::string& iniName,
                       QWidget* mainWindow)>
        openFinanceDocModule;

    // Type 1 sales, 2 purchases, 3 commission, 4 add-on statistics; type 0 by kind 1..4.
    std::function<void(const std::string& goodsFolder, const std::string& salesDocFolder,
                       const std::string& purchaseDocFolder, const std::string& financeDocFolder,
                       const std::string& accountingFolder, const std::string& commissionFolder,
                       const std::string& hrFolder, const std::string& supplierFolder,
                       const std::string& customerFolder, const std::string& iniName,
                       const std::string& tablePassword, const std::string& dbPieceKey,
                       const std::string& settingsPassword, const std::string& operatorName,
                       const std::string& unitName, const std::vector<std::string>& rightNames,
                       const std::vector<bool>& rightFlags, QWidget* mainWindow,
                       const std::string& level1TitleLayout, const std::string& level2TitleLayout,
                       int reserved, int type, int kind)>
        openStatisticsModule;

    // Type 1 customers (with the sub-rights 积分设置, 储值卡充值, 级别设置), 2 suppliers, 3 others.
    std::function<void(const std::string& tablePassword, const std::string& customerFolder,
                       const std::string& goodsFolder, const std::string& accountingFolder,
                       const std::string& operatorName, const std::vector<bool>& customerSubRights,
                       int openFlag, const std::string& unitName, const std::string& supplierFolder, int type)>
        openPartnersModule;

    std::function<void(const std::string& hrFolder, const std::string& dbPieceKey, const std::string& piece2,
                       const std::string& unitName, QWidget* mainWindow)>
        openHrModule;

    std::function<void(const std::string& hrFolder, const std::string& payrollFolder,
                       const std::string& accountingFolder, const std::string& commissionFolder,
                       const std::string& goodsFolder, const std::string& tablePassword,
                       const std::string& unitName, const std::string& operatorName, int openFlag,
                       QWidget* mainWindow)>
        openPayrollModule;

    std::function<void(const std::string& goodsFolder, const std::string& customerFolder,
                       const std::string& commissionFolder, const std::string& tablePassword,
                       const std::string& settingsPassword, int type)>
        openCommissionModule;

    // Data maintenance.
    std::function<void(QWidget* mainWindow, const std::string& piece1, const std::string& dbPieceKey,
                       const std::string& iniName)>
        openBackupWindow;
    std::function<void(QWidget* mainWindow)> openRepairWindow;
    std::function<void(int catalogueCode, const std::string& cleanupContext)> openCleanupWindow;
    std::function<void(QWidget* mainWindow)> openTransferWindow;
    // Kind 1 start-up archive, 2 exit archive; returns when the archive is written.
    std::function<void(const std::string& piece1, const std::string& dbPieceKey, QWidget* window,
                       const std::string& zipControl, const std::string& folderName, int kind)>
        backupOnExit;
    // Sets the caption to the edition title and version, makes <run>\bfk and runs the start-up
    // archive when the settings ask for it and the last one is older than today.
    std::function<void(QWidget* host, const std::string& editionTitle, const std::string& version,
                       const std::string& piece1, const std::string& dbPieceKey, const std::string& zipControl,
                       const std::string& folderName)>
        backupAtStartup;
    std::function<void(QWidget* mainWindow)> startUpdater;
    std::function<void(const std::string& topic)> openHelpWindow;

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
// The shared dialogs the application lends every module.
common::SharedDialogs& sharedDialogs();
// Puts the stand-ins and the core's own windows back into every slot.
void restoreStandInLaunchers();

// A plain window titled with the module's name that says the module is not available yet;
// owned by `owner` when given. Returns it so callers and tests can find it.
QWidget* showModuleStandIn(const std::string& title, QWidget* owner = nullptr);
inline constexpr const char* kStandInText = "该模块尚未开放，敬请期待";

// "<run>\\name": a folder of the data root as the program writes paths.
std::string runFolder(const std::string& name);

// The two parameter captions from the shop settings file.
void readTitleLayout(MainContext& ctx);

// Accounting window by type through the accounting launcher.
void openAccountingWindow(MainContext& ctx, QWidget* mainWindow, int type);
// Title of accounting window 1..10; "" for another type.
std::string accountingWindowTitle(int type);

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
