/*
 * Builds the login window, checks a chosen operator's password and hands the result back through
 * the caller's LoginContext. The group records read at build time drive everything: a position in
 * the group list is taken as an index into those records, and the name list is filled from the
 * chosen record. A successful login writes group, name and rights into the context and then
 * destroys the window, while the exit button only sets a flag there. The modal load then returns,
 * and the exit handler runs if the flag is set. The context is held by reference, so it must
 * outlive the window.
 */
#include "app/ui/login_window.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <cstdlib>

#include "app/core/main_window_layout.h"
#include "common/core/kit_layout.h"
#include "app/core/operator_records.h"
#include "app/core/password_source.h"
#include "app/core/tables.h"
#include "common/ui/show_result.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/single_instance.h"

namespace app {

namespace {

// The window run time's start position and z-order codes the login uses.
constexpr int kCentredOnScreen = 2;
constexpr int kKeepZOrder = 4;

// A function-local static, created on first use and returned by reference so that
// setLoginExitHandler() can replace it. The default releases the single instance itself, because
// std::exit does not destroy a heap-allocated main window and so its destructor would not do it.
std::function<void()>& exitHandler() {
    static std::function<void()> handler = [] {
        rt::releaseSingleInstance();
        std::exit(0);
    };
    return handler;
}

}  // namespace

// loginAtStartUp keeps its default of 1 here; a caller doing a re-login has to set it to 0 itself.
LoginContext makeLoginContext(const MainContext& ctx, QWidget* host) {
    LoginContext l;
    l.operatorTablePath = operatorTablePath();
    // The enciphered table password is the second piece. With fewer than two pieces the field
    // stays empty instead of reading past the end of the vector.
    l.loginDbKeyBytes = ctx.dbKeyPieces.size() >= 2 ? ctx.dbKeyPieces[1] : std::string();
    l.loginDbKey = ctx.dbPieceKey;
    l.loginName = ctx.operatorName;
    l.hostWindow = host;
    return l;
}

// Deciphered anew on each call; the context itself carries only the enciphered bytes and the key.
std::string loginTablePassword(const LoginContext& login) {
    return decipherPiece(login.loginDbKeyBytes, login.loginDbKey);
}

OperatorTables operatorTablesOf(const LoginContext& login) {
    return {login.operatorTablePath, loginTablePassword(login)};
}

// For "A|B|C" the last bar is at index 3, so the caption is "C"; a text ending in a bar gives an
// empty caption. Captions can therefore coincide for different groups, so look-ups use the full
// text.
std::string groupListCaption(const std::string& group) {
    const std::size_t bar = group.rfind('|');
    return bar == std::string::npos ? group : group.substr(bar + 1);
}

// Looks the rights up by the full group text, so loginGroup must be set before the call. Both
// lists are replaced together, which drops the rights of an earlier login.
void loadOperatorRights(LoginContext& login) {
    GroupRights rights = groupRights(operatorTablesOf(login), login.loginGroup);
    login.loginRightNames = std::move(rights.names);
    login.loginRightFlags = std::move(rights.flags);
}

// An empty function puts the default back, so the stored handler can be called without a check.
void setLoginExitHandler(std::function<void()> handler) {
    exitHandler() = handler ? std::move(handler) : [] {
        rt::releaseSingleInstance();
        std::exit(0);
    };
}

OperatorLoginWindow::OperatorLoginWindow(LoginContext& ctx, QWidget* parent) : rt::Window(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("OperatorLoginWindow"));
    setCaption("操作员登录");
    setFixedSize(490, 286);
    setStartPosition(kCentredOnScreen);

    groupBox_ = rt::makeControl<rt::ComboBox>(this, "用户组框", {312, 112, 128, 22});
    nameBox_ = rt::makeControl<rt::ComboBox>(this, "姓名框", {312, 138, 128, 22});
    nameBox_->setEditable(true);
    passwordBox_ = rt::makeControl<QLineEdit>(this, "编辑框2", {312, 164, 128, 22});
    passwordBox_->setEchoMode(QLineEdit::Password);

    connect(groupBox_, &rt::ComboBox::chosen, this, [this](int) { fillOperatorNames(); });
    // The name box is editable, so a key press can arrive at the box or at its inner line edit;
    // eventFilter() handles both.
    nameBox_->installEventFilter(this);
    if (nameBox_->lineEdit()) nameBox_->lineEdit()->installEventFilter(this);
    connect(passwordBox_, &QLineEdit::returnPressed, this, [this] { checkOperatorLogin(); });

    // Comes last because it fills and focuses the boxes created above.
    onCreatedBuild();
}

