/*
 * Shows one account's multi-column ledger for a month in a grid and prints it. The constructor
 * makes the controls, fills the account box and loads the books of the current year. Choosing an
 * account then either leads into a change of year or builds the grid and hides the columns that
 * are not printed. The build joins the account's own table with its posted lines from the loaded
 * books, and leaves columnWidths_ and printFieldFlags_ behind for the hiding and the print
 * settings. Both print handlers work on the grid and title as they then stand.
 */
#include "accounting/ledgers/ui/multi_column_ledger_window.h"

#include <QCoreApplication>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "accounting/ledgers/core/multi_column_ledger.h"
#include "accounting/ledgers/ui/ledger_window_parts.h"
#include "common/core/text_items.h"
#include "common/ui/entry_refusal.h"
#include "common/ui/grid_report.h"
#include "common/ui/kit_facade.h"
#include "common/ui/print_layout_window.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/timer.h"

namespace accounting {

namespace {

constexpr int kColumnLedgerRed = 0x0000FF;  // BGR
constexpr int kPanelHeight = 40;

void setText(QLineEdit* box, const std::string& t) { box->setText(QString::fromStdString(t)); }

}  // namespace

MultiColumnLedgerWindow::MultiColumnLedgerWindow(const AccountingContext& ctx, QWidget* parent)
    : rt::Window(parent), ctx_(ctx) {
    setObjectName("MultiColumnLedgerWindow");
    setCaption(kMultiColumnLedgerTitle);
    resize(1000, 680);
    std::string picture;
    kit_ = attachLedgerSkin(this, &picture);
    // The size passed in is ignored because the layout reads the window's own width and height.
    kit_->setResizeCallback([this](int, int) { layoutMultiColumnLedgerWindow(); });

    title_ = makeLedgerTitle(this, "多栏标题", kMultiColumnLedgerTitle);
    panel_ = rt::makeControl<QFrame>(this, "上月框", {16, 64, 900, kPanelHeight});
    rt::makeControl<QLabel>(panel_, "透明标签3", {8, 9, 50, 22}, "年度：");
    yearBox_ = rt::makeControl<QLineEdit>(panel_, "编辑框5", {60, 9, 70, 22});
    rt::makeControl<QLabel>(panel_, "透明标签4", {140, 9, 50, 22}, "月份：");
    monthBox_ = rt::makeControl<QLineEdit>(panel_, "编辑框6", {192, 9, 50, 22});
    rt::makeControl<QLabel>(panel_, "透明标签5", {256, 9, 100, 22}, "选择一级科目");
    accountBox_ = rt::makeControl<rt::ComboBox>(panel_, "组合框1", {358, 8, 200, 24});
    printButton_ = rt::makeControl<QPushButton>(panel_, "三栏打印按钮", {0, 6, 90, 28}, "打印");
    settingsButton_ = rt::makeControl<QPushButton>(panel_, "三栏打印按钮1", {0, 6, 90, 28}, "打印设置");
    busy_ = rt::makeControl<rt::Timer>(this, "时钟1");

    grid_ = rt::makeControl<rt::Grid>(this, "多栏高级表", {16, 112, 900, 500});
    // A first shape of one fixed header row; each build sets the column count again to fit its
    // account.
    grid_->setColCount(10);
    grid_->setRowCount(1);
    grid_->setFixedRows(1);
    grid_->setFixedCols(0);
    grid_->setEditable(false);

    connect(accountBox_, &rt::ComboBox::chosen, this, &MultiColumnLedgerWindow::chooseMultiColumnAccount);
    connect(printButton_, &QPushButton::clicked, this, &MultiColumnLedgerWindow::printMultiColumnLedger);
    connect(settingsButton_, &QPushButton::clicked, this, &MultiColumnLedgerWindow::openMultiColumnPrintSettings);

    const QDate today = QDate::currentDate();
    setText(yearBox_, std::to_string(today.year()));
    setText(monthBox_, std::to_string(today.month()));
    std::string error;
    accounts_ = ownerAccounts(readUnitTable<ColumnAccount>(ctx_.acctFolder, ctx_.tablePassword(), &error));
    if (!error.empty()) rt::messageBox(error);
    // Items go in by the order of accounts_, because chooseMultiColumnAccount uses the chosen
    // index to find the direction there.
    for (const OwnerAccount& a : accounts_) accountBox_->add(a.name);
    accountBox_->setCurrent(-1);
    // Reads the year box, so it must come after the box has been given today's year.
    loadYear();
    layoutMultiColumnLedgerWindow();
    maximise();
}

void MultiColumnLedgerWindow::resizeEvent(QResizeEvent* event) {
    rt::Window::resizeEvent(event);
    layoutMultiColumnLedgerWindow();
}

void MultiColumnLedgerWindow::layoutMultiColumnLedgerWindow() {
    // The resize in the constructor, and the kit's callback, can lead here before the controls
    // exist. The grid is the last control made, so once it is set the others are too.
    if (!grid_) return;
    const int w = width(), h = height();
    title_->setGeometry(16, 16, std::max(100, w - 32), 40);
    // The y works out as 40 + 8 + 16 = 64, and the grid begins where the panel ends, at 104. The
    // lower limits on width and height keep the sizes positive in a very small window.
    panel_->setGeometry(16, title_->height() + 8 + 16, std::max(100, w - 32), kPanelHeight);
    // Placed from the right edge inward, so the settings button must move before the print button
    // that is measured from it. In a window 1000 wide the panel is 968, the settings button stands
    // at 870 and the print button at 772.
    settingsButton_->move(panel_->width() - settingsButton_->width() - 8, 6);
    printButton_->move(settingsButton_->x() - printButton_->width() - 8, 6);
    const int top = panel_->y() + panel_->height();
    grid_->setGeometry(16, top, std::max(100, w - 32), std::max(60, h - top - 8));
}

void MultiColumnLedgerWindow::setBusy(bool on) { setLedgerBusy(busy_, this, on); }

// Read from the box at each call, so every account has print settings of its own: 管理费用 gives
// 管理费用多栏表.
std::string MultiColumnLedgerWindow::section() const { return accountBox_->text() + "多栏表"; }

void MultiColumnLedgerWindow::loadYear() {
    loadedYear_ = loadLedgerYear(ctx_, yearBox_, &books_);
}

void MultiColumnLedgerWindow::chooseMultiColumnAccount(int index) {
    // Compared as text, so "02024" counts as a change from "2024". Whatever the user answers to
    // the year question, this choice builds no ledger and the account has to be chosen again.
    if (boxText(yearBox_) != loadedYear_) {
        reloadLedgerYear();
        return;
    }
    // A choice that arrives while the busy strip is on is dropped.
    if (busy_->busy()) return;
    // An index outside accounts_, such as -1 for an emptied box, gives an empty direction instead
    // of reading past the vector.
    chosenDirection_ = index >= 0 && index < static_cast<int>(accounts_.size()) ? accounts_[static_cast<size_t>(index)].direction
                                                                                 : std::string();
    buildMultiColumnLedger();
    // Must follow the build, which gives all columns their full width again and sets the default
    // print flags.
    hideUnprintedColumns();
}

void MultiColumnLedgerWindow::reloadLedgerYear() {
    // 是 empties the account box and loads the year: a year the box does not hold is refused first.
    if (refuseLedgerYear(yearBox_)) return;
    if (!confirmLedgerYear(boxText(yearBox_))) {
        // Putting the old text back makes the box agree with loadedYear_, so the next choice goes
        // straight to the build.
        setText(yearBox_, loadedYear_);
        return;
    }
    // The old ledger is taken down before the load, so that no rows of the former year stay under
    // the new one.
    accountBox_->setCurrent(-1);
    grid_->setRowCount(1);
    setBusy(true);
    loadYear();
    // Events queued during the load run while the busy state is still on, so an account chosen
    // meanwhile meets the busy test in chooseMultiColumnAccount.
    QCoreApplication::processEvents();
    setBusy(false);
}

// The checks of year, month and account return before the title, grid, widths or flags are
// touched, so a refused entry leaves the former ledger standing.
void MultiColumnLedgerWindow::buildMultiColumnLedger() {
    // The entry is checked before the busy strip shows: a message over it would leave the strip
    // standing unpainted behind the message.
    const std::string account = accountBox_->text();
    if (boxText(yearBox_).empty() || boxText(monthBox_).empty()) {
        rt::messageBox("请填写会计期间");
        return;
    }
    // A year or month the books do not have would build an empty ledger that looks like a real one.
    if (auto refusal = common::wholeNumberRefusal("年度", boxText(yearBox_), 1)) {
        common::refuseEntry(*refusal, yearBox_);
        return;
    }
    if (auto refusal = common::monthRefusal("月份", boxText(monthBox_))) {
        common::refuseEntry(*refusal, monthBox_);
        return;
    }
    if (account.empty()) {
        rt::messageBox("请填写科目名称");
        return;
    }
    setBusy(true);
    title_->setText(QString::fromStdString(account + "多栏明细账"));
    MultiColumnSource source;
    std::string error;
    rt::TableSession session;
    if (!readMultiColumnSource(session, ctx_.acctFolder, account, ctx_.tablePassword(), &source, &error)) {
        // This path returns early and has to end the busy state itself, before the message shows.
        setBusy(false);
        rt::messageBox(error);
        return;
    }
    // The namespace is spelled out because the plain name would find the member function, which
    // takes no arguments.
    const MultiColumnLedger ledger = accounting::buildMultiColumnLedger(source, books_.lines.ofPosted(account), boxNumber(yearBox_),
                                                            boxNumber(monthBox_), account, chosenDirection_ == kDebitSide);
    // The store is read as the ledger is built: one that can no longer be read shows an empty ledger
    // and says why, once the strip is gone.
    const std::string unread = books_.lines.error();
    const auto texts = multiColumnGridTexts(ledger);
    // Needs at least the header row in texts, since front() on an empty vector is undefined.
    const int cols = static_cast<int>(texts.front().size());
    // Cutting back to the header drops the former ledger's rows before the column count changes.
    grid_->setRowCount(1);
    grid_->setColCount(cols);
    grid_->setRowTexts(0, texts.front());
    // A range is first row, first column, row count, column count.
    grid_->setBold({0, 0, 1, cols}, true);
    for (size_t i = 1; i < texts.size(); ++i) grid_->setRowTexts(grid_->appendRow(), texts[i]);

    const int accountColumns = static_cast<int>(ledger.columns.size());
    // The full widths are kept because hiding a column sets its width in the grid to 0, from which
    // the old width could not be recovered.
    columnWidths_ = multiColumnWidths(grid_->width(), accountColumns);
    reapplyColumnWidths();
    // Only the fallback: hideUnprintedColumns passes it for an account whose section has no 打印字段
    // entry.
    printFieldFlags_ = multiColumnPrintFlags(accountColumns);

    const int n = grid_->rowCount();
    grid_->setAlignment({0, 0, 1, cols}, 5);
    // The last two rows are left out here and styled below. With n = 6 this covers rows 1 to 3,
    // leaving 4 and 5; with n = 3 there would be no row to cover.
    if (n > 3) {
        grid_->setAlignment({1, 0, n - 3, 4}, 5);
        grid_->setAlignment({1, 4, n - 3, 1}, 4);
    }
    if (n > 1) grid_->setAlignment({1, 5, n - 1, cols - 5}, 6);
    // Starting no lower than 1 keeps the header out of it: with n = 2 only row 1 is coloured.
    for (int r = std::max(1, n - 2); r < n; ++r) {
        grid_->setForeColor({r, 4, 1, 1}, kColumnLedgerRed);
        grid_->setAlignment({r, 4, 1, 1}, 5);
    }
    setBusy(false);
    if (!unread.empty()) rt::messageBox(unread);
}

void MultiColumnLedgerWindow::hideUnprintedColumns() {
    const std::string flags = rt::IniFile::read(ctx_.unitFile("dycc.ini"), section(), "打印字段", printFieldFlags_);
    const std::vector<std::string> items = common::splitItems(flags, ",");
    // Flags "1,0,1" hide column 1. Flags beyond the last column are ignored, and a column without
    // a flag keeps its width.
    for (size_t i = 0; i < items.size() && static_cast<int>(i) < grid_->colCount(); ++i)
        if (items[i] == "0") grid_->setColumnWidth(static_cast<int>(i), 0);
}

void MultiColumnLedgerWindow::reapplyColumnWidths() {
    for (size_t c = 0; c < columnWidths_.size(); ++c) grid_->setColumnWidth(static_cast<int>(c), columnWidths_[c]);
}

void MultiColumnLedgerWindow::printMultiColumnLedger() {
    // Each print starts from an empty sheet, so nothing of an earlier report is carried into it.
    report_ = rt::ReportSheet();
    common::GridReportRequest r =
        ledgerReportRequest(grid_, &report_, ctx_, "数据源1", section(), title_->text().toStdString(), "2");
    r.leftText = "核算年度：" + boxText(yearBox_) + "年";
    r.rightText = "核算单位：" + ctx_.acctUnitName;
    r.leftBound = 8;
    r.middleBound = 8;
    // Taken from the grid because the number of columns changes with the account.
    r.rightBound = grid_->colCount();
    printLedgerReport(r);  // an empty ledger stops at the empty-grid message
}

void MultiColumnLedgerWindow::openMultiColumnPrintSettings() {
    // Without an account, section() would be the bare suffix and the settings would belong to no
    // account.
    if (accountBox_->text().empty()) {
        rt::messageBox("请选择对应科目");
        return;
    }
    // Columns hidden after the last build get their full widths back before the grid goes to the
    // settings window; the request asks for the hiding again on close.
    reapplyColumnWidths();
    common::PrintOnlySettingsRequest r;
    r.window = this;
    r.grid = grid_;
    r.settingsFile = ctx_.unitFile("dycc.ini");
    r.caption = "多栏账簿打印设置";
    r.reportName = title_->text().toStdString();
    r.section = section();
    r.paper = "7";
    r.orientation = "1";
    r.font = "黑体,14";
    r.fontSize = "宋体,11";
    r.rowHeight = "60";
    r.printedFields = printFieldFlags_;
    r.hideUnprintedOnClose = true;
    r.captionRow = 0;
    r.titleLocked = true;
    common::openPrintOnlySettings(r);
}

}  // namespace accounting
