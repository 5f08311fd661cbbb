#include "runtime/ui/dialogs.h"

#include <algorithm>

#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

#include "runtime/ui/fonts.h"
#include "runtime/ui/test_mode.h"
#include "runtime/ui/window.h"

namespace rt {

// ---- Script ------------------------------------------------------------------------------

namespace {
DialogScript* g_active = nullptr;
int g_waitDepth = 0;

std::function<void(const DialogRecord&)>& observer() {
    static std::function<void(const DialogRecord&)> seen;
    return seen;
}

bool matches(const std::string& fragment, const DialogRecord& r) {
    return fragment.empty() || r.text.find(fragment) != std::string::npos ||
           r.title.find(fragment) != std::string::npos;
}

std::string describe(const DialogRecord& r) {
    std::string s = std::string(dialogKindName(r.kind)) + " \"" + r.text + "\"";
    if (!r.title.empty())
        s += " (title \"" + r.title + "\")";
    return s;
}

// The codes a message box can give back for its buttons code.
std::vector<int> codesFor(int buttons) {
    switch (buttons) {
    case kButtonsOkCancel: return {kOk, kCancel};
    case kButtonsAbortRetryIgnore: return {kAbort, kRetry, kIgnore};
    case kButtonsYesNoCancel: return {kYes, kNo, kCancel};
    case kButtonsYesNo: return {kYes, kNo};
    case kButtonsRetryCancel: return {kRetry, kCancel};
    default: return {kOk};
    }
}

int negativeCode(int buttons) {
    switch (buttons) {
    case kButtonsOkCancel:
    case kButtonsYesNoCancel:
    case kButtonsRetryCancel: return kCancel;
    case kButtonsAbortRetryIgnore: return kAbort;
    case kButtonsYesNo: return kNo;
    default: return kOk;
    }
}
}  // namespace

DialogScript* implicitDialogScript() {
    static DialogScript script{DialogScript::Unattached{}};
    return &script;
}

const char* dialogKindName(DialogKind kind) {
    switch (kind) {
    case DialogKind::Message: return "message box";
    case DialogKind::Input: return "input box";
    case DialogKind::OpenFile: return "file dialog";
    case DialogKind::Folder: return "folder dialog";
    case DialogKind::Font: return "font dialog";
    case DialogKind::About: return "about box";
    }
    return "dialog";
}

DialogScript::DialogScript() : previous_(g_active) { g_active = this; }

DialogScript::DialogScript(Unattached) {}

DialogScript::~DialogScript() {
    verify();
    if (g_active == this)
        g_active = previous_;
}

DialogScript* DialogScript::active() {
    if (g_active)
        return g_active;
    return testMode() ? implicitDialogScript() : nullptr;
}

DialogScript& DialogScript::expect(DialogKind kind, DialogAnswer answer, std::string textContains) {
    queue_.push_back({kind, std::move(answer), std::move(textContains)});
    return *this;
}

DialogScript& DialogScript::answerMessage(int code, std::string textContains) {
    return expect(DialogKind::Message, DialogAnswer{code, {}, 0}, std::move(textContains));
}

DialogScript& DialogScript::answerInput(std::string text, std::string promptContains) {
    return expect(DialogKind::Input, DialogAnswer{kOk, std::move(text), 0}, std::move(promptContains));
}

DialogScript& DialogScript::cancelInput(std::string promptContains) {
    return expect(DialogKind::Input, DialogAnswer{kCancel, {}, 0}, std::move(promptContains));
}

DialogScript& DialogScript::answerFile(std::string path) {
    const int code = path.empty() ? kCancel : kOk;
    return expect(DialogKind::OpenFile, DialogAnswer{code, std::move(path), 0});
}

DialogScript& DialogScript::answerFolder(std::string path) {
    const int code = path.empty() ? kCancel : kOk;
    return expect(DialogKind::Folder, DialogAnswer{code, std::move(path), 0});
}

DialogScript& DialogScript::answerFont(std::string name, int size) {
    return expect(DialogKind::Font, DialogAnswer{kOk, std::move(name), size});
}

DialogScript& DialogScript::cancelFont() { return expect(DialogKind::Font, DialogAnswer{kCancel, {}, 0}); }

std::vector<std::string> DialogScript::shownTexts() const {
    std::vector<std::string> texts;
    texts.reserve(shown_.size());
    for (const auto& r : shown_)
        texts.push_back(r.text);
    return texts;
}

void DialogScript::verify() {
    for (const auto& e : queue_) {
        std::string s = std::string("scripted ") + dialogKindName(e.kind) + " was never shown";
        if (!e.textContains.empty())
            s += " (expected text \"" + e.textContains + "\")";
        reportTestFailure(s);
    }
    queue_.clear();
}

void DialogScript::setObserver(std::function<void(const DialogRecord&)> fn) { observer() = std::move(fn); }

DialogAnswer DialogScript::answer(DialogRecord record, const DialogAnswer& negative, bool autoOk) {
    if (observer())
        observer()(record);
    if (!queue_.empty() && queue_.front().kind == record.kind && matches(queue_.front().textContains, record)) {
        DialogAnswer given = queue_.front().answer;
        queue_.erase(queue_.begin());
        if (record.kind == DialogKind::Message) {
            const auto codes = codesFor(record.buttons);
            if (std::find(codes.begin(), codes.end(), given.code) == codes.end()) {
                reportTestFailure("scripted answer " + std::to_string(given.code) + " is not a button of " +
                                  describe(record));
                given = negative;
            }
        }
        record.answer = given;
        record.scripted = true;
        shown_.push_back(record);
        return given;
    }
    if (autoOk) {
        record.answer = DialogAnswer{kOk, {}, 0};
        shown_.push_back(record);
        return record.answer;
    }
    record.answer = negative;
    shown_.push_back(record);
    reportTestFailure("unscripted " + describe(record));
    return negative;
}

// ---- Message box -------------------------------------------------------------------------

namespace {

// Where a box was placed before it was mapped: the place it is kept at once the window manager
// has framed it.
constexpr const char* kPlacedAt = "rtPlacedAt";

void notePlaced(QWidget& box) { box.setProperty(kPlacedAt, box.geometry()); }

// A Yes/No box has no way out but its buttons: Esc and the close button do nothing.
class ButtonsOnlyBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool buttonsOnly = false;
    int minimumWidth = 0;
    // The window the box opens centred on (none: the screen). The box takes its final size only as
    // it is shown, when a long text wraps to the width the box allows itself, so it is centred
    // again then: placed at its laid-out size alone, a wrapped box would stand off its owner.
    QPointer<QWidget> owner;
    bool centreWhenShown = false;

