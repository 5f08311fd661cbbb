// The bill window's 查询 tab: kept and held bills of a document type listed, loaded back into the
// window, and the summary of the ticked kept bills.
#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>

#include "bills/core/entry/bill_lines.h"
#include "bills/core/entry/document_types.h"
#include "bills/core/posting/history_query.h"
#include "bills/ui/entry/bill_window.h"
#include "bills/ui/entry/history_summary_window.h"
#include "common/ui/busy_window.h"
#include "common/ui/show_result.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/timer.h"

namespace bills {

// Follows a tick in one of the two type lists: the numbers of that type are taken out of the
// result list and, if the type is ticked, read again and added. Numbers of other types stay as
// they are.
void BillWindow::queryHistoryBills(bool kept, int entry) {
    const BillModuleState& s = module_.state;
    rt::CheckedListBox* categories = kept ? keptTypeList_ : heldTypeList_;
    rt::CheckedListBox* results = kept ? keptResultList_ : heldResultList_;
    // Document types count from 1 while list entries count from 0. With a first allowed type of 5,
    // entry 2 is type 7 and stands at index 6 of documentTypeTable.
    const int type = s.firstAllowedBillType + entry;
    if (entry < 0 || entry >= categories->count() || type < 1 || type > static_cast<int>(s.documentTypeTable.size()))
        return;
    const std::string code = s.documentTypeTable[type - 1].code;
    // A bill number begins with its type code, so the first two characters pick out the type's
    // rows. They go even when the type is ticked, or a repeated query would list them twice.
    // Counting down keeps the indexes still to be visited valid after a removal.
    for (int i = results->count() - 1; i >= 0; --i)
        if (results->itemText(i).compare(0, 2, code) == 0) results->remove(i);
    if (!categories->checked(entry)) return;
    std::string error;
    const std::vector<std::string> numbers =
        kept ? keptBillNumbersOfType(module_, s.keptHeaderTable, code,
                                     HistoryDateRange{historyFrom_->value(), historyTo_->value()}, &error)
             : heldBillNumbersOfType(module_, s.heldBillTablePath, code, &error);
    // Numbers found before an error are still listed, and the message follows them.
    for (const std::string& n : numbers) results->add(n);
    if (!error.empty()) common::showResult(common::RuleResult::failure(error, common::NoticeIcon::Error));
}

// Loads a ticked kept bill into the window for viewing. Clicks are ignored while the busy timer
// runs, so one load cannot start inside another.
void BillWindow::onKeptResultPick(int index) {
    BillModuleState& s = module_.state;
    if (busyTimer_->busy() || index < 0 || index >= keptResultList_->count() || !keptResultList_->checked(index))
        return;
    // Asked before anything is touched, so a refusal leaves the bill now shown as it was.
    if (!mayShowAnotherBill()) return;
    const std::string number = keptResultList_->itemText(index);
    typeList_->setCurrent(-1);
    busyTimer_->setPeriod(500);
    common::showBusyWindow(common::BusyModule::Bill, busyTimer_, this);
    // The reset has to come before the number, the loaded flag and the captions are set, or it
    // could wipe out what belongs to the new bill.
    resetBillForm();
    s.heldBillLoaded = true;
    currentHeldBox_->setText(QString::fromStdString(number));
    headerGrid_->setText(0, 3, number);
    toolbar_->setCaption(kMainAction, kButtonUnused);
    toolbar_->setCaption(kGoodsDetail, kButtonUnused);
    // The type has to be known before loadKeptBill, which uses it for the type name and to decide
    // whether the order fields are shown.
    s.currentBillType = billTypeOfNumber(s.documentTypeTable, number);
    loadKeptBill(s.keptHeaderTable, headerGrid_->text(0, 3));
    computeBillTotals();
    showBillFooterInfo();
    // A kept bill is posted: it can be viewed and printed, never changed.
    for (int button : {kHeldAction, kMainAction, kModify, kDelete}) toolbar_->setCaption(button, kButtonUnused);
    showStamp(financeStamp_, "财务待审");
    showStamp(warehouseStamp_, "仓库验毕");
    showStamp(executeStamp_, "执行完毕");
    // Ends the busy stretch begun with the period of 500 above; the early returns all lie before
    // that point.
    busyTimer_->setPeriod(0);
}

// Fills the window from one kept bill. If the bill is not found, the cells stay as the caller left
// them. The order matters: the party pick runs in the middle, and the discount and lines are
// written after it.
void BillWindow::loadKeptBill(const std::string& tablePath, const std::string& number) {
    BillModuleState& s = module_.state;
    std::string error;
    const auto entry = findKeptBill(module_, tablePath, number, &error);
    if (!error.empty()) common::showResult(common::RuleResult::failure(error, common::NoticeIcon::Error));
    if (!entry) return;
    headerGrid_->setText(1, 1, entry->party);
    headerGrid_->setText(2, 1, entry->warehouse);
    const KeptBillView v = keptBillView(*entry);
    // Expiry date and deposit are shown for order types only.
    if (isOrderType(s.currentBillType)) {
        headerGrid_->setText(1, 5, rt::dateText(entry->expiry));
        footerGrid_->setText(1, 1, entry->deposit);
        depositBox_->setText(QString::fromStdString(entry->deposit));
    }
    // A type outside the table gives an empty name instead of an index past its end.
    const int type = s.currentBillType;
    headerGrid_->setText(0, 1, type >= 1 && type <= static_cast<int>(s.documentTypeTable.size())
                                   ? s.documentTypeTable[type - 1].name
                                   : std::string());
    headerGrid_->setText(1, 3, v.handler);
    footerGrid_->setText(1, 5, v.maker);
    footerGrid_->setText(3, 1, v.remark);
    footerGrid_->setText(2, 1, v.partnerHint);
    s.billWarehouseCode = v.warehouseCode;
    if (v.addOn) headerGrid_->setText(2, 3, *v.addOn);
    // The boxes must stand in the same order as the amounts of KeptBillView, as they are matched
    // by position alone.
    QLineEdit* amountBoxes[] = {receivableBox_, cashBox_, creditBox_, cardBox_, pointsBox_, giftBox_};
    for (int k = 0; k < 6; ++k) amountBoxes[k]->setText(QString::fromStdString(v.amounts[k]));
    // The loop stops at the first matching name, since listed is then no longer negative.
    int listed = -1;
    for (int i = 0; i < partyList_->count() && listed < 0; ++i)
        if (partyList_->itemText(i) == entry->party) listed = i;
    if (listed >= 0) {
        partyList_->setCurrent(listed);
        // Runs the same handler as a pick by hand, so values that must stay those of the bill are
        // written after this call.
        onPartyListPick();
    } else {
        // A party the list does not hold (默认, or one since removed): the bill shows its own
        // party, never the one a bill shown before left chosen in the list.
        partyList_->setCurrent(-1);
        partyList_->hide();
        headerGrid_->setText(1, 1, entry->party);
        partyPanel_->setText(0, 1, "");
    }
    // The discount the bill was kept with wins over the party's own.
    footerGrid_->setText(1, 3, v.discount);
    fillLinesFromText(entry->content);
}

// Replaces all lines of the grid with those held in the text; an empty text leaves just the
// heading.
void BillWindow::fillLinesFromText(const std::string& text) {
    // One row is kept because row 0 is the heading.
    lineGrid_->setRowCount(1);
    for (auto line : rowTextToLines(text)) {
        // Fits each line to the grid: with 10 columns, a line of 8 texts gains 2 empty ones and a
        // line of 12 loses its last 2.
        line.resize(static_cast<std::size_t>(lineGrid_->colCount()));
        lineGrid_->setRowTexts(lineGrid_->appendRow(), line);
    }
    // Lines just loaded are not typed input, so they become the state that later changes are
    // measured against.
    noteLinesAtRest();
}

// Shows a held bill by its number. Unlike in the kept list, the row need not be ticked.
void BillWindow::onHeldResultPick(int index) {
    if (heldResultList_->count() == 0 || index < 0 || index >= heldResultList_->count()) return;
    if (!mayShowAnotherBill()) return;
    const std::string number = heldResultList_->itemText(index);
    currentHeldBox_->setText(QString::fromStdString(number));
    headerGrid_->setText(0, 3, number);
    showHeldBillStamps();
    showStamp(financeStamp_, "财务待审");
    showStamp(warehouseStamp_, "仓库验毕");
    showStamp(executeStamp_, "执行完毕");
}

// Mode 1 takes out the bill now shown in the window, mode 2 all ticked bills; other modes change
// nothing.
void BillWindow::removeFromHistoryList(int mode) {
    if (heldResultList_->count() == 0) return;
    if (mode == 1) {
        const std::string number = currentHeldBox_->text().toStdString();
        for (int i = 0; i < heldResultList_->count(); ++i) {
            if (heldResultList_->itemText(i) != number) continue;
            // Leaving right after the removal means the loop never goes on over shifted indexes.
            heldResultList_->remove(i);
            return;
        }
    } else if (mode == 2) {
        heldResultList_->removeChecked();
    }
}

void BillWindow::onSelectAllClicked() {
    const bool on = selectAllBox_->isChecked();
    // The caption names what the next click will do, so it is the opposite of the present state.
    selectAllBox_->setText(on ? "全取消" : "全选");
    keptResultList_->checkAll(on);
}

void BillWindow::openBillSummary() {
    std::vector<std::string> numbers;
    for (int i : keptResultList_->checkedIndexes()) numbers.push_back(keptResultList_->itemText(i));
    const std::string title =
        rt::dateText(historyFrom_->value()) + "-" + rt::dateText(historyTo_->value()) + "单据汇总表";
    std::string error;
    // Only ticked numbers are passed on. An error stops here, so no window opens with an
    // incomplete summary.
    std::vector<std::vector<std::string>> rows = billSummaryRows(module_, module_.state.keptHeaderTable, numbers, &error);
    if (!error.empty()) {
        common::showResult(common::RuleResult::failure(error, common::NoticeIcon::Error));
        return;
    }
    // The constructor copies the rows into its grid, so the local list need not outlive this call.
    // The window deletes itself when closed.
    auto* summary = new BillSummaryWindow(module_, std::move(rows), title, this);
    summary->setAttribute(Qt::WA_DeleteOnClose);
    // It covers the line area, as tall as the lines' grid, so its rows and totals are in sight.
    summary->setGeometry(x() + 8, lineGrid_->y() + splitter_->height() + y() + 16, lineGrid_->width() + 8,
                         std::max(lineGrid_->height(), 200));
    summary->loadWindow(this, false);
}

}  // namespace bills
