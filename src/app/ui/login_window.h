#pragma once
// Operator login: pick a group, pick a name, type the password. The same window changes the chosen
// operator's password. Passwords are stored as salted hashes, so the window compares hashes and
// never holds a password in the clear longer than the edit box does.

#include <functional>
#include <string>
#include <vector>

#include "app/core/main_context.h"
#include "app/core/operator_rules.h"
#include "common/ui/kit_facade.h"
#include "runtime/ui/window.h"

class QLineEdit;

namespace rt {
class ComboBox;
}

namespace app {

// Filled by the caller, read back after the window has closed. Shared with the rights window.
struct LoginContext {
    std::string operatorTablePath;  // "<run>\\lykt\\pswd.edb"
    std::string loginDbKeyBytes;    // enciphered table password (piece 2)
    std::string loginDbKey;         // the key that opens it
    std::string loginName;          // in: the current operator; out: who logged in
    std::string loginGroup;         // out: the 分组 of the chosen group
    std::vector<std::string> loginRightNames;
    std::vector<bool> loginRightFlags;
    int loginAtStartUp = 1;          // 0 for a re-login: success shows the host again
    QWidget* hostWindow = nullptr;
    std::string loginTradeName = "服装行业";
    bool exitRequested = false;      // the exit button was used
};

// A context for the operator table of ctx, with ctx's operator as the current name.
LoginContext makeLoginContext(const MainContext& ctx, QWidget* host);
std::string loginTablePassword(const LoginContext& login);

// The operator table of a login context and the password that opens it.
OperatorTables operatorTablesOf(const LoginContext& login);
// The part of a 分组 after its last "|" (the whole text when it holds none).
std::string groupListCaption(const std::string& group);

// The rights of login.loginGroup: names and flags of the first record with that 分组; both lists
// empty when there is none.
void loadOperatorRights(LoginContext& login);

// What the exit button does after the window has closed: ends the program with code 0 unless a
// test has put something else here.
void setLoginExitHandler(std::function<void()> handler);

class OperatorLoginWindow : public rt::Window {
    Q_OBJECT
public:
    explicit OperatorLoginWindow(LoginContext& ctx, QWidget* parent = nullptr);

    void fillOperatorNames();
    void checkOperatorLogin();
    void changeOperatorPassword();
    void exitProgram();
    // The three buttons under the boxes, in order.
    enum class LoginButton : int { Login = 1, ChangePassword = 2, Exit = 3 };
    void runLoginButton(int n);

    common::KitSurface* surface() const { return kit_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Only a login or the exit button leaves the window.
    bool queryClose() override;

private:
    void onCreatedBuild();
    int currentNameIndex() const;  // -1 when the typed name is not an item of the list
    int message(const std::string& text, const std::string& title = "", int flags = 0);

    LoginContext& ctx_;
    common::KitSurface* kit_ = nullptr;
    rt::ComboBox* groupBox_ = nullptr;
    rt::ComboBox* nameBox_ = nullptr;
    QLineEdit* passwordBox_ = nullptr;
    int buttons_[3] = {0, 0, 0};
    int maskCheck_ = 0;
    std::vector<OperatorGroupRecord> rows_;
};

// Loads the login window modally over the filled context and returns when it has closed; after
// the exit button it runs the exit handler.
void runOperatorLogin(LoginContext& login);

}  // namespace app
