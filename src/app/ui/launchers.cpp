#include "app/ui/launchers.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>

#include "app/core/first_run.h"
#include "app/core/main_window_layout.h"
#include "app/core/operator_rules.h"
#include "app/core/password_source.h"
#include "app/core/start_options.h"
#include "app/core/tables.h"
#include "app/ui/login_window.h"
#include "app/ui/module_wiring.h"
#include "app/ui/rights_window.h"
#include "app/ui/settings_window.h"
#include "accounting/accounting_windows.h"
#include "bills/bills_windows.h"
#include "commission/commission_windows.h"
#include "common/ui/open_once.h"
#include "common/ui/shared_dialogs.h"
#include "common/ui/unsaved_input.h"
#include "goods/goods_windows.h"
#include "hr/hr_windows.h"
#include "maintenance/maintenance_windows.h"
#include "partners/partners_windows.h"
#include "payroll/payroll_windows.h"
#include "statistics/statistics_windows.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/dialogs.h"
#include "vouchers/vouchers_windows.h"

namespace app {

namespace {

// The one line of supplier text in the about boxes.
constexpr const char* kSupplierLine = "店铺管理软件";
// The application name the 关于 entry of the tools menu shows.
constexpr const char* kAboutName = "立店服装鞋帽全面管理";
// The manual's first page, which the help entries open.
constexpr const char* kHelpStartTopic = "1";

// The module windows that load records others edit too and write them back whole on 修改 or 保存:
// suppliers, customers and other receivables, vouchers, financial documents, the chart of
// accounts, the statement templates, the roster and the payroll sheets. A second copy of one
// would write what it loaded over what the first one saved, so each opens once per data folder
// and choosing it again brings the open one to the front. The other module windows either run
// modally (bills, goods, stock sheets, commission), so they cannot be chosen twice, or hold no
// copy of records they write back (ledgers, statements, statistics, the year-end carry forward,
// data maintenance).
QWidget* openOnce(const std::string& window, const std::function<QWidget*()>& open) {
    return common::openOnce(window + "@" + rt::dataRoot(), open);
}

bool opensOnce(AccountingWindow window) {
    return window == AccountingWindow::Voucher || window == AccountingWindow::Settings ||
           window == AccountingWindow::StatementDesign;
}

LauncherTable moduleLaunchers() {
    LauncherTable t;
    t.loadAccountingWindow = [](const AccountingContext& ctx, AccountingWindow window) {
        const auto open = [&]() -> QWidget* {
            const int type = static_cast<int>(window);
            if (type == vouchers::kVoucherWindowType) return vouchers::openVoucherWindow(ctx);
            return accounting::loadAccountingWindow(ctx, type);
        };
        if (opensOnce(window)) openOnce("会计" + std::to_string(static_cast<int>(window)), open);
        else open();
    };
    t.openAccountingModule = [](const common::ModuleContext& ctx, AccountingWindow window, AccountingRights rights) {
        app::openAccountingModule(ctx, window, rights);
    };
    t.openGoodsModule = [](const common::ModuleContext& ctx, goods::GoodsWindow window, goods::StockItem item) {
        goods::openGoodsModule(ctx, window, item);
    };
    t.openBillModule = [](const common::ModuleContext& ctx, BillGroup group, bool discount, const std::string& types) {
        bills::openBillModule(ctx, static_cast<bills::BillGroup>(group), discount, types);
    };
    t.openFinanceDocModule = [](const common::ModuleContext& ctx) {
        openOnce("财务单据", [&] { return vouchers::openFinanceDocModule(ctx); });
    };
    t.openStatisticsModule = [](const common::ModuleContext& ctx, StatisticsType type, StatisticsQuery query) {
        statistics::openStatisticsModule(ctx, static_cast<int>(type), static_cast<int>(query));
    };
    t.openPartnersModule = [](const common::ModuleContext& ctx, PartnerType type, CustomerSubRights sub) {
        // The two enums share their codes: 1 customers, 2 suppliers, 3 other receivables.
        const auto window = static_cast<partners::PartnerWindow>(static_cast<int>(type));
        openOnce("往来" + std::to_string(static_cast<int>(type)),
                 [&] { return partners::openPartnersModule(ctx, window, {sub.points, sub.storedValue, sub.levels}); });
    };
    t.openHrModule = [](const common::ModuleContext& ctx) {
        openOnce("花名册", [&]() -> QWidget* { return hr::openHrModule(ctx); });
    };
    t.openPayrollModule = [](const common::ModuleContext& ctx) {
        openOnce("工资管理", [&] { return payroll::openPayrollModule(ctx); });
    };
    t.openCommissionModule = [](const common::ModuleContext& ctx, CommissionItem item) {
        // The two enums share their codes: 1 schemes, 2 persons, 3 add-ons, 4 ratios.
        commission::openCommissionModule(ctx, static_cast<commission::CommissionItem>(static_cast<int>(item)));
    };
    t.openBackupWindow = [](const common::ModuleContext& ctx) { maintenance::openBackupWindow(ctx); };
    t.openRepairWindow = [](const common::ModuleContext& ctx) { maintenance::openRepairWindow(ctx); };
    t.openCleanupWindow = [](const common::ModuleContext& ctx, int code) { maintenance::openCleanupWindow(ctx, code); };
    t.openTransferWindow = [](const common::ModuleContext& ctx) { maintenance::openTransferWindow(ctx); };
    t.backupOnExit = [](const common::ModuleContext& ctx, BackupKind kind) {
        maintenance::runAutoBackup(ctx, static_cast<maintenance::BackupKind>(static_cast<int>(kind)));
    };
    t.backupAtStartup = [](const common::ModuleContext& ctx, const std::string& caption) {
        maintenance::backupAtStartup(ctx, caption);
    };
    t.startUpdater = [](const common::ModuleContext& ctx) { maintenance::runUpdater(ctx); };
    t.openHelpWindow = [](const common::ModuleContext& ctx, const std::string& topic) {
        maintenance::openDownloadWindow(ctx, topic);
    };
    t.openGeneralSettings = [](MainContext& ctx, QWidget* owner) { openGeneralSettings(ctx, owner); };
    t.openRightsWindow = [](MainContext& ctx, QWidget* owner) { openRightsWindow(ctx, owner); };
    t.runLoginWindow = [](LoginContext& login) { runOperatorLogin(login); };
    t.showAbout = [](const std::string& name) { showAboutBox(name); };
    return t;
}

// One set of dialogs per owning window, kept for the run: a module context may be copied into
// module state that lives as long as the module's windows.
common::SharedDialogs& dialogsFor(QWidget* mainWindow) {
    static std::map<QWidget*, std::unique_ptr<common::SharedDialogs>> sets;
    auto& set = sets[mainWindow];
    // A window gone and another made at its address must not inherit the old set.
    if (!set || set->mainWindow() != mainWindow) set = makeSharedDialogs(mainWindow);
    return *set;
}

}  // namespace

common::SharedDialogs& sharedDialogs() { return dialogsFor(nullptr); }

common::ModuleContext moduleContext(const MainContext& ctx, QWidget* mainWindow) {
    common::ModuleContext m = ctx;
    m.dialogs = &dialogsFor(mainWindow);
    m.operators = operatorService({operatorTablePath(), ctx.tablePassword()});
    return m;
}

std::string userDataFolderName(const common::ModuleContext& ctx) { return rt::fileNameOf(ctx.userDataFolder); }

AccountingContext accountingContextOf(const common::ModuleContext& ctx, AccountingRights rights) {
    AccountingContext a;
    a.acctDbKeyBytes = ctx.piece(2);
    a.acctDbKey = ctx.dbPieceKey;
    a.acctFolder = ctx.accountingFolder;
    a.acctOperator = ctx.operatorName;
    a.acctUnitName = ctx.unitName;
    a.acctHostDialogs = ctx.dialogs;
    a.acctUnitListFolder = userDataFolderName(ctx);
    a.acctDbPasswordText = ctx.settingsPassword();
    a.voucherStorePath = ctx.accountingFolder + "\\" + kVoucherStoreFile;
    a.acctRightsMode = static_cast<int>(rights);
    return a;
}

void openAccountingModule(const common::ModuleContext& ctx, AccountingWindow window, AccountingRights rights) {
    launchers().loadAccountingWindow(accountingContextOf(ctx, rights), window);
}

LauncherTable& launchers() {
    static LauncherTable table = moduleLaunchers();
    return table;
}

void restoreModuleLaunchers() { launchers() = moduleLaunchers(); }

std::string accountingWindowTitle(AccountingWindow window) {
    static const char* const kTitles[] = {"立店软件电子凭证", "科目汇总表",   "一级科目明细账", "会计设置",
                                          "二级科目明细账",   "多栏科目明细账", "各类会计报表",   "辅助报表",
                                          "会计报表项目设置", "年末余额结转"};
    const int type = static_cast<int>(window);
    constexpr int kCount = static_cast<int>(std::size(kTitles));
    return type >= 1 && type <= kCount ? kTitles[type - 1] : std::string();
}

void openAccountingWindow(MainContext& ctx, QWidget* mainWindow, AccountingWindow window) {
    launchers().openAccountingModule(moduleContext(ctx, mainWindow), window, AccountingRights::All);
}

std::vector<std::string> menuEntries(const std::string& menuName) {
    if (menuName == "财务凭证") return {"凭证制作", "凭证汇总"};
    if (menuName == "财务帐薄") return {"一级科目分类账", "三栏科目分类账", "多栏科目分类账", "年末余额结转"};
    if (menuName == "财务报表") return {"综合报表", "辅助报表", "报表设计"};
    if (menuName == "仓库库存编辑") return {"库存总表", "基本参数库存表", "高级参数库存表"};
    if (menuName == "工具帮助") return {"重新登陆", "检查并升级版本", "帮助", "关于"};
    return {};
}

namespace {

// What each entry of the accounting and stock menus opens, in menu order.
constexpr AccountingWindow kVoucherMenu[] = {AccountingWindow::Voucher, AccountingWindow::VoucherSummary};
constexpr AccountingWindow kLedgerMenu[] = {AccountingWindow::FirstLevelLedger, AccountingWindow::SecondLevelLedger,
                                            AccountingWindow::MultiColumnLedger, AccountingWindow::YearEndCarryForward};
constexpr AccountingWindow kStatementMenu[] = {AccountingWindow::Statements, AccountingWindow::AuxiliaryStatements,
                                               AccountingWindow::StatementDesign};
constexpr goods::StockItem kStockMenu[] = {goods::StockItem::Navigator, goods::StockItem::BasicStock,
                                           goods::StockItem::NavigatorByLimit};
enum class ToolsEntry : int { Relogin = 1, Update = 2, Help = 3, About = 4 };

template <class T, std::size_t N>
const T* entryOf(const T (&entries)[N], int entry1) {
    return entry1 >= 1 && entry1 <= static_cast<int>(N) ? &entries[entry1 - 1] : nullptr;
}

}  // namespace

void runMenuEntry(MainContext& ctx, QWidget* mainWindow, const std::string& menuName, int entry,
                  const std::function<void()>& relogin) {
    LauncherTable& l = launchers();
    const AccountingWindow* accounting = nullptr;
    if (menuName == "财务凭证") accounting = entryOf(kVoucherMenu, entry);
    else if (menuName == "财务帐薄") accounting = entryOf(kLedgerMenu, entry);
    else if (menuName == "财务报表") accounting = entryOf(kStatementMenu, entry);
    if (accounting) {
        openAccountingWindow(ctx, mainWindow, *accounting);
    } else if (menuName == "仓库库存编辑") {
        if (const goods::StockItem* item = entryOf(kStockMenu, entry))
            l.openGoodsModule(moduleContext(ctx, mainWindow), goods::GoodsWindow::StockSheets, *item);
    } else if (menuName == "工具帮助") {
        switch (static_cast<ToolsEntry>(entry)) {
        case ToolsEntry::Relogin:
            if (relogin) relogin();
            break;
        case ToolsEntry::Update:
            l.startUpdater(moduleContext(ctx, mainWindow));
            break;
        case ToolsEntry::Help:
            l.openHelpWindow(moduleContext(ctx, mainWindow), kHelpStartTopic);
            break;
        case ToolsEntry::About:
            l.showAbout(kAboutName);
            break;
        }
    }
}

namespace {

// The windows a person could still work in besides the main window: menus and tips are not.
std::vector<QWidget*> openWindowsBesides(const QWidget* mainWindow) {
    std::vector<QWidget*> open;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w != mainWindow && w->isVisible() && type != Qt::Popup && type != Qt::ToolTip)
            open.push_back(w);
    }
    return open;
}

