// 锁定 with module windows open: whatever the first operator opened is closed, each window through
// its own close, before the next operator logs in; a close the user turns down keeps the lock off.
// Closing the main window with 是 does the same before the program ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

#include "../core/data_root_fixture.h"
#include "app/ui/launchers.h"
#include "app/ui/login_window.h"
#include "app/ui/main_window.h"
#include "app/ui/module_wiring.h"
#include "app/core/main_context.h"
#include "app/core/password_source.h"
#include "common/core/ini_keys.h"
#include "common/ui/kit_facade.h"
#include "common/ui/unsaved_input.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/fonts.h"
#include "runtime/ui/window.h"
#include "support/ui_test.h"

namespace {

constexpr int kSummaryColumn = 6, kDebitColumn = 10;  // 摘要, 借方 of 凭证表

// A window holding input not saved yet: its close asks, as a person closing it by hand is asked.
class UnsavedInputWindow : public rt::Window {
public:
    explicit UnsavedInputWindow(QWidget* parent = nullptr) : rt::Window(parent) {
        setCaption(parent ? "明细" : "单据");
        resize(300, 200);
    }
    std::vector<std::string>* asked = nullptr;

protected:
    bool queryClose() override {
        if (asked) asked->push_back(caption());
        return rt::messageBox(caption() + "未保存，是否保存？", "", rt::kButtonsYesNoCancel) != rt::kCancel;
    }
};

// A window that asks before its own close over unsaved input, as the program's windows do.
class AskingInputWindow : public rt::Window, public common::UnsavedInput {
public:
    AskingInputWindow() {
        setCaption("基本参数商品库存编辑");
        resize(300, 200);
    }
    bool holdsUnsavedInput() const override { return true; }

protected:
    bool queryClose() override { return common::unsavedInputMayGo(*this, "关闭"); }
};

class LockTest : public apptest::DataRoot {
protected:
    void SetUp() override {
        // The data folder of a whole shop, so the accounting windows open on their tables.
        apptest::FirstRunFixture::SetUp();
        setUpEveryArea();
        if (HasFatalFailure()) return;
        app::restoreModuleLaunchers();
        rt::installFontSubstitutes();
        app::connectModules();
        putGroup("营业员", {{"张三", "1"}}, {"商品销售"});
        // yyy logs in at start-up, the cashier at the lock; the lock screen is where the test looks
        // at what is still open.
        app::launchers().runLoginWindow = [this](app::LoginContext& login) {
            if (logins++ == 0) {
                login.loginName = "yyy";
                login.loginGroup = "管理员";
            } else {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible() && w->windowType() != Qt::Popup) openAtLogin.push_back(w->metaObject()->className());
                login.loginName = "张三";
                login.loginGroup = "营业员";
            }
            app::loadOperatorRights(login);
        };
        main = new app::MainWindow(ctx);
        main->show();
        ASSERT_TRUE(main->onMainWindowCreated());
        ASSERT_TRUE(ctx.hasRight("数据备份"));
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != main && w->isVisible()) w->close();
        if (main) {
            main->setAttribute(Qt::WA_DeleteOnClose, false);
            delete main.data();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app::restoreModuleLaunchers();
        apptest::DataRoot::TearDown();
    }
    // The open window of a class ("BackupWindow"), whatever its namespace.
    static QWidget* openWindow(const std::string& name) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const std::string cls = w->metaObject()->className();
            if (w->isVisible() && cls.size() >= name.size() && cls.compare(cls.size() - name.size(), name.size(), name) == 0)
                return w;
        }
        return nullptr;
    }
    // 凭证制作 opened from its menu, with 新建 and 插入行 given: the window, its lines and the new row.
    struct OpenVoucher {
        QPointer<QWidget> window;
        rt::Grid* lines = nullptr;
        int row = -1;
    };
    OpenVoucher openVoucherWithANewLine() {
        OpenVoucher v;
        app::runMenuEntry(ctx, main, "财务凭证", 1);  // 财务管理 › 凭证 › 凭证制作
        v.window = openWindow("VoucherWindow");
        auto* kit = v.window ? v.window->findChild<common::KitSurface*>() : nullptr;
        if (!kit) return v;
        kit->emitClick(kit->findItem("voucherToolButton1"));  // 新建
        kit->emitClick(kit->findItem("voucherToolButton2"));  // 插入行
        v.lines = rt::find<rt::Grid>(v.window, "凭证表");
        if (v.lines) v.row = v.lines->rowCount() - 1;
        return v;
    }
    void lock() {
        main->surface()->emitClick(main->serviceButtonId(5));   // 锁定
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QPointer<app::MainWindow> main;
    int logins = 0;
    std::vector<std::string> openAtLogin;
};

