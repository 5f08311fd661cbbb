#include "app/ui/launchers.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "app/ui/login_window.h"
#include "app/core/main_window_layout.h"
#include "app/core/password_source.h"
#include "app/ui/startup.h"
#include "app/ui/tree_group_editor.h"
#include "runtime/data/file_ops.h"
#include "app/ui/rights_window.h"
#include "app/ui/settings_window.h"
#include "common/core/ini_keys.h"
#include "common/ui/shared_dialogs.h"
#include "runtime/data/paths.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/tree.h"
#include "runtime/ui/dialogs.h"

namespace app {

namespace {

// The one line of supplier text in the about boxes.
constexpr const char* kSupplierLine = "店铺管理软件";
// The manual the help items open, one HTML page per topic.
constexpr const char* kManualFile = "软件说明\\立店软件说明书.chm";

LauncherTable makeStandIns() {
    LauncherTable t;
    t.loadAccountingWindow = [](int type) {
        if (!accountingWindowTitle(type).empty()) showModuleStandIn(accountingWindowTitle(type));
    };
    t.openAccountingModule = &app::openAccountingModule;
    t.openGoodsModule = [](const common::ModuleContext& ctx, goods::GoodsWindow window, goods::StockItem item) {
        goods::openGoodsModule(ctx, window, item);
    };
    t.openBillModule = [](const std::string&, const std::string&, const std::string&, const std::string&,
                          const std::string&, const std::string&, const std::string&, const std::string&,
                          const std::string&, const std::string&, const std::string&, const std::string&,
                          const std::string&, const std::string&, QWidget* owner, int, int, bool,
                          const std::string&, const std::string&, const std::string&, const std::string&,
                          int) { showModuleStandIn("商品单据", owner); };
    t.openFinanceDocModule = [](const std::string&, const std::string&, const std::string&, const std::string&,
                                const std::string&, const std::string&, const std::string&, const std::string&,
                                const std::string&, const std::string&, const std::string&,
                                QWidget* owner) { showModuleStandIn("财务单据", owner); };
    t.openStatisticsModule = [](const std::string&, const std::string&, const std::string&, const std::string&,
                                const std::string&, const std::string&, const std::string&, const std::string&,
                                const std::string&, const std::string&, const std::string&, const std::string&,
                                const std::string&, const std::string&, const std::string&,
                                const std::vector<std::string>&, const std::vector<bool>&, QWidget* owner,
                                const std::string&, const std::string&, int, int,
                                int) { showModuleStandIn("统计查询", owner); };
    t.openPartnersModule = [](const std::string&, const std::string&, const std::string&, const std::string&,
                              const std::string&, const std::vector<bool>&, int, const std::string&,
                              const std::string&, int) { showModuleStandIn("往来管理"); };
    t.openHrModule = [](const std::string&, const std::string&, const std::string&, const std::string&,
                        QWidget*) { showModuleStandIn("花名册"); };
    t.openPayrollModule = [](const std::string&, const std::string&, const std::string&, const std::string&,
                             const std::string&, const std::string&, const std::string&, const std::string&, int,
                             QWidget* owner) { showModuleStandIn("立店工资管理", owner); };
    t.openCommissionModule = [](const std::string&, const std::string&, const std::string&, const std::string&,
                                const std::string&, int) { showModuleStandIn("销售提成"); };
    t.openBackupWindow = [](QWidget* owner, const std::string&, const std::string&, const std::string&) {
        showModuleStandIn("数据备份", owner);
    };
    t.openRepairWindow = [](QWidget* owner) { showModuleStandIn("数据修复", owner); };
    t.openCleanupWindow = [](int, const std::string&) { showModuleStandIn("数据清理"); };
    t.openTransferWindow = [](QWidget* owner) { showModuleStandIn("数据转移", owner); };
    // The archive itself belongs to data maintenance; until it is built, closing only closes.
    t.backupOnExit = [](const std::string&, const std::string&, QWidget*, const std::string&, const std::string&,
                        int) {};
    t.backupAtStartup = [](QWidget* host, const std::string& title, const std::string& version,
                           const std::string& piece1, const std::string& key, const std::string& zip,
                           const std::string& folder) {
        if (host) host->setWindowTitle(QString::fromStdString(title + version));
        if (!rt::isFolder(runFolder("bfk"))) rt::createFolder(runFolder("bfk"));
        const std::string pw = decipherPiece(piece1, key);
        const std::string on = common::readIniKey(shopSettingsPath(), pw, "是否开机备份", "1", "1");
        const std::string last = common::readIniKey(shopSettingsPath(), pw, "自动备份", "备份时间1");
        if (startupBackupDue(on, last, rt::today())) launchers().backupOnExit(piece1, key, host, zip, folder, 1);
    };
    t.startUpdater = [](QWidget* owner) { showModuleStandIn("检查并升级版本", owner); };
    t.openHelpWindow = [](const std::string& topic) { rt::help(kManualFile, topic); };
    t.openGeneralSettings = [](MainContext& ctx, QWidget* owner) { openGeneralSettings(ctx, owner); };
    t.openRightsWindow = [](MainContext& ctx, QWidget* owner) { openRightsWindow(ctx, owner); };
    t.runLoginWindow = [](LoginContext& login) { runOperatorLogin(login); };
    t.showAbout = [](const std::string& name) { showAboutBox(name); };
    return t;
}

std::string piece(const MainContext& c, int item1) {
    return static_cast<int>(c.dbKeyPieces.size()) >= item1 ? c.dbKeyPieces[item1 - 1] : std::string();
}

}  // namespace

namespace {

// The dialogs of the application core that modules borrow.
class AppDialogs : public common::SharedDialogs {
public:
    void openTreeEditor(common::TreeEditorRequest request) override {
        TreeEditorRequest r;
        r.tablePath = std::move(request.tablePath);
        r.password = std::move(request.password);
        r.ownerWindow = request.ownerWindow;
        r.ownerTree = request.ownerTree;
        r.openFlag = request.openFlag;
        r.session = request.session;
        r.reloadFlag = request.reloadFlag;
        r.title = std::move(request.title);
        r.afterSave = std::move(request.afterSave);
        openPublicParamEditor(std::move(r));
    }
};

}  // namespace

common::SharedDialogs& sharedDialogs() {
    static AppDialogs dialogs;
    return dialogs;
}

common::ModuleContext moduleContext(const MainContext& ctx, QWidget* mainWindow) {
    common::ModuleContext m = ctx;
    m.mainWindow = mainWindow;
    m.dialogs = &sharedDialogs();
    return m;
}

AccountingContext& accountingContext() {
    static AccountingContext ctx;
    return ctx;
}

void openAccountingModule(const std::string& settingsPassword, const std::string& dbPieceKey,
                          const std::string& piece2, const std::string& accountingFolder,
                          const std::string& operatorName, const std::string& unitName, const std::string& iniName,
                          QWidget* mainWindow, int rightsMode, int type) {
    AccountingContext& a = accountingContext();
    a.acctDbKeyBytes = piece2;
    a.acctDbKey = dbPieceKey;
    a.acctFolder = accountingFolder;
    a.acctOperator = operatorName;
    a.acctUnitName = unitName;
    a.acctHostWindow = mainWindow;
    a.acctUnitListFolder = iniName;
    a.acctDbPasswordText = settingsPassword;
    a.voucherStorePath = accountingFolder + "\\pz.edb";
    a.acctRightsMode = rightsMode;
    launchers().loadAccountingWindow(type);
}

LauncherTable& launchers() {
    static LauncherTable table = makeStandIns();
    return table;
}

void restoreStandInLaunchers() { launchers() = makeStandIns(); }

QWidget* showModuleStandIn(const std::string& title, QWidget* owner) {
    auto* w = new QWidget(owner, Qt::Window);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setObjectName(QStringLiteral("模块占位窗口"));
    w->setWindowTitle(QString::fromStdString(title));
    auto* layout = new QVBoxLayout(w);
    auto* label = new QLabel(QString::fromStdString(title + "：" + kStandInText), w);
    label->setObjectName(QStringLiteral("提示标签"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    w->resize(360, 160);
    w->show();
    return w;
}

std::string runFolder(const std::string& name) { return rt::dataRoot() + "\\" + name; }

void readTitleLayout(MainContext& ctx) {
    const std::string pw = settingsPassword(ctx);
    ctx.level1TitleLayout = common::readIniKey(shopSettingsPath(), pw, "标题控制", "纵向", "一级参数");
    ctx.level2TitleLayout = common::readIniKey(shopSettingsPath(), pw, "标题控制", "横向", "二级参数");
}

std::string accountingWindowTitle(int type) {
    static const char* const kTitles[] = {"立店软件电子凭证", "科目汇总表",   "一级科目明细账", "会计设置",
                                          "二级科目明细账",   "多栏科目明细账", "各类会计报表",   "辅助报表",
                                          "会计报表项目设置", "年末余额结转"};
    return type >= 1 && type <= 10 ? kTitles[type - 1] : std::string();
}

void openAccountingWindow(MainContext& ctx, QWidget* mainWindow, int type) {
    launchers().openAccountingModule(settingsPassword(ctx), ctx.dbPieceKey, piece(ctx, 2), ctx.accountingFolder,
                                     ctx.operatorName, ctx.unitName, ctx.dataFolderName, mainWindow, 0, type);
}

std::vector<std::string> menuEntries(const std::string& menuName) {
    if (menuName == "财务凭证") return {"凭证制作", "凭证汇总"};
    if (menuName == "财务帐薄") return {"一级科目分类账", "三栏科目分类账", "多栏科目分类账"};
    if (menuName == "财务报表") return {"综合报表", "辅助报表", "报表设计"};
    if (menuName == "仓库库存编辑") return {"库存总表", "基本参数库存表", "高级参数库存表"};
    if (menuName == "工具帮助") return {"重新登陆", "检查并升级版本", "帮助", "关于"};
    return {};
}

void runMenuEntry(MainContext& ctx, QWidget* mainWindow, const std::string& menuName, int entry,
                  const std::function<void()>& relogin) {
    LauncherTable& l = launchers();
    if (menuName == "财务凭证" && entry >= 1 && entry <= 2) {
        openAccountingWindow(ctx, mainWindow, entry);
    } else if (menuName == "财务帐薄" && entry >= 1 && entry <= 3) {
        static const int kTypes[] = {3, 5, 6};
        openAccountingWindow(ctx, mainWindow, kTypes[entry - 1]);
    } else if (menuName == "财务报表" && entry >= 1 && entry <= 3) {
        openAccountingWindow(ctx, mainWindow, 6 + entry);
    } else if (menuName == "仓库库存编辑" && entry >= 1 && entry <= 3) {
        l.openGoodsModule(moduleContext(ctx, mainWindow), goods::GoodsWindow::StockSheets,
                          static_cast<goods::StockItem>(entry));
    } else if (menuName == "工具帮助") {
        if (entry == 1 && relogin) relogin();
        else if (entry == 2) l.startUpdater(mainWindow);
        else if (entry == 3) l.openHelpWindow("1");
        else if (entry == 4) l.showAbout("立店服装鞋帽全面管理");
    }
}

void lockAndRelogin(MainContext& ctx, QWidget* mainWindow,
                    const std::function<void(const std::string&)>& showLoginLabel) {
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
    const std::string wanted = common::readIniKey(shopSettingsPath(), settingsPassword(ctx), "是否关机备份", "1");
    if (wanted == "0")
        launchers().backupOnExit(piece(ctx, 1), ctx.dbPieceKey, mainWindow, "ZIP压缩", ctx.dataFolderName, 2);
    return true;
}

void showAboutBox(const std::string& applicationName) { rt::about(applicationName, kSupplierLine); }

}  // namespace app