void OperatorLoginWindow::onCreatedBuild() {
    kit_ = new common::KitSurface(this);
    kit_->setClickCallback([this](int id, int, common::KitKind kind) {
        // Clicks on the other drawn items end here too. The mask check box needs no handling,
        // since changeOperatorPassword() reads its state when it is wanted.
        if (kind != common::KitKind::StyledButton) return;
        for (int n = 1; n <= 3; ++n)
            if (buttons_[n - 1] == id) runLoginButton(n);
    });

    // The login shows the picture after the main window's, so the two never look the same.
    kit_->attach(rt::readAll(common::secondBackgroundPicturePath(rt::dataRoot())).value_or(""),
                 {.colour = 0xFFFFFF, .captionMask = common::kCaptionNone, .cornerValue = 0});

    static const char* const kCaptions[] = {"登录", "修改密码", "退出"};
    common::KitText dark{{0x000000, 200}, 12, "", false, 4};
    // Each step is 78 for a width of 76, so the buttons start at 228, 306 and 384 with a gap of 2
    // and the last one ends at 460.
    for (int i = 1; i <= 3; ++i)
        buttons_[i - 1] = kit_->createStyledButton("loginButtons" + std::to_string(i), kCaptions[i - 1],
                                                   {228 + 78 * (i - 1), 206, 76, 28}, dark);
    kit_->createTextButton("loginLabel", "欢迎使用立店" + ctx_.loginTradeName + "管理软件", {20, 230, 200, 30}, dark);
    common::KitText field{{0x000000, 230}, 14, "", false, 3};
    kit_->createTextButton("loginFieldLabels1", "分  组：", {240, 112, 60, 22}, field);
    kit_->createTextButton("loginFieldLabels2", "姓  名：", {240, 138, 60, 22}, field);
    kit_->createTextButton("loginFieldLabels3", "密  码：", {240, 164, 60, 22}, field);
    kit_->createPicture("loginHeaderPicture", {12, 16, 468, 88}, "");
    maskCheck_ = kit_->createCheckBox("passwordMaskCheck", "修改密码时隐藏密码内容  默认用户名：yyy",
                                      {20, height() - 28, width() - 40, 22}, false, {{0x000000, 240}, 12, "", false, 3});

    groupBox_->clearItems();
    std::string error;
    // One list entry is added per record, in record order. The methods below use the list position
    // directly as an index into rows_, so the two must not be filtered or sorted separately.
    rows_ = listOperatorGroups(operatorTablesOf(ctx_), &error);
    if (!error.empty()) common::showResult(common::RuleResult::failure(error, common::NoticeIcon::Error));
    for (const auto& r : rows_) groupBox_->add(groupListCaption(r.group));
    if (!rows_.empty()) {
        groupBox_->setFocus();
        // The list opens on its first group; show that group's names at once rather than an
        // empty name list under a chosen-looking group.
        if (groupBox_->current() >= 0) fillOperatorNames();
    }
}

// Clears first, so an invalid group position leaves an empty name list rather than the names of
// the previous group.
void OperatorLoginWindow::fillOperatorNames() {
    nameBox_->clearItems();
    const int g = groupBox_->current();
    if (g < 0 || g >= static_cast<int>(rows_.size())) return;
    const auto& names = rows_[static_cast<std::size_t>(g)].names;
    for (const auto& name : names) nameBox_->add(name);
    nameBox_->setCurrent(names.empty() ? -1 : 0);
}

// Prefers the current item when its text still matches, which keeps the chosen one among equal
// names; otherwise the first match counts. With the names A, B, A and the third chosen the result
// is 2, but an A typed while B is current gives 0.
int OperatorLoginWindow::currentNameIndex() const {
    const std::string typed = nameBox_->text();
    const int cur = nameBox_->current();
    if (cur >= 0 && nameBox_->itemText(cur) == typed) return cur;
    const auto items = nameBox_->items();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == typed) return static_cast<int>(i);
    return -1;
}

int OperatorLoginWindow::message(const std::string& text, const std::string& title, int flags) {
    setZOrder(kKeepZOrder);
    return rt::messageBox(text, title, flags);
}

