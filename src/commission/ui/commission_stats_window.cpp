/*
 * Runs the two commission statistics windows on a shared base. The base builds the period row, the
 * buttons and the grid; each derived constructor then calls finishPanel() to add the method and
 * person boxes. run() collects the input into a StatsRequest, lets fillRequest() add to it and
 * hands it to the derived build(), whose StatsView show() writes into the grid. layout_ keeps the
 * table shape for later resizes, and the stored title and period text feed print().
 */
#include "commission/ui/commission_stats_window.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "commission/core/commission_persons.h"
#include "commission/ui/stats_print.h"
#include "common/ui/busy_window.h"
#include "common/ui/shared_dialogs.h"
#include "common/ui/show_result.h"
#include "runtime/data/date_time.h"
#include "runtime/ui/colors.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/report_sheet.h"
#include "runtime/ui/timer.h"

namespace commission {

namespace {

// Panel top plus panel height plus a gap of 8 (40 + 80 + 8), so the three change together.
constexpr int kStatsGridTop = 128;
constexpr int kStatsPanelTop = 40;
constexpr int kStatsPanelHeight = 80;
constexpr int kStatsButtonWidth = 56;
constexpr int kRowHeight = 26;
constexpr int kCentred = 5, kLeftMiddle = 4;
constexpr int kTotalsBack = rt::rgb(236, 236, 236);
constexpr int kCommissionBusyPeriod = 500;

}  // namespace

// method_ and person_ are still null when this returns: the derived constructor has to call
// finishPanel() before it uses methodBox() or personBox().
CommissionStatsWindow::CommissionStatsWindow(const common::ModuleContext& ctx, const char* objectName, QWidget* parent)
    : rt::Window(parent), ctx_(ctx), password_(ctx.tablePassword()), report_(std::make_unique<rt::ReportSheet>()) {
    setObjectName(objectName);
    setCaption(kStatsLabel);
    resize(1024, 600);

    title_ = rt::makeControl<QLabel>(this, "标签4", {0, 0, 1024, 36}, kStatsLabel);
    QFont titleFont = title_->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    title_->setAlignment(Qt::AlignCenter);
    panel_ = rt::makeControl<QFrame>(this, "对账操作框", {8, kStatsPanelTop, 1008, kStatsPanelHeight});
    panel_->setFrameShape(QFrame::StyledPanel);
    rt::makeControl<QLabel>(panel_, "标签1", {8, 8, 90, kRowHeight}, "1、统计时间");
    rt::makeControl<QLabel>(panel_, "标签2", {100, 8, 70, kRowHeight}, "开始时间：");
    start_ = rt::makeControl<rt::DateBox>(panel_, "日期框1", {172, 8, 140, kRowHeight});
    rt::makeControl<QLabel>(panel_, "标签3", {322, 8, 70, kRowHeight}, "结束时间：");
    end_ = rt::makeControl<rt::DateBox>(panel_, "日期框2", {394, 8, 140, kRowHeight});
    run_ = rt::makeControl<QPushButton>(panel_, "统计", {880, 40, kStatsButtonWidth, 30}, "统计");
    print_ = rt::makeControl<QPushButton>(panel_, "打印", {940, 40, kStatsButtonWidth, 30}, "打印");
    grid_ = new rt::Grid(this, kStatsPrintSection);
    grid_->setGeometry(8, kStatsGridTop, 1008, 464);
    grid_->setEditable(false);
    busy_ = rt::makeControl<rt::Timer>(this, "时钟1");
    layOut(StatsLayout::Summary, "");

    start_->setValue(rt::today());
    end_->setValue(rt::today());
    connect(run_, &QPushButton::clicked, this, [this] { run(); });
    connect(print_, &QPushButton::clicked, this, [this] { print(); });
}

CommissionStatsWindow::~CommissionStatsWindow() { session_.closeAll(); }

// The offsets follow x: with x = 300 the method box starts at 382 and the person box at 614. The
// person box's width of 200 is provisional; the onResized() call at the end stretches it towards
// the run button.
void CommissionStatsWindow::finishPanel(int x, const char* methodCaption, const char* personCaption) {
    rt::makeControl<QLabel>(panel_, "标签5", {x, kSecondRowY, 80, kRowHeight}, methodCaption);
    method_ = rt::makeControl<rt::ComboBox>(panel_, "方法框", {x + 82, kSecondRowY, 130, kRowHeight});
    rt::makeControl<QLabel>(panel_, "标签6", {x + 222, kSecondRowY, 90, kRowHeight}, personCaption);
    person_ = rt::makeControl<rt::ComboBox>(panel_, "提成人框", {x + 314, kSecondRowY, 200, kRowHeight});
    // A name may be typed as well as chosen; it is compared exactly as typed.
    person_->setEditable(true);
    std::string unread;
    for (const std::string& name : commissionPersonBoxEntries(session_, ctx_.hrFolder, password_, &unread))
        person_->add(name);
    // The box only offers names; a damaged persons table is said once, as the window opens.
    if (!unread.empty()) common::showResult(common::RuleResult::failure(unread, common::NoticeIcon::Error));
    // Nothing is preselected: an untouched box sends an empty person, and allPersons stays false
    // until the first entry is picked.
    person_->setCurrent(-1);
    person_->setText("");
    connect(method_, &rt::ComboBox::chosen, this, [this](int index) { methodChosen(index); });
    maximise();
    onResized(width(), height());
}

// index counts from 0 but kByPersonMethod from 1, as StatsRequest::method does. Leaving the person
// summary enables the box again without bringing back the cleared name.
void CommissionStatsWindow::methodChosen(int index) {
    // The person summary lists every person and takes no one from the box.
    if (index + 1 == kByPersonMethod) {
        person_->setCurrent(-1);
        person_->setText("");
        person_->setEnabled(false);
    } else {
        person_->setEnabled(true);
    }
}

void CommissionStatsWindow::run() {
    if (busy_->busy()) return;
    StatsRequest r;
    r.salesFolder = ctx_.salesDocFolder;
    r.password = password_;
    r.start = start_->value();
    r.end = end_->value();
    // Methods are numbered from 1 and 0 stands for no choice: the third entry has index 2 and is
    // sent as 3.
    r.method = method_->text().empty() ? 0 : method_->current() + 1;
    r.person = person_->text();
    // The first entry chosen and still showing; a name typed over it is that person.
    r.allPersons = person_->current() == 0 && r.person == kAllPersons;
    fillRequest(r);
    // Must be set before the busy window opens, since that window watches it. It returns to 0
    // before any message is shown.
    busy_->setPeriod(kCommissionBusyPeriod);
    common::showBusyWindow(common::BusyModule::Statistics, busy_, this);
    const StatsView view = build(r);
    busy_->setPeriod(0);
    if (!view.periodText.empty()) periodText_ = view.periodText;
    // A failed result or an unbuilt view leaves the grid and report title of the previous run
    // standing.
    if (!common::showResult(view.result) || !view.built) return;
    show(view);
    reportTitle_ = view.title;
}

// Cuts the grid back to its heading rows. Merges are undone first because they belong to the
// previous layout, and layout_ is recorded for onResized().
void CommissionStatsWindow::layOut(StatsLayout layout, const std::string& caption) {
    layout_ = layout;
    const int headerRows = headerRowsOf(layout), columns = columnsOf(layout);
    grid_->clear();
    grid_->unmergeAll();
    grid_->setRowCount(headerRows);
    grid_->setColCount(columns);
    grid_->setFixedRows(headerRows);
    grid_->setFixedCols(0);
    const auto headers = headerTextsOf(layout, caption);
    for (std::size_t r = 0; r < headers.size(); ++r) grid_->setRowTexts(static_cast<int>(r), headers[r]);
    // Areas are row, column, row count, column count. Columns 3 to 5 share a heading in row 0
    // above their own in row 1, while 0, 1, 2 and 6 span both rows, so this layout needs two
    // heading rows and seven columns.
    if (layout == StatsLayout::ByBill) {
        grid_->merge({0, 3, 1, 3});
        for (int c : {0, 1, 2, 6}) grid_->merge({0, c, 2, 1});
    }
    grid_->setAlignment({0, 0, headerRows, columns}, kCentred);
    const auto widths = columnWidthsOf(layout, grid_->width());
    for (int c = 0; c < columns; ++c) grid_->setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
}

void CommissionStatsWindow::show(const StatsView& view) {
    layOut(view.layout, view.caption);
    // layOut() has just left the headings alone, so the row count is also the first data row: 2
    // heading rows and 100 data rows make 102, with the first entry in row 2.
    const int first = grid_->rowCount(), columns = grid_->colCount();
    // The rows go in at once: a detail view of a busy month holds thousands.
    grid_->setRowCount(first + static_cast<int>(view.rows.size()));
    for (std::size_t i = 0; i < view.rows.size(); ++i) {
        const int row = first + static_cast<int>(i);
        const StatsRow& r = view.rows[i];
        grid_->setRowTexts(row, r.cells);
        if (r.style == StatsRowStyle::Person) {
            grid_->merge({row, 0, 1, columns});
            grid_->setBold({row, 0, 1, columns}, true);
            grid_->setAlignment({row, 0, 1, columns}, kLeftMiddle);
        } else if (r.style == StatsRowStyle::Totals) {
            grid_->setBold({row, 0, 1, columns}, true);
            grid_->setBackColor({row, 0, 1, columns}, kTotalsBack);
        }
    }
}

// The heading uses the stored texts, not the boxes, so changing the dates after a run does not
// alter it.
bool CommissionStatsWindow::print() {
    return printStatisticsGrid(*grid_, *report_, ctx_.commissionFolder, reportTitle_, periodText_);
}

// Works from right to left, so the order matters: print hangs on the panel's new edge, run on
// print, and the person box ends before run. At width 1024 the panel is 1008 wide, print stands at
// 944 and run at 886; a person box at 614 gets 886 - 614 - 4 = 268. It is null until finishPanel()
// has run.
void CommissionStatsWindow::onResized(int W, int H) {
    title_->setGeometry(0, title_->y(), W, title_->height());
    panel_->setGeometry(8, panel_->y(), W - 16, panel_->height());
    grid_->setGeometry(8, kStatsGridTop, W - 16, H - kStatsGridTop - 8);
    print_->move(panel_->width() - print_->width() - 8, print_->y());
    run_->move(print_->x() - run_->width() - 2, run_->y());
    if (person_) person_->resize(std::max(80, run_->x() - person_->x() - 4), person_->height());
    const auto widths = columnWidthsOf(layout_, grid_->width());
    for (std::size_t c = 0; c < widths.size(); ++c) grid_->setColumnWidth(static_cast<int>(c), widths[c]);
}

// ---- By goods and region ----------------------------------------------------------------------

RegionGoodsCommissionStatsWindow::RegionGoodsCommissionStatsWindow(const common::ModuleContext& ctx, QWidget* parent)
    : CommissionStatsWindow(ctx, "RegionGoodsCommissionStatsWindow", parent) {
    // Neither radio is checked here, so the method box stays empty until modeClicked() fills it.
    rt::makeControl<QLabel>(&panel(), "标签7", {8, kSecondRowY, 110, 26}, "2、选择统计方式");
    detail_ = rt::makeControl<QRadioButton>(&panel(), kDetailMode, {120, kSecondRowY, 86, 26}, kDetailMode);
    summary_ = rt::makeControl<QRadioButton>(&panel(), kSummaryMode, {208, kSecondRowY, 86, 26}, kSummaryMode);
    connect(detail_, &QRadioButton::clicked, this, [this] { modeClicked(detail_); });
    connect(summary_, &QRadioButton::clicked, this, [this] { modeClicked(summary_); });
    finishPanel(300, "3、统计方法", "4、选择提成人");
}

// Each mode has its own method list, so the old choice is dropped with the old entries, even when
// the same radio is clicked again.
void RegionGoodsCommissionStatsWindow::modeClicked(QRadioButton* radio) {
    if (!radio->isChecked()) return;
    methodBox().clearItems();
    for (const std::string& m : radio == detail_ ? regionGoodsDetailMethods() : regionGoodsSummaryMethods())
        methodBox().add(m);
    methodBox().setCurrent(-1);
}

void RegionGoodsCommissionStatsWindow::fillRequest(StatsRequest& request) const {
    request.detail = detail_->isChecked();
    request.summary = summary_->isChecked();
}

StatsView RegionGoodsCommissionStatsWindow::build(const StatsRequest& request) {
    return regionGoodsCommissionStats(session_, request);
}

// ---- By sales total ---------------------------------------------------------------------------

SalesTotalCommissionStatsWindow::SalesTotalCommissionStatsWindow(const common::ModuleContext& ctx, QWidget* parent)
    : CommissionStatsWindow(ctx, "SalesTotalCommissionStatsWindow", parent) {
    finishPanel(8, "2、统计方法", "3、选择提成人");
    for (const std::string& m : salesTotalMethods()) methodBox().add(m);
    methodBox().setCurrent(-1);
    // Read once per window. A load error is kept rather than shown, and build() returns it on each
    // run.
    tiers_ = loadCommissionTiers(session_, ctx_.commissionFolder, password_, &tiersError_);
}

StatsView SalesTotalCommissionStatsWindow::build(const StatsRequest& request) {
    // Without its tiers every commission would read as none.
    if (!tiersError_.empty()) {
        // The failure travels in the view's result, so run() shows it and leaves the grid alone.
        StatsView refused;
        refused.result = common::RuleResult::failure(tiersError_, common::NoticeIcon::Error);
        return refused;
    }
    return salesTotalCommissionStats(session_, request, tiers_);
}

namespace {
// The window deletes itself on close, so w must not be used after loadWindow() returns.
template <class W>
void runModal(const common::ModuleContext& ctx) {
    auto* w = new W(ctx);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->loadWindow(common::ownerWindow(ctx), true);
}
}  // namespace

void openRegionGoodsCommissionStats(const common::ModuleContext& ctx) { runModal<RegionGoodsCommissionStatsWindow>(ctx); }
void openSalesTotalCommissionStats(const common::ModuleContext& ctx) { runModal<SalesTotalCommissionStatsWindow>(ctx); }

}  // namespace commission
