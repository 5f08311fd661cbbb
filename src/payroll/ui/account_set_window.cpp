/*
 * Runs the window in which account sets are listed, edited, saved and deleted. The controls
 * themselves are the working copy of one set: selectSet fills them from the store and editedSet
 * gathers them again for saving. shownIndex_ tells which list entry they belong to, -1 for none,
 * and it must move together with their contents. noteAtRest keeps a snapshot of the shown texts,
 * against which holdsUnsavedInput compares, so it has to run after the controls have reached their
 * final state. A save only marks the caller's set list as outdated until the window goes, while a
 * deletion has it reloaded at once.
 */
#include "payroll/ui/account_set_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/ui/entry_refusal.h"
#include "common/ui/show_result.h"
#include "payroll/core/account_sets.h"
#include "payroll/ui/employee_filter_window.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"

namespace payroll {

namespace {
// The status bar has eight parts in pairs, a caption at an even number and its value right after
// it: the earnings caption is part 2, so its count goes to part 3.
constexpr int kNamePanel = 1, kEarningPanel = 3, kDeductionPanel = 5, kMemberPanel = 7;

void fillList(rt::ListBox* list, const std::vector<std::string>& items) {
    list->clear();
    for (const std::string& s : items) list->add(s);
}
}  // namespace

// Builds the controls, connects them and only then fills the set list. No set is opened here, so
// the details stay empty until one is chosen.
AccountSetWindow::AccountSetWindow(PayrollContext ctx, std::function<void()> reloadSets, QWidget* parent)
    : rt::Window(parent), ctx_(std::move(ctx)), reloadSets_(std::move(reloadSets)) {
    setObjectName("AccountSetWindow");
    setCaption(kAccountSetCaption);
    setFixedSize(720, 440);

    auto* setGroup = rt::makeControl<QGroupBox>(this, "分组框1", {8, 4, 150, 352}, "帐套列表");
    sets_ = rt::makeControl<rt::ListBox>(setGroup, "结构列表", {8, 22, 134, 320});

    auto* earnGroup = rt::makeControl<QGroupBox>(this, "分组框2", {166, 4, 176, 268}, "应发栏目");
    earnings_ = rt::makeControl<rt::ListBox>(earnGroup, "应发列表", {8, 22, 160, 176});
    earningBox_ = rt::makeControl<QLineEdit>(earnGroup, "应发框", {8, 204, 160, 24});
    auto* addEarn = rt::makeControl<QPushButton>(earnGroup, "添加发", {8, 234, 76, 26}, "添加");
    auto* delEarn = rt::makeControl<QPushButton>(earnGroup, "删除发", {92, 234, 76, 26}, "删除");

    auto* dedGroup = rt::makeControl<QGroupBox>(this, "分组框3", {350, 4, 176, 268}, "应扣栏目");
    deductions_ = rt::makeControl<rt::ListBox>(dedGroup, "应扣列表", {8, 22, 160, 176});
    deductionBox_ = rt::makeControl<QLineEdit>(dedGroup, "应扣框", {8, 204, 160, 24});
    auto* addDed = rt::makeControl<QPushButton>(dedGroup, "添加扣", {8, 234, 76, 26}, "添加");
    auto* delDed = rt::makeControl<QPushButton>(dedGroup, "删除扣", {92, 234, 76, 26}, "删除");

    auto* memberGroup = rt::makeControl<QGroupBox>(this, "分组框4", {534, 4, 178, 352}, "管辖职工");
    members_ = rt::makeControl<rt::ListBox>(memberGroup, "员工列表", {8, 22, 162, 286});
    // A hidden store for the employee codes, lying at the same place as the member list. Entry i
    // is the code of member i, so whatever changes one list must change the other alike.
    codes_ = rt::makeControl<rt::ListBox>(memberGroup, "编号列表", {8, 22, 162, 286});
    codes_->hide();
    auto* edit = rt::makeControl<QPushButton>(memberGroup, "按钮1", {8, 316, 162, 26}, "编辑");

    rt::makeControl<QLabel>(this, "标签1", {166, 282, 150, 22}, "自动核算时的一级科目");
    firstLevel_ = rt::makeControl<rt::ComboBox>(this, "组合框1", {320, 282, 206, 24});
    firstLevel_->setEditable(true);
    rt::makeControl<QLabel>(this, "标签2", {166, 316, 150, 22}, "自动核算时的明细科目");
    detail_ = rt::makeControl<rt::ComboBox>(this, "组合框2", {320, 316, 206, 24});
    detail_->setEditable(true);

    auto* newSetButton = rt::makeControl<QPushButton>(this, "按钮8", {390, 366, 100, 30}, "新建帐套");
    auto* deleteButton = rt::makeControl<QPushButton>(this, "按钮6", {500, 366, 100, 30}, "删除帐套");
    auto* saveButton = rt::makeControl<QPushButton>(this, "按钮5", {610, 366, 100, 30}, "保存帐套");

    status_ = new rt::StatusBar(this, 8);
    status_->setObjectName("状态条1");
    status_->setSizeGripEnabled(false);
    status_->setGeometry(0, 408, 720, 32);
    status_->setPartText(0, "帐套：");
    status_->setPartText(2, "应发栏目：");
    status_->setPartText(4, "应扣栏目：");
    status_->setPartText(6, "职工人数：");

    // Choosing a set, even the one shown, reads it again over whatever was changed: asked while the
    // list still stands on the set shown, so the question weighs that set's changes.
    sets_->setChoiceGuard([this](int, int) { return common::unsavedInputMayGo(*this, "打开其他帐套"); });
    connect(sets_, &rt::ListBox::chosen, this, [this](int i) { selectSet(i); });
    connect(earnings_, &rt::ListBox::chosen, this,
            [this](int i) { earningBox_->setText(QString::fromStdString(earnings_->itemText(i))); });
    connect(deductions_, &rt::ListBox::chosen, this,
            [this](int i) { deductionBox_->setText(QString::fromStdString(deductions_->itemText(i))); });
    connect(addEarn, &QPushButton::clicked, this, [this] { addEarning(); });
    connect(addDed, &QPushButton::clicked, this, [this] { addDeduction(); });
    // Removing a column changes only the list in the window. The stored set keeps it until
    // saveSet.
    connect(delEarn, &QPushButton::clicked, this, [this] {
        earnings_->remove(earnings_->current());
        showCounts();
    });
    connect(delDed, &QPushButton::clicked, this, [this] {
        deductions_->remove(deductions_->current());
        showCounts();
    });
    connect(edit, &QPushButton::clicked, this, [this] { editMembers(); });
    connect(newSetButton, &QPushButton::clicked, this, [this] { newSet(); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { deleteSet(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { saveSet(); });

    // If the account names cannot be read, the box simply gets no choices. It is editable, so an
    // account can still be typed.
    for (const std::string& a : firstLevelAccountNames(ctx_).value_or(std::vector<std::string>{})) firstLevel_->add(a);
    firstLevel_->setText("");
    PayrollSetStore store(session_, ctx_.setsPath(), ctx_.tablePassword);
    // An empty table gives an empty list and no message, since only a failed read takes the other
    // branch.
    if (auto all = store.list()) {
        for (const PayrollSetRecord& s : *all) sets_->add(s.name);
    } else {
        rt::messageBox(store.lastError(), "", rt::kIconError);
    }
    // Comes last, so the set names just loaded count as the resting state and not as unsaved
    // input.
    noteAtRest();
}

// Flattens what the window shows into one list that can be compared. The set names are part of it,
// so a set added but not saved counts as a change. The two column boxes are not, so a name typed
// there counts only once it is added.
std::vector<std::string> AccountSetWindow::shownTexts() const {
    // Each list is led by its length, so no item can pass for one of the next list.
    std::vector<std::string> texts;
    const AccountSetEdit set = editedSet();
    const std::vector<std::string> names = sets_->items();
    for (const std::vector<std::string>* list : {&names, &set.members, &set.codes, &set.earnings, &set.deductions}) {
        // Example: members {A, B} without codes give 2, A, B, 0, while member A with code B gives
        // 1, A, 1, B. Without the counts both would read A, B.
        texts.push_back(std::to_string(list->size()));
        texts.insert(texts.end(), list->begin(), list->end());
    }
    for (const std::string& s : {set.name, set.firstLevel, set.detail}) texts.push_back(s);
    return texts;
}

void AccountSetWindow::noteAtRest() { atRest_ = shownTexts(); }

// Compares contents and keeps no changed flag, so an edit that is undone by hand is no longer
// unsaved.
bool AccountSetWindow::holdsUnsavedInput() const { return shownTexts() != atRest_; }

AccountSetWindow::~AccountSetWindow() = default;

void AccountSetWindow::showCount(int panel, int count) { status_->setPartText(panel, std::to_string(count)); }

// Every count is written, an empty list's too, so no panel keeps the count of the set before.
void AccountSetWindow::showCounts() {
    showCount(kMemberPanel, members_->count());
    showCount(kEarningPanel, earnings_->count());
    showCount(kDeductionPanel, deductions_->count());
}

// Empties the details for selectSet, newSet and deleteSet. The name panel and shownIndex_ are left
// alone, so the callers must set those themselves.
void AccountSetWindow::clearSetLists() {
    for (rt::ListBox* l : {members_, codes_, earnings_, deductions_}) l->clear();
    earningBox_->clear();
    deductionBox_->clear();
    // A new set must not take the accounts of the set shown before it.
    firstLevel_->setText("");
    detail_->setText("");
    showCounts();
}

void AccountSetWindow::selectSet(int index) {
    clearSetLists();
    // Set even for -1, so that saving, editing members and deleting refuse to work when no set is
    // shown.
    shownIndex_ = index;
    if (index < 0) {
        noteAtRest();
        return;
    }
    const std::string name = sets_->itemText(index);
    PayrollSetStore store(session_, ctx_.setsPath(), ctx_.tablePassword);
    // A set that was added but never saved is in the list and not in the table. find then returns
    // nothing and leaves no error, so the lists stay empty and no message appears.
    if (auto set = store.find(name)) {
        firstLevel_->setText(set->firstLevel);
        detail_->setText(set->detail);
        fillList(members_, set->members);
        fillList(codes_, set->codes);
        fillList(earnings_, set->earnings);
        fillList(deductions_, set->deductions);
    } else if (!store.lastError().empty()) {
        rt::messageBox(store.lastError(), "", rt::kIconError);
    }
    showCounts();
    status_->setPartText(kNamePanel, name);
    // Runs after the lists and accounts are filled. Taken earlier, the snapshot would make a set
    // that was merely opened look edited.
    noteAtRest();
}

// Adds the name to the list only, and the table is not written before saveSet. noteAtRest is left
// out on purpose of the comparison: the longer name list keeps the new set unsaved until it is
// stored.
void AccountSetWindow::newSet() {
    const rt::InputResult answer = rt::inputBox(kNewSetPrompt, kNewSetCaption, "");
    if (!answer.accepted) return;
    if (!common::showResult(checkNewSetName(sets_->items(), answer.text))) return;
    const int at = sets_->add(answer.text);
    sets_->setCurrent(at);
    // The index moves with the new entry, so that editedSet pairs the emptied lists with the new
    // name and not with the set shown before.
    shownIndex_ = at;
    clearSetLists();
    status_->setPartText(kNamePanel, answer.text);
}

void AccountSetWindow::addColumn(QLineEdit* box, rt::ListBox* list, int panel) {
    const std::string text = box->text().toStdString();
    // Earnings and deductions are checked as one list, so the rule sees the names of both sides
    // whichever one the new column is for.
    std::vector<std::string> listed = earnings_->items();
    for (const std::string& d : deductions_->items()) listed.push_back(d);
    if (const common::RuleResult checked = checkColumnName(text, listed); !checked) {
        // A refused name stays in the box to be corrected, and neither the list nor its count
        // changes.
        common::refuseEntry(checked.message(), box);
        return;
    }
    list->add(text);
    box->clear();
    box->setFocus();
    showCount(panel, list->count());
}

void AccountSetWindow::addEarning() { addColumn(earningBox_, earnings_, kEarningPanel); }
void AccountSetWindow::addDeduction() { addColumn(deductionBox_, deductions_, kDeductionPanel); }

void AccountSetWindow::editMembers() {
    if (shownIndex_ < 0) {
        rt::messageBox(kNoSetToEditMessage);
        return;
    }
    std::vector<EmployeePick> selection;
    // Name and code are paired by position before they go to the filter.
    for (int i = 0; i < members_->count(); ++i) selection.push_back({members_->itemText(i), codes_->itemText(i)});
    const std::vector<EmployeePick> chosen = pickEmployees(ctx_, selection, this);
    members_->clear();
    codes_->clear();
    // Both lists are refilled in one loop, so they stay parallel: if A/1 and B/2 go in and only
    // B/2 comes back, each list holds one entry.
    for (const EmployeePick& p : chosen) {
        members_->add(p.name);
        codes_->add(p.code);
    }
    showCount(kMemberPanel, members_->count());
}

AccountSetEdit AccountSetWindow::editedSet() const {
    AccountSetEdit r;
    // The set the lists show, not the list's current item: the list may stand on an item nobody
    // chose (the one it takes with the focus, the one after a set removed).
    r.name = shownIndex_ >= 0 ? sets_->itemText(shownIndex_) : std::string();
    r.members = members_->items();
    r.earnings = earnings_->items();
    r.deductions = deductions_->items();
    // Walks by the number of members instead of taking the code list whole, so the set to be saved
    // has exactly one code for each member.
    for (int i = 0; i < members_->count(); ++i) r.codes.push_back(codes_->itemText(i));
    r.firstLevel = firstLevel_->text();
    r.detail = detail_->text();
    return r;
}

void AccountSetWindow::saveSet() {
    if (shownIndex_ < 0) {
        rt::messageBox(kNoSetToSaveMessage);
        return;
    }
    // After a failed save neither the flag nor the snapshot changes, so the input still counts as
    // unsaved. After a success the caller's reload waits for reloadAfterSaves.
    if (common::showResult(saveAccountSet(ctx_, editedSet()))) {
        setsChanged_ = true;
        noteAtRest();
    }
}

void AccountSetWindow::deleteSet() {
    const int at = shownIndex_;
    if (at < 0) {
        rt::messageBox(kNoSetToDeleteMessage);
        return;
    }
    const std::string name = sets_->itemText(at);
    if (rt::messageBox(deleteSetQuestion(name), "", rt::kButtonsOkCancel | rt::kIconQuestion) != rt::kOk) return;
    // Cancelling this second question does not stop the deletion. It only keeps the set's salary
    // sheets, whereas cancelling the first question ends everything.
    const bool withSheets = rt::messageBox(kDeleteSheetsQuestion, "", rt::kButtonsOkCancel | rt::kIconQuestion) == rt::kOk;
    if (!common::showResult(deleteAccountSet(ctx_, name, withSheets))) return;
    // The index must be reset before the snapshot, because shownTexts looks up the set's name by
    // it. After entry 1 of three is removed, index 1 would name the former entry 2.
    sets_->remove(at);
    sets_->setCurrent(-1);
    shownIndex_ = -1;
    clearSetLists();
    noteAtRest();
    status_->setPartText(kNamePanel, "");
    // Runs at once and does not lower setsChanged_, so a save made earlier still brings another
    // reload when the window goes.
    if (reloadSets_) reloadSets_();
}

void AccountSetWindow::reloadAfterSaves() {
    if (!setsChanged_) return;
    // Lowered before the call, so closing and then destroying the window reloads the caller's list
    // once and not twice.
    setsChanged_ = false;
    if (reloadSets_) reloadSets_();
}

bool AccountSetWindow::queryClose() {
    // The question comes first: if the user stays, nothing is reloaded and setsChanged_ waits for
    // the next attempt to close.
    if (!common::unsavedInputMayGo(*this, "关闭")) return false;
    reloadAfterSaves();
    return true;
}

// Does nothing if queryClose has already reloaded, and otherwise makes up for a reload still owed
// when the window is destroyed.
void AccountSetWindow::onDestroying() { reloadAfterSaves(); }

// The window deletes itself on closing, so the returned pointer must not be used after that. The
// reload function is kept as long as the window lives, so what it refers to must last as long.
AccountSetWindow* openAccountSetWindow(const PayrollContext& ctx, std::function<void()> reloadSets, QWidget* owner) {
    auto* w = new AccountSetWindow(ctx, std::move(reloadSets), owner);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->loadWindow(owner, false);
    return w;
}

}  // namespace payroll
