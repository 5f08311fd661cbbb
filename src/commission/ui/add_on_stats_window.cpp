/*
 * Shows the business add-on statistics of a period in a three-column grid and prints them. The
 * constructor loads the links and ratios once, and each run reuses them while reading the period's
 * sales lines afresh. A run passes the table check, then the check of its inputs, then the
 * reading, and fills the grid only when all three succeed. The chosen link's mode is kept between
 * runs and handed back by each finished view, and printing takes the grid together with the title
 * and period text that the run stored.
 */
#include "commission/ui/add_on_stats_window.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "commission/ui/stats_print.h"
#include "common/core/year_letters.h"
#include "common/ui/busy_window.h"
#include "common/ui/shared_dialogs.h"
#include "common/ui/show_result.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/report_sheet.h"
#include "runtime/ui/timer.h"

namespace commission {

namespace {

constexpr int kColumns = 3;
// The panel ends at 40 + 76 = 116, which leaves 6 pixels above the grid.
constexpr int kTitleHeight = 36, kPanelTop = 40, kPanelHeight = 76, kGridTop = 122;
constexpr int kButtonWidth = 64;
constexpr int kAddOnBusyPeriod = 500;
constexpr int kGreyRow = 0xECECEC;  // RGB (236, 236, 236)
constexpr int kAlignLeft = 4, kAlignCentre = 5;
// The shares add up to 0.5, so the columns fill half of the grid's width: at 984 pixels they are
// 196, 147 and 147 wide.
constexpr double kColumnShares[kColumns] = {0.2, 0.15, 0.15};

}  // namespace

AddOnStatsWindow::AddOnStatsWindow(const common::ModuleContext& ctx, QWidget* parent)
    : rt::Window(parent),
      ctx_(ctx),
      salesFolder_(ctx.salesDocFolder),
      commissionFolder_(ctx.commissionFolder),
      password_(ctx.tablePassword()),
      report_(std::make_unique<rt::ReportSheet>()) {
    setObjectName("AddOnStatsWindow");
    setCaption(kAddOnStatsTitle);
    resize(1000, 600);

    title_ = rt::makeControl<QLabel>(this, "标题标签", {0, 0, 1000, kTitleHeight}, kAddOnStatsTitle);
    QFont titleFont = title_->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    title_->setAlignment(Qt::AlignCenter);

    panel_ = rt::makeControl<QFrame>(this, "对账操作框", {8, kPanelTop, 984, kPanelHeight});
    panel_->setFrameShape(QFrame::StyledPanel);
    rt::makeControl<QLabel>(panel_, "标签1", {8, 6, 100, 24}, "1、统计时间");
    rt::makeControl<QLabel>(panel_, "标签2", {8, 40, 80, 26}, "开始时间：");
    start_ = rt::makeControl<rt::DateBox>(panel_, "日期框1", {90, 40, 140, 26});
    rt::makeControl<QLabel>(panel_, "标签3", {240, 40, 80, 26}, "结束时间：");
    end_ = rt::makeControl<rt::DateBox>(panel_, "日期框2", {322, 40, 140, 26});
    rt::makeControl<QLabel>(panel_, "标签4", {480, 6, 100, 24}, "2、统计方法");
    method_ = rt::makeControl<rt::ComboBox>(panel_, "方法框", {480, 40, 140, 26});
    for (const char* caption : kAddOnMethodCaptions) method_->add(caption);
    rt::makeControl<QLabel>(panel_, "标签5", {636, 6, 100, 24}, "3、附加名称");
    link_ = rt::makeControl<rt::ComboBox>(panel_, "提成人框", {636, 40, 180, 26});
    // A name may be typed; it is looked up as typed and never joins the list.
    link_->setEditable(true);
    link_->setInsertPolicy(QComboBox::NoInsert);
    link_->add(kAllAddOnLinks);
    run_ = rt::makeControl<QPushButton>(panel_, "统计", {840, 38, kButtonWidth, 30}, "统计");
    print_ = rt::makeControl<QPushButton>(panel_, "打印", {910, 38, kButtonWidth, 30}, "打印");

    grid_ = new rt::Grid(this, "提成统计表");
    grid_->setGeometry(8, kGridTop, 984, 470);
    grid_->setEditable(false);
    busy_ = rt::makeControl<rt::Timer>(this, "时钟1");

    connect(method_, &rt::ComboBox::chosen, this, [this](int index) { methodChosen(index); });
    connect(link_, &rt::ComboBox::chosen, this, [this](int index) { linkChosen(index); });
    connect(run_, &QPushButton::clicked, this, [this] { runStatistics(); });
    connect(print_, &QPushButton::clicked, this, [this] { printStatistics(); });

    maximise();
    start_->setValue(rt::today());
    end_->setValue(rt::today());
    yearLetters_ = common::yearToLetters(start_->value().year);

    // A table refused here gives no links and no ratios, so no run computes from it.
    tablesCheck_ = checkAddOnTables(session_, commissionFolder_, password_);
    std::string unread;
    if (tablesCheck_.ok) links_ = loadAddOnLinks(session_, commissionFolder_, password_, &unread);
    // Ratios are read only when the links came through without an error, so the first message is
    // the one that gets shown.
    if (tablesCheck_.ok && unread.empty()) ratios_ = loadAddOnRatios(session_, commissionFolder_, password_, &unread);
    // A table that opened but could not be read through is refused as the check refuses one that
    // would not open.
    if (!unread.empty()) {
        links_.clear();
        ratios_ = {};
        tablesCheck_ = common::RuleResult::failure(unread, common::NoticeIcon::Error);
    }
    // Links follow the all-links entry in the order of links_, and linkChosen relies on this to
    // find link k at links_[k - 1]. Sorting or filtering the box alone would select the wrong
    // mode.
    for (const AddOnLink& link : links_) link_->add(link.name);

    grid_->setFixedRows(1);
    grid_->setFixedCols(0);
    grid_->setColCount(kColumns);
    grid_->setRowCount(1);
    grid_->setRowTexts(0, {kAddOnHeader[0], kAddOnHeader[1], kAddOnHeader[2]});
    grid_->setAlignment({0, 0, 1, kColumns}, kAlignCentre);

    // No entry is chosen in either box when the window opens.
    method_->setCurrent(-1);
    link_->setCurrent(-1);
    link_->setText("");
    // Laid out after setColCount, because the column widths are set per column and need the three
    // columns to exist.
    onResized(width(), height());
    // A refusal is shown on opening but leaves the window open; runStatistics shows it again and
    // stops there.
    common::showResult(tablesCheck_);
}

// Defined where rt::ReportSheet is a complete type, which deleting it through report_ requires.
AddOnStatsWindow::~AddOnStatsWindow() = default;

// Grouping by link takes no single link, so the box is emptied as well as disabled: the next
// request then carries an empty linkText and allLinks false instead of an earlier choice.
void AddOnStatsWindow::methodChosen(int index) {
    if (index == static_cast<int>(AddOnMethod::ByLink)) {
        link_->setCurrent(-1);
        link_->setText("");
        link_->setEnabled(false);
        return;
    }
    link_->setEnabled(true);
}

// Choosing entry 0 leaves currentMode_ as it was, and so does an index beyond the links.
void AddOnStatsWindow::linkChosen(int index) {
    // Entry 0 is "所有关联人"; entry k is link k.
    if (index >= 1 && index <= static_cast<int>(links_.size())) currentMode_ = links_[static_cast<size_t>(index - 1)].mode;
}

void AddOnStatsWindow::runStatistics() {
    // A click that arrives while a run is still marked busy is dropped, so two runs never fill the
    // grid together.
    if (busy_->busy()) return;
    if (!common::showResult(tablesCheck_)) return;
    const rt::DateTime start = start_->value(), end = end_->value();
    // An empty method box becomes -1, which matches no entry of the box; checkAddOnRun has to
    // judge it before the value is used to build rows.
    const AddOnMethod method = static_cast<AddOnMethod>(method_->text().empty() ? -1 : method_->current());
    if (!common::showResult(checkAddOnRun(start, end, method))) return;
    yearLetters_ = common::yearToLetters(start.year);
    periodText_ = commission::periodText(start, end);

    AddOnRequest request;
    request.method = method;
    request.allLinks = link_->current() == 0;
    request.linkText = link_->text();
    request.currentMode = currentMode_;
    busy_->setPeriod(kAddOnBusyPeriod);
    common::showBusyWindow(common::BusyModule::Statistics, busy_, this);
    const PeriodSelection lines = selectPeriodLines(session_, salesFolder_, password_, start, end);
    AddOnView view;
    if (lines.result.ok) view = addOnViewRows(request, links_, ratios_, lines.lines);
    // The busy period ends before the result is examined, so a failed reading also clears it and
    // its message does not appear under a busy window.
    busy_->setPeriod(0);
    // Leaving here keeps the rows, mode and report title of the previous run.
    if (!common::showResult(lines.result)) return;
    currentMode_ = view.currentMode;
    fillGrid(addOnKeyCaption(method), view.rows);
    reportTitle_ = addOnReportTitle(request.allLinks, request.linkText);
}

// Cutting the grid back to its header row drops the previous run's rows. The first header cell
// changes with the method, as it names what the rows are keyed by. Titles are merged across the
// columns, closing and share rows are bold on grey, and key rows keep the plain style.
void AddOnStatsWindow::fillGrid(const std::string& caption, const std::vector<AddOnRow>& rows) {
    grid_->setRowCount(1);
    grid_->setText(0, 0, caption);
    for (const AddOnRow& r : rows) {
        const int row = grid_->appendRow();
        grid_->setRowTexts(row, r.cells);
        switch (r.kind) {
        case AddOnRowKind::LinkTitle:
            grid_->merge({row, 0, 1, kColumns});
            grid_->setBold({row, 0, 1, kColumns}, true);
            grid_->setAlignment({row, 0, 1, kColumns}, kAlignLeft);
            break;
        case AddOnRowKind::Closing:
        case AddOnRowKind::LinkShare:
            grid_->setBold({row, 0, 1, kColumns}, true);
            grid_->setBackColor({row, 0, 1, kColumns}, kGreyRow);
            break;
        case AddOnRowKind::Key: break;
        }
    }
}

// The heading comes from the strings stored by runStatistics, so changing the dates or the link
// afterwards does not alter what is printed.
bool AddOnStatsWindow::printStatistics() {
    return printStatisticsGrid(*grid_, *report_, commissionFolder_, reportTitle_, periodText_);
}

// The order matters: the print button is placed from the panel's new width, the run button from
// the print button, and the link box takes what remains. At W = 1000 the panel is 984 wide, the
// buttons land at 912 and 842, and the box gets 842 - 636 - 4 = 202 pixels. It never shrinks below
// 120.
void AddOnStatsWindow::onResized(int W, int H) {
    title_->setGeometry(0, title_->y(), W, title_->height());
    panel_->setGeometry(8, panel_->y(), W - 16, panel_->height());
    grid_->setGeometry(8, kGridTop, W - 16, H - kGridTop - 8);
    print_->move(panel_->width() - print_->width() - 8, print_->y());
    run_->move(print_->x() - run_->width() - 6, run_->y());
    link_->resize(std::max(120, run_->x() - link_->x() - 4), link_->height());
    for (int c = 0; c < kColumns; ++c) grid_->setColumnWidth(c, static_cast<int>(grid_->width() * kColumnShares[c]));
}

void openAddOnStatsWindow(const common::ModuleContext& ctx) {
    // The window lives on the stack and is destroyed when loadWindow returns, so nothing may keep
    // a pointer to it.
    AddOnStatsWindow w(ctx);
    w.loadWindow(common::ownerWindow(ctx), true);
}

}  // namespace commission
