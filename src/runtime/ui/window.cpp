#include "runtime/ui/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <vector>

#include "runtime/ui/app_runtime.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/test_mode.h"

namespace rt {

namespace {
// A test hook that leaves its window open gets this long to close it before the test fails.
constexpr int kHookGraceMs = 3000;

// A window manager's title bar and borders. A window's frame is known only once the window manager
// has framed it after it is mapped, and a platform without one reports a frame of a pixel or two,
// so a decorated window is placed as if its frame were at least this big. Common themes draw a
// border and padding of 5 pixels at each side.
constexpr QMargins kLeastFrame(6, 30, 6, 8);

bool decorated(const QWidget* w) {
    if (!w->isWindow() || w->windowFlags().testFlag(Qt::FramelessWindowHint) ||
        w->windowFlags().testFlag(Qt::X11BypassWindowManagerHint))
        return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Desktop;
}

std::string windowName(const QWidget* w) {
    std::string s = w->metaObject()->className();
    if (!w->windowTitle().isEmpty())
        s += " \"" + w->windowTitle().toStdString() + "\"";
    return s;
}
}  // namespace

Window::Window(QWidget* parent) : QWidget(parent) {
    if (!parent)
        setAttribute(Qt::WA_QuitOnClose, true);
}

Window::~Window() {
    if (loop_)
        loop_->quit();
    if (!destroyAnnounced_) {
        destroyAnnounced_ = true;
        emit destroying();
    }
}

std::string Window::caption() const { return windowTitle().toStdString(); }

void Window::setCaption(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }

void Window::announceCreated() {
    if (createdAnnounced_)
        return;
    createdAnnounced_ = true;
    onCreated();
    emit created();
}

void Window::loadWindow(QWidget* owner, bool modal) {
    owner_ = owner ? owner->window() : nullptr;
    if (owner_ == this)
        owner_ = nullptr;
    becomeTopLevel();
    announceCreated();
    placeAtStart();

    if (!modal) {
        // Transient for its owner before it is first mapped, so a window manager keeps it above
        // the owner whatever else comes and goes in front.
        if (owner_ && owner_->windowHandle()) {
            winId();
            if (windowHandle()) windowHandle()->setTransientParent(owner_->windowHandle());
        }
        show();
        if (owner_ && windowHandle() && owner_->windowHandle())
            windowHandle()->setTransientParent(owner_->windowHandle());
        raise();
        // A window that never takes the keyboard (a busy strip) leaves the focus where it is.
        if (!windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
            activateWindow();
        return;
    }

    if (loop_)
        return;  // already running modally
    if (isVisible())
        hide();  // modality only takes effect when the window is shown again
    setWindowModality(Qt::ApplicationModal);
    // Disabling a widget disables its child windows too, so an owner that is also this window's
    // parent stays enabled; application modality keeps its input away all the same.
    // (QWidget::isAncestorOf stops at window boundaries, so the chain is walked here.)
    bool ownerIsParent = false;
    for (QWidget* p = parentWidget(); p && !ownerIsParent; p = p->parentWidget())
        ownerIsParent = p == owner_;
    const bool disableOwner = owner_ && owner_->isEnabled() && !ownerIsParent;
    QPointer<QWidget> owner_guard = owner_;
    if (disableOwner)
        owner_->setEnabled(false);
    show();
    if (owner_ && windowHandle() && owner_->windowHandle())
        windowHandle()->setTransientParent(owner_->windowHandle());
    raise();
    activateWindow();

    QEventLoop loop;
    loop_ = &loop;
    QPointer<Window> self(this);
    if (testMode()) {
        QTimer::singleShot(0, this, [this] {
            if (!isVisible())
                return;
            if (!runModalHook(this)) {
                reportTestFailure("modal window " + windowName(this) + " was opened with no test hook");
                forceClose_ = true;
                close();
                return;
            }
            if (isVisible()) {
                QTimer::singleShot(kHookGraceMs, this, [this] {
                    if (!isVisible())
                        return;
                    reportTestFailure("the test hook left modal window " + windowName(this) + " open");
                    forceClose_ = true;
                    close();
                });
            }
        });
    }
    if (isVisible())
        loop.exec();
    if (self) {
        loop_ = nullptr;
        forceClose_ = false;
        setWindowModality(Qt::NonModal);
    }
    if (disableOwner && owner_guard)
        owner_guard->setEnabled(true);
}

void Window::showWindow() {
    becomeTopLevel();
    announceCreated();
    show();
}

// A window made with its owner as parent would otherwise show inside it, with no title bar for its
// caption. Made a window of its own, it opens in a new native window, which knows nothing of the
// state asked for while it was a child (maximised, as most windows ask in their constructor): the
// state is asked for again.
void Window::becomeTopLevel() {
    if (isWindow())
        return;
    const Qt::WindowStates asked = windowState();
    setWindowFlag(Qt::Window, true);
    if (asked == Qt::WindowNoState)
        return;
    setWindowState(Qt::WindowNoState);
    setWindowState(asked);
}

void Window::hideWindow() { hide(); }

void Window::destroyWindow() {
    if (!destroyAnnounced_) {
        destroyAnnounced_ = true;
        onDestroying();
        emit destroying();
    }
    forceClose_ = true;
    close();
    hide();
    deleteLater();
}

void Window::maximise() {
    if (isVisible())
        showMaximized();
    else
        setWindowState(windowState() | Qt::WindowMaximized);
}

void Window::setStartPosition(int mode) { startPosition_ = mode; }

// A window opens centred on its owner (given, or the window it was made in) or, without one or
// when so asked, on the screen; a window placed by its own code or left to the system keeps that.
// Says whether it placed the window.
bool Window::placeAtStart() {
    placed_ = true;
    // A maximised window takes the screen's free area; moving it would give that up.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return false;
    QWidget* owner = owner_;
    if (!owner && parentWidget())
        owner = parentWidget()->window();
    int mode = startPosition_;
    if (mode == 3 && !testAttribute(Qt::WA_Moved))
        mode = 1;   // nothing placed it: centred as a person expects a new window
    if (mode == 1)
        placeCentredOn(this, owner);
    else if (mode == 2)
        placeCentredOn(this, nullptr);
    return mode == 1 || mode == 2;
}

void Window::setZOrder(int mode) {
    if (mode == 1)
        raise();
    else if (mode == 2)
        lower();
}

void Window::bringToFront() {
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void Window::setStayOnTop(bool on) {
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible)
        show();  // changing window flags hides a window
}

void Window::closeEvent(QCloseEvent* event) {
    if (!forceClose_ && !queryClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

bool Window::holdsTypedInput() const {
    // Only this window's own controls: a window it owns answers for itself.
    const auto own = [this](const QWidget* w) { return w->window() == this; };
    for (const QLineEdit* box : findChildren<QLineEdit*>())
        if (own(box) && !box->isReadOnly() && box->isModified()) return true;
    for (const QTextEdit* box : findChildren<QTextEdit*>())
        if (own(box) && !box->isReadOnly() && box->document()->isModified()) return true;
    for (const QPlainTextEdit* box : findChildren<QPlainTextEdit*>())
        if (own(box) && !box->isReadOnly() && box->document()->isModified()) return true;
    for (const Grid* grid : findChildren<Grid*>())
        if (own(grid) && grid->typedInto()) return true;
    return false;
}

void Window::keyPressEvent(QKeyEvent* event) {
    // Escape reaches the window when no control took it (an open cell editor or list takes it
    // first): a dialog with nothing typed into it closes, as a message box does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && isModalRunning() &&
        !holdsTypedInput()) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Window::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    onResized(width(), height());
    emit resized(width(), height());
}

namespace {
// The windows shown since the user last pressed a key or a mouse button, the last shown last.
std::vector<QPointer<QWidget>>& openingWindows() {
    static std::vector<QPointer<QWidget>> w;
    return w;
}
// The user's next press, of a key or a mouse button, is given where he has chosen to work.
class OpeningWatch : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::KeyPress:
            openingWindows().clear();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};
// The window manager activates a window some time after it is mapped; until then, or until the
// user presses a key or a button somewhere, the window he is about to work in is the one shown last
// that is still open (a window that opened and closed again in the meantime hands back to it).
void noteWindowOpening(QWidget* w) {
    static OpeningWatch* watch = nullptr;
    if (!watch && qApp) {
        watch = new OpeningWatch;
        watch->setParent(qApp);
        qApp->installEventFilter(watch);
    }
    auto& shown = openingWindows();
    shown.erase(std::remove_if(shown.begin(), shown.end(), [w](const QPointer<QWidget>& p) { return !p || p == w; }),
                shown.end());
    shown.emplace_back(w);
}
}  // namespace

QWidget* windowOpeningNow() {
    const auto& shown = openingWindows();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if (*it && (*it)->isVisible())
            return (*it)->isActiveWindow() ? nullptr : it->data();
    return nullptr;
}

void Window::showEvent(QShowEvent* event) {
    announceCreated();
    QWidget::showEvent(event);
    if (isWindow() && !event->spontaneous() && !windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) &&
        !testAttribute(Qt::WA_ShowWithoutActivating))
        noteWindowOpening(this);
    // Whether the window's inside was placed here; a position its code gave with move() is where
    // its frame goes, which the platform settles only as the window is mapped.
    const QRect before = geometry();
    bool placedHere = false;
    if (!placed_ && isWindow() && !event->spontaneous())
        placedHere = placeAtStart();
    keepFrameInsideScreen(this);
    placedHere = placedHere || geometry() != before;
    // The window manager's frame is known only once the window is mapped.
    QPointer<Window> self(this);
    const QRect placed = geometry();
    QTimer::singleShot(0, this, [self, placed, placedHere] {
        if (!self || !self->isVisible())
            return;
        if (placedHere)
            keepPlacedFrameInsideScreen(self, placed);
        else
            keepFrameInsideScreen(self);
    });
}

void Window::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (loop_ && !isVisible())
        loop_->quit();
}

