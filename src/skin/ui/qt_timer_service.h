/*
 * Holds one entry per timer key, pairing a QBasicTimer with its tick callback, and receives the
 * timer events as a QObject.
 */
#pragma once
// The kit's timers on the Qt event loop of the user-interface thread.

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QObject>
#include <map>
#include <memory>

#include "skin/core/timer_service.h"

namespace skin {

class QtTimerService : public QObject, public TimerService {
public:
    explicit QtTimerService(QObject* parent = nullptr) : QObject(parent) { clock_.start(); }

    void start(const TimerKey& key, Tick tick, int intervalMs = kHoverTimerInterval) override;
    void kill(const TimerKey& key) override;
    bool running(const TimerKey& key) const override;
    void killAll(const void* form, const void* owner = nullptr) override;
    // Milliseconds since this service was constructed, where the clock starts; values from two
    // services do not compare.
    std::int64_t now() const override { return clock_.elapsed(); }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct Entry {
        std::unique_ptr<QBasicTimer> timer;
        Tick tick;
    };
    std::map<TimerKey, Entry> timers_;
    QElapsedTimer clock_;
};

}  // namespace skin
