/*
 * Shows one month's general ledger of a first-level account. An account can be picked from the
 * list, by a typed shortcut that narrows the list, or from the combo box; each way ends in
 * choose(), which takes a position counted from 1 and builds the ledger. Before that,
 * yearStillLoaded checks that the books in memory are for the year in the box. The clock serves as
 * the busy flag, and signals of the quick input are blocked wherever the code changes its text.
 * Printing and the grid share one settings file that says which columns are left out.
 */
#include "accounting/ledgers/ui/first_level_ledger_window.h"

#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "accounting/ledgers/ui/ledger_window_parts.h"
#include "common/core/kit_layout.h"
#include "common/core/manual.h"
#include "common/core/print_layout.h"
#include "common/core/table_store.h"
#include "common/ui/busy_window.h"
#include "common/ui/grid_report.h"
#include "common/ui/kit_facade.h"
#include "common/ui/print_layout_window.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/timer.h"

namespace accounting {

namespace {

constexpr const char* kCaptions[kFirstLevelColumns] = {"月", "日", "号", "摘要", "借方金额", "贷方金额", "余额"};
// Percent of the grid's width. The first four add up to 55, the figure layOutFirstLevelLedger uses
// to place the reference boxes over the amount columns, so the two must change together.
constexpr int kWidthPercent[kFirstLevelColumns] = {4, 4, 6, 41, 14, 14, 14};
// One flag per grid column, used when the settings give none; a "0" hides the column.
constexpr const char* kAllPrinted = "1,1,1,1,1,1,1";
constexpr int kRed = 0x0000FF;  // colours are BGR
constexpr int kLeft = 4, kCentre = 5, kRight = 6;

std::string firstLevelLedgerBoxText(const QLineEdit* box) { return rt::ss(box->text()); }

void colourByValue(QLineEdit* box) {
    QPalette p = box->palette();
    p.setColor(QPalette::Text, rt::textToNumber(firstLevelLedgerBoxText(box)) < -1e-7 ? Qt::red : Qt::black);
    box->setPalette(p);
}

}  // namespace

FirstLevelLedgerWindow::FirstLevelLedgerWindow(AccountingContext ctx, QWidget* parent)
    : rt::Window(parent), ctx_(std::move(ctx)) {
    setObjectName("FirstLevelLedgerWindow");
    setCaption(kFirstLevelLedgerTitle);
    resize(1000, 640);
    initFirstLevelLedgerWindow();
}

FirstLevelLedgerWindow::~FirstLevelLedgerWindow() = default;

// Printing, the print settings and hidePrintExcludedColumns all go through this path, so a column
// switched off for printing is also hidden on screen.
std::string FirstLevelLedgerWindow::settingsFile() const { return ctx_.unitFile("dycc.ini"); }

void FirstLevelLedgerWindow::initFirstLevelLedgerWindow() {
    const std::string picture = rt::readAll(common::secondBackgroundPicturePath(rt::dataRoot())).value_or("");
    kit_ = new common::KitSurface(this);
    kit_->setResizeCallback([this](int, int) { layOutFirstLevelLedger(); });
    kit_->attach(picture, common::kCaptionClose | common::kCaptionMaximise | common::kCaptionMinimise);

    heading_ = rt::makeControl<QLabel>(this, "总账标题", {16, 16, 600, 28}, "一级科目总分类账");
    heading_->setAlignment(Qt::AlignCenter);
    QFont big = heading_->font();
    big.setPointSize(16);
    heading_->setFont(big);
    heading_->setMinimumHeight(QFontMetrics(big).height() + 4);
    referenceLabel_ = rt::makeControl<QLabel>(this, "上月标签", {0, 0, 80, 22}, "上月参考：");
    debitBefore_ = rt::makeControl<QLineEdit>(this, "编辑框22", {0, 0, 100, 22}, "*");
    creditBefore_ = rt::makeControl<QLineEdit>(this, "编辑框33", {0, 0, 100, 22}, "*");
    monthStart_ = rt::makeControl<QLineEdit>(this, "编辑框44", {0, 0, 100, 22}, "*");
    for (QLineEdit* box : {debitBefore_, creditBefore_, monthStart_})
        connect(box, &QLineEdit::textChanged, this, [box] { colourByValue(box); });

    grid_ = new rt::Grid(this, "总账高级表");
    grid_->setColCount(kFirstLevelColumns);
    grid_->setRowCount(2);
    grid_->setFixedRows(1);
    grid_->setFixedCols(0);
    grid_->setEditable(false);
    for (int c = 0; c < kFirstLevelColumns; ++c) grid_->setText(0, c, kCaptions[c]);
    grid_->setAlignment({0, 0, 1, kFirstLevelColumns}, kCentre);
    grid_->setBold({0, 0, 1, kFirstLevelColumns}, true);

    periodPanel_ = rt::makeControl<QFrame>(this, "图片框1", {0, 0, 180, 64});
    rt::makeControl<QLabel>(periodPanel_, "透明标签3", {8, 8, 60, 22}, "年度：");
    yearBox_ = rt::makeControl<QLineEdit>(periodPanel_, "编辑框5", {70, 8, 100, 22});
    rt::makeControl<QLabel>(periodPanel_, "透明标签4", {8, 36, 60, 22}, "月份：");
    monthBox_ = rt::makeControl<QLineEdit>(periodPanel_, "编辑框6", {70, 36, 100, 22});
    nameList_ = rt::makeControl<rt::ListBox>(this, "名称列表", {0, 0, 180, 200});
    // Never shown: item i holds the position in ledgerAccounts_, counted from 1, of the account at
    // item i of nameList_. It is what leads from a filtered list back to the right account.
    positionList_ = rt::makeControl<rt::ListBox>(this, "数组列表", {-400, -400, 10, 10});
    positionList_->hide();
    inputPanel_ = rt::makeControl<QFrame>(this, "打印框", {0, 0, 180, 120});
    rt::makeControl<QLabel>(inputPanel_, "透明标签1", {8, 8, 164, 20}, "快捷输入");
    quickInput_ = rt::makeControl<QLineEdit>(inputPanel_, "编辑框4", {8, 30, 80, 24});
    combo_ = rt::makeControl<rt::ComboBox>(inputPanel_, "组合框1", {92, 30, 80, 24});
    printButton_ = rt::makeControl<QPushButton>(inputPanel_, "三栏打印按钮", {8, 70, 78, 28}, "打印");
    settingsButton_ = rt::makeControl<QPushButton>(inputPanel_, "三栏打印按钮1", {90, 70, 82, 28}, "打印设置");
    clock_ = rt::makeControl<rt::Timer>(this, "时钟1");

    // Needed because a mouse press in the box has no signal of its own; eventFilter uses it to
    // bring back the full list.
    quickInput_->installEventFilter(this);
    connect(quickInput_, &QLineEdit::textChanged, this, [this] { filterAccountsByShortcut(); });
    connect(quickInput_, &QLineEdit::returnPressed, this, [this] { focusAccountList(); });
    connect(nameList_, &rt::ListBox::chosen, this, [this](int) { chooseAccountFromList(); });
    connect(nameList_, &rt::ListBox::charTyped, this, [this](int code) {
        // 13 is the Enter key's character code.
        if (code == 13) chooseAccountByEnter();
    });
    connect(combo_, &rt::ComboBox::chosen, this, [this](int index) { chooseAccountFromCombo(index); });
    connect(printButton_, &QPushButton::clicked, this, [this] { printFirstLevelLedger(); });
    connect(settingsButton_, &QPushButton::clicked, this, [this] { openFirstLevelPrintSettings(); });

    const QDate today = QDate::currentDate();
    yearBox_->setText(QString::number(today.year()));
    monthBox_->setText(QString::number(today.month()));

    common::TableStore<FirstLevelAccount> chart(session_, ctx_.unitFile("zzkm.edb"), ctx_.tablePassword());
    const std::vector<FirstLevelAccount> accounts = chart.list();
    // chooseAccountFromCombo turns a combo index into a position in ledgerAccounts_, so
    // ledgerAccountsOf has to keep the order of the chart rows that fill the combo.
    ledgerAccounts_ = ledgerAccountsOf(accounts);
    for (const FirstLevelAccount& a : accounts) combo_->add(a.name);
    // An empty chart can still leave a blank entry in ledgerAccounts_; the lists are then filled
    // from an empty vector so that it does not show.
    refillLists(accounts.empty() ? std::vector<LedgerAccount>{} : ledgerAccounts_);
    if (!accounts.empty()) nameList_->setCurrent(0);

    setLedgerColumnWidths();
    hidePrintExcludedColumns();
    loadYear();
    layOutFirstLevelLedger();
    maximise();
}

// The clock's period is the flag that clock_->busy() reflects: 500 turns it on and 0 turns it off.
// The busy window is handed the same clock, and switching off does nothing beyond zeroing the
// period.
void FirstLevelLedgerWindow::busy(bool on) {
    if (on) {
        clock_->setPeriod(500);
        common::showBusyWindow(common::BusyModule::Finance, clock_, this);
    } else {
        clock_->setPeriod(0);
    }
}

void FirstLevelLedgerWindow::loadYear() {
    busy(true);
    std::string error;
    books_ = loadFirstLevelBooks(session_, ctx_, static_cast<int>(rt::textToNumber(firstLevelLedgerBoxText(yearBox_))), &error);
    // The year is recorded even when the load failed, so later picks do not ask about the same
    // year again. The message waits until the busy state is over.
    loadedVoucherYear_ = firstLevelLedgerBoxText(yearBox_);
    busy(false);
    if (!books_.loaded) rt::messageBox(error);
}

void FirstLevelLedgerWindow::resizeEvent(QResizeEvent* event) {
    rt::Window::resizeEvent(event);
    layOutFirstLevelLedger();
}

// The press is passed on after the list is restored, so the box still handles the click as usual.
bool FirstLevelLedgerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == quickInput_ && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        showAllAccounts();
    return rt::Window::eventFilter(watched, event);
}

