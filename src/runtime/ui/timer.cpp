/*
 * Keeps one period that drives both a QTimer and a busy state, and polls such a timer to close a
 * window once the period is 0.
 */
#include "runtime/ui/timer.h"

#include <QWidget>

namespace rt {

Timer::Timer(QObject* parent) : QObject(parent) {
    connect(&timer_, &QTimer::timeout, this, &Timer::tick);
}

void Timer::setPeriod(int ms) {
    const bool wasBusy = period_ != 0;
    period_ = ms;
    if (ms > 0)
        timer_.start(ms);
    else
        timer_.stop();
    if (wasBusy && ms == 0)
        emit stopped();
}

BusyWatch::BusyWatch(QWidget* window, const Timer* watched, int pollMs)
    : QObject(window), window_(window), watched_(watched) {
    connect(&poll_, &QTimer::timeout, this, [this] {
        // A watched timer that was destroyed counts as finished, so the window still closes.
        if (watched_ && watched_->period() != 0)
            return;
        poll_.stop();
        if (window_)
            window_->close();
    });
    poll_.start(pollMs > 0 ? pollMs : 100);
}

}  // namespace rt