// The captions of the open windows that say they hold input not saved yet, in the order they
// are found.
std::vector<std::string> windowsHoldingUnsavedInput(const QWidget* mainWindow) {
    std::vector<std::string> captions;
    for (QWidget* w : openWindowsBesides(mainWindow))
        if (const auto* input = dynamic_cast<const common::UnsavedInput*>(w); input && input->holdsUnsavedInput())
            captions.push_back(w->windowTitle().toStdString());
    return captions;
}

// What closes every module window at once: the lock and the program's end.
struct WindowsGoingAway {
    const char* action;  // what the question names ("锁定"), asked for as 是否<action>？
    const char* title;
};
constexpr WindowsGoingAway kLockClosesWindows{"锁定", "锁定"};
constexpr WindowsGoingAway kExitClosesWindows{"关闭程序", "提示"};

// One question over every window whose input the lock or the exit would throw away; true when
// there is none or the person lets it go.
bool unsavedInputMayGo(const QWidget* mainWindow, const WindowsGoingAway& going) {
    const std::vector<std::string> captions = windowsHoldingUnsavedInput(mainWindow);
    if (captions.empty()) return true;
    return common::unsavedInputMayGo(captions, std::string(going.action) + "将关闭这些窗口，未保存的内容会丢失。",
                                     going.action, going.title);
}

