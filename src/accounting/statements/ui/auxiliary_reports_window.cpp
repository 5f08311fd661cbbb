/*
 * Shows two kinds of report for the year, month and account chosen at the top of the window:
 * partner balances per detail account, and trial balances. Both take their figures from one cached
 * set of ledger books, which booksOfBoxes loads when it is first needed or when the typed year
 * differs. The partner summary reads its account from the combo box and appends below whatever the
 * grid holds. A caller therefore sets the box and cuts the grid back to its header first, and the
 * continuous run stacks several accounts by clearing only once. Printing works from the grids as
 * they stand.
 */
#include "accounting/statements/ui/auxiliary_reports_window.h"

#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "accounting/ledgers/ui/ledger_window_parts.h"
#include "common/core/manual.h"
#include "common/core/table_store.h"
#include "common/ui/grid_print_settings.h"
#include "common/ui/grid_report.h"
#include "common/ui/print_layout_window.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/timer.h"

namespace accounting {

namespace {

constexpr int kReportCentre = 5;
// The three bytes are equal, so the colour is the same whether red or blue comes first.
constexpr int kSeparatorGrey = 0xECECEC;

// Empty pieces are kept so that later captions stay in their columns: "A，，B" gives "A", "" and
// "B", and an empty text gives one empty piece.
std::vector<std::string> splitHeader(const std::string& text) {
    std::vector<std::string> out;
    const std::string sep = "，";
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        // The separator is longer than one byte, so the search resumes after its full byte length;
        // a step of one would leave part of it in the next piece.
        start = at + sep.size();
    }
}

// Moves the current item of one list to the end of the other; the same position stays current.
bool moveCurrent(rt::ListBox* from, rt::ListBox* to) {
    const int at = from->current();
    if (at < 0) return false;
    // The text has to be copied before the removal, because afterwards the same index means the
    // following item or none.
    to->add(from->itemText(at));
    from->remove(at);
    const int n = static_cast<int>(from->items().size());
    // With three items, removing position 0 leaves 0 current, which is the next item; removing
    // position 2 leaves two items, so min(2, 1) picks the new last one. An emptied list gets no
    // current item.
    if (n > 0) from->setCurrent(std::min(at, n - 1));
    return true;
}

}  // namespace

