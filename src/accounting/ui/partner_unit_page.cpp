/*
 * Maintains contact and bank details of partner units, grouped under first-level accounts.
 * Choosing an account lists its units, choosing a unit fills ten information boxes from its
 * record, and these can be saved, deleted or filled by a two-condition query instead. The selected
 * account and unit complete the record on saving, since the boxes do not hold them. infoInput_
 * remembers the boxes' resting state, so each step that fills, empties or stores them has to note
 * it afresh, or the guards on both lists would ask about input that is not pending.
 */
#include "accounting/ui/partner_unit_page.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "accounting/core/chart_store.h"
#include "accounting/core/partner_units.h"
#include "accounting/ui/accounting_settings_window.h"
#include "common/ui/show_result.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"

namespace accounting {

namespace {

std::string unitBoxText(const QLineEdit* box) { return box->text().toStdString(); }

// The record's field positions (0-based) the information boxes show, in box order.
constexpr int kBoxFields[10] = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11};
// Runs parallel to kBoxFields and kBoxLabels: index 1 is the box 编辑框17, labelled 单位地址, showing
// record field 3. A change to one table has to be made at the same position in the other two.
constexpr const char* kBoxNames[10] = {"编辑框15", "编辑框17", "编辑框18", "编辑框19", "编辑框20",
                                       "编辑框21", "编辑框22", "编辑框23", "编辑框24", "编辑框25"};
constexpr const char* kBoxLabels[10] = {"单位编码：", "单位地址：", "单位电话：", "联系人：",  "联系人电话：",
                                        "联系人手机：", "开户银行1：", "开户账号1：", "开户银行2：", "开户账号2："};

}  // namespace

// The reader passed to infoInput_ walks through the ten boxes, so it can run only once the loop
// below has built them. The first noteAtRest() therefore closes the constructor.
PartnerUnitPage::PartnerUnitPage(AccountingSettingsWindow& window, QWidget* page)
    : QObject(&window),
      window_(window),
      page_(page),
      infoInput_([this] {
          std::vector<std::string> texts;
          for (const QLineEdit* box : infoBoxes_) texts.push_back(unitBoxText(box));
          return texts;
      }) {
    rt::makeControl<QLabel>(page, "标签往来", {10, 10, 160, 20}, "一级科目：");
    partnerAccounts_ = rt::makeControl<rt::ListBox>(page, "往来列表", {10, 32, 160, 330});
    accountCombo_ = rt::makeControl<rt::ComboBox>(page, "组合框3", {10, 370, 160, 22});
    connect(rt::makeControl<QPushButton>(page, "按钮29", {10, 398, 76, 24}, "删除"), &QPushButton::clicked, this,
            [this] { removePartnerAccount(); });
    connect(rt::makeControl<QPushButton>(page, "按钮28", {94, 398, 76, 24}, "添加"), &QPushButton::clicked, this,
            [this] { addPartnerAccount(); });
    // Choosing an account empties the information boxes, choosing a unit fills them.
    partnerAccounts_->setChoiceGuard(
        [this](int, int) { return !infoInput_.changed() || common::unsavedInputMayGo(window_, "打开其他科目"); });
    connect(partnerAccounts_, &rt::ListBox::chosen, this, [this](int) { showPartnerUnits(); });

    rt::makeControl<QLabel>(page, "标签单位", {180, 10, 200, 20}, "单位名称：");
    partnerUnits_ = rt::makeControl<rt::ListBox>(page, "往来明细表框", {180, 32, 200, 390});
    partnerUnits_->setChoiceGuard(
        [this](int, int) { return !infoInput_.changed() || common::unsavedInputMayGo(window_, "打开其他单位"); });
    connect(partnerUnits_, &rt::ListBox::chosen, this, [this](int) { showPartnerUnitInfo(); });

    auto* group = rt::makeControl<QGroupBox>(page, "分组框10", {390, 4, 410, 420}, "");
    // Rows are 30 apart: the first box sits at y = 14 and the tenth at 284, above the buttons at
    // 316. The label's name is a temporary string that lives until the makeControl call ends, so
    // its c_str() is valid for that call.
    for (int i = 0; i < 10; ++i) {
        const int y = 14 + i * 30;
        rt::makeControl<QLabel>(group, (std::string("标签") + kBoxNames[i]).c_str(), {8, y, 90, 22}, kBoxLabels[i]);
        infoBoxes_[i] = rt::makeControl<QLineEdit>(group, kBoxNames[i], {100, y, 300, 22});
    }
    connect(rt::makeControl<QPushButton>(group, "按钮30", {100, 316, 70, 24}, "删除"), &QPushButton::clicked, this,
            [this] { deletePartnerUnitInfo(); });
    connect(rt::makeControl<QPushButton>(group, "按钮16", {180, 316, 70, 24}, "保存"), &QPushButton::clicked, this,
            [this] { savePartnerUnitInfo(); });
    queryField1_ = rt::makeControl<rt::ComboBox>(group, "组合框1", {8, 350, 120, 22});
    queryValue1_ = rt::makeControl<QLineEdit>(group, "编辑框26", {134, 350, 190, 22});
    queryField2_ = rt::makeControl<rt::ComboBox>(group, "组合框2", {8, 380, 120, 22});
    queryValue2_ = rt::makeControl<QLineEdit>(group, "编辑框27", {134, 380, 190, 22});
    for (rt::ComboBox* chooser : {queryField1_, queryField2_}) {
        // The second chooser's text may be emptied to query by the first condition alone.
        chooser->setEditable(true);
        for (const std::string& name : partnerQueryFieldNames()) chooser->add(name);
        // Both choosers start on the first query field, so a second condition that is not wanted
        // has to be emptied by hand.
        chooser->setCurrent(0);
    }
    connect(rt::makeControl<QPushButton>(group, "按钮17", {330, 364, 70, 24}, "查询"), &QPushButton::clicked, this,
            [this] { queryPartnerUnitInfo(); });
    infoInput_.noteAtRest();
}

