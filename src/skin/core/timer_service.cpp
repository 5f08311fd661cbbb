#include "skin/core/timer_service.h"

namespace skin {

void ManualClock::start(const TimerKey& key, Tick tick, int intervalMs) {
    if (intervalMs <= 0) intervalMs = kHoverTimerInterval;
    timers_[key] = Entry{std::move(tick), intervalMs, now_ + intervalMs, nextOrder_++};
}

void ManualClock::kill(const TimerKey& key) { timers_.erase(key); }

bool ManualClock::running(const TimerKey& key) const { return timers_.count(key) > 0; }

void ManualClock::killAll(const void* form, const void* owner) {
    eraseTimersOf(timers_, form, owner);
}

void ManualClock::advance(std::int64_t ms) {
    const std::int64_t target = now_ + (ms > 0 ? ms : 0);
    for (;;) {
        // The earliest due timer; looked up afresh each time, since a tick may start or kill any.
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->second.due > target) continue;
            if (next == timers_.end() || it->second.due < next->second.due ||
                (it->second.due == next->second.due && it->second.order < next->second.order))
                next = it;
        }
        if (next == timers_.end()) break;
        now_ = next->second.due;
        next->second.due += next->second.interval;
        // The tick runs from a copy: it may kill or restart its own timer, replacing the entry.
        Tick tick = next->second.tick;
        if (tick) tick();
    }
    now_ = target;
}

}  // namespace skin
