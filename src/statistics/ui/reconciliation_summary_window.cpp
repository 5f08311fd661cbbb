/*
 * Takes a period and a customer from its boxes, has the core summarise the matching reconciliation
 * notes of the kept bills, and lists them with their total in a printable grid. The constructor
 * fixes the year letters and the bill header path from today's date, and later runs reuse that
 * path together with the filter. The tick boxes enable the inputs and travel in the filter as
 * flags beside the values. A run replaces what is below the two title rows only after the core has
 * succeeded. The window is run modally and deletes itself when closed.
 */
#include "statistics/ui/reconciliation_summary_window.h"

#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "bills/bills.h"
#include "common/core/year_letters.h"
#include "common/ui/grid_print_settings.h"
#include "common/ui/shared_dialogs.h"
#include "common/ui/show_result.h"
#include "partners/partners.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "statistics/core/partner_names.h"
#include "statistics/statistics_windows.h"

namespace statistics {

namespace {

// The panel's top of 40, its height of 76 and a gap of 4.
constexpr int kGridTop = 120;
constexpr int kButtonWidth = 56;
// Row 0 takes the title of the last run, row 1 the column headings.
constexpr int kTitleRows = 2;

}  // namespace

ReconciliationSummaryWindow::ReconciliationSummaryWindow(const StatisticsContext& ctx, QWidget* parent)
    : rt::Window(parent), ctx_(ctx), password_(ctx.dbPassword) {
    setObjectName("ReconciliationSummaryWindow");
    setCaption(kReconciliationLabel);
    resize(1000, 600);

    title_ = rt::makeControl<QLabel>(this, "标签4", {0, 0, 1000, 36}, kReconciliationLabel);
    QFont titleFont = title_->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    title_->setAlignment(Qt::AlignCenter);
    panel_ = rt::makeControl<QFrame>(this, "对账操作框", {8, 40, 984, 76});
    panel_->setFrameShape(QFrame::StyledPanel);
    byPeriod_ = rt::makeControl<QCheckBox>(panel_, "选择框1", {8, 8, 140, 26}, "是否指定时间");
    rt::makeControl<QLabel>(panel_, "标签1", {156, 8, 80, 26}, "开始时间：");
    start_ = rt::makeControl<rt::DateBox>(panel_, "日期框1", {238, 8, 150, 26});
    rt::makeControl<QLabel>(panel_, "标签2", {400, 8, 80, 26}, "结束时间：");
    end_ = rt::makeControl<rt::DateBox>(panel_, "日期框2", {482, 8, 150, 26});
    byCustomer_ = rt::makeControl<QCheckBox>(panel_, "选择框2", {8, 42, 140, 26}, "是否指定客户");
    rt::makeControl<QLabel>(panel_, "标签3", {400, 42, 80, 26}, "客户名称：");
    customer_ = rt::makeControl<rt::ComboBox>(panel_, "客户名称框", {491, 42, 300, 26});
    customer_->setEditable(true);
    run_ = rt::makeControl<QPushButton>(panel_, "统计", {860, 40, kButtonWidth, 30}, "统计");
    print_ = rt::makeControl<QPushButton>(panel_, "打印按钮", {920, 40, kButtonWidth, 30}, "打印");
    grid_ = new rt::Grid(this, "对账查询表");
    grid_->setGeometry(8, kGridTop, 984, 472);
    grid_->setEditable(false);

    connect(byPeriod_, &QCheckBox::clicked, this, [this] { showPeriodTick(); });
    connect(byCustomer_, &QCheckBox::clicked, this, [this] { showCustomerTick(); });
    connect(run_, &QPushButton::clicked, this, [this] { summariseReconciliationNotes(); });
    connect(print_, &QPushButton::clicked, this, [this] { printSummary(); });

    maximise();
    // The dates are set before the year letters are taken from the start box. Changing that box
    // later leaves yearPrefix_ and billHeaderPath_ as they are.
    start_->setValue(rt::today());
    end_->setValue(rt::today());
    yearPrefix_ = common::yearToLetters(start_->value().year);
    billHeaderPath_ = bills::keptHeaderPath(ctx_.salesFolder, yearPrefix_);
    // A missing header table is reported, but the window still opens.
    if (!rt::exists(billHeaderPath_)) rt::messageBox(kNoBillData, kReconciliationLabel);
    std::string namesError;
    for (const std::string& name : partnerNames(session_, partners::customerTable().pathIn(ctx_.customerFolder),
                                                password_, NameRepeats::Keep, &namesError))
        customer_->add(name);
    // Names read before an error are already in the box when the message appears.
    if (!namesError.empty()) common::showResult(common::RuleResult::failure(namesError, common::NoticeIcon::Error));
    customer_->setText(kDefaultCustomerText);

    // The columns are set before the heading texts and the merge that need them.
    grid_->setFixedRows(kTitleRows);
    grid_->setFixedCols(0);
    grid_->setColCount(kReconciliationColumns);
    grid_->setRowCount(kTitleRows);
    grid_->setRowTexts(1, reconciliationHeader());
    grid_->merge({0, 0, 1, kReconciliationColumns});
    grid_->setBold({1, 0, 1, kReconciliationColumns}, true);
    grid_->setAlignment({0, 0, kTitleRows, kReconciliationColumns}, 5);

    // Matches the two unticked boxes. Calling showPeriodTick and showCustomerTick here would also
    // replace the opening captions.
    start_->setEnabled(false);
    end_->setEnabled(false);
    customer_->setEnabled(false);
}

// Runs on the clicked signal, when isChecked already gives the new state. Qt does not send that
// signal for setChecked, so code that ticks the box must call this itself.
void ReconciliationSummaryWindow::showPeriodTick() {
    const bool on = byPeriod_->isChecked();
    byPeriod_->setText(QString::fromUtf8(on ? "指定统计时间" : "取消指定时间"));
    start_->setEnabled(on);
    end_->setEnabled(on);
}

// Unticking leaves the name in the box, so it is there again when the box is ticked.
void ReconciliationSummaryWindow::showCustomerTick() {
    const bool on = byCustomer_->isChecked();
    byCustomer_->setText(QString::fromUtf8(on ? "指定客户名称" : "取消指定统计"));
    customer_->setEnabled(on);
}

// Dates and customer are copied even when their boxes are disabled; byPeriod and byCustomer tell
// whether they were chosen.
ReconciliationFilter ReconciliationSummaryWindow::filterOfBoxes() const {
    ReconciliationFilter f;
    f.byPeriod = byPeriod_->isChecked();
    f.byCustomer = byCustomer_->isChecked();
    f.start = start_->value();
    f.end = end_->value();
    f.customer = customer_->text();
    return f;
}

void ReconciliationSummaryWindow::summariseReconciliationNotes() {
    // Read once, so that the sources and the summary work from the same choice.
    const ReconciliationFilter filter = filterOfBoxes();
    const ReconciliationSummary summary = statistics::summariseReconciliationNotes(
        session_, reconciliationSources(ctx_.salesFolder, billHeaderPath_, filter), password_, filter);
    // Returning here leaves the previous list and its title in place.
    if (!common::showResult(summary.result)) return;
    reportTitle_ = summary.title;
    // Cutting back to the title rows removes the rows of the run before.
    grid_->setRowCount(kTitleRows);
    grid_->setText(0, 0, reportTitle_);
    for (const auto& cells : summary.rows) grid_->setRowTexts(grid_->appendRow(), cells);
    // The total is optional, and without one no total row is added. With three bills, rows 2 to 4
    // list them and row 5 takes the total.
    if (summary.total) {
        const int row = grid_->appendRow();
        grid_->setText(row, 0, kReconciliationTotal);
        grid_->setText(row, kReconciliationAmountColumn, rt::numberText(*summary.total));
    }
}

// Passes a fixed print title; the title of the run itself stands in row 0 of the grid.
bool ReconciliationSummaryWindow::printSummary() {
    return common::setupGridPrintPage(*grid_, kReconciliationPrintTitle, ctx_.goodsFolder + "\\dycc.ini",
                                      kReconciliationPrintSection);
}

// Each step uses the one before it. At a width of 1000 the panel is 984 wide, the print button
// moves to 920, the run button to 862, and the customer box gets 862 - 491 - 4 = 367.
void ReconciliationSummaryWindow::onResized(int W, int H) {
    title_->setGeometry(0, title_->y(), W, title_->height());
    panel_->setGeometry(8, panel_->y(), W - 16, panel_->height());
    grid_->setGeometry(8, kGridTop, W - 16, H - kGridTop - 8);
    print_->move(panel_->width() - print_->width() - 8, print_->y());
    run_->move(print_->x() - print_->width() - 2, run_->y());
    customer_->resize(run_->x() - customer_->x() - 4, customer_->height());
    // Taken after the grid has its new geometry, because the widths depend on it.
    const auto widths = reconciliationColumnWidths(grid_->width());
    for (int c = 0; c < kReconciliationColumns; ++c) grid_->setColumnWidth(c, widths[static_cast<size_t>(c)]);
}

// The owner goes to loadWindow and not to the constructor. The window is freed on closing, so w
// must not be used after the modal call returns.
void runReconciliationSummary(const StatisticsContext& ctx, QWidget* owner) {
    auto* w = new ReconciliationSummaryWindow(ctx);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->loadWindow(owner, true);
}

void openReconciliationSummary(const StatisticsContext& ctx) { runReconciliationSummary(ctx, common::ownerWindow(ctx.module)); }

}  // namespace statistics
