/*
 * Shows opening balances in a two-sided grid, asset accounts on the left and liability and equity
 * accounts on the right, and lets each side's amounts be edited, reset and printed. Choosing a
 * mode sets the period and source, opening loads model_, and the grid is painted from it: a
 * header, one row per model row, then the totals. Moving the cursor copies a grid row into the
 * boxes of both sides, and adding amounts sends one side to the accounting rules and repaints the
 * rows affected. Grid row numbers run one ahead of model_ rows.
 */
#include "accounting/ui/first_level_balance_page.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "accounting/ui/accounting_settings_window.h"
#include "common/ui/grid_report.h"
#include "common/ui/show_result.h"
#include "runtime/data/date_time.h"
#include "runtime/data/ini_file.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/make_control.h"

namespace accounting {

namespace {

// The print settings dialog and the print itself must name the same section of the settings file,
// or what is set in one would not reach the other.
constexpr const char* kPrintSection = "上年总账余额";
// The name column and the first of the three amount columns of each half.
constexpr int kNameColumn[2] = {0, 5};

std::string firstLevelBoxText(const QLineEdit* box) { return box->text().toStdString(); }
void setFirstLevelBox(QLineEdit* box, const std::string& text) { box->setText(QString::fromStdString(text)); }

}  // namespace

// Each reader in sideInput_ looks at its own entry of sides_, whose box pointers are null until
// buildSide() has run. The resting states are therefore noted at the very end, after both sides
// exist.
FirstLevelBalancePage::FirstLevelBalancePage(AccountingSettingsWindow& window, QWidget* page)
    : QObject(&window),
      window_(window),
      page_(page),
      sideInput_{ShownInput([this] { return amountsOf(sides_[0]); }),
                 ShownInput([this] { return amountsOf(sides_[1]); })} {
    grid_ = new rt::Grid(page, "上年借方表");
    grid_->setGeometry(10, 40, 790, 330);
    grid_->setEditable(false);
    // The guard can refuse a cursor move before it happens, while cursorMoved reports one that
    // took place. That order lets typed amounts be kept before showOpeningRow() overwrites them.
    grid_->setCursorMoveGuard([this](int, int) { return mayShowAnotherRow(); });
    connect(grid_, &rt::Grid::cursorMoved, this, [this](int, int) { showOpeningRow(); });

    carryButton_ = rt::makeControl<QRadioButton>(page, "上总单选框", {10, 10, 110, 22}, "上年结转数");
    yearToDateButton_ =
        rt::makeControl<QRadioButton>(page, "本总单选框", {125, 10, 210, 22}, "本年元月-上月累计(不含上年)");
    // Each radio can be cleared again by a second click, which leaves no mode chosen.
    carryButton_->setAutoExclusive(false);
    yearToDateButton_->setAutoExclusive(false);
    // setChecked() does not emit clicked, so chooseMode() clearing the other radio does not start
    // a second mode change.
    connect(carryButton_, &QRadioButton::clicked, this, [this] { chooseCarryMode(); });
    connect(yearToDateButton_, &QRadioButton::clicked, this, [this] { chooseYearToDateMode(); });
    yearBox_ = rt::makeControl<QLineEdit>(page, "编辑框4", {345, 10, 50, 22}, "*");
    rt::makeControl<QLabel>(page, "标签年", {398, 10, 16, 22}, "年");
    monthBox_ = rt::makeControl<QLineEdit>(page, "编辑框5", {416, 10, 30, 22});
    rt::makeControl<QLabel>(page, "标签月", {449, 10, 16, 22}, "月");
    connect(rt::makeControl<QPushButton>(page, "按钮9", {470, 9, 60, 24}, "打开"), &QPushButton::clicked, this,
            [this] { openFirstLevelBalances(); });
    connect(rt::makeControl<QPushButton>(page, "按钮12", {536, 9, 76, 24}, "重新设置"), &QPushButton::clicked, this,
            [this] { resetOpeningAmounts(); });
    connect(rt::makeControl<QPushButton>(page, "按钮21", {618, 9, 76, 24}, "打印设置"), &QPushButton::clicked, this,
            [this] { openOpeningPrintSettings(); });
    connect(rt::makeControl<QPushButton>(page, "按钮20", {700, 9, 60, 24}, "打印"), &QPushButton::clicked, this,
            [this] { printOpeningBalances(); });
    buildSide(page, OpeningSide::Asset, 10);
    buildSide(page, OpeningSide::Liability, 410);
    for (ShownInput& input : sideInput_) input.noteAtRest();
}

// The texts are compared as a set per side, with the balance left out, so refreshing the computed
// balance does not mark a side as edited.
std::vector<std::string> FirstLevelBalancePage::amountsOf(const SideControls& c) {
    return {firstLevelBoxText(c.debit), firstLevelBoxText(c.credit)};
}

// Builds one side's controls from a left edge x, with control names that differ by side. For x =
// 10 the debit, credit and balance boxes start at 10, 105 and 200 and the add button at 300; for x
// = 410 they start at 410, 505, 600 and 700. The pointers land in sides_ under the enum's value,
// the index that the other methods use too.
void FirstLevelBalancePage::buildSide(QWidget* page, OpeningSide side, int x) {
    const bool asset = side == OpeningSide::Asset;
    SideControls& c = sides_[static_cast<int>(side)];
    c.name = rt::makeControl<QLabel>(page, asset ? "标签6" : "标签7", {x, 378, 200, 20});
    c.debit = rt::makeControl<QLineEdit>(page, asset ? "编辑框31" : "编辑框34", {x, 400, 90, 22});
    c.credit = rt::makeControl<QLineEdit>(page, asset ? "编辑框32" : "编辑框35", {x + 95, 400, 90, 22});
    c.balance = rt::makeControl<QLineEdit>(page, asset ? "编辑框6" : "编辑框7", {x + 190, 400, 90, 22});
    rt::makeControl<QLabel>(page, asset ? "标签借6" : "标签借7", {x, 424, 95, 18}, "↑填写借方累计");
    rt::makeControl<QLabel>(page, asset ? "标签贷6" : "标签贷7", {x + 95, 424, 95, 18}, "↑填写贷方累计");
    rt::makeControl<QLabel>(page, asset ? "标签余6" : "标签余7", {x + 190, 424, 95, 18}, "↑自动计算余额");
    // Makes this page see the box's focus events, which eventFilter() uses to work out the
    // balance.
    c.balance->installEventFilter(this);
    connect(rt::makeControl<QPushButton>(page, asset ? "按钮6" : "按钮7", {x + 290, 399, 56, 24}, "添加"),
            &QPushButton::clicked, this, [this, side] { addOpeningAmounts(side); });
    // The arrows of either side move the one shared grid cursor, so they need no side argument.
    connect(rt::makeControl<QPushButton>(page, asset ? "按钮23" : "按钮25", {x + 290, 428, 26, 24}, "↑"),
            &QPushButton::clicked, this, [this] { moveOpeningRowUp(); });
    connect(rt::makeControl<QPushButton>(page, asset ? "按钮24" : "按钮26", {x + 320, 428, 26, 24}, "↓"),
            &QPushButton::clicked, this, [this] { moveOpeningRowDown(); });
}

// Leaves the grid with its header alone and fixes the nine-column layout that showModelRow() and
// showOpeningRow() address: columns 0 to 3 for assets, 4 as the gap, 5 to 8 for liabilities.
void FirstLevelBalancePage::prepareGrid() {
    grid_->setRowCount(1);
    grid_->setColCount(9);
    grid_->setFixedRows(1);
    grid_->setRowTexts(0, {"资产类科目", "借方额", "贷方额", "余额", "", "负债权益类科目", "借方额", "贷方额", "余额"});
    grid_->setBold({0, 0, 1, 9}, true);
    grid_->setAlignment({0, 0, 1, 9}, 5);
    // Hundredths of the grid's width: the two name columns, the six amounts and a narrow gap.
    static constexpr int kShares[9] = {18, 10, 10, 10, 1, 18, 10, 10, 10};
    // The shares add up to 97, leaving a little of the width free. At a width of 790 a name column
    // gets 142, an amount 79 and the gap 7. Multiplying before dividing matters in integer
    // arithmetic: 790 / 100 * 18 would give just 126.
    const int w = grid_->width();
    for (int c = 0; c < 9; ++c) grid_->setColumnWidth(c, w * kShares[c] / 100);
}

// Entering a balance box recomputes that side from its debit and credit. The event is handed on to
// the base class, so the box still receives its focus.
bool FirstLevelBalancePage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == sides_[0].balance) computeBalance(OpeningSide::Asset);
        if (watched == sides_[1].balance) computeBalance(OpeningSide::Liability);
    }
    return QObject::eventFilter(watched, event);
}

