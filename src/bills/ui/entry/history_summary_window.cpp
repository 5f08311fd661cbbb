/*
 * Shows summary rows in a read-only grid with a heading above and a total row below, and hands
 * that grid to the print page setup. Everything is filled in the constructor from the rows passed
 * in, so later changes to the bills do not reach an open window. After that only the layout
 * changes, in onResized.
 */
#include "bills/ui/entry/history_summary_window.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "bills/core/bill_module_state.h"
#include "bills/core/posting/history_query.h"
#include "common/core/text_items.h"
#include "common/ui/grid_print_settings.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/grid.h"

namespace bills {

namespace {
constexpr const char* kSummaryCaption = "历史单据汇总表";
// Columns 0 to 4 are not totalled; columns 5 to 10 are numeric and each gets a total.
constexpr int kColumns = 11;
}  // namespace

BillSummaryWindow::BillSummaryWindow(BillModule& module, const std::vector<std::vector<std::string>>& rows,
                                     const std::string& title, QWidget* parent)
    : rt::Window(parent), module_(module) {
    setObjectName("BillSummaryWindow");
    setCaption(kSummaryCaption);
    frame4_ = rt::makeControl<QFrame>(this, "外形框4", {0, 0, 600, 30});
    title_ = rt::makeControl<QLabel>(frame4_, "标签4", {6, 6, 400, 20}, title.c_str());
    print_ = rt::makeControl<QPushButton>(frame4_, "按钮1", {420, 4, 70, 22}, "打印");
    close_ = rt::makeControl<QPushButton>(frame4_, "位图按钮1", {500, 4, 70, 22}, "关闭");
    grid_ = new rt::Grid(this, kSummaryCaption);
    grid_->setGeometry(0, 30, 600, 300);
    grid_->setEditable(false);
    connect(print_, &QPushButton::clicked, this, [this] { printSummary(); });
    connect(close_, &QPushButton::clicked, this, [this] { close(); });

    const int n = static_cast<int>(rows.size());
    grid_->setFixedRows(1);
    // Two rows more than the data: with 3 bills, row 0 is the heading, rows 1 to 3 the bills and
    // row 4 the total.
    grid_->setRowCount(n + 2);
    grid_->setColCount(kColumns);
    std::vector<std::string> titles{"序"};
    for (const std::string& t : common::splitItems(kSummaryTitles, "/")) titles.push_back(t);
    grid_->setRowTexts(0, titles);
    for (int c = 5; c < kColumns; ++c) grid_->setColumnKind(c, rt::CellKind::Numeric, 2);
    for (int r = 0; r < n; ++r) grid_->setRowTexts(r + 1, rows[r]);
    // Without bills the range to add up would run from row 1 to row 0, so the totals are left out
    // and only the label stands.
    if (n > 0)
        for (int c = 5; c < kColumns; ++c) grid_->setColumnTotal(c, 1, n, n + 1);
    grid_->setText(n + 1, 1, "合计");
    grid_->setBold({0, 0, 1, kColumns}, true);
}

bool BillSummaryWindow::printSummary() {
    return common::setupGridPrintPage(*grid_, title_->text().toStdString(),
                                      module_.context.billGoodsFolder + "\\dyxx.ini", kSummaryCaption);
}

void BillSummaryWindow::onResized(int W, int H) {
    grid_->setGeometry(grid_->x(), frame4_->height(), W - 4, H - frame4_->height());
    frame4_->resize(W, frame4_->height());
    title_->resize(W - 12, title_->height());
    close_->move(W - close_->width() - 8, close_->y());
    // The print button sits directly left of the close button: at a width of 600 with both 70
    // wide, close is at 522 and print at 452.
    print_->move(W - close_->width() - 8 - print_->width(), print_->y());
    // Shares of the grid width for the first ten columns. They add up to 0.91, and the eleventh
    // column keeps the width it has.
    const double fractions[] = {0.04, 0.11, 0.1, 0.14, 0.1, 0.1, 0.08, 0.08, 0.08, 0.08};
    const int gw = grid_->width();
    for (int c = 0; c < 10; ++c) grid_->setColumnWidth(c, static_cast<int>(gw * fractions[c]));
}

}  // namespace bills