// At a window width of 1000 the grid gets 1000 - 180 - 40 = 780, each box 780 * 14 / 100 = 109,
// and the first box starts at 429 + 14 = 443, over the debit column. The max calls keep sizes from
// going negative in a very small window.
void FirstLevelLedgerWindow::layOutFirstLevelLedger() {
    const int W = width(), H = height();
    const int top = heading_->height() + debitBefore_->height() + 36;
    const int gridWidth = std::max(0, W - periodPanel_->width() - 40);
    grid_->setGeometry(16, top, gridWidth, std::max(0, H - top - 8));
    heading_->setGeometry(16, 16, std::max(0, W - 32), heading_->height());
    const int boxWidth = gridWidth * 14 / 100;
    int left = gridWidth * 55 / 100 + 14;
    for (QLineEdit* box : {debitBefore_, creditBefore_, monthStart_}) {
        box->setGeometry(left, top - box->height() - 4, boxWidth, box->height());
        left += boxWidth;
    }
    referenceLabel_->setGeometry(debitBefore_->x() - referenceLabel_->width(), debitBefore_->y(),
                                 referenceLabel_->width(), debitBefore_->height());
    const int panelLeft = W - periodPanel_->width() - 16;
    periodPanel_->move(panelLeft, top);
    inputPanel_->move(panelLeft, H - inputPanel_->height() - 8);
    const int listTop = periodPanel_->y() + periodPanel_->height();
    nameList_->setGeometry(panelLeft, listTop, periodPanel_->width(), std::max(0, inputPanel_->y() - listTop));
    setLedgerColumnWidths();
    hidePrintExcludedColumns();
}