// No ledger books are read while the window is built; the first report asked for loads them, so
// opening the window costs only the read of the detail accounts.
AuxiliaryReportsWindow::AuxiliaryReportsWindow(AccountingContext ctx, QWidget* parent)
    : rt::Window(parent), ctx_(std::move(ctx)) {
    setObjectName("AuxiliaryReportsWindow");
    setCaption(kAuxiliaryReportsTitle);
    // Qt holds back the resize event of a widget that is not yet shown, so resizeEvent does not
    // reach trialGrid_ before it is created below.
    resize(900, 600);

    rt::makeControl<QLabel>(this, "标签年", {16, 12, 20, 24}, "年");
    yearBox_ = rt::makeControl<QLineEdit>(this, "往来年", {40, 12, 60, 24});
    rt::makeControl<QLabel>(this, "标签月", {108, 12, 20, 24}, "月");
    monthBox_ = rt::makeControl<QLineEdit>(this, "往来月", {132, 12, 40, 24});
    rt::makeControl<QLabel>(this, "标签日", {180, 12, 20, 24}, "日");
    dayBox_ = rt::makeControl<QLineEdit>(this, "往来日", {204, 12, 40, 24});
    tabs_ = rt::makeControl<rt::TabControl>(this, "报表选择夹", {8, 44, 884, 548});

    // Page 0: partner-account summary.
    QWidget* partner = new QWidget;
    tabs_->addPage("往来明细报表", partner);
    rt::makeControl<QLabel>(partner, "标签32", {8, 8, 64, 24}, "科目名称");
    accountBox_ = rt::makeControl<rt::ComboBox>(partner, "组合框3", {76, 8, 160, 24});
    partnerTitle_ = rt::makeControl<QLabel>(partner, "标签33", {250, 8, 300, 24}, "待定标题");
    partnerGrid_ = new rt::Grid(partner, "往来汇总表");
    partnerGrid_->setGeometry(8, 40, 520, 460);
    partnerGrid_->setEditable(false);
    rt::makeControl<QLabel>(partner, "标签1", {540, 40, 140, 24}, "连续统计项目");
    seriesList_ = rt::makeControl<rt::ListBox>(partner, "导航列表框", {540, 64, 130, 360});
    // The arrows follow the layout: this one moves an account from the right-hand list of all
    // accounts into the series on the left, the other one moves it back.
    auto* add = rt::makeControl<QPushButton>(partner, "按钮4", {676, 180, 40, 28}, "←");
    auto* remove = rt::makeControl<QPushButton>(partner, "按钮6", {676, 220, 40, 28}, "→");
    rt::makeControl<QLabel>(partner, "标签2", {722, 40, 140, 24}, "所有二级科目项目");
    accountList_ = rt::makeControl<rt::ListBox>(partner, "导航列表框1", {722, 64, 130, 360});
    auto* series = rt::makeControl<QPushButton>(partner, "按钮31", {540, 440, 96, 28}, "连续统计");
    auto* printPartner = rt::makeControl<QPushButton>(partner, "按钮25", {646, 440, 96, 28}, "打印");
    auto* partnerSettings = rt::makeControl<QPushButton>(partner, "按钮19", {752, 440, 96, 28}, "打印设置");

    // Page 1: trial balances.
    QWidget* trial = new QWidget;
    tabs_->addPage("资产负债试算平衡表", trial);
    auto* month = rt::makeControl<QPushButton>(trial, "当月合计钮", {8, 8, 90, 28}, "当月合计");
    auto* year = rt::makeControl<QPushButton>(trial, "当月合计钮1", {106, 8, 90, 28}, "本年实际");
    auto* toDate = rt::makeControl<QPushButton>(trial, "本年累计钮", {204, 8, 90, 28}, "本年累计");
    auto* printTrial = rt::makeControl<QPushButton>(trial, "打印按钮", {302, 8, 90, 28}, "打印");
    trialTitle_ = rt::makeControl<QLabel>(trial, "标题标签", {400, 8, 460, 28}, "试算平衡表");
    trialGrid_ = new rt::Grid(trial, "平衡表");
    trialGrid_->setGeometry(8, 44, 860, 460);
    trialGrid_->setEditable(false);
    trialGrid_->setColCount(kTrialBalanceColumns);
    trialGrid_->setRowCount(1);
    trialGrid_->setFixedRows(1);
    trialGrid_->setFixedCols(0);
    trialGrid_->setRowTexts(0, splitHeader(kTrialBalanceHeader));
    // A region is first row, first column, number of rows, number of columns; this one is the
    // whole header row.
    trialGrid_->setAlignment({0, 0, 1, kTrialBalanceColumns}, kReportCentre);
    trialGrid_->setBold({0, 0, 1, kTrialBalanceColumns}, true);

    connect(month, &QPushButton::clicked, this, [this] { showTrialBalance(TrialBalanceKind::Month); });
    connect(year, &QPushButton::clicked, this, [this] { showTrialBalance(TrialBalanceKind::YearActual); });
    connect(toDate, &QPushButton::clicked, this, [this] { showTrialBalance(TrialBalanceKind::YearToDate); });
    connect(printTrial, &QPushButton::clicked, this, [this] { printTrialBalance(); });
    connect(add, &QPushButton::clicked, this, [this] { addContinuousAccount(); });
    connect(remove, &QPushButton::clicked, this, [this] { removeContinuousAccount(); });
    connect(series, &QPushButton::clicked, this, [this] { runContinuousPartnerSummary(); });
    connect(printPartner, &QPushButton::clicked, this, [this] { printPartnerSummary(); });
    connect(partnerSettings, &QPushButton::clicked, this, [this] { openPartnerPrintSettings(); });
    connect(accountList_, &rt::ListBox::chosen, this, [this](int index) {
        if (index < 0) return;
        // showPartnerAccountSummary takes the account from the combo box, so a choice in the list
        // must be copied there first.
        accountBox_->setText(accountList_->itemText(index));
        partnerGrid_->setRowCount(1);
        titlePartnerReport(accountList_->itemText(index));
        showPartnerAccountSummary();
    });
    connect(accountBox_, &rt::ComboBox::chosen, this, [this](int) {
        // The summary only appends, so without this cut to the header the new account would appear
        // below the previous one.
        partnerGrid_->setRowCount(1);
        titlePartnerReport(accountBox_->text());
        showPartnerAccountSummary();
    });

    const QDate today = QDate::currentDate();
    yearBox_->setText(QString::number(today.year()));
    monthBox_->setText(QString::number(today.month()));
    dayBox_->setText(QString::number(today.day()));
    tabs_->setCurrentPage(0);
    setUpPartnerGrid();

    // The first-level accounts that have detail accounts, in name order.
    common::TableStore<DetailAccount> details(session_, detailAccountTable().pathIn(ctx_.acctFolder),
                                              ctx_.tablePassword());
    std::vector<std::string> accounts;
    // An account with several detail accounts occurs once per detail; the search keeps the first
    // occurrence, so three details under two accounts give two entries.
    for (const DetailAccount& d : details.list())
        if (std::find(accounts.begin(), accounts.end(), d.firstLevel) == accounts.end()) accounts.push_back(d.firstLevel);
    // The strings compare byte by byte, so Chinese names come in encoding order, not by
    // pronunciation.
    std::sort(accounts.begin(), accounts.end());
    for (const std::string& a : accounts) {
        accountList_->add(a);
        accountBox_->add(a);
    }
    sizeTrialBalanceColumns();
}

