/*
 * Lets the user pick a year and month and carries the balances of that period forward. Each start
 * makes a plan from the two texts as typed, and the plan is run only if its result is ok and the
 * user has agreed to replace any rows the period already has. The window itself keeps just the
 * context and its controls; module and plan are made anew each time.
 */
#include "accounting/ledgers/ui/year_end_carry_window.h"

#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "accounting/core/accounting_module.h"
#include "accounting/ledgers/core/year_end_carry.h"
#include "common/core/manual.h"
#include "common/ui/busy_window.h"
#include "common/ui/show_result.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/timer.h"

namespace accounting {

YearEndCarryWindow::YearEndCarryWindow(AccountingContext ctx, QWidget* parent)
    : rt::Window(parent), ctx_(std::move(ctx)) {
    setObjectName("YearEndCarryWindow");
    setCaption(kYearEndCarryTitle);
    resize(360, 170);

    rt::makeControl<QLabel>(this, "标签1", {30, 30, 70, 24}, "结转年度");
    yearBox_ = rt::makeControl<QLineEdit>(this, "编辑框1", {104, 30, 90, 24});
    rt::makeControl<QLabel>(this, "标签2", {200, 30, 24, 24}, "年");
    rt::makeControl<QLabel>(this, "标签3", {30, 70, 70, 24}, "结转月份");
    monthBox_ = rt::makeControl<QLineEdit>(this, "编辑框2", {104, 70, 90, 24});
    rt::makeControl<QLabel>(this, "标签4", {200, 70, 24, 24}, "月");
    startButton_ = rt::makeControl<QPushButton>(this, "按钮2", {240, 48, 96, 30}, "开始结转");
    clock_ = rt::makeControl<rt::Timer>(this, "时钟1");

    const QDate today = QDate::currentDate();
    yearBox_->setText(QString::number(today.year()));
    monthBox_->setText(QString::number(today.month()));
    connect(startButton_, &QPushButton::clicked, this, [this] { carryBalancesForward(); });
}

void YearEndCarryWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        rt::help(common::kManualFile, kYearEndCarryHelpTopic);
        return;
    }
    // Keys other than F1 go on to the base class, so its own key handling still works.
    rt::Window::keyPressEvent(event);
}

void YearEndCarryWindow::carryBalancesForward() {
    AccountingModule module(ctx_);
    const CarryPlan plan = planCarryForward(module, rt::ss(yearBox_->text()), rt::ss(monthBox_->text()));
    if (!plan.result.ok) {
        common::showResult(plan.result);
        return;
    }
    // Asked only when the period has rows. An answer other than Yes leaves before the busy strip
    // shows and before the carry forward runs.
    if (plan.periodHasRows &&
        rt::messageBox(kCarryOverwriteQuestion, "", rt::kButtonsYesNo + rt::kIconQuestion) != rt::kYes)
        return;
    clock_->setPeriod(500);
    common::showBusyWindow(common::BusyModule::Finance, clock_, this);
    // The namespace picks the free function over this method of the same name. Its result is held
    // back until the timer is off, so the message does not appear during the busy state.
    const common::RuleResult result = accounting::carryBalancesForward(module, plan);
    clock_->setPeriod(0);
    common::showResult(result);
}

}  // namespace accounting
