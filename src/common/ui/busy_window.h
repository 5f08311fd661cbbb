#pragma once
// A small strip centred over a window while that window does long work, with the wait cursor and
// the words 正在处理，请稍候. The work signals "busy" by giving one of the window's timers a non-zero
// period and "done" by setting it back to 0; the strip polls that period every 500 ms and closes
// itself when it reads 0.

#include <QPointer>
#include <memory>
#include <string>

#include "runtime/ui/timer.h"
#include "runtime/ui/window.h"

namespace rt { class WaitCursor; }

namespace common {

// One busy window per module; each module has at most one open at a time.
enum class BusyModule { Finance, Goods, Statistics, Bill, Partners };

class BusyWindow : public rt::Window {
    Q_OBJECT
public:
    BusyWindow(BusyModule module, QWidget* owner);
    ~BusyWindow() override;

    BusyModule module() const { return module_; }
    rt::Timer* ownTimer() const { return timer_; }  // "本地时钟"
    // Watches the timer whose period is the busy flag: the strip goes the moment the work sets it
    // back to 0, so it never stands over what the user does next.
    void watch(const rt::Timer* watched);

    // Its work is not over yet.
    bool stillWorking() const;

    // The periodic check: closes the window once the watched period reads 0 (or the watched timer
    // is gone with its window, so the wait cursor cannot be left behind).
    void closeBusyWindowWhenDone();

protected:
    // The strip follows the window it stands over as that window opens, moves or changes size.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> over_;
    BusyModule module_;
    rt::Timer* timer_ = nullptr;
    QPointer<const rt::Timer> watched_;
    std::unique_ptr<rt::WaitCursor> waitCursor_;
};

// The class name each module's busy window carries, e.g. "GoodsBusyWindow".
std::string busyWindowClassName(BusyModule module);

// Opens the module's busy window owned by owner, watching watchedTimer; it shows once events run
// while the work goes on. When the module's busy window is already open it only starts watching
// the new timer.
BusyWindow* showBusyWindow(BusyModule module, const rt::Timer* watchedTimer, QWidget* owner);

// The open busy window of a module, nullptr when none.
BusyWindow* openBusyWindow(BusyModule module);

}  // namespace common
