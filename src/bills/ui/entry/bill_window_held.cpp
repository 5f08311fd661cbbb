// The bill window's half of the held bills and of the checkout entry: saving the header under its
// number, updating and deleting the held bill and its deposit row, and handing the bill on.
#include <functional>

#include <QEvent>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "bills/bills_windows.h"
#include "bills/core/entry/bill_lines.h"
#include "bills/core/entry/bill_numbering.h"
#include "bills/core/entry/checkout_entry.h"
#include "bills/core/entry/document_types.h"
#include "bills/core/entry/held_bills.h"
#include "bills/ui/entry/bill_window.h"
#include "bills/ui/posting/post_shown_bill.h"
#include "common/ui/show_result.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"

namespace bills {

namespace {

// Runs a call once when the watched window is hidden or deleted: the checkout window is only
// hidden when the operator closes it, and deleted when it settled the bill.
class CloseWatch : public QObject {
public:
    CloseWatch(QWidget* watched, std::function<void()> onClose) : QObject(watched), onClose_(std::move(onClose)) {
        watched->installEventFilter(this);
    }
    ~CloseWatch() override { fire(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide) fire();
        return QObject::eventFilter(watched, event);
    }

private:
    void fire() {
        if (!onClose_) return;
        auto call = std::move(onClose_);
        onClose_ = nullptr;
        call();
    }
    std::function<void()> onClose_;
};

std::string typeCodeOf(const BillModuleState& s) {
    const int t = s.currentBillType;
    return t >= 1 && t <= static_cast<int>(s.documentTypeTable.size()) ? s.documentTypeTable[t - 1].code : std::string();
}

}  // namespace

HeldBillHeader BillWindow::heldBillHeader() { return heldBillHeaderOf(document()); }

void BillWindow::startCheckout() {
    // A bill has one checkout: 结账 and F7 (which works while the toolbar is off) bring the open one
    // to the front instead of numbering the bill again under it.
    if (checkout_ && checkout_->isVisible()) {
        checkout_->bringToFront();
        return;
    }
    // 结账 and F7 do nothing while a posting runs.
    if (postingRunning()) return;
    BillModuleState& s = module_.state;
    BillNumberCells cells{currentHeldBox_->text().toStdString(), headerGrid_->text(0, 3)};
    CheckoutRequest request;
    request.typeName = headerGrid_->text(0, 1);
    request.checkoutDisabled = toolbarCaption(kMainAction) == kButtonUnused;
    request.lines = lineRows(*lineGrid_);
    request.typeCode = typeCodeOf(s);
    request.dateTexts = {yearBox_->text().toStdString(), monthBox_->text().toStdString(), dayBox_->text().toStdString()};
    request.billDate = rt::parseDate(headerGrid_->text(0, 5)).value_or(rt::today());
    request.reconcileNote = footerGrid_->text(2, 1);
    const BillDocument d = document();
    request.deposit = d.deposit;
    request.total = d.subtotal + d.freight.value_or(0);
    const CheckoutStart start = bills::startCheckout(module_, cells, request);
    if (!request.lines.empty()) headerGrid_->setText(0, 3, cells.shown);
    if (start.incompleteLine) lineGrid_->setCursor(*start.incompleteLine + 1, start.incompleteColumn);
    if (!start.result) {
        if (!start.result.notices.empty()) common::showResult(start.result);
        return;
    }
    if (start.route == CheckoutRoute::PostAtOnce) {
        billModuleSlots().postBill(*this);
        return;
    }
    if (start.route != CheckoutRoute::Window) return;
    const QList<rt::Window*> before = findChildren<rt::Window*>();
    billModuleSlots().openCheckout(*this);
    for (rt::Window* w : findChildren<rt::Window*>()) {
        if (before.contains(w) || w->caption() != "结账") continue;
        checkout_ = w;
        break;
    }
    if (!checkout_ || start.typeBefore == s.currentBillType) return;
    // An order closed unsettled is an order again: the executed type belongs to its posting only.
    // A posted bill leaves the window reset, its number gone from the header.
    const std::string number = cells.shown;
    const int ordered = start.typeBefore, executed = s.currentBillType;
    QPointer<BillWindow> self(this);
    new CloseWatch(checkout_, [self, ordered, executed, number] {
        if (!self) return;
        BillModuleState& st = self->module().state;
        if (st.currentBillType == executed && self->headerGrid_->text(0, 3) == number) st.currentBillType = ordered;
    });
}

bool BillWindow::checkBillLines() {
    const auto bad = firstFaultyLine(lineRows(*lineGrid_));
    if (!bad) return true;
    lineGrid_->setCursor(bad->index + 1, bad->column);
    return false;
}

void BillWindow::openGoodsDetail() {
    BillModuleState& s = module_.state;
    if (toolbarCaption(kGoodsDetail) == kButtonUnused) return;
    // A window over the bill (the checkout) holds its commands; the detail's close would hand the
    // toolbar back under it. F6 and a double-click reach here without the toolbar.
    if (!toolbar_->isEnabledTo(this)) return;
    const int type = s.currentBillType;
    if ((type != kOverflow && headerGrid_->text(2, 1).empty()) || (type == kOverflow && headerGrid_->text(1, 1).empty())) {
        rt::messageBox("请选择仓库1", "", rt::kIconQuestion);
        return;
    }
    if (type == kTransfer && headerGrid_->text(1, 1).empty()) {
        rt::messageBox("请选择仓库2", "", rt::kIconQuestion);
        return;
    }
    if (type == kTransfer && s.billWarehouseCode == s.billTargetWarehouseCode) {
        rt::messageBox("调入调出仓库不能相同", "", rt::kIconQuestion);
        return;
    }
    if (!saveHeaderAsHeldBill()) return;
    s.heldBillLoaded = true;
    footerGrid_->setText(2, 1, "");
    unregisterBillHotkeys();
    for (QWidget* w : std::initializer_list<QWidget*>{headerGrid_, partyPanel_, typeButton_, partyButton_,
                                                      warehouseButton_, associateButton_, handlerButton_})
        w->setEnabled(false);
    // The detail opens on the lines as they stand, edits typed into this grid included: the held
    // text may be older, and its save would write that over them.
    gridToRowText(*lineGrid_);
    billModuleSlots().openGoodsDetail(*this);
    giveHeaderControlsBack();
}

void BillWindow::giveHeaderControlsBack() {
    const BillModuleState& s = module_.state;
    for (QWidget* w : std::initializer_list<QWidget*>{headerGrid_, partyPanel_, typeButton_, partyButton_, handlerButton_})
        w->setEnabled(true);
    warehouseButton_->setEnabled(!s.fixedWarehouse);
    associateButton_->setEnabled(module_.context.billGroup == BillGroup::Sales);
    bool released = true;
    for (int id : s.hotkeyIds) released = released && id == 0;
    if (released) restoreHotkeysToBillWindow();
}

bool BillWindow::saveHeaderAsHeldBill() {
    BillModuleState& s = module_.state;
    BillNumberCells cells{currentHeldBox_->text().toStdString(), headerGrid_->text(0, 3)};
    const common::RuleResult r = bills::saveHeaderAsHeldBill(
        module_, cells, heldBillHeader(), typeCodeOf(s),
        {yearBox_->text().toStdString(), monthBox_->text().toStdString(), dayBox_->text().toStdString()});
    currentHeldBox_->setText(QString::fromStdString(cells.held));
    headerGrid_->setText(0, 3, cells.shown);
    if (!r) common::showResult(r);
    return r.ok;
}

bool BillWindow::appendHeldBill(const std::string& number) {
    BillNumberCells cells{"", number};
    const bool saved = bills::saveHeaderAsHeldBill(module_, cells, heldBillHeader(), typeCodeOf(module_.state), {}).ok;
    if (saved) currentHeldBox_->setText(QString::fromStdString(cells.held));
    return saved;
}

int BillWindow::heldBillExists(const std::string& number) {
    const auto taken = billNumberTaken(module_.session, {module_.state.heldBillTablePath}, module_.context.billDbPassword,
                                       number);
    return taken && *taken ? 1 : 0;
}

bool BillWindow::renumberHeldBill(const std::string& number) {
    BillNumberCells cells{currentHeldBox_->text().toStdString(), number};
    const bool saved = bills::saveHeaderAsHeldBill(module_, cells, heldBillHeader(), typeCodeOf(module_.state), {}).ok;
    if (saved) {
        currentHeldBox_->setText(QString::fromStdString(cells.held));
        headerGrid_->setText(0, 3, cells.shown);
    }
    return saved;
}

void BillWindow::updateHeldBill() {
    BillModuleState& s = module_.state;
    gridToRowText(*lineGrid_);
    BillNumberCells cells{currentHeldBox_->text().toStdString(), headerGrid_->text(0, 3)};
    const common::RuleResult r = bills::updateHeldBill(module_, cells, heldBillHeader(), s.billContentText);
    currentHeldBox_->setText(QString::fromStdString(cells.held));
    headerGrid_->setText(0, 3, cells.shown);
    if (!r) {
        common::showResult(r);
        return;
    }
    noteLinesAtRest();
    // The lists show the held bills as stored: an order whose expiry, deposit, date or number
    // changed moves in them now, not at the next 刷新.
    refreshOrderTables();
    if (module_.context.billGroup != BillGroup::Sales) refreshApprovalTables();
}

bool BillWindow::modifiedDepositAllowed() {
    const BillDocument& d = document();
    const auto refusal = heldBillModifyRefusal(module_, currentHeldBox_->text().toStdString(), d.deposit,
                                               d.subtotal + d.freight.value_or(0));
    if (!refusal) return true;
    common::showResult(*refusal);
    return false;
}

void BillWindow::deleteDepositRecord() {
    // The deposit rows go with the held bill itself, in deleteBill's one transaction.
}

bool BillWindow::deleteBill(const std::string& number) {
    BillModuleState& s = module_.state;
    if (!s.heldBillLoaded) return false;
    if (rt::messageBox("即将删除单据，请确认", "", rt::kButtonsOkCancel) != rt::kOk) return false;
    const common::RuleResult r = bills::deleteBill(module_, number);
    if (r) {
        const std::string current = currentHeldBox_->text().toStdString();
        for (rt::Grid* g : {inPeriodGrid_, expiredGrid_, returnedGrid_, awaitingGrid_}) removeHeldTableRow(*g, current);
        // A deleted bill can no longer be loaded from the history list either.
        removeFromHistoryList(1);
    }
    common::showResult(r);
    return true;
}

void BillWindow::removeHeldTableRow(rt::Grid& grid, const std::string& number) {
    for (int r = 1; r < grid.rowCount(); ++r)
        if (grid.text(r, 1) == number) {
            grid.deleteRow(r);
            return;
        }
}

}  // namespace bills
