/*
 * Drives a settings page that shows the opening balances of one account's detail rows and stores
 * edited debit, credit and balance amounts. Picking a mode presets the period and source, opening
 * fills the account list, choosing an account fills four parallel lists, and choosing a row in one
 * of them copies it into the edit boxes that a save reads. Mode, source path and current direction
 * live in the module's shared state, so a later step depends on what an earlier one left there. An
 * index stands for the same detail row in each of the four lists.
 */
#include "accounting/ui/detail_balance_page.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "accounting/ui/accounting_settings_window.h"
#include "common/ui/show_result.h"
#include "runtime/data/date_time.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"

namespace accounting {

namespace {

std::string detailBoxText(const QLineEdit* box) { return box->text().toStdString(); }
void setDetailBox(QLineEdit* box, const std::string& text) { box->setText(QString::fromStdString(text)); }

}  // namespace

// The page object is a QObject child of the window and is destroyed with it, while the controls
// are built on the page widget. The reader handed to amountsInput_ dereferences debitBox_ and
// creditBox_, which are null until they are built further down, so the first noteAtRest() has to
// stay behind them.
DetailBalancePage::DetailBalancePage(AccountingSettingsWindow& window, QWidget* page)
    : QObject(&window),
      window_(window),
      page_(page),
      amountsInput_([this] { return std::vector<std::string>{detailBoxText(debitBox_), detailBoxText(creditBox_)}; }) {
    carryButton_ = rt::makeControl<QRadioButton>(page, "上明单选框", {10, 10, 110, 22}, "上年结转数");
    yearToDateButton_ =
        rt::makeControl<QRadioButton>(page, "本明单选框", {125, 10, 210, 22}, "本年元月-上月累计(不含上年)");
    // Without auto-exclusivity a second click can switch a radio off again, which chooseMode()
    // takes as OpeningMode::None. Keeping the two from being on together is then left to
    // chooseMode().
    carryButton_->setAutoExclusive(false);
    yearToDateButton_->setAutoExclusive(false);
    // clicked is emitted for a user's click and not for setChecked(), so chooseMode() can clear
    // the other radio without being called a second time.
    connect(carryButton_, &QRadioButton::clicked, this, [this] { chooseDetailCarryMode(); });
    connect(yearToDateButton_, &QRadioButton::clicked, this, [this] { chooseDetailYearToDateMode(); });
    yearBox_ = rt::makeControl<QLineEdit>(page, "编辑框11", {345, 10, 50, 22}, "*");
    rt::makeControl<QLabel>(page, "标签年", {398, 10, 16, 22}, "年");
    monthBox_ = rt::makeControl<QLineEdit>(page, "编辑框12", {416, 10, 30, 22});
    rt::makeControl<QLabel>(page, "标签月", {449, 10, 16, 22}, "月");
    connect(rt::makeControl<QPushButton>(page, "按钮15", {470, 9, 60, 24}, "打开"), &QPushButton::clicked, this,
            [this] { openDetailBalanceAccounts(); });

    rt::makeControl<QLabel>(page, "标签3", {10, 40, 150, 20}, "一级科目");
    rt::makeControl<QLabel>(page, "标签4", {170, 40, 150, 20}, "二级科目");
    rt::makeControl<QLabel>(page, "标签37", {330, 40, 100, 20}, "借方金额");
    rt::makeControl<QLabel>(page, "标签38", {435, 40, 100, 20}, "贷方金额");
    rt::makeControl<QLabel>(page, "标签11", {540, 40, 100, 20}, "余额");
    accountList_ = rt::makeControl<rt::ListBox>(page, "总账列表框", {10, 62, 150, 340});
    detailList_ = rt::makeControl<rt::ListBox>(page, "明细列表框", {170, 62, 150, 340});
    debitList_ = rt::makeControl<rt::ListBox>(page, "借方列表框", {330, 62, 100, 340});
    creditList_ = rt::makeControl<rt::ListBox>(page, "贷方列表框", {435, 62, 100, 340});
    balanceList_ = rt::makeControl<rt::ListBox>(page, "余额列表框", {540, 62, 100, 340});
    // Another row fills the amount boxes over what was typed for the row chosen before. Another
    // account only relists the rows and leaves the boxes as they are.
    for (rt::ListBox* list : {detailList_, debitList_, creditList_, balanceList_})
        list->setChoiceGuard([this](int, int) {
            // The question is asked only when the amounts differ from their resting state; moving
            // between untouched rows passes straight through.
            return !amountsInput_.changed() || common::unsavedInputMayGo(window_, "打开其他明细科目");
        });
    connect(accountList_, &rt::ListBox::chosen, this, [this](int) { loadDetailBalances(); });
    for (rt::ListBox* list : {detailList_, debitList_, creditList_, balanceList_})
        connect(list, &rt::ListBox::chosen, this, [this](int i) { syncDetailSelection(i); });

    rowLabel_ = rt::makeControl<QLabel>(page, "标签35", {170, 410, 150, 20}, "填写借贷方数");
    debitBox_ = rt::makeControl<QLineEdit>(page, "编辑框51", {330, 410, 100, 22});
    creditBox_ = rt::makeControl<QLineEdit>(page, "编辑框52", {435, 410, 100, 22});
    balanceBox_ = rt::makeControl<QLineEdit>(page, "编辑框53", {540, 410, 100, 22});
    balanceBox_->installEventFilter(this);
    connect(rt::makeControl<QPushButton>(page, "按钮13", {540, 440, 50, 24}, "合计"), &QPushButton::clicked, this,
            [this] { sumDetailBalances(); });
    totalBox_ = rt::makeControl<QLineEdit>(page, "合计编辑框", {594, 441, 100, 22});

    auto* group = rt::makeControl<QGroupBox>(page, "分组框4", {650, 62, 140, 120}, "");
    assetButton_ = rt::makeControl<QRadioButton>(group, "单选框3", {10, 16, 120, 22}, "资产类");
    liabilityButton_ = rt::makeControl<QRadioButton>(group, "单选框4", {10, 42, 120, 22}, "负债权益类");
    connect(rt::makeControl<QPushButton>(group, "按钮19", {10, 80, 100, 26}, "添加修改"), &QPushButton::clicked,
            this, [this] { saveDetailBalance(); });
    amountsInput_.noteAtRest();
}

// The balance is worked out as the focus enters its box, so it follows the debit and credit typed
// just before. The event then goes on to the base class, which does not swallow it, and the box
// takes the focus as usual.
bool DetailBalancePage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == balanceBox_ && event->type() == QEvent::FocusIn) computeDetailBalance();
    return QObject::eventFilter(watched, event);
}