// The windows close after that one question: a window that asks before its own close over
// unsaved input does not ask again.
bool closeModuleWindowsLettingInputGo(QWidget* mainWindow) {
    const common::UnsavedInputLetGo letGo;
    return closeModuleWindows(mainWindow);
}

bool madeInside(const QWidget* w, const QWidget* holder) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p == holder) return true;
    return false;
}

}  // namespace

bool closeModuleWindows(QWidget* mainWindow) {
    for (;;) {
        const std::vector<QWidget*> open = openWindowsBesides(mainWindow);
        if (open.empty()) return true;
        // A window made inside another is closed first: closing the other would take it along
        // without asking it.
        QWidget* next = open.front();
        for (bool deeper = true; deeper;) {
            deeper = false;
            for (QWidget* w : open)
                if (madeInside(w, next)) {
                    next = w;
                    deeper = true;
                    break;
                }
        }
        QPointer<QWidget> guard(next);
        next->close();
        if (guard && guard->isVisible()) return false;
    }
}

void lockAndRelogin(MainContext& ctx, QWidget* mainWindow,
                    const std::function<void(const std::string&)>& showLoginLabel) {
    // A window left open works with the rights and the name it was opened with: handed to whoever
    // logs in next it would let him act as the one who locked. Most windows close by hand without
    // a question, so the lock asks once over all that hold unsaved input before it closes any;
    // then each still goes through its own close, and one that stays open (busy, or asking for
    // itself and turned down) keeps the program unlocked.
    if (!unsavedInputMayGo(mainWindow, kLockClosesWindows) || !closeModuleWindowsLettingInputGo(mainWindow)) return;
    if (mainWindow) mainWindow->hide();
    ctx.rightFlags.clear();
    ctx.rightNames.clear();
    LoginContext login = makeLoginContext(ctx, mainWindow);
    login.loginAtStartUp = 0;
    launchers().runLoginWindow(login);
    if (login.exitRequested) return;
    ctx.operatorName = login.loginName;
    // The new operator may belong to another group; keeping the old group would pair the new
    // rights with a wrong label and hand the wrong group to the modules.
    ctx.operatorGroup = login.loginGroup;
    ctx.rightNames = login.loginRightNames;
    ctx.rightFlags = login.loginRightFlags;
    if (showLoginLabel) showLoginLabel(loginLabelText(ctx.operatorGroup, ctx.operatorName));
    if (mainWindow && !mainWindow->isVisible()) mainWindow->show();
}

bool confirmMainWindowClose(MainContext& ctx, QWidget* mainWindow) {
    if (rt::messageBox("是否关闭程序?", "提示", rt::kButtonsYesNo) != rt::kYes) return false;
    // Several module windows are made without an owner and would outlive the main window, still
    // working as the operator who left. They go first, with the lock's one question over unsaved
    // input; one that stays open keeps the program running. The backup then copies what they saved.
    if (!unsavedInputMayGo(mainWindow, kExitClosesWindows) || !closeModuleWindowsLettingInputGo(mainWindow))
        return false;
    if (exitBackupWanted(shopSettingsPath(), settingsPassword(ctx)))
        launchers().backupOnExit(moduleContext(ctx, mainWindow), BackupKind::Exit);
    return true;
}

void showAboutBox(const std::string& applicationName) { rt::about(applicationName, kSupplierLine); }

}  // namespace app
