// The bill window's lines, totals, partner hint, form reset and the two bill texts.
#include <cmath>

#include <QLabel>
#include <QLineEdit>

#include "bills/core/detail/detail_editing.h"
#include "bills/core/entry/bill_lines.h"
#include "bills/core/entry/bill_settings.h"
#include "bills/core/entry/checkout_entry.h"
#include "bills/core/entry/document_types.h"
#include "bills/core/entry/header_pickers.h"
#include "bills/ui/entry/bill_window.h"
#include "common/ui/show_result.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"

namespace bills {

// Works on a copy of the row's cells, which the bill rule of the same name prices. The header row
// and any row outside the grid count as success, so a caller may pass on an edit position
// unchecked.
common::RuleResult BillWindow::computeBillLine(rt::Grid& grid, int row, int editedColumn) {
    if (row < 1 || row >= grid.rowCount()) return common::RuleResult::success();
    BillLine line;
    for (int c = 0; c < kBillLineColumnCount; ++c) line.push_back(grid.text(row, c));
    const BillModuleState& s = module_.state;
    common::RuleResult r =
        bills::computeBillLine(line, module_.context.group(), s.currentBillType, s.priceStrategy, editedColumn);
    // A refusal leaves the row's cells as they were, and the caller gets the result to show.
    if (r) grid.setRowTexts(row, line);
    return r;
}

// Prices every row in a copy and writes the grid once, after the whole set has succeeded, so a
// refusal never leaves some rows at the new discount and others at the old. The discount is read
// from footer cell (1,3), which must hold the new factor before the call. Totals are left to the
// caller.
void BillWindow::recomputeAllBillLines() {
    const BillModuleState& s = module_.state;
    auto rows = lineRows(*lineGrid_);
    const common::RuleResult r = bills::recomputeAllBillLines(rows, footerGrid_->text(1, 3), module_.context.group(),
                                                              s.currentBillType, s.priceStrategy);
    if (!r) {
        common::showResult(r);
        return;
    }
    setLineRows(*lineGrid_, rows);
}

// Sums the line grid in fen and overwrites the footer and money boxes: a total of 12345 fen goes
// to the capitals as 123.45 yuan. Receivable and cash both get the subtotal, without freight, so a
// payment typed there earlier is replaced.
void BillWindow::computeBillTotals() {
    const BillTotals t = bills::computeBillTotals(lineRows(*lineGrid_));
    footerGrid_->setText(0, 1, rt::moneyToCapitals(common::fenToYuan(t.total)));
    const std::string subtotal = common::fenText(t.total);
    footerGrid_->setText(0, 3, subtotal);
    commissionSumLabel_->setText(QString::fromStdString(common::fenText(t.commission)));
    originalAmountBox_->setText(QString::fromStdString(common::fenText(t.undiscounted)));
    stockCostBox_->setText(QString::fromStdString(common::fenText(t.stockCost)));
    grossProfitBox_->setText(QString::fromStdString(common::fenText(t.profit)));
    receivableBox_->setText(QString::fromStdString(subtotal));
    cashBox_->setText(QString::fromStdString(subtotal));
}

// Reads the subtotal back from footer cell (0,3), so computeBillTotals has to run first, as it
// does in showHeldBillStamps.
void BillWindow::showBillFooterInfo() {
    const BillModuleState& s = module_.state;
    const common::Fen subtotal = common::toFen(rt::textToNumber(footerGrid_->text(0, 3)));
    if (module_.context.billGroup == BillGroup::Sales) {
        const common::Fen profit = bills::computeBillTotals(lineRows(*lineGrid_)).profit;
        grossProfitBox_->setText(QString::fromStdString(common::fenText(profit)));
        // On sales bills the cost is what remains of the subtotal after profit: 10000 fen with
        // 2500 profit gives 7500. This replaces the cost computeBillTotals put in the box.
        stockCostBox_->setText(QString::fromStdString(common::fenText(subtotal - profit)));
    }
    // The hint takes the last bill and the hung amount from the labels, so the party's account
    // must be loaded before this call for them to be in it.
    footerGrid_->setText(2, 1,
                         billFooterHint(module_.context.group(), s.currentBillType, footerHintSettings(s),
                                        lastBillBox_->text().toStdString(), hungAmountLabel_->text().toStdString(),
                                        subtotal));
}

// Empties the widgets but assigns no module state itself; callers set the type and the loaded flag
// afterwards. The held number is cleared too, so a caller that still needs it must copy it first,
// as processHeldBill does.
void BillWindow::resetBillForm() {
    for (QLabel* l : {phoneLabel_, creditLimitLabel_, hungAmountLabel_, lastBillBox_}) l->clear();
    for (QLineEdit* b : {stockCostBox_, grossProfitBox_, originalAmountBox_, depositBox_, currentHeldBox_}) b->clear();
    // The payment boxes of a loaded bill would otherwise print on the next bill's receipt.
    for (QLineEdit* b : {receivableBox_, cashBox_, creditBox_, cardBox_, pointsBox_, giftBox_}) b->clear();
    currencyBox_->setText("");
    // Values sit in the odd columns. The even ones hold labels that other methods read, such as
    // header cell (1,0), and must stay.
    for (int r = 0; r < 3; ++r) {
        headerGrid_->setText(r, 1, "");
        headerGrid_->setText(r, 3, "");
        for (int c = 1; c < 12; c += 2) partyPanel_->setText(r, c, "");
    }
    for (const auto& [r, c] : {std::pair{0, 1}, {0, 3}, {0, 5}, {1, 1}, {1, 3}, {2, 1}, {2, 3}, {2, 5}, {3, 1}})
        footerGrid_->setText(r, c, "");
    // Until a type is applied again (a kept bill never gets one) there is no order to take a deposit.
    setDepositCellEditable(false);
    // One row means the header row alone; elsewhere a row count below 2 is taken as a bill without
    // lines.
    lineGrid_->setRowCount(1);
    toolbar_->setCaption(kHeldAction, kButtonUnused);
    toolbar_->setCaption(kMainAction, kButtonUnused);
    toolbar_->setCaption(kModify, "修改");
    toolbar_->setCaption(kDelete, "删除");
    noteLinesAtRest();
}

// Overwrites the one shared text that fillGridFromRowText reads, whichever grid is passed in.
void BillWindow::gridToRowText(rt::Grid& grid) { module_.state.billContentText = linesToRowText(lineRows(grid)); }

void BillWindow::fillGridFromRowText(rt::Grid& grid) {
    grid.setRowCount(1);
    const auto lines = rowTextToLines(module_.state.billContentText);
    for (auto line : lines) {
        // Each line is padded with empty texts or cut to the width of this grid: twelve texts in a
        // ten-column grid lose the last two.
        line.resize(static_cast<std::size_t>(grid.colCount()));
        const int r = grid.appendRow();
        grid.setRowTexts(r, line);
    }
    // The goods detail fills its own grid from the same text.
    if (&grid == lineGrid_) noteLinesAtRest();
}

std::string BillWindow::billHeaderToText() { return bills::billHeaderToText(billHeaderTextOf(document())); }

// Only the deposit cell (1,1) and the discount cell (1,3) lead to further work. The bounded
// discount is written back before anything else, because recomputeAllBillLines reads it from the
// cell.
void BillWindow::onFooterEditEnded(int row, int col) {
    if (refuseSeparatorTyped(*footerGrid_, row, col)) return;
    if (row == 1 && col == 1) {
        takeTypedDeposit();
        return;
    }
    if (row != 1 || col != 3) return;
    BillModuleState& s = module_.state;
    footerGrid_->setText(1, 3, boundedBillDiscount(footerGrid_->text(1, 3)));
    if (module_.context.billGroup != BillGroup::Sales || lineGrid_->rowCount() < 2) return;
    const double discount = rt::textToNumber(footerGrid_->text(1, 3));
    // Both factors are parsed from text, so they are compared with a tolerance: 0.95 retyped as
    // 0.95 stops here, while 0.95 changed to 0.9 re-prices the lines.
    if (std::abs(discount - s.lastBillDiscount) <= 1e-7) return;
    recomputeAllBillLines();
    computeBillTotals();
    updateHeldBill();
    // The lines now carry this factor; an edit back to the earlier one must re-price them again.
    s.lastBillDiscount = discount;
}

void BillWindow::onLineCellEdited(int row, int col) {
    // A refused edit ends here, before the line or the totals are recomputed.
    if (refuseSeparatorTyped(*lineGrid_, row, col)) return;
    // A quantity typed over or cleared would otherwise leave the amount it no longer comes to,
    // and that amount is what the stock's value and the partner's account are posted with.
    common::showResult(computeBillLine(*lineGrid_, row, col));
    computeBillTotals();
}

// Decides afresh at each move whether the cell under the cursor may be edited, from its column,
// the bill type and the user's rights.
void BillWindow::onLineCursorMoved(int row, int col) {
    if (row < 1 || row >= lineGrid_->rowCount()) return;
    const BillModuleState& s = module_.state;
    const LineEditRights rights{module_.context.group(), s.currentBillType, s.priceEditable, s.discountEditable,
                                module_.context.canChangeDiscount, true};
    const CellLock lock = cellLockFor(col, rights);
    // Keep leaves the grid's present setting alone; any other answer sets it, and only Unlocked
    // allows editing.
    if (lock != CellLock::Keep) lineGrid_->allowEditCursorCell(lock == CellLock::Unlocked);
}

// The footer cell keeps the text as typed, while depositBox_ takes the counted amount worked out
// from it with the currency's ratio. setHeldBillState later reads the box, not the cell.
void BillWindow::takeTypedDeposit() {
    if (!isOrderType(module_.state.currentBillType) || footerGrid_->readOnly(1, 1)) return;
    std::string label = footerGrid_->text(1, 0);
    const std::string colon = "：";
    // The full-width colon takes several bytes, so its own size is compared and cut off. The
    // length test comes first because the unsigned subtraction would wrap on a shorter label.
    if (label.size() >= colon.size() && label.compare(label.size() - colon.size(), colon.size(), colon) == 0)
        label.resize(label.size() - colon.size());
    const auto& currencies = module_.state.billCurrencies;
    const int index = currencyBox_->current();
    // With no currency picked, or an index beyond the list, the ratio is 1.
    const std::string ratio =
        index >= 0 && index < static_cast<int>(currencies.size()) ? currencies[index].second : std::string("1");
    TypedDeposit typed = typedOrderDeposit(footerGrid_->text(1, 1), label, ratio);
    // Before any line is entered there is no bill amount to hold the deposit against yet; execution
    // and checkout hold it against the bill then.
    if (typed.result && lineGrid_->rowCount() > 1) {
        const BillDocument& d = document();
        // The limit is the subtotal plus freight, a missing freight counting as zero: 50000 and
        // 2000 fen give 52000. processHeldBill passes the same sum to its check before an order is
        // executed.
        if (auto refusal = depositOverTotalRefusal(common::toFen(rt::textToNumber(typed.counted)), d.subtotal + d.freight.value_or(0)))
            typed.result = *refusal;
    }
    if (!typed.result) {
        // The cell goes back to its text from before the edit and depositBox_ is not touched, so
        // the refused amount stays in neither.
        footerGrid_->setText(1, 1, editStartText_);
        common::showResult(typed.result);
    } else {
        depositBox_->setText(QString::fromStdString(typed.counted));
    }
    writeDocument();
}

}  // namespace bills