// The page's right flag counts only while fullRights() is true; otherwise the step goes ahead
// without it. The refusal is shown here, so callers simply return on false.
bool DetailBalancePage::rightGranted() {
    AccountingModule& m = window_.module();
    if (!m.fullRights() || m.state.detailBalanceRight) return true;
    rt::messageBox("你没有操作权限");
    return false;
}

OpeningPeriod DetailBalancePage::period() const { return {detailBoxText(yearBox_), detailBoxText(monthBox_)}; }

// detailDirections_ is indexed by the row of accountList_, so the two have to be emptied together.
void DetailBalancePage::clearLists() {
    for (rt::ListBox* list : {accountList_, detailList_, debitList_, creditList_, balanceList_}) list->clear();
    detailDirections_.clear();
}

// Switching the mode, on or off, drops what was listed, because those rows came from the earlier
// source. With on false the mode becomes None, whichever radio was clicked.
void DetailBalancePage::chooseMode(OpeningMode mode, bool on) {
    AccountingModule& m = window_.module();
    clearLists();
    const OpeningMode chosen = on ? mode : OpeningMode::None;
    if (on) (mode == OpeningMode::CarryIn ? yearToDateButton_ : carryButton_)->setChecked(false);
    // Both period boxes are overwritten with the preset for the new mode, so a year or month typed
    // earlier does not survive a mode change.
    const OpeningPeriod preset = presetOpeningPeriod(chosen, rt::today());
    setDetailBox(yearBox_, preset.year);
    setDetailBox(monthBox_, preset.month);
    m.state.detailOpeningMode = static_cast<int>(chosen);
    // CarryIn reads from the detail balance table and YearToDate from the voucher store; None
    // leaves the path empty.
    m.state.detailSourcePath = chosen == OpeningMode::CarryIn      ? m.path(detailBalanceTable())
                               : chosen == OpeningMode::YearToDate ? m.ctx.voucherStorePath
                                                                   : std::string();
}