// Refills the account chooser and the partner list and empties the unit list, whose entries
// belonged to the earlier selection. The two reads keep separate error texts that are reported
// after both have run, so trouble with one does not keep the other list from being filled.
void PartnerUnitPage::loadPartnerAccountLists() {
    accountCombo_->clearItems();
    partnerAccounts_->clear();
    partnerUnits_->clear();
    AccountingModule& m = window_.module();
    std::string detailsError, partnersError;
    for (const std::string& name : detailFirstLevelNames(m, &detailsError)) accountCombo_->add(name);
    for (const std::string& name : partnerFirstLevelNames(m, &partnersError)) partnerAccounts_->add(name);
    for (const std::string* error : {&detailsError, &partnersError})
        if (!error->empty()) common::showResult(common::RuleResult::failure(*error, common::NoticeIcon::Error));
}

// The partner right is checked only while fullRights() is true, and the refusal is shown here
// before false is returned.
bool PartnerUnitPage::rightGranted() {
    AccountingModule& m = window_.module();
    if (!m.fullRights() || m.state.partnerInfoRight) return true;
    rt::messageBox("你没有操作权限");
    return false;
}

// Gives an empty string when nothing is selected, which callers pass on without a check of their
// own.
std::string PartnerUnitPage::currentPartnerAccount() const {
    const int i = partnerAccounts_->current();
    return i >= 0 ? partnerAccounts_->itemText(i) : std::string();
}

std::string PartnerUnitPage::currentUnit() const {
    const int i = partnerUnits_->current();
    return i >= 0 ? partnerUnits_->itemText(i) : std::string();
}

void PartnerUnitPage::clearInfoBoxes() {
    for (QLineEdit* box : infoBoxes_) box->clear();
}

// Spreads a record over the boxes through kBoxFields. Fields 0 and 2 have no box, because the two
// lists stand for account and unit name.
void PartnerUnitPage::fillPartnerUnitBoxes(const PartnerUnitFields& fields) {
    for (int i = 0; i < 10; ++i)
        infoBoxes_[i]->setText(QString::fromStdString(fields.values[static_cast<size_t>(kBoxFields[i])]));
}

// Extends the list on screen without storing anything. loadPartnerAccountLists() rebuilds that
// list from partnerFirstLevelNames(), so an entry that function does not return is gone after the
// next load.
void PartnerUnitPage::addPartnerAccount() { partnerAccounts_->add(accountCombo_->text()); }

