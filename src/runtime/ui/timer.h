#pragma once
// The timer control. Its period (ms) reads back as set and doubles as a busy flag: a handler that
// finds it non-zero returns at once, and work sets it to 0 when done.

#include <QObject>
#include <QPointer>
#include <QTimer>

namespace rt {

class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);

    int period() const { return period_; }
    void setPeriod(int ms);  // 0 stops ticking
    bool busy() const { return period_ != 0; }

signals:
    void tick();
    // The period went back to 0: the work its busy flag stood for is over.
    void stopped();

private:
    QTimer timer_;
    int period_ = 0;
};

// Closes window once the watched timer's period reads 0, checking every 100 ms. The check runs only
// while events do (work on the UI thread calls processPendingEvents).
class BusyWatch : public QObject {
    Q_OBJECT
public:
    BusyWatch(QWidget* window, const Timer* watched, int pollMs = 100);

private:
    QPointer<QWidget> window_;
    QPointer<const Timer> watched_;
    QTimer poll_;
};

}  // namespace rt
