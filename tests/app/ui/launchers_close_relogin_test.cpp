// Closing the main window, re-login and the windows the module launchers open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "app/ui/launchers.h"
#include "app/ui/login_window.h"
#include "app/core/main_window_layout.h"
#include "app/core/password_source.h"
#include "app/ui/tree_group_editor.h"
#include "common/ui/shared_dialogs.h"
#include "common/core/ini_keys.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/window.h"
#include "support/temp_dir.h"
#include "support/ui_test.h"

namespace {

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setDataRoot(root.str());
        app::prepareTablePasswordSource(ctx);
        app::fillDataFolders(ctx);
        // A record joins the archive format, the user data folder's name and the backup kind as a
        // number, for example "ZIP压缩:lykt:2".
        app::launchers().backupOnExit = [this](const common::ModuleContext& m, app::BackupKind kind) {
            backups.push_back(std::string(app::kBackupArchiveFormat) + ":" + app::userDataFolderName(m) + ":" +
                              std::to_string(static_cast<int>(kind)));
        };
    }
    // Also removes the launchers that single tests put in. Those capture local variables of the
    // test by reference and must not be called once it has ended.
    void TearDown() override {
        app::restoreModuleLaunchers();
        rt::setDataRoot("");
    }
    // The assertion leaves only this helper when the write fails. The calling test is marked as
    // failed but runs on.
    void setExitBackup(const std::string& value) {
        ASSERT_TRUE(common::writeIniKey(app::shopSettingsPath(), app::settingsPassword(ctx), "是否关机备份", "1", value));
    }

    testsupport::TempDir root;
    app::MainContext ctx;
    std::vector<std::string> backups;
};

// The stored value "0" is the one that runs the backup, while "1" and a missing settings file both
// close without it. Answering No keeps the window open and must not start a backup even when the
// setting asks for one.
TEST_F(LauncherTest, CloseAsksAndRunsTheExitBackupOnlyWhenAskedFor) {
    struct Case {
        const char* setting;  // nullptr: no settings file
        int answer;
        bool closes;
        std::vector<std::string> backups;
    } cases[] = {
        {"0", rt::kNo, false, {}},
        {"0", rt::kYes, true, {"ZIP压缩:lykt:2"}},
        {"1", rt::kYes, true, {}},
        {nullptr, rt::kYes, true, {}},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps the setting of the case before from leaking in; the
        // last case depends on there being no file.
        testsupport::TempDir fresh;
        rt::setDataRoot(fresh.str());
        if (c.setting) setExitBackup(c.setting);
        backups.clear();
        rt::DialogScript script;
        script.answerMessage(c.answer, "是否关闭程序?");
        EXPECT_EQ(app::confirmMainWindowClose(ctx, nullptr), c.closes) << (c.setting ? c.setting : "none");
        EXPECT_EQ(backups, c.backups);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].title, "提示");
        EXPECT_EQ(script.shown()[0].buttons, rt::kButtonsYesNo);
    }
}

TEST_F(LauncherTest, ReloginTakesOverNameGroupAndRightsAndRefreshesTheLabel) {
    ctx.operatorName = "yyy";
    ctx.operatorGroup = "管理员";
    ctx.rightNames = {"管理员权"};
    ctx.rightFlags = {true};
    std::string handedName;
    // Starts at a value the flag cannot have, so that 0 proves the login was really run and told
    // that this is not the program start.
    int startUp = -1;
    app::launchers().runLoginWindow = [&](app::LoginContext& l) {
        handedName = l.loginName;
        startUp = l.loginAtStartUp;
        l.loginName = "张三";
        l.loginGroup = "营业员";
        l.loginRightNames = {"商品销售"};
        l.loginRightFlags = {true};
    };
    QWidget host;
    host.show();
    std::string label;
    app::lockAndRelogin(ctx, &host, [&](const std::string& text) { label = text; });
    EXPECT_EQ(handedName, "yyy");
    EXPECT_EQ(startUp, 0);
    EXPECT_EQ(ctx.operatorName, "张三");
    EXPECT_EQ(ctx.operatorGroup, "营业员");
    EXPECT_EQ(ctx.rightNames, std::vector<std::string>{"商品销售"});
    EXPECT_EQ(ctx.rightFlags, std::vector<bool>{true});
    EXPECT_EQ(label, app::loginLabelText("营业员", "张三"));
    EXPECT_TRUE(host.isVisible());
}