void FirstLevelLedgerWindow::setLedgerColumnWidths() {
    const int w = grid_->width();
    for (int c = 0; c < kFirstLevelColumns; ++c) grid_->setColumnWidth(c, w * kWidthPercent[c] / 100);
}

// Has to run after setLedgerColumnWidths, which gives each column a width again and would bring
// hidden ones back. If the settings hold fewer flags than there are columns, the remaining columns
// stay visible.
void FirstLevelLedgerWindow::hidePrintExcludedColumns() {
    const auto items = common::printedFieldItems(settingsFile(), kFirstLevelPrintSection, kAllPrinted);
    for (size_t i = 0; i < items.size() && i < static_cast<size_t>(kFirstLevelColumns); ++i)
        if (items[i] == "0") grid_->setColumnWidth(static_cast<int>(i), 0);
}

// Both lists must be filled in step. Pending events are let through after each account, so other
// handlers can run while the lists are half full; name and position are added before that point,
// which keeps the items matched even then.
void FirstLevelLedgerWindow::refillLists(const std::vector<LedgerAccount>& accounts) {
    nameList_->clear();
    positionList_->clear();
    for (const LedgerAccount& a : accounts) {
        nameList_->add(a.name);
        positionList_->add(a.position);
        rt::processPendingEvents();
    }
}

// Clearing the selection is what allows filtering again, as filterAccountsByShortcut does nothing
// while an account is selected. Signals are blocked so that emptying the box does not count as
// typing.
void FirstLevelLedgerWindow::showAllAccounts() {
    refillLists(ledgerAccounts_);
    nameList_->setCurrent(-1);
    const QSignalBlocker quiet(quickInput_);
    quickInput_->clear();
    quickInput_->setFocus();
}

