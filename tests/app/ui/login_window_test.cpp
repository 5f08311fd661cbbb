// Operator login and the change of password, driven through the window's controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "support/kit_test.h"
#include "app/ui/login_window.h"
#include "app/core/operator_rules.h"
#include "common/core/setting_entry.h"
#include "common/core/text_items.h"
#include "runtime/data/file_ops.h"
#include "main_window_fixture.h"
#include "runtime/data/data_cipher.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/window.h"
#include "support/ui_drive.h"

namespace {

// Builds a login context over a freshly set up data root and has each test open a login window on
// it, act on the controls and then read the results back. The window fills in the same context the
// test holds, so a login shows up as its name, group and rights. Password changes are checked in
// the operator table instead. Most helpers look controls up in the current window, so open() has
// to come first; the modal test at the end goes through the program's own runner and opens no
// window here.
class LoginTest : public apptest::SetUpRoot {
protected:
    void SetUp() override {
        apptest::SetUpRoot::SetUp();
        login = app::makeLoginContext(ctx, nullptr);
    }
    void TearDown() override {
        // Goes before the root is torn down, so the window never outlives the data it works on.
        // The pointer is null if the window has already closed and deleted itself, and deleting
        // null does nothing.
        delete window.data();
        apptest::SetUpRoot::TearDown();
    }
    app::OperatorLoginWindow* open() {
        // A test may open twice; dropping the earlier window first keeps the helpers pointed at
        // the one on show.
        delete window.data();
        window = new app::OperatorLoginWindow(login);
        window->show();
        return window;
    }
    rt::ComboBox* groups() { return rt::find<rt::ComboBox>(window, "用户组框"); }
    rt::ComboBox* names() { return rt::find<rt::ComboBox>(window, "姓名框"); }
    QLineEdit* password() { return rt::find<QLineEdit>(window, "编辑框2"); }
    // Button 1 logs in, 2 changes the password and 3 exits.
    void press(int n) { kittest::click(window, "loginButtons" + std::to_string(n)); }
    // Types a password and presses 登录; returns the messages shown.
    std::vector<std::string> tryLogin(const std::string& pw) {
        // The script must exist before the press, since it is what records the messages. An empty
        // result means the login raised none.
        rt::DialogScript script;
        password()->setText(QString::fromStdString(pw));
        press(1);
        return script.shownTexts();
    }

    app::LoginContext login;
    QPointer<app::OperatorLoginWindow> window;
};

TEST_F(LoginTest, TheAdministratorLogsInWithTheInitialPassword) {
    open();
    ASSERT_EQ(groups()->items(), std::vector<std::string>{"管理员"});
    EXPECT_EQ(names()->items(), std::vector<std::string>{"yyy"});

    EXPECT_EQ(tryLogin("wrong"), std::vector<std::string>{"密码错误"});
    ASSERT_TRUE(window);
    EXPECT_TRUE(tryLogin(app::initialAdminPassword()).empty());
    EXPECT_EQ(login.loginName, "yyy");
    EXPECT_EQ(login.loginGroup, "管理员");
    ASSERT_EQ(login.loginRightNames.size(), 45u);
    EXPECT_EQ(login.loginRightNames[0], "营业管理");
    EXPECT_FALSE(login.loginRightFlags[0]);
    EXPECT_TRUE(login.loginRightFlags[1]);
    // The window goes away through the event loop, not inside the button press, so events must run
    // before the guarded pointer can turn null.
    QApplication::processEvents();
    drive::wait(1);
    EXPECT_FALSE(window);  // the window closed itself
}

TEST_F(LoginTest, RefusalsLeaveTheWindowOpen) {
    putGroup("店员|收银", {{"张三", "1"}}, {"商品销售"});
    open();
    ASSERT_EQ(groups()->items(), (std::vector<std::string>{"管理员", "收银"}));  // after the last "|"
    const std::pair<std::string, std::string> cases[] = {
        {"", "请填写密码"},
        {"x", "请选择一个姓名"},  // a typed name that is not in the list
    };
    // These inputs pin the order of the checks. A blank name is reported even with password "x";
    // then, with "nobody", a blank password is reported before the name is looked up, and only "x"
    // reaches the list check.
    names()->setText("");
    EXPECT_EQ(tryLogin("x"), std::vector<std::string>{"请填写用户名称"});
    names()->setText("nobody");
    for (const auto& [pw, msg] : cases) EXPECT_EQ(tryLogin(pw), std::vector<std::string>{msg}) << pw;
    EXPECT_TRUE(window);
    EXPECT_TRUE(login.loginName.empty());
}

TEST_F(LoginTest, AnEmptyOperatorTableOffersNoGroup) {
    rt::TableSession s;
    ASSERT_TRUE(s.open(app::operatorTablePath(), tablePassword()));
    ASSERT_TRUE(s.empty());
    s.close();
    open();
    EXPECT_TRUE(groups()->items().empty());
    // With no group to choose, the missing group is reported whatever the password is.
    EXPECT_EQ(tryLogin("903"), std::vector<std::string>{"请填写分组名称"});
}

TEST_F(LoginTest, ChangingThePasswordAsksForTheOldOneAndOnlyTheNewOneWorksAfterwards) {
    open();
    {
        rt::DialogScript script;
        password()->setText("bad");
        press(2);
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"现有密码错误"});  // no new password asked
    }
    {
        rt::DialogScript script;
        // The old password is right here, so the new one is asked for, and the input is cancelled.
        script.cancelInput("请输入修改密码");
        password()->setText(QString::fromStdString(app::initialAdminPassword()));
        press(2);
    }
    {
        rt::DialogScript script;
        script.answerInput("a|b", "请输入修改密码");
        password()->setText(QString::fromStdString(app::initialAdminPassword()));
        press(2);
        EXPECT_EQ(script.shownTexts().back(), "密码中不能含有“|”");
    }
    ASSERT_EQ(operatorRecords().size(), 1u);
    // After a wrong old password, a cancelled input and a refused "a|b", the initial password must
    // still match the stored record.
    EXPECT_TRUE(app::checkOperatorPassword(operatorRecords()[0], 0, app::initialAdminPassword()));
    {
        rt::DialogScript script;
        script.answerInput("new-secret", "请输入修改密码");
        password()->setText(QString::fromStdString(app::initialAdminPassword()));
        press(2);
        EXPECT_EQ(script.shownTexts().back(), "修改成功,请用新密码登陆");
        EXPECT_TRUE(password()->text().isEmpty());
    }
    const auto stored = operatorRecords();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].passwordHashes[0].find("new-secret"), std::string::npos);  // hashed, not stored plain
    EXPECT_TRUE(rt::verifyPassword(stored[0].passwordHashes[0], "new-secret"));

    // The window stays open after a change, so the same one shows both that the old password is
    // refused and that the new one works.
    EXPECT_EQ(tryLogin(app::initialAdminPassword()), std::vector<std::string>{"密码错误"});
    EXPECT_TRUE(tryLogin("new-secret").empty());
    EXPECT_EQ(login.loginName, "yyy");
}

