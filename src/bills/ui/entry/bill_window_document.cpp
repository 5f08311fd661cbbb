// The bill window and its document: every edit the operator makes in the header, the party
// panel, the lines or the footer is written into the module's BillDocument, and the window
// writes the whole bill once more before it hands the document on, so the values a routine
// set (a party choice, the totals, a loaded held bill) are in it as well.

#include <QLabel>
#include <QPushButton>

#include <initializer_list>
#include <QLineEdit>

#include "bills/ui/entry/bill_window.h"
#include "common/core/text_items.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/printer_control.h"
#include "runtime/ui/timer.h"
#include "runtime/ui/controls.h"

namespace bills {

namespace {

// Carries text from the window's cells, boxes and labels through small parsing helpers into the
// fields of one shared document. Edits trigger the write through signals, while readers call
// document(), which writes again first and so also catches values set by code. An unreadable date
// becomes a default rt::DateTime instead of stopping the write. The rest answers small questions
// about the window and takes the lines back from the goods detail, ending with the header controls
// and hotkeys in use again.
rt::DateTime dateIn(const std::string& text) { return rt::parseDate(text).value_or(rt::DateTime{}); }

common::Fen fenIn(const std::string& text) { return common::toFen(rt::textToNumber(text)); }

// A control that does not exist reads as empty text, so the callers need no check of their own.
std::string textOf(const QLineEdit* box) { return box ? box->text().toStdString() : std::string(); }
std::string textOf(const QLabel* label) { return label ? label->text().toStdString() : std::string(); }

}  // namespace

// The reference is to the module's one document, which the next call overwrites; a caller that
// needs the values to stand still takes a copy, as startCheckout does.
const BillDocument& BillWindow::document() {
    writeDocument();
    return module_.document;
}

// Copies from the controls to the document and never the other way. It leaves the checkout part
// untouched, so the note that onPrintBillMenu puts there survives a rewrite.
void BillWindow::writeDocument() {
    BillDocument& d = module_.document;
    const BillModuleState& s = module_.state;
    d.type = s.currentBillType;
    d.group = module_.context.group();
    const int position = typeList_->current();
    // A list with nothing selected reports a negative position, stored as 0, so the document
    // cannot tell it from a selection at 0.
    d.typePosition = position < 0 ? 0 : position;
    d.title = caption();

    const rt::Grid& h = *headerGrid_;
    d.number = h.text(0, 3);
    d.date = dateIn(h.text(0, 5));
    d.expiry = dateIn(h.text(1, 5));
    d.handler = h.text(1, 3);
    d.warehouse = h.text(2, 1);
    d.associate = h.text(2, 3);
    // The warehouse cell supplies only the shown text; the codes come from the module's state and
    // must be kept in step with it by whoever changes the cell.
    d.warehouseCode = s.billWarehouseCode;
    d.targetWarehouseCode = s.billTargetWarehouseCode;
    d.heldNumber = textOf(currentHeldBox_);

    const rt::Grid& p = *partyPanel_;
    BillParty& party = d.party;
    // The party's name stands in the header grid, unlike the rest of its data, which comes from
    // the party panel and the labels.
    party.name = h.text(1, 1);
    party.code = p.text(0, 1);
    party.level = p.text(0, 3);
    party.cardNumber = p.text(0, 7);
    party.phone = p.text(1, 3);
    party.region = p.text(1, 5);
    party.phoneLabel = textOf(phoneLabel_);
    party.cardBalance = fenIn(p.text(1, 1));
    party.creditBalance = fenIn(p.text(1, 7));
    party.pointsValue = shownFenOf(p.text(1, 9));
    // Only "可", with spaces around it trimmed, counts as permission; an empty cell or other text
    // means no.
    party.creditAllowed = common::trimSpaces(p.text(2, 7)) == "可";
    party.creditLimit = fenIn(p.text(2, 9));
    party.pointsAllowed = common::trimSpaces(p.text(0, 11)) == "可";
    party.pointsFrom = dateIn(p.text(1, 11));
    party.pointsTo = dateIn(p.text(2, 11));
    party.pointsPerYuan = rt::textToNumber(textOf(pointsMoneyLabel_));
    party.pointsEarned = rt::textToNumber(textOf(pointsEarnedLabel_));
    party.pointsPaidYuan = rt::textToNumber(textOf(pointsPayMoneyLabel_));
    party.pointsPaid = rt::textToNumber(textOf(pointsPayPointsLabel_));
    party.lastBillNumber = textOf(lastBillBox_);
    party.hungAmount = fenIn(textOf(hungAmountLabel_));

    d.lines = lineRows(*lineGrid_);

    const rt::Grid& f = *footerGrid_;
    d.subtotal = fenIn(f.text(0, 3));
    // Freight may be without a value, so readers add it with value_or(0), as the checkout's total
    // does.
    d.freight = shownFenOf(f.text(0, 5));
    d.discount = f.text(1, 3);
    d.maker = f.text(1, 5);
    d.hint = f.text(2, 1);
    d.remark = f.text(3, 1);
    d.orderDeposit = shownFenOf(f.text(1, 1));
    d.undiscounted = shownFenOf(textOf(originalAmountBox_));
    d.stockCost = fenIn(textOf(stockCostBox_));
    d.profit = fenIn(textOf(grossProfitBox_));
    d.commission = fenIn(textOf(commissionSumLabel_));

    d.deposit = fenIn(textOf(depositBox_));
    // The texts are assigned by position, so their order here must match the order of the members
    // in shownPayment.
    d.shownPayment = {textOf(receivableBox_), textOf(cashBox_),   textOf(creditBox_),
                      textOf(cardBox_),       textOf(pointsBox_), textOf(giftBox_)};
}

// An edit in one cell rewrites the whole document, so the row and column are ignored. Qt emits
// textEdited for typing but not for setText, so a held number set by code reaches the document
// with the next document() call.
void BillWindow::connectDocumentWrites() {
    for (rt::Grid* grid : {headerGrid_, partyPanel_, lineGrid_, footerGrid_})
        connect(grid, &rt::Grid::cellEdited, this, [this](int, int) { writeDocument(); });
    for (QLineEdit* box : {depositBox_, currentHeldBox_})
        connect(box, &QLineEdit::textEdited, this, [this](const QString&) { writeDocument(); });
}

// A timer that was never created, or one with period 0, means the window is not busy.
bool BillWindow::busy() const { return busyTimer_ && busyTimer_->period() != 0; }

void BillWindow::setToolbarEnabled(bool enabled) { toolbar_->setEnabled(enabled); }

rt::PrinterControl& BillWindow::printer() {
    // The control is made on first use and then kept, so later calls return the same one.
    if (!printer_) {
        printer_ = new rt::PrinterControl(this);
        printer_->setObjectName("打印机1");
    }
    return *printer_;
}

BillWindow::LineArea BillWindow::lineArea() const {
    return {splitter_->y(), lineGrid_->height() + footerGrid_->height(), lineGrid_->cursorRow()};
}

std::string BillWindow::currencyName() const { return currencyBox_->text(); }

std::string BillWindow::subtotalText() const { return footerGrid_->text(0, 3); }

// The goods detail's counterpart to openGoodsDetail, which stored the lines as row text and locked
// the header. The grid is refilled first, because the totals and the footer shown after it depend
// on the lines.
void BillWindow::takeLinesFromGoodsDetail() {
    fillGridFromRowText(*lineGrid_);
    computeBillTotals();
    showBillFooterInfo();
    // Releasing before restoring keeps a key from being registered twice; giveHeaderControlsBack
    // then finds ids in place and leaves them alone.
    unregisterBillHotkeys();
    restoreHotkeysToBillWindow();
    for (QWidget* w : std::initializer_list<QWidget*>{headerGrid_, partyPanel_, typeButton_, partyButton_,
                                                      warehouseButton_, handlerButton_, toolbar_})
        w->setEnabled(true);
    // The business add-on picker belongs to sales bills only; the other groups keep it off.
    associateButton_->setEnabled(module_.context.group() == 1);
    // Has to follow the loop above, which enables the warehouse picker along with the others.
    if (module_.state.fixedWarehouse) warehouseButton_->setEnabled(false);
}

}  // namespace bills
