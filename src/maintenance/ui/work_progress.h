#pragma once
// The bar of a long maintenance run: while one lives, the window's buttons are disabled, the bar
// shows the share of the steps done, and the window repaints between steps, so a run over
// thousands of goods or files never leaves a frozen window. Pending clicks and keys are not run.

#include <QPointer>
#include <chrono>
#include <vector>

class QProgressBar;
class QWidget;

namespace maintenance {

class WorkProgress {
public:
    WorkProgress(QProgressBar* bar, std::vector<QWidget*> disabled);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // done of total steps; repaints when the bar moved, and at least every 100 ms otherwise.
    void step(int done, int total);
    // The bar at 100, the buttons back.
    void finish();

private:
    QPointer<QProgressBar> bar_;
    std::vector<QPointer<QWidget>> disabled_;
    std::chrono::steady_clock::time_point lastPaint_;
    bool finished_ = false;
};

}  // namespace maintenance