    // The size the box takes for its text, buttons and title: as wide as its layout needs, or as
    // its title does, and as high as its layout needs at that width.
    QSize laidOutSize() {
        ensurePolished();
        QLayout* l = layout();
        l->activate();
        const int w = std::max(l->totalMinimumSize().width(), minimumWidth);
        const int h = l->hasHeightForWidth() ? l->totalHeightForWidth(w) : l->totalMinimumSize().height();
        return {w, std::max(h, l->totalMinimumSize().height())};
    }
    // Gives the box its laid-out size and places its text and buttons in it. Run before the box is
    // shown, so it never appears at the size a widget starts with (a strip with no room for its
    // text or its buttons) while a repaint elsewhere holds up its own sizing.
    void layOut() {
        const QSize size = laidOutSize();
        setFixedSize(size);
        layout()->setGeometry(QRect(QPoint(0, 0), size));
        // The button row has a layout of its own, placed once its frame has its size.
        for (QWidget* child : findChildren<QWidget*>())
            if (child->layout())
                child->layout()->setGeometry(child->rect());
    }

protected:
    // The box sizes itself to its text as it is shown; a short message would leave it too narrow
    // for its title beside the title bar's own buttons, and the window manager cuts the title.
    // Only a shown box has been sized by its layout: widening a hidden one would keep the height
    // it started with.
    void showEvent(QShowEvent* e) override {
        QMessageBox::showEvent(e);
        keepTitleWidth();
        if (centreWhenShown) {
            placeCentredOn(this, owner);
            notePlaced(*this);
        }
    }
    // Once shown, the box keeps the size it opened at: its text and buttons are laid out again
    // inside it, but it is not sized again as QMessageBox does at each layout request. A shown
    // window that changes its size asks the window manager for the position it last reported,
    // and while the manager frames a new window it reports it for a moment at the screen's
    // corner: a box narrowed to its text and widened to its title then was sent to 0, 0.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::LayoutRequest && isVisible())
            return QDialog::event(e);
        return QMessageBox::event(e);
    }
    void keepTitleWidth() {
        if (width() < minimumWidth)
            setFixedSize(laidOutSize());
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (buttonsOnly && e->key() == Qt::Key_Escape)
            return;
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override {
        if (buttonsOnly && !answered) {
            e->ignore();
            return;
        }
        QMessageBox::closeEvent(e);
    }

public:
    bool answered = false;
};

// Dialogs that can be cancelled take Cancel when no queued expectation answers them.
DialogAnswer answerOrCancel(DialogScript& script, const DialogRecord& r) {
    return script.answer(r, DialogAnswer{kCancel, {}, 0}, false);
}

// What a scripted file or folder chooser hands back: the chosen path, or nothing when cancelled.
std::string chosenPath(DialogScript& script, const DialogRecord& r) {
    const DialogAnswer a = answerOrCancel(script, r);
    return a.code == kOk ? a.text : std::string();
}

// A box belongs to the window the user is working in: that window comes back to the front when
// the box closes, even when it is a non-modal window over a modal one. A strip that never takes
// the keyboard (a busy strip) is no such window: the window it stands over is.
QWidget* dialogParent() {
    // A box raised the moment a window has opened belongs to that window, though the window
    // manager has yet to activate it: centred on the window it was opened from, the box would
    // stand over the wrong window, or over none.
    if (QWidget* opening = windowOpeningNow()) {
        // A window a modal one keeps the user out of is not where he works; one made inside the
        // modal window, or standing over it as its transient, is.
        const QWidget* modal = QApplication::activeModalWidget();
        const QWindow* modalWindow = modal ? modal->windowHandle() : nullptr;
        if (!modal || modal == opening ||
            (modalWindow && opening->windowHandle() &&
             modalWindow->isAncestorOf(opening->windowHandle(), QWindow::IncludeTransients)))
            return opening;
    }
    QWidget* active = QApplication::activeWindow();
    while (active && active->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
        active = active->parentWidget() ? active->parentWidget()->window() : nullptr;
    // A box that has just closed, or a window on its way out, may still count as active until the
    // window manager activates the next one: it is no window the user works in.
    if (active && active->isVisible())
        return active;
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() ? modal : nullptr;
}

DialogRecord::Rect recordRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// A box opens centred on the window it belongs to and wholly on the screen, wherever that window
// stands; the window manager's frame is known only once the box is mapped, so it is kept inside
// again then.
void placeBox(QWidget& box, QWidget* owner) {
    placeCentredOn(&box, owner);
    notePlaced(box);
    QTimer::singleShot(0, &box, [&box] { keepPlacedFrameInsideScreen(&box, box.property(kPlacedAt).toRect()); });
}

// What the user would have seen of where a box opens, for a script.
void recordPlace(DialogRecord& r, const QWidget& box, const QWidget* owner) {
    r.frame = recordRect(frameAsPlaced(&box));
    if (owner)
        r.ownerFrame = recordRect(frameAsPlaced(owner->window()));
    if (const QScreen* s = box.screen() ? box.screen() : QGuiApplication::primaryScreen())
        r.screenArea = recordRect(s->availableGeometry());
}

}  // namespace

namespace {

struct BoxButton {
    QMessageBox::StandardButton qt;
    int code;
    const char* text;
    int key;   // answers the box when pressed alone, as the letter of 是(Y) / 否(N); 0 none
};

std::vector<BoxButton> boxButtons(int known) {
    const BoxButton ok{QMessageBox::Ok, kOk, "确定", 0}, cancel{QMessageBox::Cancel, kCancel, "取消", 0},
        abort{QMessageBox::Abort, kAbort, "中止", 0}, retry{QMessageBox::Retry, kRetry, "重试", 0},
        ignore{QMessageBox::Ignore, kIgnore, "忽略", 0}, yes{QMessageBox::Yes, kYes, "是", Qt::Key_Y},
        no{QMessageBox::No, kNo, "否", Qt::Key_N};
    switch (known) {
    case kButtonsOkCancel: return {ok, cancel};
    case kButtonsAbortRetryIgnore: return {abort, retry, ignore};
    case kButtonsYesNoCancel: return {yes, no, cancel};
    case kButtonsYesNo: return {yes, no};
    case kButtonsRetryCancel: return {retry, cancel};
    default: return {ok};
    }
}

// A box without a title of its own is titled by its kind, never with the program's file name.
QString boxTitle(const std::string& title, int icon) {
    if (!title.empty())
        return QString::fromStdString(title);
    switch (icon) {
    case kIconError: return QStringLiteral("错误");
    case kIconWarning: return QStringLiteral("警告");
    default: return QStringLiteral("提示");
    }
}

// The box as the user sees it. The button texts are set here rather than left to Qt's
// translation, so they read the same whether or not that is installed.
void setUpBox(ButtonsOnlyBox& box, const std::string& text, const std::string& title, int known, int icon,
              bool topMost, const std::vector<BoxButton>& list) {
    box.setText(QString::fromStdString(text));
    box.setWindowTitle(boxTitle(title, icon));
    // The title bar shows the whole title: its own buttons take room beside it.
    box.minimumWidth = QFontMetrics(box.font()).horizontalAdvance(box.windowTitle()) + 140;
    switch (icon) {
    case kIconError: box.setIcon(QMessageBox::Critical); break;
    // A box with only an OK button asks nothing: it tells, with the information icon.
    case kIconQuestion: box.setIcon(known == kButtonsOk ? QMessageBox::Information : QMessageBox::Question); break;
    case kIconWarning: box.setIcon(QMessageBox::Warning); break;
    case kIconInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    if (topMost)
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    for (const auto& b : list) {
        QPushButton* button = box.addButton(b.qt);
        button->setText(QString::fromUtf8(b.text));
        if (b.key)
            button->setShortcut(QKeySequence(b.key));
    }
    box.setDefaultButton(list.front().qt);
    if (known == kButtonsYesNo || known == kButtonsAbortRetryIgnore) {
        box.buttonsOnly = true;
        box.setWindowFlag(Qt::WindowCloseButtonHint, false);
    } else if (known == kButtonsOk) {
        box.setEscapeButton(QMessageBox::Ok);
    } else {
        box.setEscapeButton(QMessageBox::Cancel);
    }
}

int shownIconCode(QMessageBox::Icon icon) {
    switch (icon) {
    case QMessageBox::Critical: return kIconError;
    case QMessageBox::Question: return kIconQuestion;
    case QMessageBox::Warning: return kIconWarning;
    case QMessageBox::Information: return kIconInformation;
    default: return 0;
    }
}

// Scripted dialogs are never shown, but they are built all the same when a QApplication runs,
// so that tests read the title and buttons a user would see.
bool canBuildWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

void setUpInputDialog(QInputDialog& dlg, const std::string& prompt, const std::string& title,
                      const std::string& initial, bool masked) {
    dlg.setWindowTitle(boxTitle(title, 0));
    dlg.setLabelText(QString::fromStdString(prompt));
    dlg.setTextValue(QString::fromStdString(initial));
    dlg.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    dlg.setOkButtonText(QStringLiteral("确定"));
    dlg.setCancelButtonText(QStringLiteral("取消"));
}

}  // namespace

int messageBox(const std::string& text, const std::string& title, int flags) {
    const int buttons = flags & 0x0F;
    const int icon = flags & 0xF0;
    const bool topMost = (flags & kTopMost) != 0;
    const int known = buttons <= kButtonsRetryCancel ? buttons : kButtonsOk;
    const std::vector<BoxButton> list = boxButtons(known);

    if (DialogScript* script = DialogScript::active()) {
        DialogRecord r;
        r.kind = DialogKind::Message;
        r.text = text;
        r.title = title;
        r.buttons = known;
        r.icon = icon;
        r.topMost = topMost;
        if (canBuildWidgets()) {
            QWidget* owner = dialogParent();
            ButtonsOnlyBox box;
            setUpBox(box, text, title, known, icon, topMost, list);
            box.layOut();
            // Shown where nobody sees it, the box reaches the size and the place it opens at, and
            // the record says what the user would see of both.
            box.setAttribute(Qt::WA_DontShowOnScreen, true);
            box.owner = owner;
            box.centreWhenShown = true;
            placeCentredOn(&box, owner);
            box.show();
            r.windowTitle = box.windowTitle().toStdString();
            r.boxSize = {box.width(), box.height()};
            if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                const QRect g = label->geometry();
                r.textRect = {g.x(), g.y(), g.width(), g.height()};
                r.textNeed = {label->sizeHint().width(), label->sizeHint().height()};
            }
            for (const auto& b : list) {
                QAbstractButton* button = box.button(b.qt);
                r.buttonTexts.push_back(button->text().toStdString());
                const QRect g =
                    button->isVisibleTo(&box) ? QRect(button->mapTo(&box, QPoint(0, 0)), button->size()) : QRect();
                r.buttonRects.push_back({g.x(), g.y(), g.width(), g.height()});
            }
            r.shownIcon = shownIconCode(box.icon());
            if (owner)
                r.ownerTitle = owner->windowTitle().toStdString();
            recordPlace(r, box, owner);
            box.hide();
        }
        return script->answer(r, DialogAnswer{negativeCode(known), {}, 0}, known == kButtonsOk).code;
    }