// yyy opens 备份 and 凭证制作 and locks; the cashier who logs in finds neither, and only his own
// rights in the program.
TEST_F(LockTest, WindowsOpenedBeforeTheLockAreGoneWhenTheNextOperatorLogsIn) {
    app::launchers().openBackupWindow(app::moduleContext(ctx, main));   // 数据管理 › 备份
    app::runMenuEntry(ctx, main, "财务凭证", 1);                         // 财务管理 › 凭证 › 凭证制作
    QPointer<QWidget> backup = openWindow("BackupWindow"), voucher = openWindow("VoucherWindow");
    ASSERT_TRUE(backup);
    ASSERT_TRUE(voucher);

    lock();
    EXPECT_EQ(logins, 2);
    EXPECT_EQ(openAtLogin, std::vector<std::string>{}) << "the login was shown with windows still open";
    EXPECT_FALSE(backup) << "the backup window outlived the lock";
    EXPECT_FALSE(voucher) << "the voucher window outlived the lock";
    EXPECT_EQ(ctx.operatorName, "张三");
    EXPECT_FALSE(ctx.hasRight("数据备份"));
    EXPECT_TRUE(ctx.hasRight("商品销售"));
    EXPECT_TRUE(main->isVisible());
}

// A window with unsaved input asks as it closes, a window made inside it first; Cancel keeps
// every window and the lock off, No lets the lock go on.
TEST_F(LockTest, AWindowThatAsksHoldsTheLockUntilItIsAnswered) {
    struct Case {
        int answer;
        bool locked;
    } cases[] = {{rt::kCancel, false}, {rt::kNo, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        std::vector<std::string> asked;
        auto* bill = new UnsavedInputWindow;
        bill->setAttribute(Qt::WA_DeleteOnClose);
        bill->asked = &asked;
        bill->loadWindow(main, false);
        auto* lines = new UnsavedInputWindow(bill);
        lines->asked = &asked;
        lines->loadWindow(bill, false);
        QPointer<QWidget> billAlive(bill), linesAlive(lines);
        const int loginsBefore = logins;
        rt::DialogScript script;
        script.answerMessage(rt::kNo, "明细未保存").answerMessage(c.answer, "单据未保存");
        lock();
        EXPECT_EQ(asked, (std::vector<std::string>{"明细", "单据"}));
        EXPECT_EQ(logins - loginsBefore, c.locked ? 1 : 0);
        EXPECT_EQ(static_cast<bool>(billAlive), !c.locked);
        EXPECT_TRUE(main->isVisible());
        EXPECT_EQ(ctx.operatorName, c.locked ? "张三" : "yyy");
        delete billAlive.data();
    }
}

// yyy starts a voucher in 凭证制作 (新建, 插入行, 摘要 and 借方 typed) and locks: the lock asks once,
// naming the voucher window. 否 leaves the voucher with its line open and nobody logged out; 是
// closes it and locks. A voucher window with nothing typed in it closes without a question.
TEST_F(LockTest, TheLockAsksOnceOverAVoucherWithATypedLine) {
    struct Case {
        const char* name;
        bool typed;
        int answer;  // 0: no question expected
        bool locked;
    } cases[] = {
        {"nothing typed", false, 0, true},
        {"typed, 否", true, rt::kNo, false},
        {"typed, 是", true, rt::kYes, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OpenVoucher opened = openVoucherWithANewLine();
        ASSERT_NE(opened.lines, nullptr);
        QPointer<QWidget> voucher = opened.window;
        rt::Grid* lines = opened.lines;
        const int row = opened.row;
        if (c.typed) {
            lines->setText(row, kSummaryColumn, "锁定前未保存");
            lines->setText(row, kDebitColumn, "88");
        }
        const int loginsBefore = logins;
        rt::DialogScript script;
        if (c.answer) script.answerMessage(c.answer, "尚未保存");
        lock();
        ASSERT_EQ(script.shown().size(), c.answer ? 1u : 0u);
        if (c.answer) {
            const rt::DialogRecord& asked = script.shown()[0];
            EXPECT_NE(asked.text.find("立店软件电子凭证"), std::string::npos) << asked.text;
            EXPECT_EQ(asked.buttons, rt::kButtonsYesNo);
        }
        EXPECT_EQ(logins - loginsBefore, c.locked ? 1 : 0);
        EXPECT_EQ(static_cast<bool>(voucher), !c.locked);
        EXPECT_EQ(ctx.operatorName, c.locked ? "张三" : "yyy");
        if (voucher) {
            EXPECT_EQ(lines->text(row, kSummaryColumn), "锁定前未保存");
            EXPECT_EQ(lines->text(row, kDebitColumn), "88");
            voucher->close();
        }
        // The next case starts with yyy at work again.
        ctx.operatorName = "yyy";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A window that asks before its own close is asked nothing more once the lock has asked over it:
// 是 closes it and locks, 否 leaves it open and nobody logged out, each after the one question.
TEST_F(LockTest, AWindowThatAsksForItselfIsAskedOnceByTheLock) {
    for (const int answer : {rt::kNo, rt::kYes}) {
        SCOPED_TRACE(answer == rt::kYes ? "是" : "否");
        auto* stock = new AskingInputWindow;
        stock->setAttribute(Qt::WA_DeleteOnClose);
        stock->loadWindow(main, false);
        QPointer<QWidget> alive(stock);
        const int loginsBefore = logins;
        rt::DialogScript script;
        script.answerMessage(answer, "锁定将关闭这些窗口");
        lock();
        ASSERT_EQ(script.shown().size(), 1u) << script.shownTexts().back();
        EXPECT_NE(script.shown()[0].text.find("基本参数商品库存编辑"), std::string::npos);
        EXPECT_EQ(logins - loginsBefore, answer == rt::kYes ? 1 : 0);
        EXPECT_EQ(static_cast<bool>(alive), answer != rt::kYes);
        ctx.operatorName = "yyy";
        delete alive.data();
    }
}

// The main window closed with 是 while windows made without it as their owner are open.
class ProgramEndTest : public LockTest {
protected:
    void SetUp() override {
        LockTest::SetUp();
        if (HasFatalFailure()) return;
        app::launchers().backupOnExit = [this](const common::ModuleContext&, app::BackupKind) {
            // The backup copies what the windows saved: every one of them has gone by then.
            backupsWithWindowsOpen.push_back(openWindow("RosterWindow") || openWindow("PayrollWindow") ||
                                             openWindow("VoucherWindow"));
        };
        ASSERT_TRUE(common::writeIniKey(app::shopSettingsPath(), app::settingsPassword(ctx), "是否关机备份", "1", "0"));
    }
    // The program's event loop ends when its last window closes: after the main window's close
    // nothing of the program may be left open.
    void closeMain() {
        main->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ended = true;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip) ended = false;
    }

    bool ended = false;
    std::vector<bool> backupsWithWindowsOpen;
};

// 人事 › 花名册 and 人事工资 › 工资 open without an owner, then 是 on the close question: both go,
// the backup runs after them and the program ends.
TEST_F(ProgramEndTest, YesEndsTheProgramWithWindowsMadeWithoutAnOwnerOpen) {
    app::launchers().openHrModule(app::moduleContext(ctx, main));
    app::launchers().openPayrollModule(app::moduleContext(ctx, main));
    QPointer<QWidget> roster = openWindow("RosterWindow"), payroll = openWindow("PayrollWindow");
    ASSERT_TRUE(roster);
    ASSERT_TRUE(payroll);
    ASSERT_EQ(roster->parentWidget(), nullptr);
    rt::DialogScript script;
    script.answerMessage(rt::kYes, "是否关闭程序?");
    closeMain();
    EXPECT_EQ(script.shown().size(), 1u) << "nothing typed, yet a second question";
    EXPECT_FALSE(roster && roster->isVisible()) << "花名册 outlived the program";
    EXPECT_FALSE(payroll && payroll->isVisible()) << "工资 outlived the program";
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(backupsWithWindowsOpen, std::vector<bool>{false});
    EXPECT_TRUE(ended) << "the program kept running";
}

// A voucher with a typed line beside 花名册: the exit asks once, naming the voucher. 否 keeps every
// window, the typed line and the program; 是 closes them all and ends it. A window that turns its
// own close down keeps the program running too, with no backup.
TEST_F(ProgramEndTest, TheExitAsksOnceOverAVoucherWithATypedLine) {
    struct Case {
        const char* name;
        int answer;          // to the question over unsaved input
        bool ownCloseTurnedDown;
        bool ends;
    } cases[] = {
        {"否", rt::kNo, false, false},
        {"是, a window turns its close down", rt::kYes, true, false},
        {"是", rt::kYes, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backupsWithWindowsOpen.clear();
        app::launchers().openHrModule(app::moduleContext(ctx, main));
        const OpenVoucher opened = openVoucherWithANewLine();
        ASSERT_NE(opened.lines, nullptr);
        QPointer<QWidget> roster = openWindow("RosterWindow"), voucher = opened.window;
        ASSERT_TRUE(roster);
        rt::Grid* lines = opened.lines;
        const int row = opened.row;
        lines->setText(row, kSummaryColumn, "退出前未保存");
        lines->setText(row, kDebitColumn, "88");
        QPointer<UnsavedInputWindow> asking;
        if (c.ownCloseTurnedDown) {
            asking = new UnsavedInputWindow;
            asking->loadWindow(nullptr, false);
        }

        rt::DialogScript script;
        script.answerMessage(rt::kYes, "是否关闭程序?").answerMessage(c.answer, "尚未保存");
        if (asking) script.answerMessage(rt::kCancel, "单据未保存");
        closeMain();
        ASSERT_EQ(script.shown().size(), asking ? 3u : 2u);
        const rt::DialogRecord& asked = script.shown()[1];
        EXPECT_NE(asked.text.find("立店软件电子凭证"), std::string::npos) << asked.text;
        EXPECT_EQ(asked.text.find("花名册"), std::string::npos) << "a window with nothing typed named";
        EXPECT_NE(asked.text.find("是否关闭程序？"), std::string::npos) << asked.text;
        EXPECT_EQ(asked.buttons, rt::kButtonsYesNo);
        EXPECT_EQ(ended, c.ends);
        EXPECT_EQ(main->isVisible(), !c.ends);
        EXPECT_EQ(backupsWithWindowsOpen, c.ends ? std::vector<bool>{false} : std::vector<bool>{});
        if (c.answer == rt::kNo) {
            ASSERT_TRUE(voucher && voucher->isVisible());
            EXPECT_TRUE(roster && roster->isVisible());
            EXPECT_EQ(lines->text(row, kSummaryColumn), "退出前未保存");
            EXPECT_EQ(lines->text(row, kDebitColumn), "88");
        } else if (c.ends) {
            EXPECT_FALSE(voucher && voucher->isVisible());
            EXPECT_FALSE(roster && roster->isVisible());
        } else {
            EXPECT_TRUE(asking && asking->isVisible());
        }
        // The next case starts from the main window alone.
        if (asking) asking->destroyWindow();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != main && w->isVisible()) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
