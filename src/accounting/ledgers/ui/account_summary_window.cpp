/*
 * Shows and prints the debit and credit totals per first-level account for a range of voucher
 * numbers in one month. Opening the window or picking a month counts that month's vouchers, and
 * the stored count is what the typed range is checked against. summarise then reads the lines,
 * totals them and fills the grid below its four header rows. printSummary works on the same grid:
 * it fills the top three header rows, which are hidden on screen, and shows them only while the
 * print page is set up.
 */
#include "accounting/ledgers/ui/account_summary_window.h"

#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "accounting/ledgers/core/account_summary.h"
#include "accounting/ledgers/core/first_level_ledger.h"
#include "common/core/manual.h"
#include "common/ui/grid_print_settings.h"
#include "common/ui/show_result.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/qt_text.h"

namespace accounting {

namespace {

// Rows 0 to 2 hold the printed heading and row 3 the column captions, so account rows start at row
// 4. Changing this number means changing the fixed row numbers in the methods below too.
constexpr int kHeaderRows = 4;
constexpr int kSummaryLeft = 4, kSummaryCentre = 5, kSummaryRight = 6;
constexpr int kCaptionGrey = 0xECECEC;

std::string summaryBoxText(const QLineEdit* box) { return rt::ss(box->text()); }

}  // namespace

AccountSummaryWindow::AccountSummaryWindow(AccountingContext ctx, QWidget* parent)
    : rt::Window(parent), ctx_(std::move(ctx)) {
    setObjectName("AccountSummaryWindow");
    setCaption(kAccountSummaryTitle);
    resize(620, 520);

    rt::makeControl<QLabel>(this, "标签10", {16, 16, 48, 24}, "年度：");
    yearBox_ = rt::makeControl<QLineEdit>(this, "编辑框10", {64, 16, 70, 24});
    rt::makeControl<QLabel>(this, "标签11", {150, 16, 48, 24}, "月份：");
    monthBox_ = rt::makeControl<rt::ComboBox>(this, "编辑框11", {198, 16, 70, 24});
    // Items run from 1 to 12 in order, so a month's index is the month less one; the constructor
    // relies on this when it selects today's month.
    for (int m = 1; m <= 12; ++m) monthBox_->add(std::to_string(m));
    countLine_ = rt::makeControl<QLabel>(this, "标签2", {290, 16, 310, 24});
    rt::makeControl<QLabel>(this, "标签4", {16, 52, 40, 24}, "从第");
    firstBox_ = rt::makeControl<QLineEdit>(this, "编辑框4", {56, 52, 60, 24});
    rt::makeControl<QLabel>(this, "标签5", {126, 52, 48, 24}, "到第  ");
    lastBox_ = rt::makeControl<QLineEdit>(this, "编辑框5", {174, 52, 60, 24});
    // The sheet number stands between 汇 and 号, as on the printed sheet.
    rt::makeControl<QLabel>(this, "标签6", {250, 52, 20, 24}, "汇");
    sheetBox_ = rt::makeControl<QLineEdit>(this, "编辑框6", {272, 52, 60, 24});
    rt::makeControl<QLabel>(this, "标签7", {336, 52, 20, 24}, "号");
    summaryButton_ = rt::makeControl<QPushButton>(this, "按钮1", {400, 50, 90, 28}, "汇总");
    printButton_ = rt::makeControl<QPushButton>(this, "按钮2", {500, 50, 90, 28}, "打印");
    grid_ = new rt::Grid(this, "汇总表");
    grid_->setGeometry(16, 92, 588, 412);
    grid_->setEditable(false);

    connect(monthBox_, &rt::ComboBox::chosen, this, [this](int index) { pickMonth(index); });
    connect(summaryButton_, &QPushButton::clicked, this, [this] { summarise(); });
    connect(printButton_, &QPushButton::clicked, this, [this] { printSummary(); });

    // Year and month must be in their boxes before the count at the end, which reads both boxes.
    const QDate today = QDate::currentDate();
    yearBox_->setText(QString::number(today.year()));
    monthBox_->setCurrent(today.month() - 1);
    // Without a voucher store there is nothing to summarise: the grid is left unlaid.
    if (countMonthVouchers()) layOutGrid();
}

std::string AccountSummaryWindow::yearText() const { return summaryBoxText(yearBox_); }

void AccountSummaryWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        rt::help(common::kManualFile, kAccountSummaryHelpTopic);
        return;
    }
    rt::Window::keyPressEvent(event);
}

// Gives the grid its columns, header rows and captions. It runs from the constructor when the
// store could be counted, and otherwise from the first summary or print that finds the grid
// unlaid.
void AccountSummaryWindow::layOutGrid() {
    grid_->setColCount(3);
    grid_->setRowCount(kHeaderRows);
    grid_->setFixedRows(kHeaderRows);
    grid_->setFixedCols(0);
    // The shares add up to 96 percent and round down: a width of 588 gives 235, 164 and 164, which
    // leaves 25 over.
    const int w = grid_->width();
    grid_->setColumnWidth(0, w * 40 / 100);
    grid_->setColumnWidth(1, w * 28 / 100);
    grid_->setColumnWidth(2, w * 28 / 100);
    // A range is first row, first column, number of rows, number of columns, so this joins the
    // three cells of row 0 into one title cell.
    grid_->merge({0, 0, 1, 3});
    grid_->setAlignment({0, 0, 1, 3}, kSummaryCentre);
    grid_->setAlignment({1, 0, 1, 1}, kSummaryLeft);
    grid_->setAlignment({1, 1, 1, 1}, kSummaryCentre);
    grid_->setAlignment({1, 2, 1, 1}, kSummaryRight);
    grid_->merge({2, 0, 1, 3});
    grid_->setRowTexts(3, {"总账科目", "借方金额", "贷方金额"});
    grid_->setBackColor({3, 0, 1, 3}, kCaptionGrey);
    grid_->setBold({3, 0, 1, 3}, true);
    // Height 0 hides the heading rows on screen while they keep their place and text for printing.
    for (int r = 0; r < 3; ++r) grid_->setRowHeight(r, 0);
}

