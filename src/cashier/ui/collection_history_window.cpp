/*
 * Lets the user pick a period and a cashier, runs one of two history queries and lists the result
 * for printing or a closer look. Both query buttons end in queryCollectionHistory, which turns the
 * boxes into a filter, calls the core function of the same name and refills the grid. It also
 * records the report title and the kind of list shown. Those two steer what follows: the title
 * goes on the printout and decides whether a row opens its documents, and the kind decides whether
 * the second column is visible.
 */
#include "cashier/ui/collection_history_window.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "cashier/cashier_windows.h"
#include "common/core/text_items.h"
#include "common/ui/grid_print_settings.h"
#include "common/ui/show_result.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"

namespace cashier {

namespace {

constexpr const char* kChoosePayee = "请选择姓名";
constexpr const char* kQueryFailed = "查询失败，工作表无法写入";

}  // namespace

// The table password and the paths are taken once here and reused by every query of this window.
CollectionHistoryWindow::CollectionHistoryWindow(const common::ModuleContext& ctx, QWidget* parent)
    : rt::Window(parent), ctx_(ctx), password_(ctx.tablePassword()), paths_(historyPaths()) {
    setObjectName("CollectionHistoryWindow");
    setCaption(kHistoryCaption);
    setGeometry(50, 50, 1024, 486);

    banner_ = rt::makeControl<QLabel>(this, "标签1", {0, 0, 1024, 32}, "  历史收款查询");
    QFont bannerFont = banner_->font();
    bannerFont.setPointSize(bannerFont.pointSize() + 6);
    bannerFont.setBold(true);
    banner_->setFont(bannerFont);
    bar_ = rt::makeControl<QFrame>(this, "外形框1", {0, 44, 1024, 40});
    bar_->setFrameShape(QFrame::StyledPanel);
    rt::makeControl<QLabel>(bar_, "标签2", {8, 8, 32, 24}, "开始");
    start_ = rt::makeControl<rt::DateBox>(bar_, "日期框1", {40, 8, 130, 24});
    rt::makeControl<QLabel>(bar_, "标签3", {180, 8, 32, 24}, "结束");
    end_ = rt::makeControl<rt::DateBox>(bar_, "日期框2", {212, 8, 130, 24});
    rt::makeControl<QLabel>(bar_, "标签4", {352, 8, 48, 24}, "收银员");
    cashiers_ = rt::makeControl<rt::ComboBox>(bar_, "组合框1", {400, 8, 130, 24});
    collections_ = rt::makeControl<QPushButton>(bar_, "按钮2", {544, 6, 80, 28}, "收银查询");
    handovers_ = rt::makeControl<QPushButton>(bar_, "按钮3", {628, 6, 80, 28}, "交班查询");
    print_ = rt::makeControl<QPushButton>(bar_, "按钮1", {712, 6, 64, 28}, "打印");
    details_ = rt::makeControl<QPushButton>(bar_, "历史明细", {780, 6, 64, 28}, "明细");
    grid_ = new rt::Grid(this, "历史表");
    grid_->setGeometry(8, 88, 1008, 386);
    grid_->setEditable(false);

    // Both ends start at today, so a query with untouched boxes covers the current day alone.
    start_->setValue(rt::today());
    end_->setValue(rt::today());
    grid_->setColCount(kHistoryColumns);
    grid_->setRowCount(1);
    // The header text is split at the full-width comma and must yield kHistoryColumns items, one
    // for each column.
    grid_->setRowTexts(0, common::splitItems(kHistoryHeader, "，"));
    grid_->setBold({0, 0, 1, kHistoryColumns}, true);
    grid_->setAlignment({0, 0, 1, kHistoryColumns}, 5);

    connect(collections_, &QPushButton::clicked, this, [this] { queryCollectionHistory(false); });
    connect(handovers_, &QPushButton::clicked, this, [this] { queryCollectionHistory(true); });
    connect(print_, &QPushButton::clicked, this, [this] { printHistory(); });
    connect(details_, &QPushButton::clicked, this, [this] { showPayeeDocuments(); });
    // The cell arguments are ignored: showPayeeDocuments goes by the grid's cursor row, so a
    // double click and the button share one path.
    connect(grid_, &rt::Grid::cellDoubleClicked, this, [this](int, int, int, int) { showPayeeDocuments(); });

    fillCashierChoices();
    maximise();
}

// When an archive cannot be read the choices still hold \"所有\", so entry 0 can be selected either
// way; the message comes after the box is filled.
void CollectionHistoryWindow::fillCashierChoices() {
    cashiers_->clearItems();
    std::string error;
    for (const std::string& name : cashierChoices(session_, paths_, password_, &error)) cashiers_->add(name);
    cashiers_->setCurrent(0);
    if (!error.empty()) rt::messageBox(error, kHistoryCaption, rt::kIconError);
}

HistoryFilter CollectionHistoryWindow::filterOfBoxes(bool handOver) const {
    HistoryFilter f;
    f.start = start_->value();
    f.end = end_->value();
    // The first entry, "所有", and no choice at all both mean every cashier.
    const int chosen = cashiers_->current();
    if (chosen > 0) f.cashier = cashiers_->itemText(chosen);
    f.handOver = handOver;
    return f;
}

void CollectionHistoryWindow::queryCollectionHistory(bool handOver) {
    // The qualifier is needed: inside the class the plain name finds this member, which hides the
    // free function.
    const HistoryResult result = cashier::queryCollectionHistory(session_, paths_, password_, filterOfBoxes(handOver));
    grid_->setText(0, 0, result.firstHeader);
    reportTitle_ = result.reportTitle;
    // Must be set before fitColumns, which reads it to show or hide the second column.
    handOverListed_ = handOver;
    fillPayeeHistoryGrid(result.rows);
    fitColumns();
    // An empty error text on failure means a work table could not be written, hence the general
    // message; an unreadable archive brings its own text.
    if (!result.ok) rt::messageBox(result.error.empty() ? kQueryFailed : result.error, kHistoryCaption, rt::kIconError);
}

// Shrinking to the header first clears the old list; five rows then make a grid of six, with list
// row i at grid row i + 1.
void CollectionHistoryWindow::fillPayeeHistoryGrid(const std::vector<HistoryRow>& rows) {
    grid_->setRowCount(1);
    grid_->setRowCount(static_cast<int>(rows.size()) + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) grid_->setRowTexts(static_cast<int>(i) + 1, historyRowTexts(rows[i]));
}

bool CollectionHistoryWindow::printHistory() {
    // The list names no settings file: it prints with the grid print page's defaults.
    return common::setupGridPrintPage(*grid_, historyPrintTitle(reportTitle_, start_->value(), end_->value()), "", "");
}

CashDocStatsWindow* CollectionHistoryWindow::showPayeeDocuments() {
    const int row = grid_->cursorRow();
    // Row 0 is the header, so with an empty list rowCount is 1 and no row passes this test.
    if (row < 1 || row >= grid_->rowCount()) {
        rt::messageBox(kChoosePayee, kHistoryCaption);
        return nullptr;
    }
    // Only the collection list has the payee in column 0; in the hand-over list that is the
    // successor. That list, and the time before the first query, end here without a message.
    if (reportTitle_ != kCollectionReportTitle) return nullptr;
    const std::string title = historyDocsTitle(rt::dateText(start_->value()), rt::dateText(end_->value()));
    // Opened non-modal, so the history stays usable; the returned window deletes itself when
    // closed.
    return openCashDocStats(cashDocStatsContext(ctx_, kFromCollectionHistory, grid_->text(row, 0), title), this, false);
}

// Multiplies before dividing, as 15 / 100 alone would be 0 in whole numbers. At width 1000 the
// columns take 150, 120 and six times 120, in all 990; with the second column hidden they take
// 870.
void CollectionHistoryWindow::fitColumns() {
    const int w = grid_->width();
    grid_->setColumnWidth(0, w * 15 / 100);
    // 交班人 shows only with the hand-over list.
    grid_->setColumnWidth(1, handOverListed_ ? w * 12 / 100 : 0);
    for (int c = 2; c < kHistoryColumns; ++c) grid_->setColumnWidth(c, w * 12 / 100);
}

// Stacks from top to bottom, each step reading the geometry the one before has set. With a banner
// of 32 and a bar of 40 the bar starts at 44 and the grid at 88; a height of 486 then leaves the
// grid 386, the same figures the constructor uses.
void CollectionHistoryWindow::onResized(int W, int H) {
    banner_->setGeometry(0, banner_->y(), W, banner_->height());
    bar_->setGeometry(0, banner_->height() + 12, W, bar_->height());
    const int top = bar_->y() + bar_->height() + 4;
    grid_->setGeometry(8, top, W - 16, H - 12 - top);
    fitColumns();
}

// Has no parent and deletes itself on close, so the returned pointer is good only while the window
// is open.
CollectionHistoryWindow* openCollectionHistory(const common::ModuleContext& ctx) {
    auto* w = new CollectionHistoryWindow(ctx);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->loadWindow(nullptr, false);
    return w;
}

}  // namespace cashier
