/*
 * Keeps a window alive during a long run on its own thread: the constructor disables the widgets
 * and resets the bar, step moves the bar and processes events, and finish, also called by the
 * destructor, undoes the disabling. The helpers at the end give the maintenance windows their
 * common look.
 */
#include "maintenance/ui/work_progress.h"

#include <algorithm>

#include <QLabel>
#include <QProgressBar>
#include <QWidget>

#include "common/core/kit_layout.h"
#include "common/ui/kit_facade.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/make_control.h"

namespace maintenance {

namespace {
constexpr auto kRepaintEvery = std::chrono::milliseconds(100);
}

WorkProgress::WorkProgress(QProgressBar* bar, std::vector<QWidget*> disabled, std::function<void(int)> watcher,
                           int shownStep)
    : bar_(bar), watcher_(std::move(watcher)), shownStep_(std::clamp(shownStep, 1, 100)),
      lastPaint_(std::chrono::steady_clock::now()) {
    for (QWidget* w : disabled) {
        // Widgets already disabled are not recorded, so finish does not enable something the
        // window had off before the run.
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
    // The long long product cannot overflow on large counts, done is capped at total, and a total
    // of 0 gives 0.
    const int share = total > 0 ? static_cast<int>(100LL * std::min(done, total) / total) : 0;
    // With shownStep 5, step(37, 200) is a share of 18 and shows 15; a full share shows 100
    // whatever the step.
    const int value = share >= 100 ? 100 : share - share % shownStep_;
    const bool moved = bar_ && bar_->value() != value;
    if (moved) bar_->setValue(value);
    const auto now = std::chrono::steady_clock::now();
    if (moved || now - lastPaint_ >= kRepaintEvery) {
        lastPaint_ = now;
        rt::processPendingEvents();
    }
    if (watcher_) watcher_(value);
}

void WorkProgress::finish() {
    if (finished_) return;
    finished_ = true;
    if (bar_) bar_->setValue(100);
    for (auto& w : disabled_)
        if (w) w->setEnabled(true);
}

void attachMaintenanceSkin(common::KitSurface& kit) {
    kit.attach(rt::readAll(common::secondBackgroundPicturePath(rt::dataRoot())).value_or(""), common::kCaptionClose);
}

QLabel* makeTitleLabel(QWidget* window, const char* name, const QRect& place, const char* title) {
    auto* label = rt::makeControl<QLabel>(window, name, place, title);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSize(font.pointSize() + 6);
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace maintenance