void FirstLevelLedgerWindow::filterAccountsByShortcut() {
    const std::string text = firstLevelLedgerBoxText(quickInput_);
    // An emptied box leaves the list as it is. The busy check stops a second refill from starting
    // inside the first, since refillLists lets events through.
    if (nameList_->current() >= 0 || text.empty() || clock_->busy()) return;
    busy(true);
    {
        const QSignalBlocker quiet(quickInput_);
        refillLists(accountsByShortcut(ledgerAccounts_, text));
    }
    busy(false);
}

// Enter in the quick input moves to the first match without building anything; a second Enter, now
// in the list, chooses it.
void FirstLevelLedgerWindow::focusAccountList() {
    nameList_->setFocus();
    if (nameList_->count() > 0) nameList_->setCurrent(0);
}

// True means the caller may go on and build. A reload returns false even when it succeeds, because
// the selection has been cleared by then and the user has to pick again. Answering no puts the
// loaded year back in the box.
bool FirstLevelLedgerWindow::yearStillLoaded() {
    const std::string year = firstLevelLedgerBoxText(yearBox_);
    if (year == loadedVoucherYear_) return true;
    // A year the box does not hold is refused before the question, which would load no year.
    if (refuseLedgerYear(yearBox_)) return false;
    // A ledger built now would come from another year's lines: ask before anything is built.
    if (rt::messageBox(kYearChangeQuestion + year, "询问?", rt::kButtonsYesNo | rt::kIconQuestion) != rt::kYes) {
        yearBox_->setText(rt::qs(loadedVoucherYear_));
        return false;
    }
    {
        const QSignalBlocker quiet(quickInput_);
        quickInput_->clear();
    }
    nameList_->setCurrent(-1);
    // Rows of the previous year must not stay on show under the new one.
    grid_->setRowCount(1);
    loadYear();
    rt::processPendingEvents();
    return false;
}

// Positions count from 1, so position 3 is ledgerAccounts_[2]. Anything outside 1 to the size is
// ignored, including the 0 that a combo index of -1 turns into.
void FirstLevelLedgerWindow::choose(int position) {
    if (position < 1 || position > static_cast<int>(ledgerAccounts_.size())) return;
    const LedgerAccount& a = ledgerAccounts_[static_cast<size_t>(position - 1)];
    if (a.name.empty() && a.position.empty()) return;  // the entry of an empty chart
    selectedAccountIndex_ = position;
    selectedAccountName_ = a.name;
    {
        // The full name goes into the shortcut box; with signals on, it would be taken for a typed
        // shortcut.
        const QSignalBlocker quiet(quickInput_);
        quickInput_->setText(rt::qs(a.name));
    }
    buildFirstLevelLedger();
}

void FirstLevelLedgerWindow::chooseAccountFromList() {
    if (!yearStillLoaded()) return;
    // Read after the year check, which may clear the selection.
    const int item = nameList_->current();
    if (clock_->busy() || item < 0) return;
    choose(static_cast<int>(rt::textToNumber(positionList_->itemText(item))));
}

// The selection is tested first, so Enter with nothing selected does not raise the year question.
// The item stays valid afterwards, since yearStillLoaded returns true before it changes anything.
void FirstLevelLedgerWindow::chooseAccountByEnter() {
    const int item = nameList_->current();
    if (item < 0) return;
    if (!yearStillLoaded()) return;
    choose(static_cast<int>(rt::textToNumber(positionList_->itemText(item))));
}

void FirstLevelLedgerWindow::chooseAccountFromCombo(int index) {
    if (!yearStillLoaded()) return;
    choose(index + 1);
}

