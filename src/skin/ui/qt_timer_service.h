#pragma once
// The kit's timers on the Qt event loop of the user-interface thread.

#include <QBasicTimer>
#include <QObject>
#include <map>
#include <memory>

#include "skin/core/timer_service.h"

namespace skin {

class QtTimerService : public QObject, public TimerService {
public:
    explicit QtTimerService(QObject* parent = nullptr) : QObject(parent) {}

    void start(const TimerKey& key, Tick tick, int intervalMs = kHoverTimerInterval) override;
    void kill(const TimerKey& key) override;
    bool running(const TimerKey& key) const override;
    void killAll(const void* form, const void* owner = nullptr) override;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct Entry {
        std::unique_ptr<QBasicTimer> timer;
        Tick tick;
    };
    std::map<TimerKey, Entry> timers_;
};

}  // namespace skin