QMargins frameMarginsAsPlaced(const QWidget* w) {
    const QRect frame = w->frameGeometry(), inner = w->geometry();
    QMargins m(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
               frame.bottom() - inner.bottom());
    if (decorated(w))
        m = QMargins(std::max(m.left(), kLeastFrame.left()), std::max(m.top(), kLeastFrame.top()),
                     std::max(m.right(), kLeastFrame.right()), std::max(m.bottom(), kLeastFrame.bottom()));
    return m;
}

QRect frameAsPlaced(const QWidget* w) {
    if (!w->isWindow() || (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return w->frameGeometry();
    return w->geometry().marginsAdded(frameMarginsAsPlaced(w));
}

namespace {

QRect freeAreaOf(const QWidget* w) {
    QScreen* s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

// Puts the window's frame at the given place, inside the area: moved in where it crosses an edge,
// cut where it is bigger. The inside is placed where the frame leaves room for it; a window whose
// size was never set still takes its layout's size as it is first shown.
void placeFrame(QWidget* w, QRect frame, const QRect& area) {
    if (!area.isValid())
        return;
    const QMargins m = frameMarginsAsPlaced(w);
    const QSize room(area.width() - m.left() - m.right(), area.height() - m.top() - m.bottom());
    const QSize inner = w->size().boundedTo(room);
    QRect f(frame.topLeft(), inner.grownBy(m));
    if (f.right() > area.right())
        f.moveRight(area.right());
    if (f.bottom() > area.bottom())
        f.moveBottom(area.bottom());
    if (f.left() < area.left())
        f.moveLeft(area.left());
    if (f.top() < area.top())
        f.moveTop(area.top());
    const QRect client(f.topLeft() + QPoint(m.left(), m.top()), inner);
    if (client == w->geometry() && w->testAttribute(Qt::WA_Moved))
        return;
    const bool sized = w->testAttribute(Qt::WA_Resized);
    w->setGeometry(client);
    if (!sized)
        w->setAttribute(Qt::WA_Resized, false);
}

}  // namespace

void placeCentredOn(QWidget* w, const QWidget* owner) {
    if (owner)
        owner = owner->window();
    if (owner && (!owner->isVisible() || owner == w))
        owner = nullptr;
    const QRect area = freeAreaOf(owner ? owner : w);
    QRect f(QPoint(0, 0), w->size().grownBy(frameMarginsAsPlaced(w)));
    f.moveCenter(owner ? frameAsPlaced(owner).center() : area.center());
    placeFrame(w, f, area);
}

void keepFrameInsideScreen(QWidget* w) {
    if (!w || !w->isWindow() || (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    placeFrame(w, frameAsPlaced(w), freeAreaOf(w));
}

void keepPlacedFrameInsideScreen(QWidget* w, const QRect& placed) {
    if (!w || !w->isWindow() || (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    if (!w->testAttribute(Qt::WA_Moved)) {
        keepFrameInsideScreen(w);
        return;
    }
    const QRect inside(placed.topLeft(), w->size());
    placeFrame(w, inside.marginsAdded(frameMarginsAsPlaced(w)), freeAreaOf(w));
}

QWidget* findTopLevelByTitle(const std::string& title) {
    const QString t = QString::fromStdString(title);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == t)
            return w;
    return nullptr;
}

bool closeWindowByTitle(const std::string& title) {
    QWidget* w = findTopLevelByTitle(title);
    return w && w->close();
}

}  // namespace rt