    QWidget* owner = dialogParent();
    ButtonsOnlyBox box(owner);
    setUpBox(box, text, title, known, icon, topMost, list);
    box.layOut();
    box.owner = owner;
    box.centreWhenShown = true;
    placeBox(box, owner);
    QObject::connect(&box, &QMessageBox::buttonClicked, &box, [&box](QAbstractButton*) { box.answered = true; });
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& b : list)
        if (b.qt == clicked)
            return b.code;
    return negativeCode(known);
}

// ---- Other dialogs -----------------------------------------------------------------------

InputResult inputBox(const std::string& prompt, const std::string& title, const std::string& initial, bool masked) {
    if (DialogScript* script = DialogScript::active()) {
        DialogRecord r;
        r.kind = DialogKind::Input;
        r.text = prompt;
        r.title = title;
        r.initial = initial;
        r.masked = masked;
        if (canBuildWidgets()) {
            QInputDialog dlg;
            setUpInputDialog(dlg, prompt, title, initial, masked);
            r.windowTitle = dlg.windowTitle().toStdString();
            r.buttonTexts = {dlg.okButtonText().toStdString(), dlg.cancelButtonText().toStdString()};
            QWidget* owner = dialogParent();
            if (owner)
                r.ownerTitle = owner->windowTitle().toStdString();
            dlg.adjustSize();
            placeCentredOn(&dlg, owner);
            recordPlace(r, dlg, owner);
        }
        const DialogAnswer a = answerOrCancel(*script, r);
        return a.code == kOk ? InputResult{true, a.text} : InputResult{false, {}};
    }
    QWidget* owner = dialogParent();
    QInputDialog dlg(owner);
    setUpInputDialog(dlg, prompt, title, initial, masked);
    dlg.adjustSize();
    placeBox(dlg, owner);
    if (dlg.exec() != QDialog::Accepted)
        return {false, {}};
    return {true, dlg.textValue().toStdString()};
}

