#include "skin/ui/qt_timer_service.h"

#include <QTimerEvent>

namespace skin {

void QtTimerService::start(const TimerKey& key, Tick tick, int intervalMs) {
    if (intervalMs <= 0) intervalMs = kHoverTimerInterval;
    Entry& e = timers_[key];
    if (!e.timer) e.timer = std::make_unique<QBasicTimer>();
    e.tick = std::move(tick);
    e.timer->start(intervalMs, Qt::PreciseTimer, this);  // restarts a running one
}

void QtTimerService::kill(const TimerKey& key) { timers_.erase(key); }  // QBasicTimer stops as it goes

bool QtTimerService::running(const TimerKey& key) const { return timers_.count(key) > 0; }

void QtTimerService::killAll(const void* form, const void* owner) {
    eraseTimersOf(timers_, form, owner);
}

void QtTimerService::timerEvent(QTimerEvent* event) {
    for (auto& [key, e] : timers_) {
        if (e.timer->timerId() != event->timerId()) continue;
        // From a copy: the tick may kill or restart its own timer.
        Tick tick = e.tick;
        if (tick) tick();
        return;
    }
    QObject::timerEvent(event);
}

}  // namespace skin