// The list entry goes last, after the user has confirmed and the accounting rule has succeeded. A
// cancelled or failed removal therefore leaves the list as it was.
void PartnerUnitPage::removePartnerAccount() {
    const int i = partnerAccounts_->current();
    if (i < 0) return;
    const std::string account = partnerAccounts_->itemText(i);
    if (rt::messageBox(removePartnerAccountQuestion(account), "", rt::kButtonsOkCancel) != rt::kOk) return;
    if (!common::showResult(accounting::removePartnerAccount(window_.module(), account))) return;
    partnerAccounts_->remove(i);
}

// Lists the units of the chosen account and empties the boxes, as no unit is chosen yet. Names
// that were returned are listed even when an error came with them, and the error is shown
// afterwards.
void PartnerUnitPage::showPartnerUnits() {
    if (!rightGranted()) return;
    clearInfoBoxes();
    partnerUnits_->clear();
    std::string error;
    for (const std::string& unit : detailNamesOf(window_.module(), currentPartnerAccount(), &error))
        partnerUnits_->add(unit);
    if (!error.empty()) common::showResult(common::RuleResult::failure(error, common::NoticeIcon::Error));
    // The emptied boxes are the new resting state; without this the text cleared here would count
    // as an edit at the next choice.
    infoInput_.noteAtRest();
}

// Clears the boxes before the lookup, so a unit without a record shows blanks instead of the
// details of the unit before it. Blanks are then the resting state as well.
void PartnerUnitPage::showPartnerUnitInfo() {
    clearInfoBoxes();
    if (auto found = findPartnerUnitByName(window_.module(), currentUnit())) fillPartnerUnitBoxes(*found);
    infoInput_.noteAtRest();
}

// Puts the record together from the two lists and the ten boxes and lets checkPartnerUnitSave()
// decide how to go on. A refusal is shown and ends the save, an overwrite needs the user's
// consent, and any other outcome is stored without a question.
void PartnerUnitPage::savePartnerUnitInfo() {
    if (!rightGranted()) return;
    AccountingModule& m = window_.module();
    PartnerUnitFields info;
    // Fields 0 and 2 come from the selected account and unit. kBoxFields skips both positions, so
    // the loop over the boxes does not overwrite them.
    info.values[0] = currentPartnerAccount();
    info.values[2] = currentUnit();
    for (int i = 0; i < 10; ++i) info.values[static_cast<size_t>(kBoxFields[i])] = unitBoxText(infoBoxes_[i]);
    const PartnerSaveCheck check = checkPartnerUnitSave(m, info);
    if (check.kind == PartnerSaveKind::Refused) {
        common::showResult(check.refusal);
        return;
    }
    if (check.kind == PartnerSaveKind::Overwrite &&
        rt::messageBox(kPartnerOverwriteQuestion, "", rt::kButtonsOkCancel) != rt::kOk)
        return;
    // The resting state moves only after a successful save; after a failure the boxes still count
    // as unsaved, and the list guards keep protecting them.
    if (common::showResult(accounting::savePartnerUnitInfo(m, info))) infoInput_.noteAtRest();
}

// Deletes the stored record first and takes the unit off the list after that has succeeded, so a
// failure leaves the unit selectable. The boxes keep their text, which no longer counts as input.
void PartnerUnitPage::deletePartnerUnitInfo() {
    if (!rightGranted()) return;
    if (!common::showResult(accounting::deletePartnerUnitInfo(window_.module(), currentPartnerAccount(), currentUnit())))
        return;
    partnerUnits_->remove(partnerUnits_->current());
    // What the boxes show is gone from the books with the unit.
    infoInput_.noteAtRest();
}

void PartnerUnitPage::queryPartnerUnitInfo() {
    if (!rightGranted()) return;
    const PartnerQueryResult q = accounting::queryPartnerUnitInfo(
        window_.module(), queryField1_->text(), unitBoxText(queryValue1_), queryField2_->text(), unitBoxText(queryValue2_));
    // A query without a match shows its message and returns before the boxes are touched, so
    // whatever they held, including unsaved edits, stays there.
    if (!q.found) {
        common::showResult(q.result);
        return;
    }
    clearInfoBoxes();
    fillPartnerUnitBoxes(*q.found);
    infoInput_.noteAtRest();
}

}  // namespace accounting
