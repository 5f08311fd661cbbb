#include "common/ui/busy_window.h"

#include <array>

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
    setGeometry(50, 50, 500, 30);
    timer_ = rt::makeControl<rt::Timer>(this, "本地时钟");
    connect(timer_, &rt::Timer::tick, this, &BusyWindow::closeBusyWindowWhenDone);
    waitCursor_ = std::make_unique<rt::WaitCursor>();
    timer_->setPeriod(500);
}

BusyWindow::~BusyWindow() = default;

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
    window->loadWindow(owner, false);
    return window;
}

BusyWindow* openBusyWindow(BusyModule module) {
    auto& open = openWindows()[slot(module)];
    if (open && open->ownTimer()->busy()) return open;
    return nullptr;
}

}  // namespace common