// The right flag is consulted only while fullRights() is true. The refusal message appears here,
// so a caller has nothing left to do but return.
bool FirstLevelBalancePage::rightGranted() {
    AccountingModule& m = window_.module();
    if (!m.fullRights() || m.state.firstLevelBalanceRight) return true;
    rt::messageBox("你没有操作权限");
    return false;
}

OpeningPeriod FirstLevelBalancePage::period() const { return {firstLevelBoxText(yearBox_), firstLevelBoxText(monthBox_)}; }

// Records the chosen mode and its source in the shared state, where opening, adding and resetting
// look them up. Nothing is loaded yet; that waits for openFirstLevelBalances(), which also gives
// the user time to change the preset period.
void FirstLevelBalancePage::chooseMode(OpeningMode mode, bool on) {
    AccountingModule& m = window_.module();
    const OpeningMode chosen = on ? mode : OpeningMode::None;
    // The two radios exclude each other.
    if (on) (mode == OpeningMode::CarryIn ? yearToDateButton_ : carryButton_)->setChecked(false);
    const OpeningPeriod preset = presetOpeningPeriod(chosen, rt::today());
    setFirstLevelBox(yearBox_, preset.year);
    setFirstLevelBox(monthBox_, preset.month);
    m.state.openingMode = static_cast<int>(chosen);
    // CarryIn points at the account balance table, YearToDate at the voucher store, and None at
    // nothing.
    m.state.openingSourcePath = chosen == OpeningMode::CarryIn      ? m.path(accountBalanceTable())
                                : chosen == OpeningMode::YearToDate ? m.ctx.voucherStorePath
                                                                    : std::string();
    // Model and grid are emptied together, so no row of the former source remains that could be
    // edited under the new mode.
    model_ = {};
    grid_->setRowCount(1);
}

