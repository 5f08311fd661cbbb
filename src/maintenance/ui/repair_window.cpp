/*
 * Runs the data repair from one button and shows its record in the box. runRepair clears the box,
 * lets the core work through session_ while WorkProgress moves the bar, then shows either the
 * failure or the cleaned-up text.
 */
#include "maintenance/ui/repair_window.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "common/ui/kit_facade.h"
#include "common/ui/show_result.h"
#include "maintenance/core/data_repair.h"
#include "maintenance/ui/work_progress.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/ui/make_control.h"

namespace maintenance {

RepairWindow::RepairWindow(const common::ModuleContext& ctx, QWidget* parent)
    : rt::Window(parent), ctx_(ctx), kit_(std::make_unique<common::KitSurface>(this)) {
    setObjectName("RepairWindow");
    setCaption("数据修复");
    resize(628, 271);
    attachMaintenanceSkin(*kit_);
    makeTitleLabel(this, "透明标签2", {5, 16, 616, 32}, "数据修复");
    rt::makeControl<QLabel>(this, "透明标签1", {16, 48, 596, 22}, "错误以及错误修复情况记录：");
    errors_ = rt::makeControl<QPlainTextEdit>(this, "错误汇总框", {16, 72, 596, 136});
    errors_->setReadOnly(true);
    bar_ = rt::makeControl<QProgressBar>(this, "进度条1", {120, 218, 400, 22});
    bar_->setRange(0, 100);
    bar_->setValue(0);
    start_ = rt::makeControl<QPushButton>(this, "按钮2", {525, 218, 76, 22}, "开始修复");
    state_ = rt::makeControl<QLabel>(this, "标签1", {16, 244, 200, 24}, "修复正在运行");
    state_->hide();
    connect(start_, &QPushButton::clicked, this, [this] { runRepair(); });
}

// Defined here because the header only declares KitSurface, and unique_ptr needs the full type to
// delete it.
RepairWindow::~RepairWindow() = default;

bool RepairWindow::runRepair() {
    state_->setText(QString::fromStdString(kRepairRunning));
    state_->show();
    errors_->clear();
    RepairOutcome out;
    {
        // The block ends the progress before a result is shown, so the button is enabled again by
        // then. While it lives the disabled button keeps a second run from starting.
        WorkProgress progress(bar_, {start_});
        out = runDataRepair(session_, repairPlacesUnder(rt::dataRoot()), ctx_.tablePassword(),
                            [&](int done, int total) { progress.step(done, total); });
    }
    if (!out.result.ok) {
        common::showResult(out.result);
        return false;
    }
    // The text comes with Windows line ends and may open with one: "\r\nA\r\nB" becomes "\nA\nB"
    // and is shown as "A\nB", with no blank first line.
    QString box = QString::fromStdString(out.boxText);
    box.replace("\r\n", "\n");
    if (box.startsWith('\n')) box.remove(0, 1);
    errors_->setPlainText(box);
    common::showResult(out.result);
    return true;
}

}  // namespace maintenance
