#pragma once
// The kit's timers. Every timer belongs to a form, an owner on that form (a control, or the form
// itself) and a purpose, so two controls never share a timer by accident and a tick always reaches
// whoever started it. The kit runs on one thread; a tick may start or kill any timer, its own too.
//
// The real service runs on the Qt event loop (skin/ui); ManualClock runs the same timers tick by
// tick under a test's control.

#include <cstdint>
#include <functional>
#include <map>
#include <tuple>

namespace skin {

// The hover and fade interval, and the interval of a timer started without one.
inline constexpr int kHoverTimerInterval = 80;

struct TimerKey {
    const void* form = nullptr;
    const void* owner = nullptr;
    int purpose = 0;

    auto tie() const { return std::tie(form, owner, purpose); }
    bool operator<(const TimerKey& o) const { return tie() < o.tie(); }
    bool operator==(const TimerKey& o) const { return tie() == o.tie(); }
};

// Erases the timers of a form, or of one owner on it (owner null: all of the form's), from a map
// keyed by TimerKey; what each service's killAll does with its own entries.
template <class Map>
void eraseTimersOf(Map& timers, const void* form, const void* owner) {
    for (auto it = timers.begin(); it != timers.end();) {
        if (it->first.form == form && (owner == nullptr || it->first.owner == owner))
            it = timers.erase(it);
        else
            ++it;
    }
}

class TimerService {
public:
    using Tick = std::function<void()>;
    virtual ~TimerService() = default;

    // Starts the timer of key, or restarts it from now when it runs: its next tick comes one
    // interval after this call. A non-positive interval takes the hover interval.
    virtual void start(const TimerKey& key, Tick tick, int intervalMs = kHoverTimerInterval) = 0;
    // Stops it; no tick of it arrives afterwards. Killing a timer that does not run does nothing.
    virtual void kill(const TimerKey& key) = 0;
    virtual bool running(const TimerKey& key) const = 0;
    // Kills every timer of the form, or of one owner on it; for a form or a control going away.
    virtual void killAll(const void* form, const void* owner = nullptr) = 0;
    // Milliseconds on the service's own clock, for the times a caller keeps beside its timers.
    virtual std::int64_t now() const = 0;
};

// Time stands still until advance(ms); then every tick that falls due fires in time order (ties in
// the order the timers were started), each seeing now() at its own due time.
class ManualClock : public TimerService {
public:
    void start(const TimerKey& key, Tick tick, int intervalMs = kHoverTimerInterval) override;
    void kill(const TimerKey& key) override;
    bool running(const TimerKey& key) const override;
    void killAll(const void* form, const void* owner = nullptr) override;

    void advance(std::int64_t ms);
    std::int64_t now() const override { return now_; }

private:
    struct Entry {
        Tick tick;
        int interval = kHoverTimerInterval;
        std::int64_t due = 0;
        std::uint64_t order = 0;  // start sequence, so ties fire in start order
    };
    std::map<TimerKey, Entry> timers_;
    std::int64_t now_ = 0;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace skin