// The first check that fails shows its message and returns with the context untouched and the
// window open. The context is written only after the password has matched.
void OperatorLoginWindow::checkOperatorLogin() {
    if (groupBox_->text().empty()) {
        message("请填写分组名称");
        return;
    }
    if (nameBox_->text().empty()) {
        message("请填写用户名称");
        return;
    }
    const std::string typed = passwordBox_->text().toStdString();
    if (typed.empty()) {
        message("请填写密码");
        return;
    }
    const int g = groupBox_->current();
    const int k = currentNameIndex();
    // A typed name that is not in the list ends here with k at -1, before either index is used on
    // the records.
    if (g < 0 || g >= static_cast<int>(rows_.size()) || k < 0) {
        message("请选择一个姓名");
        return;
    }
    if (!checkOperatorPassword(rows_[static_cast<std::size_t>(g)], static_cast<std::size_t>(k), typed)) {
        message("密码错误", "", rt::kIconWarning);
        return;
    }
    // Takes the full group text from the record, not the shortened caption in the list, because
    // loadOperatorRights() searches by it.
    ctx_.loginGroup = rows_[static_cast<std::size_t>(g)].group;
    ctx_.loginName = nameBox_->itemText(k);
    loadOperatorRights(ctx_);
    // At start-up the main window is already showing behind the login; only a re-login has hidden
    // it before.
    if (ctx_.loginAtStartUp == 0 && ctx_.hostWindow) ctx_.hostWindow->show();
    passwordBox_->clear();
    // Ends the modal load, so everything the caller reads back has to be in the context by now.
    destroyWindow();
}

// Needs the existing password before it asks for a new one. The window stays open afterwards and
// nobody is logged in by the change.
void OperatorLoginWindow::changeOperatorPassword() {
    const int g = groupBox_->current();
    if (g < 0 || g >= static_cast<int>(rows_.size())) {
        message("请选择一个分组");
        return;
    }
    if (currentNameIndex() < 0) {
        message("请选择一个姓名");
        return;
    }
    const std::string typed = passwordBox_->text().toStdString();
    if (typed.empty()) {
        message("请填写现有密码");
        return;
    }
    OperatorGroupRecord& row = rows_[static_cast<std::size_t>(g)];
    // Searches for the first entry of that name, unlike currentNameIndex(), so that with equal
    // names the password checked belongs to the entry the table will change.
    const std::string name = nameBox_->text();
    std::size_t k = row.names.size();
    for (std::size_t i = 0; i < row.names.size(); ++i)
        if (row.names[i] == name) {
            k = i;
            break;
        }
    if (k == row.names.size()) {
        message("用户不存在", "", rt::kIconError);
        return;
    }
    if (!checkOperatorPassword(row, k, typed)) {
        message("现有密码错误", "", rt::kIconError);
        return;
    }
    const bool masked = kit_->checked(maskCheck_);
    setZOrder(kKeepZOrder);
    const rt::InputResult in = rt::inputBox("请输入修改密码", "修改密码", "", masked);
    // Cancelling the input box leaves the table and the typed password as they were.
    if (!in.accepted) return;
    // The app:: prefix is needed: inside the class the bare name finds the member function of the
    // same name, which hides the free one.
    const PasswordChanged changed = app::changeOperatorPassword(operatorTablesOf(ctx_), row.group, name, in.text);
    setZOrder(kKeepZOrder);
    if (!common::showResult(changed.result)) return;
    // The table changed the first entry of that name; keep the in-memory list exactly in step.
    row = changed.record;
    passwordBox_->clear();
}

// Only raises the flag; the handler runs in runOperatorLogin() once the modal load has returned,
// not from within this window's event handling.
void OperatorLoginWindow::exitProgram() {
    ctx_.exitRequested = true;
    destroyWindow();
}

void OperatorLoginWindow::runLoginButton(int n) {
    switch (static_cast<LoginButton>(n)) {
    case LoginButton::Login:
        checkOperatorLogin();
        break;
    case LoginButton::ChangePassword:
        changeOperatorPassword();
        break;
    case LoginButton::Exit:
        exitProgram();
        break;
    }
}

// Compares the produced text, so only the capital letters act; a lower-case "o" goes on to the
// base class.
void OperatorLoginWindow::keyPressEvent(QKeyEvent* event) {
    const QString t = event->text();
    if (t == QLatin1String("O")) checkOperatorLogin();
    else if (t == QLatin1String("C")) exitProgram();
    else if (t == QLatin1String("B")) changeOperatorPassword();
    else rt::Window::keyPressEvent(event);
}

// Refuses every close request, which is why login and exit leave through destroyWindow().
bool OperatorLoginWindow::queryClose() { return false; }

bool OperatorLoginWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == nameBox_ || watched == nameBox_->lineEdit())) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            passwordBox_->setFocus();
            // Swallows the key, so Enter in the name box only moves on to the password and is not
            // processed further.
            return true;
        }
    }
    return rt::Window::eventFilter(watched, event);
}

// Does not return after the exit button with the default handler. A replaced handler may return,
// so callers still have to test exitRequested.
void runOperatorLogin(LoginContext& login) {
    auto* w = new OperatorLoginWindow(login);
    w->loadWindow(nullptr, true);
    if (login.exitRequested) exitHandler()();
}

}  // namespace app
