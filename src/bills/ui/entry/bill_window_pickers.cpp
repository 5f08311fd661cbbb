// The bill window's header pickers (type, warehouse, handler, associated person, currency) and
// the commission recalculation that follows a staff choice.
#include <cmath>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "bills/core/entry/bill_lines.h"
#include "bills/core/entry/bill_settings.h"
#include "bills/core/entry/document_types.h"
#include "bills/core/entry/header_pickers.h"
#include "bills/core/entry/held_bills.h"
#include "bills/core/entry/party_account.h"
#include "bills/core/tables.h"
#include "bills/ui/entry/bill_window.h"
#include "common/core/setting_entry.h"
#include "common/ui/show_result.h"
#include "goods/goods.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"

namespace bills {

namespace {

// The one changeList_ widget serves several pickers. Whichever opens it records its mode in
// changeListMode_, and onChangeListPick reads a picked row by that mode, so the mode and the
// list's content must change together.
enum ChangeListMode : int { kTypedParties = 1, kWarehouses = 2, kHandlers = 3, kAssociates = 4 };

}  // namespace

// Lines up the right edge of the shared list with the right edge of the anchor button and gives it
// the width of the header column. With the anchor at x 300, 20 wide, and a column of 120, the list
// starts at 300 + 20 - 120 = 200 and ends at 320. The list comes back empty and is not shown here:
// the caller fills it and then shows it.
void BillWindow::placeChangeList(QPushButton* anchor, int column, int extraTop) {
    const int width = headerGrid_->columnWidth(column);
    const QPoint at = anchor->mapTo(this, QPoint(0, 0));
    changeList_->setGeometry(at.x() + anchor->width() - width, at.y() + anchor->height() + extraTop, width, 280);
    for (rt::ListBox* l : {typeList_, partyList_, warehouseList_}) l->hide();
    changeList_->clear();
}

void BillWindow::onTypeButton() {
    if (!typeButton_->isEnabled()) return;
    if (typeList_->isHidden()) {
        // The popup lists overlap the same header area, so opening one closes the others.
        for (rt::ListBox* l : {partyList_, warehouseList_, changeList_}) l->hide();
        typeList_->show();
        typeList_->raise();
        typeList_->setFocus();
    } else {
        typeList_->hide();
    }
    changeList_->hide();
}

void BillWindow::onWarehouseButton() {
    // A warehouse can be picked only once the document type stands in cell (0, 1).
    if (headerGrid_->text(0, 1).empty() || !warehouseButton_->isEnabled()) return;
    // This test must come before placeChangeList, which empties the list. A click while the list
    // is open only closes it, whichever picker opened it.
    if (!changeList_->isHidden()) {
        changeList_->hide();
        return;
    }
    placeChangeList(partyButton_, 1, 0);
    changeListMode_ = kWarehouses;
    // Rows are added in the order of billWarehouses, because onChangeListPick uses the row index
    // to find the warehouse code.
    for (const auto& w : module_.state.billWarehouses) changeList_->add(w.second);
    changeList_->show();
    changeList_->raise();
    changeList_->setFocus();
    changeList_->setCurrent(0);
}

void BillWindow::onHandlerButton() {
    const BillModuleContext& c = module_.context;
    if (!handlerButton_->isEnabled()) return;
    if (!changeList_->isHidden()) {
        changeList_->hide();
        return;
    }
    // Sales bills must pass checkHandlerList, which gets the commission scheme and the party in
    // cell (1, 1). On a refusal the reason is shown and the list stays closed.
    if (c.billGroup == BillGroup::Sales) {
        const common::RuleResult check = checkHandlerList(true, commissionScheme(module_), headerGrid_->text(1, 1));
        if (!check) {
            common::showResult(check);
            return;
        }
    }
    // Sales types offer the names of the commission person table, other types those of the handler
    // table; both are looked up in the same folder.
    const bool sales = isSalesType(module_.state.currentBillType);
    const std::string staff = (sales ? commissionPersonTable() : hr::handlerTable()).pathIn(c.billHrFolder);
    placeChangeList(handlerButton_, 3, 6);
    changeListMode_ = kHandlers;
    std::string unread;
    const std::vector<std::string> names =
        handlerChoices(module_.session, staff, hr::rosterTable().pathIn(c.billHrFolder), c.billDbPassword, &unread);
    // A table that could not be read ends the pick here, with the list already emptied and still
    // hidden, so no partial choice is offered.
    if (!unread.empty()) {
        common::showResult(common::RuleResult::failure(unread, common::NoticeIcon::Error));
        return;
    }
    for (const auto& name : names) changeList_->add(name);
    // The clear entry must stay the last row, since onChangeListPick knows it by position and not
    // by text. With three names it is row 3 of 4.
    changeList_->add(kClearEntry);
    changeList_->show();
    changeList_->raise();
    changeList_->setFocus();
    changeList_->setCurrent(0);
}

void BillWindow::onAssociateButton() {
    if (!associateButton_->isEnabled() || module_.state.addOnLinks.empty()) return;
    placeChangeList(associateButton_, 3, 6);
    changeListMode_ = kAssociates;
    // The offered pairs are kept in associatesShown_ in row order: first is the name shown, second
    // the handler that comes with it. The pick reads the handler from here by row index.
    associatesShown_ = associateChoices(module_.state.addOnLinks, headerGrid_->text(1, 3));
    for (const auto& link : associatesShown_) changeList_->add(link.first);
    changeList_->add(kClearEntry);
    // The button toggles the list, but only after it was refilled, so a second click hides a fresh
    // list.
    changeList_->setVisible(changeList_->isHidden());
    if (!changeList_->isHidden()) {
        changeList_->raise();
        changeList_->setFocus();
        changeList_->setCurrent(0);
    }
}

// Returns true when the text may not stand in the bill; the message has then been shown already,
// and the caller only has to close the list and leave the cells alone.
bool BillWindow::refusePicked(const std::string& label, const std::string& value) {
    const auto refusal = billTextRefusal(label, value);
    if (!refusal) return false;
    common::showResult(common::refusalResult(*refusal));
    return true;
}

// Applies the picked row according to changeListMode_. The staff branches first remember the
// present discount, then write the header cells, and then let refreshAfterStaffPick bring the
// lines and totals into step.
void BillWindow::onChangeListPick() {
    BillModuleState& s = module_.state;
    const int i = changeList_->current();
    // The test for i >= 0 matters for an empty list: there the current row may be -1 and count() -
    // 1 is -1 as well, which would otherwise pass for the clear entry.
    const bool last = i >= 0 && i == changeList_->count() - 1;
    switch (changeListMode_) {
    case kTypedParties:
        takeTypedParty();
        break;
    case kWarehouses:
        if (i < 0 || i >= static_cast<int>(s.billWarehouses.size())) break;
        // The refusal is asked before anything is written, so the warehouse name in the header and
        // its code in the state change together or not at all.
        if (refusePicked(headerGrid_->text(2, 0), changeList_->itemText(i))) {
            changeList_->hide();
            break;
        }
        headerGrid_->setText(2, 1, changeList_->itemText(i));
        s.billWarehouseCode = s.billWarehouses[i].first;
        changeList_->hide();
        handlerButton_->setFocus();
        break;
    case kHandlers:
        if (i < 0) break;
        // Must be read before the footer cell is rewritten, as refreshAfterStaffPick compares the
        // new discount with this one.
        s.lastBillDiscount = rt::textToNumber(footerGrid_->text(1, 3));
        // Clearing the handler also clears the associated person, puts the discount back to the
        // bounded value of the party panel and takes the commission off the lines.
        if (last) {
            headerGrid_->setText(1, 3, "");
            headerGrid_->setText(2, 3, "");
            footerGrid_->setText(1, 3, boundedBillDiscount(partyPanel_->text(2, 5)));
            changeList_->hide();
            clearLineCommission();
            break;
        }
        if (refusePicked(headerGrid_->text(1, 2), changeList_->itemText(i))) {
            changeList_->hide();
            break;
        }
        headerGrid_->setText(1, 3, changeList_->itemText(i));
        // A new handler drops the associated person of the old one.
        headerGrid_->setText(2, 3, "");
        changeList_->hide();
        refreshAfterStaffPick();
        break;
    case kAssociates: {
        if (i < 0) break;
        // Both texts are checked before either cell is written, so a refused handler does not
        // leave its associated person behind in the header. The clear entry is no name and skips
        // the check.
        if (!last) {
            // The associated person, and with it the handler it brings when none is chosen.
            const bool bringsHandler = headerGrid_->text(1, 3).empty() && i < static_cast<int>(associatesShown_.size());
            if (refusePicked(headerGrid_->text(2, 2), changeList_->itemText(i)) ||
                (bringsHandler && refusePicked(headerGrid_->text(1, 2), associatesShown_[i].second))) {
                changeList_->hide();
                break;
            }
        }
        s.lastBillDiscount = rt::textToNumber(footerGrid_->text(1, 3));
        // For the clear entry this puts the entry's own text in the cell for a moment; the branch
        // below empties it again.
        headerGrid_->setText(2, 3, changeList_->itemText(i));
        changeList_->hide();
        if (last) {
            changeList_->setCurrent(-1);
            headerGrid_->setText(2, 3, "");
        } else if (headerGrid_->text(1, 3).empty() && i < static_cast<int>(associatesShown_.size())) {
            headerGrid_->setText(1, 3, associatesShown_[i].second);
        }
        // True when the party of the bill is also its associated person, which billDiscountText
        // takes into account.
        const bool associate = headerGrid_->text(1, 1) == headerGrid_->text(2, 3);
        footerGrid_->setText(1, 3, billDiscountText(partyPanel_->text(2, 5), addOnRatioLabel_->text().toStdString(),
                                                    associate));
        refreshAfterStaffPick();
        break;
    }
    default:
        break;
    }
}

// Brings the lines, totals and held bill into step with a new handler or associated person. It has
// work to do only for sales bills under a commission scheme with region ratios.
void BillWindow::refreshAfterStaffPick() {
    BillModuleState& s = module_.state;
    // Row 0 is the heading, so fewer than two rows means there are no lines.
    if (lineGrid_->rowCount() < 2) return;
    if (!commissionScheme(module_).usesRegionRatios() || module_.context.billGroup != BillGroup::Sales) return;
    footerGrid_->setText(1, 3, boundedBillDiscount(footerGrid_->text(1, 3)));
    // The lines are computed again only when the discount really moved: from 0.9 to 0.85 the
    // difference of 0.05 exceeds the tolerance, while an equal value read back from text does not.
    // This must come before the commission step, which reads its rows out of the grid.
    if (std::fabs(s.lastBillDiscount - rt::textToNumber(footerGrid_->text(1, 3))) > 1e-7) recomputeAllBillLines();
    recalcLineCommission();
    computeBillTotals();
    // The held bill takes the new header and lines under its own number.
    gridToRowText(*lineGrid_);
    const std::string held = currentHeldBox_->text().toStdString();
    BillNumberCells cells{held, held};
    const common::RuleResult r = bills::updateHeldBill(module_, cells, heldBillHeader(), s.billContentText);
    // The lines count as saved only after the held bill was written; a failed write shows its
    // result instead.
    if (r) noteLinesAtRest();
    else common::showResult(r);
}

// Works on a copy of the grid's rows and writes them back only on success. A false result without
// an error text means nothing to change and nothing to report.
void BillWindow::recalcLineCommission() {
    const BillModuleState& s = module_.state;
    const BillModuleContext& c = module_.context;
    auto rows = lineRows(*lineGrid_);
    // The third value tells only whether an associated person is chosen, not who it is.
    const CommissionContext context{s.salesRegionNames, partyPanel_->text(1, 5), !headerGrid_->text(2, 3).empty(),
                                    s.addOnReduction};
    std::string error;
    if (bills::recalcLineCommission(module_.session, goods::commissionTable().pathIn(c.billCommissionFolder),
                                    c.billDbPassword, context, rows, &error))
        setLineRows(*lineGrid_, rows);
    else if (!error.empty())
        common::showResult(common::RuleResult::failure(error, common::NoticeIcon::Error));
}

void BillWindow::clearLineCommission() {
    auto rows = lineRows(*lineGrid_);
    bills::clearLineCommission(rows);
    setLineRows(*lineGrid_, rows);
}

void BillWindow::onTargetWarehousePick() {
    BillModuleState& s = module_.state;
    const int i = warehouseList_->current();
    // The row index is also the index into billWarehouses, so warehouseList_ has to hold the
    // warehouses in that same order.
    if (i < 0 || i >= static_cast<int>(s.billWarehouses.size())) return;
    headerGrid_->setText(1, 1, warehouseList_->itemText(i));
    s.billTargetWarehouseCode = s.billWarehouses[i].first;
    // An overflow bill has a single warehouse, so its source code follows the target picked here.
    if (s.currentBillType == kOverflow) s.billWarehouseCode = s.billTargetWarehouseCode;
    warehouseList_->hide();
}

void BillWindow::onCurrencyPick(int index) {
    const auto& currencies = module_.state.billCurrencies;
    if (index < 0 || index >= static_cast<int>(currencies.size())) return;
    // The conversion starts from the footer amount and writes only to the deposit box, so changing
    // the currency several times does not convert an already converted figure. Without a result
    // the box keeps its text.
    if (auto shown = depositInCurrency(footerGrid_->text(1, 1), currencies[index].second))
        depositBox_->setText(QString::fromStdString(*shown));
}

}  // namespace bills