// Expects choose() to have set a valid selectedAccountIndex_. The old rows, direction and ledger
// are dropped first, so a missing year or month leaves the window empty instead of showing another
// account's figures.
void FirstLevelLedgerWindow::buildFirstLevelLedger() {
    grid_->setRowCount(1);
    selectedAccountDirection_.clear();
    last_ = FirstLevelLedger();
    // Checked before the busy strip shows: a message over it would leave it standing unpainted.
    if (firstLevelLedgerBoxText(yearBox_).empty() || firstLevelLedgerBoxText(monthBox_).empty()) {
        rt::messageBox(kLedgerPeriodMissing);
        return;
    }
    busy(true);
    heading_->setText(rt::qs(selectedAccountName_ + "明细账"));
    selectedAccountDirection_ = ledgerAccounts_[static_cast<size_t>(selectedAccountIndex_ - 1)].direction;
    const int month = static_cast<int>(rt::textToNumber(firstLevelLedgerBoxText(monthBox_)));
    // The qualified name reaches the free function; the bare one would find this method.
    last_ = accounting::buildFirstLevelLedger(books_, selectedAccountName_, selectedAccountDirection_, month);
    // The store is read as the ledger is built: one that can no longer be read shows an empty ledger
    // and says why, once the strip is gone.
    const std::string unread = books_.lines.error();
    debitBefore_->setText(rt::qs(last_.debitBefore));
    creditBefore_->setText(rt::qs(last_.creditBefore));
    monthStart_->setText(rt::qs(last_.monthStart));

    // Row 0 is the caption row, so ledger row i goes to grid row i + 1 and an empty ledger leaves
    // the captions alone.
    grid_->setRowCount(static_cast<int>(last_.rows.size()) + 1);
    for (size_t i = 0; i < last_.rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        const LedgerRow& row = last_.rows[i];
        grid_->setRowTexts(r, row.cells);
        switch (row.kind) {
        case LedgerRowKind::Line:
            grid_->setAlignment({r, 3, 1, 1}, kLeft);
            grid_->setAlignment({r, 4, 1, 3}, kRight);
            break;
        // A brought-forward row has its balance column aligned but not the debit and credit
        // columns; the total rows below treat all three amounts alike and make them bold.
        case LedgerRowKind::BroughtForward:
            grid_->setAlignment({r, 3, 1, 1}, kCentre);
            grid_->setForeColor({r, 3, 1, 1}, kRed);
            grid_->setAlignment({r, 6, 1, 1}, kRight);
            break;
        case LedgerRowKind::MonthTotal:
        case LedgerRowKind::YearTotal:
            grid_->setAlignment({r, 0, 1, 4}, kCentre);
            grid_->setForeColor({r, 3, 1, 1}, kRed);
            grid_->setAlignment({r, 4, 1, 3}, kRight);
            grid_->setBold({r, 4, 1, 3}, true);
            break;
        }
    }
    busy(false);
    if (!unread.empty()) rt::messageBox(unread);
}

void FirstLevelLedgerWindow::printFirstLevelLedger() {
    // A fresh sheet for each print, so no content of the previous report remains.
    report_ = rt::ReportSheet();
    common::GridReportRequest r;
    r.grid = grid_;
    r.sheet = &report_;
    r.sourceName = "数据源2";
    r.providerName = "通用提供者1";
    r.settingsFile = settingsFile();
    r.section = kFirstLevelPrintSection;
    r.title = rt::ss(heading_->text());
    // Paper, orientation, fonts and row height are the same values as in
    // openFirstLevelPrintSettings; keep them equal so that the dialog and the print start from the
    // same figures.
    r.paper = "7";
    r.orientation = "1";
    r.font = "黑体,14";
    r.fontSize = "宋体,11";
    r.rowHeight = "60";
    r.layout = 2;
    r.leftText = "年度：" + firstLevelLedgerBoxText(yearBox_) + "年";
    r.rightText = "核算单位：" + ctx_.acctUnitName;
    r.leftBound = 4;
    r.middleBound = 4;
    r.rightBound = 7;
    // A report that was not produced is not shown.
    if (!common::printGridReport(r)) return;
    common::showReportAsSectionSays(report_, r.settingsFile, r.section, r.title);
}

void FirstLevelLedgerWindow::openFirstLevelPrintSettings() {
    // Columns hidden by earlier settings get their widths back before the dialog opens;
    // hideUnprintedOnClose below asks for the unprinted ones to be hidden again when it closes.
    setLedgerColumnWidths();
    common::PrintOnlySettingsRequest s;
    s.window = this;
    s.grid = grid_;
    s.settingsFile = settingsFile();
    s.caption = "一级科目账簿打印设置";
    s.reportName = "一级明细账";
    s.section = kFirstLevelPrintSection;
    s.paper = "7";
    s.orientation = "1";
    s.font = "黑体,14";
    s.fontSize = "宋体,11";
    s.rowHeight = "60";
    s.printedFields = kAllPrinted;
    s.hideUnprintedOnClose = true;
    s.captionRow = 0;
    s.titleLocked = true;
    common::openPrintOnlySettings(s);
}

}  // namespace accounting
