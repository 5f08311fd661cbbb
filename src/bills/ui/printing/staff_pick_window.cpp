/*
 * Lets the user put together a list of staff names by moving them between a roster and a chosen
 * list, or by typing them in. The constructor loads both lists, saving writes the chosen one as a
 * whole, and closing asks about changes not yet saved. atRest_ ties these together: it holds the
 * chosen names as last loaded or saved. A mode without a list of its own is never shown, because
 * the opening function drops the window again.
 */
#include "bills/ui/printing/staff_pick_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "bills/bills_windows.h"
#include "common/core/table_def.h"
#include "common/core/table_store.h"
#include "common/ui/gbk_length_limit.h"
#include "common/ui/show_result.h"
#include "hr/hr.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"

namespace bills {

namespace {

constexpr const char* kNothingChosen = "请选择对象";

// Moves the chosen name of `from` to the end of `to`; `from` then chooses the same position, the
// name that moved up into it (none after the last).
void moveChosen(rt::ListBox* from, rt::ListBox* to) {
    const int at = from->current();
    if (at < 0) {
        rt::messageBox(kNothingChosen, "", rt::kIconWarning);
        return;
    }
    to->add(from->itemText(at));
    from->remove(at);
    // Of 4 names, removing row 1 leaves 3 and keeps row 1 chosen; removing row 3 leaves no row 3,
    // so the choice becomes -1.
    from->setCurrent(at < from->count() ? at : -1);
}

}  // namespace

StaffPickWindow::StaffPickWindow(const BillModuleContext& context, std::string modeText, QWidget* parent)
    : rt::Window(parent), context_(context), mode_(std::move(modeText)) {
    setCaption(mode_);
    resize(420, 330);
    rt::makeControl<QLabel>(this, "全部员工标签", {16, 10, 150, 20}, "全部员工");
    rosterList_ = rt::makeControl<rt::ListBox>(this, "列表框1", {16, 32, 150, 240});
    rt::makeControl<QLabel>(this, "选择员工标签", {254, 10, 150, 20}, "选择员工");
    chosenList_ = rt::makeControl<rt::ListBox>(this, "列表框2", {254, 32, 150, 240});
    auto* add = rt::makeControl<QPushButton>(this, "按钮1", {174, 60, 72, 28}, "加入-->");
    auto* remove = rt::makeControl<QPushButton>(this, "按钮2", {174, 100, 72, 28}, "<--减除");
    auto* save = rt::makeControl<QPushButton>(this, "按钮3", {174, 140, 72, 28}, "保存");
    nameBox_ = rt::makeControl<QLineEdit>(this, "编辑框1", {16, 284, 150, 24});
    common::capGbkLength(nameBox_, hr::kStaffNameWidth);
    addButton_ = rt::makeControl<QPushButton>(this, "按钮4", {174, 282, 72, 28}, "添加");

    connect(add, &QPushButton::clicked, this, [this] { addChosen(); });
    connect(remove, &QPushButton::clicked, this, [this] { removeChosen(); });
    connect(save, &QPushButton::clicked, this, [this] { saveList(); });
    connect(addButton_, &QPushButton::clicked, this, [this] { addTyped(); });
    // Loading within the constructor lets openStaffPickWindow ask hasList() before the window is
    // shown.
    load();
}

void StaffPickWindow::load() {
    const BillModuleContext& c = context_;
    // Typing a name of one's own is for a module opened on its own only.
    const bool typing = c.billOpenFlag != 1;
    nameBox_->setVisible(typing);
    addButton_->setVisible(typing);
    for (const auto& name : hr::staffNames(session_, hr::rosterTable().pathIn(c.billHrFolder), c.billDbPassword))
        rosterList_->add(name);
    // Only the handler filter mode has a stored list to edit. Other modes stop here, with the
    // chosen list empty.
    hasList_ = mode_ == kHandlerFilterMode;
    if (!hasList_) return;
    chosenList_->clear();
    for (const auto& name : hr::staffNames(session_, hr::handlerTable().pathIn(c.billHrFolder), c.billDbPassword))
        chosenList_->add(name);
    // Taken after the list is filled, so that a window just opened does not count as changed.
    atRest_ = chosenList_->items();
}

// A name typed in the box and not yet added is typed input too: the close would drop it.
bool StaffPickWindow::holdsUnsavedInput() const {
    // The order counts too: taking A out of A, B, C and adding it back gives B, C, A, which is a
    // change.
    return chosenList_->items() != atRest_ || !nameBox_->text().trimmed().isEmpty();
}

bool StaffPickWindow::queryClose() { return common::unsavedInputMayGo(*this, "关闭"); }

void StaffPickWindow::addChosen() { moveChosen(rosterList_, chosenList_); }

void StaffPickWindow::removeChosen() { moveChosen(chosenList_, rosterList_); }

void StaffPickWindow::addTyped() {
    const std::string name = nameBox_->text().toStdString();
    if (name.empty()) {
        rt::messageBox("不能加入空项目", "", rt::kIconWarning);
        return;
    }
    // The name must fit the width of the stored field. A refused name stays in the box, where it
    // can be shortened.
    if (auto refusal = common::widthRefusal(hr::kStaffName, name, hr::kStaffNameWidth)) {
        rt::messageBox(*refusal, "", rt::kIconWarning);
        return;
    }
    chosenList_->add(name);
    nameBox_->clear();
    nameBox_->setFocus();
}

// Writes the chosen names to the handler table; moves in the roster list are not stored.
bool StaffPickWindow::saveList() {
    const BillModuleContext& c = context_;
    if (!hr::saveHandlerNames(session_, hr::handlerTable().pathIn(c.billHrFolder), c.billDbPassword,
                              chosenList_->items())) {
        common::showResult(common::writeFailure(session_.lastRefusal(), "保存失败"));
        return false;
    }
    // Reached only after a successful write, so after a failure the names still count as unsaved
    // and closing asks about them.
    atRest_ = chosenList_->items();
    return true;
}

// Returns null when the mode has no list to edit. Otherwise the window is open and deletes itself
// on closing, so the caller must not use the pointer after that.
StaffPickWindow* openStaffPickWindow(BillModule& module, QWidget* owner, const std::string& modeText) {
    auto* w = new StaffPickWindow(module.context, modeText, owner);
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (!w->hasList()) {
        w->destroyWindow();
        return nullptr;
    }
    w->loadWindow(owner, false);
    return w;
}

}  // namespace bills