void FirstLevelBalancePage::chooseCarryMode() { chooseMode(OpeningMode::CarryIn, carryButton_->isChecked()); }
void FirstLevelBalancePage::chooseYearToDateMode() {
    chooseMode(OpeningMode::YearToDate, yearToDateButton_->isChecked());
}

// Empties grid and model before loading, so a failed load leaves just the header instead of rows
// from another period. The data arrives in a local OpeningGrid and replaces model_ after success.
void FirstLevelBalancePage::openFirstLevelBalances() {
    if (!rightGranted()) return;
    AccountingModule& m = window_.module();
    grid_->setRowCount(1);
    model_ = {};
    OpeningGrid loaded;
    if (!common::showResult(
            accounting::openFirstLevelBalances(m, static_cast<OpeningMode>(m.state.openingMode), period(), loaded)))
        return;
    // Without a mode there is nothing to show, not even a totals row, so the grid stays at its
    // header.
    if (static_cast<OpeningMode>(m.state.openingMode) == OpeningMode::None) return;
    model_ = std::move(loaded);
    showModel();
}

// Paints one model row into both halves of the grid. An index equal to the number of account rows
// means the totals: with three accounts, rows 0 to 2 go to grid rows 1 to 3 and row 3 paints the
// totals into grid row 4. Other indexes must lie within model_.rows, as they are used without a
// further check.
void FirstLevelBalancePage::showModelRow(int row) {
    const bool totals = row == static_cast<int>(model_.rows.size());
    const auto& cells = totals ? model_.totals : model_.rows[static_cast<size_t>(row)];
    for (int side = 0; side < 2; ++side) {
        const OpeningCells& c = cells[static_cast<size_t>(side)];
        const int col = kNameColumn[side];
        grid_->setText(row + 1, col, c.account);
        grid_->setText(row + 1, col + 1, c.debit);
        grid_->setText(row + 1, col + 2, c.credit);
        grid_->setText(row + 1, col + 3, c.balance);
    }
}