void DetailBalancePage::chooseDetailCarryMode() { chooseMode(OpeningMode::CarryIn, carryButton_->isChecked()); }
void DetailBalancePage::chooseDetailYearToDateMode() {
    chooseMode(OpeningMode::YearToDate, yearToDateButton_->isChecked());
}

// Fetches into a local vector first and clears the lists after success, so a refused or failed
// open leaves the earlier accounts on screen.
void DetailBalancePage::openDetailBalanceAccounts() {
    if (!rightGranted()) return;
    AccountingModule& m = window_.module();
    std::vector<DetailOpeningAccount> accounts;
    if (!common::showResult(accounting::openDetailBalanceAccounts(
            m, static_cast<OpeningMode>(m.state.detailOpeningMode), accounts)))
        return;
    clearLists();
    for (const auto& a : accounts) {
        // Name and direction are added in step: the account at list row 3 has its direction at
        // detailDirections_[3], which loadDetailBalances() relies on.
        accountList_->add(a.account);
        detailDirections_.push_back(a.direction);
    }
}

// Reloads the four detail lists for the chosen account and the period typed in the boxes. A
// missing year or month stops it before the lists are cleared, so the rows shown until then stay;
// a failed load comes later and leaves them empty.
void DetailBalancePage::loadDetailBalances() {
    AccountingModule& m = window_.module();
    const int i = accountList_->current();
    // Covers both no selection (-1) and a row without a stored direction, so the index below stays
    // within detailDirections_.
    if (i < 0 || i >= static_cast<int>(detailDirections_.size())) return;
    const OpeningPeriod p = period();
    if (p.year.empty() || p.month.empty()) {
        rt::messageBox("请填写会计期间");
        return;
    }
    for (rt::ListBox* list : {detailList_, debitList_, creditList_, balanceList_}) list->clear();
    const std::string& direction = detailDirections_[static_cast<size_t>(i)];
    // The account's direction goes into the shared state and onto the radios, where
    // computeDetailBalance() and saveDetailBalance() pick it up. A direction that is neither of
    // the two constants leaves state and radios as they were, and the load below then uses the
    // direction already in the state.
    if (direction == kDebitSide || direction == kCreditSide) {
        m.state.currentDirection = direction;
        assetButton_->setChecked(direction == kDebitSide);
        liabilityButton_->setChecked(direction == kCreditSide);
    }
    std::vector<DetailOpeningRow> rows;
    const DetailOpeningAccount account{accountList_->itemText(i), m.state.currentDirection};
    if (!common::showResult(accounting::loadDetailBalances(m, static_cast<OpeningMode>(m.state.detailOpeningMode), p,
                                                           account, rows)))
        return;
    for (const auto& r : rows) {
        detailList_->add(r.detail);
        debitList_->add(r.debit);
        creditList_->add(r.credit);
        balanceList_->add(r.balance);
    }
    if (!rows.empty()) setDetailBox(totalBox_, accounting::sumDetailBalances(rows));
}