bool AccountSummaryWindow::countMonthVouchers() {
    std::string error;
    // The namespace is spelled out because the member function monthVoucherCount would otherwise
    // hide the free function of the same name.
    const auto count = accounting::monthVoucherCount(session_, ctx_, rt::textToNumber(yearText()),
                                                     rt::textToNumber(monthBox_->text()), &error);
    // No value means the count could not be made; an empty error text then stands for a missing
    // store. The stored count drops to 0, so a later range check does not use another month's
    // number.
    if (!count) {
        rt::messageBox(error.empty() ? std::string(kNoVoucherStore) : error);
        monthVoucherCount_ = 0;
        return false;
    }
    monthVoucherCount_ = *count;
    countLine_->setText(rt::qs(voucherCountLine(yearText(), monthBox_->text(), monthVoucherCount_)));
    return true;
}

void AccountSummaryWindow::pickMonth(int index) {
    // The picked text goes into the box first, because the count reads the month from there. A
    // negative index leaves the box alone and only counts again.
    if (index >= 0) monthBox_->setText(monthBox_->itemText(index));
    countMonthVouchers();
}

void AccountSummaryWindow::summarise() {
    // Old account rows go before the checks, so a refused range or a failed read leaves just the
    // header and no totals from an earlier range.
    if (grid_->rowCount() > kHeaderRows) grid_->setRowCount(kHeaderRows);
    const common::RuleResult check = checkSummaryRange(summaryBoxText(firstBox_), summaryBoxText(lastBox_), monthVoucherCount_);
    if (!check.ok) {
        common::showResult(check);
        return;
    }
    if (!rt::exists(ctx_.voucherStorePath)) return;
    std::string error;
    const auto lines = summaryLines(session_, ctx_, rt::textToNumber(yearText()), rt::textToNumber(monthBox_->text()),
                                    rt::textToNumber(summaryBoxText(firstBox_)), rt::textToNumber(summaryBoxText(lastBox_)),
                                    &error);
    if (!error.empty()) {
        rt::messageBox(error);
        return;
    }
    const auto rows = gatherAccountTotals(lines);
    // Only a grid that was never laid out has fewer than three columns here; it needs them before
    // rows are appended.
    if (grid_->colCount() < 3) layOutGrid();
    for (const AccountSummaryRow& row : rows) {
        const int r = grid_->appendRow();
        grid_->setRowTexts(r, {row.firstLevel, amountCell(row.debit), amountCell(row.credit)});
    }
    // The last row is set apart from the others. With three result rows, first is 4 and last is 6:
    // names in rows 4 to 6 go left, amounts in rows 4 and 5 go right, then row 6 is centred and
    // made bold. The order matters, as the centring overrides the left alignment just given to
    // that row's name. With a single row there is nothing to align right.
    const int first = kHeaderRows, last = grid_->rowCount() - 1;
    grid_->setAlignment({first, 0, last - first + 1, 1}, kSummaryLeft);
    if (last > first) grid_->setAlignment({first, 1, last - first, 2}, kSummaryRight);
    grid_->setAlignment({last, 0, 1, 3}, kSummaryCentre);
    grid_->setBold({last, 0, 1, 3}, true);
    for (int r = 0; r < 3; ++r) grid_->setRowHeight(r, 0);
}

void AccountSummaryWindow::printSummary() {
    // Printing may come before any summary, and an unlaid grid has no heading rows to write into.
    if (grid_->rowCount() < 3) layOutGrid();
    // The heading is built from the boxes as they stand at the moment of printing. Row 2 gets no
    // text and prints as an empty line above the captions.
    grid_->setText(0, 0, std::string(16, ' ') + yearText() + "年" + monthBox_->text() + "月");
    grid_->setText(1, 0, "核算单位：" + ctx_.acctUnitName);
    grid_->setText(1, 1, "从第 " + summaryBoxText(firstBox_) + " 号到第 " + summaryBoxText(lastBox_) + " 号");
    grid_->setText(1, 2, "汇 " + summaryBoxText(sheetBox_) + " 号");
    // The rows must have their height before the page is set up from the grid, and they are hidden
    // again right after the call.
    for (int r = 0; r < 3; ++r) grid_->setRowHeight(r, 22);
    common::setupGridPrintPage(*grid_, kAccountSummaryTitle, ctx_.unitFile("dycc.ini"), kAccountSummaryTitle);
    for (int r = 0; r < 3; ++r) grid_->setRowHeight(r, 0);
}

}  // namespace accounting