void FirstLevelBalancePage::showModel() {
    const int accountRows = static_cast<int>(model_.rows.size());
    // Two more than the accounts, for the header and the totals. The loop below includes
    // accountRows itself so that the totals are painted as well.
    grid_->setRowCount(accountRows + 2);
    for (int r = 0; r <= accountRows; ++r) showModelRow(r);
    grid_->setAlignment({1, 0, accountRows + 1, 1}, 4);
    grid_->setAlignment({1, 5, accountRows + 1, 1}, 4);
}

// Fills both sides' boxes from the texts in the grid, not from model_, so they match what the user
// sees. Each side's resting state is noted after its boxes are set, which makes the displayed
// amounts count as unedited.
void FirstLevelBalancePage::showOpeningRow() {
    const int row = grid_->cursorRow();
    if (row < 0) return;
    for (int side = 0; side < 2; ++side) {
        const int col = kNameColumn[side];
        SideControls& c = sides_[side];
        c.name->setText(QString::fromStdString(grid_->text(row, col)));
        setFirstLevelBox(c.debit, grid_->text(row, col + 1));
        setFirstLevelBox(c.credit, grid_->text(row, col + 2));
        setFirstLevelBox(c.balance, grid_->text(row, col + 3));
        sideInput_[side].noteAtRest();
    }
}

bool FirstLevelBalancePage::mayShowAnotherRow() {
    return !holdsUnsavedInput() || common::unsavedInputMayGo(window_, "打开其他科目");
}

// Stops at grid row 1, the first row below the header. The question about unsaved amounts comes
// before the cursor is moved, so a refusal leaves both cursor and boxes as they were.
void FirstLevelBalancePage::moveOpeningRowUp() {
    const int row = grid_->cursorRow();
    if (row <= 1 || !mayShowAnotherRow()) return;
    grid_->setCursor(row - 1, 0);
    showOpeningRow();
}

void FirstLevelBalancePage::moveOpeningRowDown() {
    const int row = grid_->cursorRow();
    // The last row is the totals, and the cursor may go onto it: with three accounts the grid has
    // five rows, so row 3 can still move to row 4, and row 4 stops.
    if (row < 0 || row >= grid_->rowCount() - 1 || !mayShowAnotherRow()) return;
    grid_->setCursor(row + 1, 0);
    showOpeningRow();
}

// Writes whatever openingBalanceText() returns, so an empty result also empties the balance box.
void FirstLevelBalancePage::computeBalance(OpeningSide side) {
    SideControls& c = sides_[static_cast<int>(side)];
    setFirstLevelBox(c.balance, openingBalanceText(side, firstLevelBoxText(c.debit), firstLevelBoxText(c.credit)));
}

