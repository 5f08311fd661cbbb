#include "maintenance/ui/work_progress.h"

#include <QProgressBar>
#include <QWidget>

#include "runtime/ui/app_runtime.h"

namespace maintenance {

namespace {
constexpr auto kRepaintEvery = std::chrono::milliseconds(100);
}

WorkProgress::WorkProgress(QProgressBar* bar, std::vector<QWidget*> disabled)
    : bar_(bar), lastPaint_(std::chrono::steady_clock::now()) {
    for (QWidget* w : disabled) {
        if (!w || !w->isEnabled()) continue;
        w->setEnabled(false);
        disabled_.emplace_back(w);
    }
    if (bar_) {
        bar_->setRange(0, 100);
        bar_->setValue(0);
        bar_->show();
    }
    rt::processPendingEvents();
}

WorkProgress::~WorkProgress() { finish(); }

void WorkProgress::step(int done, int total) {
    if (finished_) return;
    const int value = total > 0 ? static_cast<int>(100LL * std::min(done, total) / total) : 0;
    const bool moved = bar_ && bar_->value() != value;
    if (moved) bar_->setValue(value);
    const auto now = std::chrono::steady_clock::now();
    if (moved || now - lastPaint_ >= kRepaintEvery) {
        lastPaint_ = now;
        rt::processPendingEvents();
    }
}

void WorkProgress::finish() {
    if (finished_) return;
    finished_ = true;
    if (bar_) bar_->setValue(100);
    for (auto& w : disabled_)
        if (w) w->setEnabled(true);
}

}  // namespace maintenance