// Both reports keep their print settings in this one file, told apart by section name.
std::string AuxiliaryReportsWindow::settingsFile() const { return ctx_.unitFile("dycc.ini"); }
std::string AuxiliaryReportsWindow::yearText() const { return rt::ss(yearBox_->text()); }
std::string AuxiliaryReportsWindow::monthText() const { return rt::ss(monthBox_->text()); }

void AuxiliaryReportsWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        rt::help(common::kManualFile, kAuxiliaryReportsHelpTopic);
        return;
    }
    rt::Window::keyPressEvent(event);
}

void AuxiliaryReportsWindow::resizeEvent(QResizeEvent* event) {
    rt::Window::resizeEvent(event);
    sizeTrialBalanceColumns();
}

void AuxiliaryReportsWindow::sizeTrialBalanceColumns() {
    // The result is indexed without a check, so it must hold at least kTrialBalanceColumns widths.
    const std::vector<int> widths = trialBalanceColumnWidths(trialGrid_->width());
    for (int c = 0; c < kTrialBalanceColumns; ++c) trialGrid_->setColumnWidth(c, widths[c]);
}

void AuxiliaryReportsWindow::setUpPartnerGrid() {
    partnerGrid_->setColCount(3);
    partnerGrid_->setRowCount(1);
    partnerGrid_->setFixedRows(1);
    partnerGrid_->setFixedCols(0);
    partnerGrid_->setRowTexts(0, {"总账科目", "明细科目", "往来余额"});
    partnerGrid_->setAlignment({0, 0, 1, 3}, kReportCentre);
    // Multiplying before dividing matters in whole numbers, as 30 / 100 alone would be 0. A width
    // of 520 gives 156, 156 and 182, leaving 26 free.
    const int w = partnerGrid_->width();
    partnerGrid_->setColumnWidth(0, w * 30 / 100);
    partnerGrid_->setColumnWidth(1, w * 30 / 100);
    partnerGrid_->setColumnWidth(2, w * 35 / 100);
}

// The year's books are read once per year typed, and read again when the year box changes.
const LedgerBooks& AuxiliaryReportsWindow::booksOfBoxes() {
    const int year = static_cast<int>(rt::textToNumber(yearText()));
    // A failed load leaves loaded false, so the next request tries again even for the same year.
    if (!books_.loaded || books_.year != year) {
        // Reading a year of lines takes a moment: the busy strip says so, as in the ledgers.
        rt::Timer busy(this);
        setLedgerBusy(&busy, this, true);
        std::string error;
        books_ = loadLedgerBooks(session_, ctx_, year, &error);
        // The busy strip goes off before the error box opens, so it does not stay on while the
        // message waits for an answer.
        setLedgerBusy(&busy, this, false);
        if (!books_.loaded) rt::messageBox(error);
    }
    // The reference is to the cached member, so its content changes when another year is loaded. A
    // failure has already been reported here; callers just stop when loaded is false.
    return books_;
}

void AuxiliaryReportsWindow::showTrialBalance(TrialBalanceKind kind) {
    const LedgerBooks& books = booksOfBoxes();
    if (!books.loaded) return;
    const TrialBalance t = buildTrialBalance(books, kind, yearText(), monthText());
    trialTitle_->setText(rt::qs(t.title));
    // Going down to the header first drops the previous report's rows instead of reusing them.
    trialGrid_->setRowCount(1);
    trialGrid_->setRowCount(static_cast<int>(t.rows.size()) + 1);
    // The grey column runs from the header to the last row, so it is coloured only once the final
    // row count is set.
    trialGrid_->setBackColor({0, 4, trialGrid_->rowCount(), 1}, kSeparatorGrey);
    for (size_t r = 0; r < t.rows.size(); ++r) trialGrid_->setRowTexts(static_cast<int>(r) + 1, t.rows[r]);
}

