#include "common/ui/busy_window.h"

#include <array>

#include <QEvent>
#include <QLabel>
#include <QTimer>

#include "runtime/ui/dialogs.h"
#include "runtime/ui/make_control.h"

namespace common {

namespace {

std::array<QPointer<BusyWindow>, 5>& openWindows() {
    static std::array<QPointer<BusyWindow>, 5> windows;
    return windows;
}

size_t slot(BusyModule m) { return static_cast<size_t>(m); }

}  // namespace

std::string busyWindowClassName(BusyModule module) {
    switch (module) {
        case BusyModule::Finance: return "FinanceBusyWindow";
        case BusyModule::Goods: return "GoodsBusyWindow";
        case BusyModule::Statistics: return "StatisticsBusyWindow";
        case BusyModule::Bill: return "BillBusyWindow";
        case BusyModule::Partners: return "PartnersBusyWindow";
    }
    return "BusyWindow";
}

BusyWindow::BusyWindow(BusyModule module, QWidget* owner) : rt::Window(owner), module_(module) {
    setObjectName(QString::fromStdString(busyWindowClassName(module)));
    // The window manager shows a title even on this bare strip: it tells what the strip is.
    setCaption("正在处理，请稍候");
    setWindowFlag(Qt::Tool, true);
    // The strip only tells the user to wait: it never takes the keyboard, or an editor open in the
    // window that raised it would lose its focus and close the moment the strip appears.
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    // However it is closed, it goes, and the wait cursor with it.
    setAttribute(Qt::WA_DeleteOnClose, true);
    // It opens centred on the window it stands over and says what it is there for.
    resize(500, 30);
    auto* text = rt::makeControl<QLabel>(this, "提示标签", {0, 0, 500, 30}, "正在处理，请稍候");
    text->setAlignment(Qt::AlignCenter);
    timer_ = rt::makeControl<rt::Timer>(this, "本地时钟");
    connect(timer_, &rt::Timer::tick, this, &BusyWindow::closeBusyWindowWhenDone);
    waitCursor_ = std::make_unique<rt::WaitCursor>();
    timer_->setPeriod(500);
    if (owner) {
        over_ = owner->window();
        over_->installEventFilter(this);
    }
}

BusyWindow::~BusyWindow() = default;

void BusyWindow::watch(const rt::Timer* watched) {
    if (watched_) disconnect(watched_, &rt::Timer::stopped, this, nullptr);
    watched_ = watched;
    if (watched) connect(watched, &rt::Timer::stopped, this, &BusyWindow::closeBusyWindowWhenDone);
}

bool BusyWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    if (watched == over_ && isVisible() && (t == QEvent::Show || t == QEvent::Move || t == QEvent::Resize))
        rt::placeCentredOn(this, over_);
    return rt::Window::eventFilter(watched, event);
}

bool BusyWindow::stillWorking() const { return timer_->busy() && (!watched_ || watched_->period() != 0); }

void BusyWindow::closeBusyWindowWhenDone() {
    if (!timer_->busy()) return;  // already closing
    if (watched_ && watched_->period() != 0) return;
    timer_->setPeriod(0);
    waitCursor_.reset();
    destroyWindow();
}

BusyWindow* showBusyWindow(BusyModule module, const rt::Timer* watchedTimer, QWidget* owner) {
    auto& open = openWindows()[slot(module)];
    if (open && open->ownTimer()->busy()) {
        open->watch(watchedTimer);
        return open;
    }
    auto* window = new BusyWindow(module, owner);
    window->watch(watchedTimer);
    open = window;
    // Work done inside one handler lets nothing be drawn until it returns: a strip shown at once
    // would stand empty over the window and go just as the window can be used again. It is shown
    // once events run while the work still goes on, so it can draw its text; work over by then
    // takes no time a person sees and shows none.
    QPointer<BusyWindow> strip(window);
    QPointer<QWidget> over(owner);
    QTimer::singleShot(0, window, [strip, over] {
        if (strip && strip->stillWorking()) strip->loadWindow(over, false);
    });
    return window;
}

BusyWindow* openBusyWindow(BusyModule module) {
    auto& open = openWindows()[slot(module)];
    if (open && open->ownTimer()->busy()) return open;
    return nullptr;
}

}  // namespace common