// Takes a choice made in one of the four lists, selects the same row in all of them and copies its
// amounts into the boxes. A negative index just removes the selection and leaves the boxes
// untouched.
void DetailBalancePage::syncDetailSelection(int index) {
    for (rt::ListBox* list : {detailList_, debitList_, creditList_, balanceList_}) list->setCurrent(index);
    if (index < 0) return;
    rowLabel_->setText(QString::fromStdString(detailList_->itemText(index)));
    setDetailBox(debitBox_, debitList_->itemText(index));
    setDetailBox(creditBox_, creditList_->itemText(index));
    setDetailBox(balanceBox_, balanceList_->itemText(index));
    // Set after the boxes are filled, so the row's own amounts become the resting state and count
    // as unsaved only once they are edited.
    amountsInput_.noteAtRest();
}

// Depends on currentDirection in the shared state to decide how debit and credit combine. An empty
// result leaves the balance box alone, so a balance entered by hand is kept in that case.
void DetailBalancePage::computeDetailBalance() {
    const std::string b =
        detailBalanceText(window_.module().state.currentDirection, detailBoxText(debitBox_), detailBoxText(creditBox_));
    if (!b.empty()) setDetailBox(balanceBox_, b);
}

// Fills just the balance field of each row, taking the text as it stands in the list. The total
// therefore includes balances that saveDetailBalance() has written back since the load.
std::vector<DetailOpeningRow> DetailBalancePage::listedRows() const {
    std::vector<DetailOpeningRow> rows;
    for (int i = 0; i < balanceList_->count(); ++i) rows.push_back({"", "", "", balanceList_->itemText(i)});
    return rows;
}

void DetailBalancePage::sumDetailBalances() {
    if (!rightGranted()) return;
    setDetailBox(totalBox_, accounting::sumDetailBalances(listedRows()));
}

// Equal states mean neither or both radios are on, and then there is no direction to report. Past
// that check exactly one is on, so looking at the asset radio settles it.
std::string DetailBalancePage::directionOfButtons() const {
    if (assetButton_->isChecked() == liabilityButton_->isChecked()) return {};
    return assetButton_->isChecked() ? kDebitSide : kCreditSide;
}

// Stores the boxes for the selected account and detail, then writes the same texts into the lists
// without reloading. On failure it returns before touching lists or boxes, so the typed amounts
// can be corrected and saved again.
void DetailBalancePage::saveDetailBalance() {
    if (!rightGranted()) return;
    AccountingModule& m = window_.module();
    const std::string direction = directionOfButtons();
    if (!direction.empty()) {
        // The state has to be set first, since computeDetailBalance() reads the direction from
        // there. With no direction chosen the balance box is sent as it stands.
        m.state.currentDirection = direction;
        computeDetailBalance();
    }
    // A list without a selection gives -1, which is passed on as an empty name for the called rule
    // to judge.
    const int a = accountList_->current(), row = detailList_->current();
    const std::string account = a >= 0 ? accountList_->itemText(a) : std::string();
    const std::string detail = row >= 0 ? detailList_->itemText(row) : std::string();
    if (!common::showResult(accounting::saveDetailBalance(m, static_cast<OpeningMode>(m.state.detailOpeningMode),
                                                          period(), account, detail, direction, detailBoxText(debitBox_),
                                                          detailBoxText(creditBox_), detailBoxText(balanceBox_))))
        return;
    debitList_->setItemText(row, detailBoxText(debitBox_));
    creditList_->setItemText(row, detailBoxText(creditBox_));
    balanceList_->setItemText(row, detailBoxText(balanceBox_));
    // On to the next row for the next amounts; past the last row none is selected.
    const int next = row + 1 < detailList_->count() ? row + 1 : -1;
    // The selection moves before the boxes are emptied. With five rows, saving row 2 selects row
    // 3, while saving row 4 gives -1 and clears the selection.
    for (rt::ListBox* list : {detailList_, debitList_, creditList_, balanceList_}) list->setCurrent(next);
    debitBox_->clear();
    creditBox_->clear();
    balanceBox_->clear();
    // The emptied boxes become the resting state; otherwise the amounts just stored would still
    // count as unsaved at the next choice.
    amountsInput_.noteAtRest();
    debitBox_->setFocus();
}

}  // namespace accounting