// The old operator's rights must be gone before the login window runs, not merely replaced
// afterwards. The count is taken inside the login call, and 99 would remain if that call never
// came. The empty label callback and the null window must be accepted too.
TEST_F(LauncherTest, ReloginEmptiesTheRightsWhileTheLoginRuns) {
    ctx.rightNames = {"管理员权"};
    ctx.rightFlags = {true};
    std::size_t during = 99;
    app::launchers().runLoginWindow = [&](app::LoginContext&) { during = ctx.rightNames.size() + ctx.rightFlags.size(); };
    app::lockAndRelogin(ctx, nullptr, {});
    EXPECT_EQ(during, 0u);
}

// The goods editor cannot reach the core's tree editor itself; the shared dialogs in its module
// context open the real public parameter editor with the editor's request.
TEST_F(LauncherTest, ModuleContextsOpenTheCoresTreeEditor) {
    const common::ModuleContext module = app::moduleContext(ctx, nullptr);
    ASSERT_NE(module.dialogs, nullptr);
    // A module's first window is owned by the window it was opened from.
    QWidget host;
    EXPECT_EQ(common::ownerWindow(app::moduleContext(ctx, &host)), &host);
    EXPECT_EQ(common::ownerWindow(module), nullptr);
    // The request carries everything the editor gets: path, password and title. The test itself
    // writes no table at that path, and the window has to open all the same.
    common::TreeEditorRequest opening;
    opening.tablePath = root.str() + "/spk/flsz.edb";
    opening.password = app::tablePassword(ctx);
    opening.title = "公共参数分类设置";
    module.dialogs->openTreeEditor(opening);
    QWidget* editor = rt::findTopLevelByTitle("公共参数分类设置");
    ASSERT_NE(editor, nullptr);
    // A title could belong to any window, so the cast checks that it is the core's own editor
    // class.
    EXPECT_NE(qobject_cast<app::PublicParamWindow*>(editor), nullptr);
    editor->close();
}

// Title and object name together identify the roster and the payroll window. Each one is closed
// before the next is opened.
TEST_F(LauncherTest, TheModuleLaunchersOpenTheModulesOwnWindows) {
    auto& l = app::launchers();
    // 人事档案 opens the roster.
    l.openHrModule(app::moduleContext(ctx, nullptr));
    QWidget* roster = rt::findTopLevelByTitle("花名册");
    ASSERT_NE(roster, nullptr);
    EXPECT_EQ(roster->objectName(), "RosterWindow");
    roster->close();

    // 工资管理 opens the real payroll window.
    l.openPayrollModule(app::moduleContext(ctx, nullptr));
    QWidget* w = rt::findTopLevelByTitle("立店工资管理");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), "PayrollWindow");
    w->close();

    app::openAccountingWindow(ctx, nullptr, app::AccountingWindow::Voucher);
    QWidget* voucher = rt::findTopLevelByTitle("立店软件电子凭证");
    ASSERT_NE(voucher, nullptr);
    voucher->close();
    // Handles the events still pending from the closed windows before TearDown resets the data
    // root and the temporary folder goes.
    QApplication::processEvents();
}

TEST_F(LauncherTest, SupplierAndOtherReceivableTilesOpenTheirLists) {
    auto& l = app::launchers();
    // The first pair is spelled out so that the list's element type is fixed for the structured
    // binding. Customers are not tried here, and the sub-rights stay at their defaults.
    for (const auto& [type, caption] : {std::pair{app::PartnerType::Suppliers, "供应商设置"},
                                        std::pair{app::PartnerType::Others, "其他应收款设置"}}) {
        l.openPartnersModule(app::moduleContext(ctx, nullptr), type, {});
        QWidget* w = rt::findTopLevelByTitle(caption);
        ASSERT_NE(w, nullptr) << caption;
        w->close();
        QApplication::processEvents();
    }
}