void AuxiliaryReportsWindow::printTrialBalance() {
    common::setupGridPrintPage(*trialGrid_, rt::ss(trialTitle_->text()), settingsFile(), kTrialBalancePrintSection);
}

void AuxiliaryReportsWindow::titlePartnerReport(const std::string& account) {
    // For example, 2024 and 5 in the boxes with account 应收账款 give "2024年5月应收账款明细报表".
    partnerTitle_->setText(rt::qs(yearText() + "年" + monthText() + "月" + account + "明细报表"));
}

void AuxiliaryReportsWindow::showPartnerAccountSummary() {
    if (yearText().empty() || monthText().empty()) {
        rt::messageBox(kPartnerTimeMissing);
        return;
    }
    const std::string account = accountBox_->text();
    if (account.empty()) {
        rt::messageBox(kPartnerAccountMissing);
        return;
    }
    const int month = static_cast<int>(rt::textToNumber(monthText()));
    const LedgerBooks& books = booksOfBoxes();
    if (!books.loaded) return;
    for (const auto& cells : partnerSummaryRows(books, account, month)) {
        const int row = partnerGrid_->appendRow();
        partnerGrid_->setRowTexts(row, cells);
        // Both tests are needed: a detail line that merely carries the total's text still has its
        // first-level account in the first cell and stays in normal weight.
        if (cells[1] == kPartnerTotal && cells[0].empty()) partnerGrid_->setBold({row, 0, 1, 3}, true);
    }
}

void AuxiliaryReportsWindow::runContinuousPartnerSummary() {
    partnerTitle_->setText(rt::qs(yearText() + "年" + monthText() + "月往来综合明细表"));
    // The grid is cleared once for the whole run, so the accounts' blocks follow each other in
    // series order. An empty series leaves just the header.
    partnerGrid_->setRowCount(1);
    seriesList_->setCurrent(-1);
    const std::vector<std::string> items = seriesList_->items();
    for (size_t i = 0; i < items.size(); ++i) {
        seriesList_->setCurrent(static_cast<int>(i));
        // The box is the summary's input and keeps the last account of the series after the run.
        accountBox_->setText(items[i]);
        showPartnerAccountSummary();
    }
}

void AuxiliaryReportsWindow::addContinuousAccount() {
    // Accounts are moved, not copied, so one account cannot be in the series twice and be listed
    // double.
    if (!moveCurrent(accountList_, seriesList_)) rt::messageBox(kPickToAdd);
}

void AuxiliaryReportsWindow::removeContinuousAccount() {
    // The account returns to the end of the list, not to its place in name order.
    if (!moveCurrent(seriesList_, accountList_)) rt::messageBox(kPickToRemove);
}

void AuxiliaryReportsWindow::printPartnerSummary() {
    // The sheet is a member that outlives this call, so it is emptied before each print to keep
    // the last report's content out.
    report_ = rt::ReportSheet();
    common::GridReportRequest r;
    r.grid = partnerGrid_;
    r.sheet = &report_;
    r.sourceName = "数据源1";
    r.providerName = "通用提供者1";
    r.settingsFile = settingsFile();
    r.section = kPartnerPrintSection;
    r.title = kPartnerPrintSection;  // a saved 标题 of the section takes its place
    // These defaults, from paper to row height, are repeated in openPartnerPrintSettings for the
    // same section; change both together.
    r.paper = "2";
    r.orientation = "0";
    r.font = "黑体,14";
    r.fontSize = "宋体,11";
    r.rowHeight = "60";
    r.layout = 1;
    // On false nothing is shown, and the sheet stays as the call left it.
    if (!common::printGridReport(r)) return;
    common::showReportAsSectionSays(report_, r.settingsFile, r.section, r.title);
}

void AuxiliaryReportsWindow::openPartnerPrintSettings() {
    common::PrintOnlySettingsRequest s;
    s.window = this;
    s.grid = partnerGrid_;
    s.settingsFile = settingsFile();
    s.caption = "往来汇总打印设置";
    s.section = kPartnerPrintSection;
    // The settings start from the title now on the page, whereas printPartnerSummary falls back to
    // the section name.
    s.title = rt::ss(partnerTitle_->text());
    s.paper = "2";
    s.orientation = "0";
    s.font = "黑体,14";
    s.fontSize = "宋体,11";
    s.rowHeight = "60";
    common::openPrintOnlySettings(s);
}

}  // namespace accounting
