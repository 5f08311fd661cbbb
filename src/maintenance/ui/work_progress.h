#pragma once
// The bar of a long maintenance run: while one lives, the window's buttons are disabled, the bar
// shows the share of the steps done, and the window repaints between steps, so a run over
// thousands of goods or files never leaves a frozen window. Pending clicks and keys are not run.

#include <QPointer>
#include <chrono>
#include <functional>
#include <vector>

class QLabel;
class QProgressBar;
class QRect;
class QWidget;

namespace common { class KitSurface; }

namespace maintenance {

class WorkProgress {
public:
    // The watcher, when given, is told the bar's value after every step, once it was repainted.
    // shownStep: the bar moves in whole steps of that many percent (and to 100 when done), for a
    // run that reports thousands of quick steps, where a repaint for each percent would cost more
    // than anyone can see.
    WorkProgress(QProgressBar* bar, std::vector<QWidget*> disabled, std::function<void(int percent)> watcher = {},
                 int shownStep = 1);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // done of total steps; repaints when the bar moved, and at least every 100 ms otherwise, so
    // the window never freezes.
    void step(int done, int total);
    // The share done, 0 to 100, with the same repaints.
    void percent(int value) { step(value, 100); }
    // percent() as the callback the core's long jobs take.
    std::function<void(int percent)> callback() {
        return [this](int value) { percent(value); };
    }
    // The bar at 100, the buttons back.
    void finish();

private:
    QPointer<QProgressBar> bar_;
    std::vector<QPointer<QWidget>> disabled_;
    std::function<void(int)> watcher_;
    int shownStep_ = 1;
    std::chrono::steady_clock::time_point lastPaint_;
    bool finished_ = false;
};

// What every maintenance window starts with: the second background picture on its own surface,
// with a close button only, and its title label, centred, large and bold.
void attachMaintenanceSkin(common::KitSurface& kit);
QLabel* makeTitleLabel(QWidget* window, const char* name, const QRect& place, const char* title);

}  // namespace maintenance