// The road of an operator's name: saved with the group's rights, listed and logged in by the
// login, and made the maker of each bill. A name the bill would refuse never gets past the save.
TEST_F(LoginTest, AnOperatorNameGoesFromTheRightsThroughTheLoginIntoTheBillsMaker) {
    const auto admin = operatorRecords().at(0);
    app::GroupRightsSave save;
    save.group = admin.group;
    save.rightNames = admin.rightNames;
    save.rightFlags = admin.rightFlags;
    const std::string backup = app::underDataRoot(app::operatorBackupTable());
    const std::string before = rt::readAll(app::operatorTablePath()).value_or("");
    // The existing operator carries a stored hash and no plain password; the new one carries plain
    // "1" and no hash, which is what the login below types.
    save.operators = {{"yyy", "", admin.passwordHashes.at(0)}, {"甲\t乙", "1", ""}};
    EXPECT_EQ(app::saveGroupRights(tables(), backup, save).result.message(), "填写有误：姓名不能含制表符");
    // Compared inside EXPECT_TRUE so that a failure prints the short message and not the raw bytes
    // of the table.
    EXPECT_TRUE(rt::readAll(app::operatorTablePath()).value_or("") == before) << "the operator table changed";

    // Only the name changes between the two saves, so the tab alone accounts for the refusal.
    save.operators.back().name = "甲乙";
    ASSERT_TRUE(app::saveGroupRights(tables(), backup, save).result.ok);
    open();
    EXPECT_EQ(names()->items(), (std::vector<std::string>{"yyy", "甲乙"}));
    names()->setText("甲乙");
    EXPECT_TRUE(tryLogin("1").empty());
    EXPECT_EQ(login.loginName, "甲乙");
    // The bill holds its maker in its text, as every field of its header: the name fits there.
    EXPECT_EQ(common::heldCharacterRefusal("制单人", login.loginName, common::kBillTextSeparators), std::nullopt);
}

TEST_F(LoginTest, KeysOAndBRunTheButtonsButLowerCaseDoesNot) {
    open();
    password()->setText(QString::fromStdString(app::initialAdminPassword()));
    {
        rt::DialogScript script;
        // The two letters are different key codes, 111 for 'o' and 79 for 'O', and only the latter
        // matches the button's key.
        drive::key(window, 'o');  // lower case: nothing
        EXPECT_TRUE(script.shown().empty());
    }
    EXPECT_TRUE(login.loginName.empty());
    rt::DialogScript script;
    drive::key(window, 'O');
    EXPECT_EQ(login.loginName, "yyy");
}

TEST_F(LoginTest, ExitEndsTheLoginAndARefreshedLoginShowsTheHost) {
    open();
    press(3);
    EXPECT_TRUE(login.exitRequested);

    QWidget host;
    // A new context replaces the one marked for exit. The test never shows the host itself, so its
    // being visible at the end is the work of the login.
    login = app::makeLoginContext(ctx, &host);
    login.loginAtStartUp = 0;
    open();
    EXPECT_TRUE(tryLogin(app::initialAdminPassword()).empty());
    EXPECT_TRUE(host.isVisible());
}

}  // namespace

namespace {

// The login as start-up runs it: modal, answered through the modal hook.
TEST_F(LoginTest, TheModalLoginReturnsTheFilledContext) {
    // Registered before the login runs, because the modal call returns only once the dialog has
    // closed; the hook is what types the password and ends it.
    rt::onModalShown("OperatorLoginWindow", [](QWidget* w) {
        rt::find<QLineEdit>(w, "编辑框2")->setText(QString::fromStdString(app::initialAdminPassword()));
        drive::key(rt::find<QLineEdit>(w, "编辑框2"), Qt::Key_Return);  // Enter in the password box logs in
    });
    app::runOperatorLogin(login);
    EXPECT_FALSE(login.exitRequested);
    EXPECT_EQ(login.loginName, "yyy");
    EXPECT_EQ(login.loginGroup, "管理员");
}

}  // namespace