namespace {
// "*.JPG;*.BMP|*.TXT" -> "(*.JPG *.jpg *.BMP *.bmp);;(*.TXT *.txt)"; Linux names are case-sensitive and
// the patterns are written in capitals.
QString qtFilter(const std::string& filter) {
    QStringList groups;
    for (const QString& group : QString::fromStdString(filter).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        QStringList patterns;
        for (QString p : group.split(QRegularExpression(QStringLiteral("[;,\\s]+")), Qt::SkipEmptyParts)) {
            patterns << p;
            if (p.toLower() != p)
                patterns << p.toLower();
        }
        if (!patterns.isEmpty())
            groups << QStringLiteral("(%1)").arg(patterns.join(QLatin1Char(' ')));
    }
    return groups.join(QStringLiteral(";;"));
}
}  // namespace

std::string openFileDialog(const std::string& filter, const std::string& dir) {
    if (DialogScript* script = DialogScript::active()) {
        DialogRecord r;
        r.kind = DialogKind::OpenFile;
        r.text = filter;
        r.initial = dir;
        return chosenPath(*script, r);
    }
    return QFileDialog::getOpenFileName(dialogParent(), QString(), QString::fromStdString(dir), qtFilter(filter))
        .toStdString();
}

std::string folderBrowser(const std::string& prompt) {
    if (DialogScript* script = DialogScript::active()) {
        DialogRecord r;
        r.kind = DialogKind::Folder;
        r.text = prompt;
        return chosenPath(*script, r);
    }
    return QFileDialog::getExistingDirectory(dialogParent(), QString::fromStdString(prompt)).toStdString();
}