TEST_F(LauncherTest, TheSettingsItemOpensTheAccountingSettingsWindow) {
    app::openAccountingWindow(ctx, nullptr, app::AccountingWindow::Settings);
    QWidget* w = rt::findTopLevelByTitle("会计设置");
    ASSERT_NE(w, nullptr);
    // The right title is not enough: the window must hold the 科目表 widget and must not hold a label
    // named 提示标签.
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("提示标签")), nullptr);
    EXPECT_NE(rt::find<QWidget>(w, "科目表"), nullptr);
    w->close();
    QApplication::processEvents();
}

// The loader is replaced, so no window opens and the test looks only at the context that would
// reach it. The context is copied inside the call because it arrives as a reference.
TEST_F(LauncherTest, AccountingWindowsGetTheFilledAccountingContext) {
    ctx.operatorName = "yyy";
    ctx.unitName = "本店";
    std::vector<int> loaded;
    app::AccountingContext a;
    app::launchers().loadAccountingWindow = [&](const app::AccountingContext& handed, app::AccountingWindow type) {
        loaded.push_back(static_cast<int>(type));
        a = handed;
    };
    app::openAccountingWindow(ctx, nullptr, app::AccountingWindow::YearEndCarryForward);
    EXPECT_EQ(loaded, std::vector<int>{10});
    EXPECT_EQ(a.acctFolder, ctx.accountingFolder);
    EXPECT_EQ(a.voucherStorePath, ctx.accountingFolder + "\\pz.edb");
    EXPECT_EQ(a.acctOperator, "yyy");
    EXPECT_EQ(a.acctUnitName, "本店");
    EXPECT_EQ(a.acctUnitListFolder, "lykt");
    // The caller gave no rights mode, and the context must then carry All, stored as a plain
    // number.
    EXPECT_EQ(a.acctRightsMode, static_cast<int>(app::AccountingRights::All));
    EXPECT_EQ(a.acctDbPasswordText, app::settingsPassword(ctx));
    // The table password travels enciphered with its key and opens the tables once deciphered.
    EXPECT_EQ(app::decipherPiece(a.acctDbKeyBytes, a.acctDbKey), app::tablePassword(ctx));
}

TEST_F(LauncherTest, HelpAndAboutGoThroughTheRunTime) {
    rt::DialogScript script;
    app::runMenuEntry(ctx, nullptr, "工具帮助", 4);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].kind, rt::DialogKind::About);
    EXPECT_EQ(script.shown()[0].title, "立店服装鞋帽全面管理");

    const std::string page = rt::helpPagePath("软件说明\\立店软件说明书.chm", "1");
    ASSERT_TRUE(rt::createFolder(page.substr(0, page.rfind('/'))));
    ASSERT_TRUE(rt::writeAll(page, "<html></html>"));
    // Empties the record of launched targets, so that the count of one below belongs to the click
    // alone.
    rt::clearLaunchedForTests();
    // 帮助 opens the manual window; its 打开 shows the page.
    int shown = 0;
    // The hook must be in place before the menu entry runs, because the modal window holds up that
    // call until it is closed. Closing it here, even when the button is not found, keeps the test
    // from hanging.
    const int hook = rt::onModalShown("DownloadWindow", [&](QWidget* w) {
        ++shown;
        if (auto* open = rt::find<QPushButton>(w, "按钮3")) open->click();
        w->close();
    });
    app::runMenuEntry(ctx, nullptr, "工具帮助", 3);
    // The hook refers to a local counter and must be removed before that goes out of scope.
    rt::removeModalHook(hook);
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(rt::launchedForTests().size(), 1u);
    EXPECT_NE(rt::launchedForTests()[0].target.find("1.htm"), std::string::npos);
    int relogins = 0;
    // Entry 1 only calls the function it is given; the login itself is left to the caller.
    app::runMenuEntry(ctx, nullptr, "工具帮助", 1, [&] { ++relogins; });
    EXPECT_EQ(relogins, 1);
}

}  // namespace