// Sends one side's amounts for the cursor's row to the accounting rules. The balance is recomputed
// first, so the stored balance follows the debit and credit even if the balance box never had the
// focus. A failure returns before any repainting or clearing, and the typed amounts stay.
void FirstLevelBalancePage::addOpeningAmounts(OpeningSide side) {
    if (!rightGranted()) return;
    computeBalance(side);
    AccountingModule& m = window_.module();
    SideControls& c = sides_[static_cast<int>(side)];
    // Grid row r shows account row r - 1; the header and the totals row hold none.
    const int row = grid_->cursorRow() - 1;
    m.state.currentDirection = side == OpeningSide::Asset ? kDebitSide : kCreditSide;
    if (!common::showResult(accounting::addOpeningAmounts(m, static_cast<OpeningMode>(m.state.openingMode), period(),
                                                          side, model_, row, firstLevelBoxText(c.debit), firstLevelBoxText(c.credit),
                                                          firstLevelBoxText(c.balance))))
        return;
    // Repaints the edited row and the totals from model_ rather than the whole grid, since one
    // account's amounts bear on those two.
    showModelRow(row);
    showModelRow(static_cast<int>(model_.rows.size()));
    c.debit->clear();
    c.credit->clear();
    c.balance->clear();
    // Only this side was stored and emptied. The other side keeps its own resting state, so
    // amounts typed there still count as unsaved.
    sideInput_[static_cast<int>(side)].noteAtRest();
    c.debit->setFocus();
}

// Checks for a mode before asking for confirmation, so the user is not asked to confirm a reset
// that has no source. After a successful reset the balances are opened again, which brings model_
// and the grid in line with the stored data.
void FirstLevelBalancePage::resetOpeningAmounts() {
    if (!rightGranted()) return;
    AccountingModule& m = window_.module();
    const auto mode = static_cast<OpeningMode>(m.state.openingMode);
    if (mode == OpeningMode::None) {
        rt::messageBox("请选择打开余额的会计时间");
        return;
    }
    if (rt::messageBox(kResetOpeningQuestion, "", rt::kButtonsOkCancel) != rt::kOk) return;
    if (!common::showResult(accounting::resetOpeningAmounts(m, mode, period()))) return;
    openFirstLevelBalances();
}

void FirstLevelBalancePage::openOpeningPrintSettings() {
    AccountingModule& m = window_.module();
    common::PrintOnlySettingsRequest s;
    s.window = &window_;
    s.grid = grid_;
    s.settingsFile = m.ctx.unitFile("dycc.ini");
    s.caption = "上年总账余额打印设置";
    s.section = kPrintSection;
    s.paper = "1";
    s.orientation = "0";
    s.font = "黑体,12";
    s.fontSize = "宋体,11";
    s.captionRow = 1;
    s.titleLocked = true;
    common::openPrintOnlySettings(s);
}

// Prints the grid as it stands, under a heading that depends on which radio is on. With neither
// on, title and period line stay empty. The period is taken from the boxes as typed: 2024 and 5
// give "2024年5月".
void FirstLevelBalancePage::printOpeningBalances() {
    AccountingModule& m = window_.module();
    std::string title, periodLine;
    const std::string when = firstLevelBoxText(yearBox_) + "年" + firstLevelBoxText(monthBox_) + "月";
    if (carryButton_->isChecked()) {
        title = "上年总账科目余额结转表--上年初始化";
        periodLine = "结转年度：" + when;
    } else if (yearToDateButton_->isChecked()) {
        title = "本年上月总账科目实际发生额累计表";
        periodLine = "结转月份：" + when;
    }
    // Starts from a fresh sheet so nothing of an earlier print remains. It is a member rather than
    // a local because report() hands it out after this method has returned.
    report_ = rt::ReportSheet();
    common::GridReportRequest r;
    r.grid = grid_;
    r.sheet = &report_;
    r.settingsFile = m.ctx.unitFile("dycc.ini");
    r.section = kPrintSection;
    r.title = title;
    r.paper = "1";
    r.orientation = "1";
    r.sourceName = "数据源1";
    r.providerName = "通用提供者1";
    r.font = "黑体,14";
    r.fontSize = "宋体,11";
    r.rowHeight = "60";
    r.layout = 2;
    r.leftText = "核算单位：" + m.ctx.acctUnitName;
    r.rightText = periodLine;
    r.leftBound = 5;
    r.middleBound = 5;
    r.rightBound = 9;
    common::printGridReport(r);
    common::showReportAsSectionSays(report_, r.settingsFile, r.section, title);
}

}  // namespace accounting