std::pair<std::string, int> fontDialog(const std::string& name, int size) {
    if (DialogScript* script = DialogScript::active()) {
        DialogRecord r;
        r.kind = DialogKind::Font;
        r.text = name;
        r.initial = name;
        const DialogAnswer a = answerOrCancel(*script, r);
        if (a.code != kOk)
            return {name, size};
        return {a.text, a.size};
    }
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, makeFont(name, size > 0 ? size : 9), dialogParent());
    if (!ok)
        return {name, size};
    const int points = chosen.pointSizeF() > 0 ? static_cast<int>(chosen.pointSizeF() + 0.5) : size;
    return {fontAlias(chosen.family(), name), points};
}

void about(const std::string& title, const std::string& text) {
    if (DialogScript* script = DialogScript::active()) {
        DialogRecord r;
        r.kind = DialogKind::About;
        r.text = text;
        r.title = title;
        script->answer(r, DialogAnswer{kOk, {}, 0}, true);
        return;
    }
    QMessageBox::about(dialogParent(), QString::fromStdString(title), QString::fromStdString(text));
}

// ---- Wait cursor -------------------------------------------------------------------------

WaitCursor::WaitCursor() {
    if (g_waitDepth++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    if (--g_waitDepth == 0)
        QApplication::restoreOverrideCursor();
}

int waitCursorDepth() { return g_waitDepth; }

}  // namespace rt
