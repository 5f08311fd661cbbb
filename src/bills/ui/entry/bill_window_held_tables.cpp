// The bill window's held-bill tables as the start-up prepares them, and the reopening of the
// newest held bill still in entry.
#include <QLineEdit>

#include "bills/core/entry/bill_lines.h"
#include "bills/core/entry/document_types.h"
#include "bills/core/posting/held_bill_scan.h"
#include "bills/ui/entry/bill_window.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"

namespace bills {

void BillWindow::setupHeldBillTables() {
    struct Titles {
        rt::Grid* grid;
        const char* titles[6];
    };
    const Titles tables[] = {
        {inPeriodGrid_, {"序号", "单据编号", "开单日期", "到期日期", "定金", "到计天"}},
        {expiredGrid_, {"序号", "单据编号", "开单日期", "到期日期", "定金", "过期天"}},
        {awaitingGrid_, {"序号", "单据编号", "单位名称", "提交日期", "提示", "仓库意见"}},
        {returnedGrid_, {"序号", "单据编号", "单位名称", "提交日期", "提示", "仓库意见"}},
    };
    for (const Titles& t : tables) {
        t.grid->setFixedRows(1);
        t.grid->setRowCount(1);
        t.grid->setColCount(6);
        for (int c = 0; c < 6; ++c) t.grid->setText(0, c, t.titles[c]);
        t.grid->setBold({0, 0, 1, 6}, true);
        t.grid->setAlignment({0, 0, 1, 6}, 5);
    }
}

void BillWindow::scanHeldBills() {
    const std::string number = newestHeldBillInEntry(module_);
    currentHeldBox_->setText(QString::fromStdString(number));
    headerGrid_->setText(0, 3, number);
}

void BillWindow::showHeldBillStamps() {
    loadHeldBill(module_.state.heldBillTablePath, currentHeldBox_->text().toStdString());
    fillGridFromRowText(*lineGrid_);
    computeBillTotals();
    showBillFooterInfo();
    showStamp(financeStamp_, "财务待审");
    showStamp(warehouseStamp_, "仓库待验");
    showStamp(executeStamp_, "");
}

void BillWindow::loadHeldBill(const std::string& tablePath, const std::string& number) {
    BillModuleState& s = module_.state;
    const auto held = findHeldBill(module_, tablePath, number);
    if (!held) return;
    s.billContentText = held->content;
    if (isOrderType(s.currentBillType)) {
        headerGrid_->setText(1, 5, rt::dateText(held->expiry));
        footerGrid_->setText(1, 1, rt::numberText(held->deposit));
        depositBox_->setText(QString::fromStdString(rt::numberText(held->deposit)));
    }
    const std::vector<std::string> fields = headerTextFields(held->header);
    if (fields.empty()) {
        currentHeldBox_->clear();
        return;
    }
    const auto field = [&](int n) { return n <= static_cast<int>(fields.size()) ? fields[n - 1] : std::string(); };

    typeList_->setCurrent(static_cast<int>(rt::textToNumber(field(1))));
    headerGrid_->setText(0, 1, typeList_->current() >= 0 ? typeList_->itemText(typeList_->current()) : "");
    s.currentBillType = billTypeNumber(s.documentTypeTable, 1, headerGrid_->text(0, 1));
    // The bill is on screen before its type is applied, so the party and the delete button stay.
    s.heldBillLoaded = true;
    applyBillType();
    toolbar_->setCaption(kGoodsDetail, "商品明细");

    headerGrid_->setText(1, 1, field(2));
    partyPanel_->setText(0, 1, field(3));
    if (s.currentBillType == kTransfer || s.currentBillType == kOverflow) s.billTargetWarehouseCode = field(3);
    headerGrid_->setText(2, 1, field(4));
    headerGrid_->setText(1, 3, field(5));
    footerGrid_->setText(1, 5, field(6));
    footerGrid_->setText(3, 1, field(7));
    s.billWarehouseCode = field(9);
    headerGrid_->setText(2, 3, field(11));
    // An empty freight is stored as one blank so the text keeps its twelve fields.
    if (fields.size() == 12) footerGrid_->setText(0, 5, field(12) == " " ? "" : field(12));

    const std::string party = field(2), code = field(3);
    if (!(party == "默认" && code.empty()) && s.currentBillType != kTransfer && s.currentBillType != kOverflow) {
        // The party is found by its code; a bill held without one is matched by its name.
        for (int i = 0; i < partyList_->count(); ++i) {
            const bool same = code.empty() ? partyList_->itemText(i) == party : partyList_->itemData(i) == code;
            if (!same) continue;
            partyList_->setCurrent(i);
            onPartyListPick();
            break;
        }
    }
    footerGrid_->setText(1, 3, field(8));
    s.lastBillDiscount = rt::textToNumber(field(8));
}

void BillWindow::processHeldBill() {
    rt::messageBox("该功能尚未开放：单据审批流转", "提示", rt::kIconInformation);
}

void BillWindow::refreshOrderTables() {
    inPeriodGrid_->setRowCount(1);
    expiredGrid_->setRowCount(1);
}

void BillWindow::refreshApprovalTables() {
    awaitingGrid_->setRowCount(1);
    returnedGrid_->setRowCount(1);
}

}  // namespace bills
