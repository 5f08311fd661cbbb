// The bill window's held-bill tables: their set-up at start-up, the reopening of the newest held
// bill still in entry, the workflow actions that move a held bill between them, their refreshes,
// picks and prints.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "bills/bills_windows.h"
#include "bills/core/entry/bill_settings.h"
#include "bills/core/entry/held_bills.h"
#include "common/ui/show_result.h"
#include "runtime/data/ini_file.h"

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

namespace {
// Grid print options: the print colour and the print-title pair.
constexpr int kPrintColourOption = 32;
constexpr int kPrintTitleOption = 26;
}  // namespace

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
    std::string unread;
    const std::string number = newestHeldBillInEntry(module_, &unread);
    if (!unread.empty()) common::showResult(common::RuleResult::failure(unread, common::NoticeIcon::Error));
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
    const std::vector<std::string> fields = headerTextFields(held->header);
    // The type is known before anything is shown: an order's deposit and expiry depend on it,
    // whichever table, list or start-up loads the bill.
    s.currentBillType = heldBillType(s, number, fields.empty() ? std::string() : fields[0]);
    s.billContentText = held->content;
    if (isOrderType(s.currentBillType)) {
        headerGrid_->setText(1, 5, rt::dateText(held->expiry));
        footerGrid_->setText(1, 1, rt::numberText(held->deposit));
        depositBox_->setText(QString::fromStdString(rt::numberText(held->deposit)));
    }
    if (fields.empty()) {
        currentHeldBox_->clear();
        return;
    }
    const auto field = [&](int n) { return n <= static_cast<int>(fields.size()) ? fields[n - 1] : std::string(); };

    // A type the window's list does not offer (a purchase accepted in the warehouse window) is
    // shown by its name with nothing picked in the list.
    const int type = s.currentBillType;
    const std::string name =
        type >= 1 && type <= static_cast<int>(s.documentTypeTable.size()) ? s.documentTypeTable[type - 1].name : "";
    int listed = -1;
    for (int i = 0; i < typeList_->count() && listed < 0 && !name.empty(); ++i)
        if (typeList_->itemText(i) == name) listed = i;
    typeList_->setCurrent(listed);
    headerGrid_->setText(0, 1, name);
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

void BillWindow::connectWorkflowAndHistory() {
    connect(rt::find<QPushButton>(this, "刷新按钮"), &QPushButton::clicked, this, [this] { refreshOrderTables(); });
    connect(rt::find<QPushButton>(this, "刷新按钮1"), &QPushButton::clicked, this, [this] { refreshApprovalTables(); });
    const struct {
        const char* button;
        HeldTable table;
        const char* title;
    } prints[] = {
        {"打印按钮", HeldTable::InPeriod, "期内订货单据汇总表"},
        {"过期打印按钮", HeldTable::Expired, "过期订货单据汇总表"},
        {"打印按钮1", HeldTable::Awaiting, "仓库待验单据汇总表"},
        {"打印按钮2", HeldTable::Returned, "仓库退回单据汇总表"},
    };
    for (const auto& p : prints) {
        const HeldTable table = p.table;
        const std::string title = p.title;
        connect(rt::find<QPushButton>(this, p.button), &QPushButton::clicked, this,
                [this, table, title] { printHeldTable(heldTableGrid(table), title); });
    }
    for (HeldTable table : {HeldTable::InPeriod, HeldTable::Expired, HeldTable::Awaiting, HeldTable::Returned}) {
        rt::Grid* grid = &heldTableGrid(table);
        connect(grid, &rt::Grid::cellDoubleClicked, this, [this, table](int, int, int, int) { onHeldTablePick(table); });
        connect(grid, &rt::Grid::charTyped, this, [this, table](int code) {
            if (code == 13) onHeldTablePick(table);
        });
    }
    connect(keptTypeList_, &rt::CheckedListBox::clickedAt, this, [this](int i) { queryHistoryBills(true, i); });
    connect(heldTypeList_, &rt::CheckedListBox::clickedAt, this, [this](int i) { queryHistoryBills(false, i); });
    connect(keptResultList_, &rt::CheckedListBox::clickedAt, this, [this](int i) { onKeptResultPick(i); });
    connect(heldResultList_, &rt::CheckedListBox::clickedAt, this, [this](int i) { onHeldResultPick(i); });
    connect(selectAllBox_, &QCheckBox::clicked, this, [this] { onSelectAllClicked(); });
    connect(summaryButton_, &QPushButton::clicked, this, [this] { openBillSummary(); });
}

rt::Grid& BillWindow::heldTableGrid(HeldTable table) {
    switch (table) {
    case HeldTable::InPeriod: return *inPeriodGrid_;
    case HeldTable::Expired: return *expiredGrid_;
    case HeldTable::Awaiting: return *awaitingGrid_;
    case HeldTable::Returned: return *returnedGrid_;
    }
    return *inPeriodGrid_;
}

void BillWindow::appendHeldTableRow(const HeldTableRow& row) {
    rt::Grid& grid = heldTableGrid(row.table);
    const int r = grid.appendRow();
    std::vector<std::string> texts{std::to_string(r)};
    texts.insert(texts.end(), row.cells.begin(), row.cells.end());
    grid.setRowTexts(r, texts);
}

void BillWindow::removeHeldRowByNumber(rt::Grid& grid, const std::string& number) {
    for (int r = 1; r < grid.rowCount(); ++r) {
        if (grid.text(r, 1) != number) continue;
        grid.deleteRow(r);
        return;
    }
}

void BillWindow::processHeldBill() {
    if (headerGrid_->text(0, 1).empty()) {
        rt::messageBox("请选择单据类型", "", rt::kIconQuestion);
        return;
    }
    if (lineGrid_->rowCount() <= 1) return;
    const auto transition = workflowTransition(toolbarCaption(kHeldAction));
    if (!transition) return;
    if (transition->newState == HeldBillState::OrderRunning && isOrderType(module_.state.currentBillType)) {
        // Refused before anything is stored: the bill stays on screen to be put right.
        const BillDocument d = document();
        if (auto refusal = orderExecutionRefusal(module_, module_.state.currentBillType, d.deposit,
                                                 d.subtotal + d.freight.value_or(0))) {
            common::showResult(*refusal);
            return;
        }
    }
    std::string reason;
    if (transition->asksReason) {
        const rt::InputResult answer = rt::inputBox(transition->prompt, transition->title);
        if (answer.accepted) reason = answer.text;
    }
    const std::string number = currentHeldBox_->text().toStdString();
    const std::string refusal = setHeldBillState(*transition, reason);
    const bool stored = module_.state.billOperationOk == 1;
    common::showResult(refusal.empty() ? heldBillResult(stored)
                                       : common::RuleResult::failure(refusal, common::NoticeIcon::Warning));
    if (stored) {
        if (printBillAtOnce(module_.state))
            billModuleSlots().printBill(*this);
        // The bill's own row leaves the table it was picked from, found by its number: the cursor
        // may stand on another bill's row of a table the bill was not picked from.
        if (transition->rowRemovedFrom) removeHeldRowByNumber(heldTableGrid(*transition->rowRemovedFrom), number);
        else removeFromHistoryList(1);
    }
    resetBillForm();
}

std::string BillWindow::setHeldBillState(const WorkflowTransition& transition, const std::string& reason) {
    const BillModuleState& s = module_.state;
    HeldStateChange change;
    change.number = currentHeldBox_->text().toStdString();
    change.state = transition.newState;
    change.deposit = rt::textToNumber(depositBox_->text().toStdString());
    change.reason = transition.kind == HeldTableKind::Returned ? reason : std::string();
    change.orderType = s.currentBillType;
    // An order is executed as it stands on screen: its date, party and header go into the held bill
    // with the deposit its row and voucher carry.
    if (transition.newState == HeldBillState::OrderRunning && isOrderType(s.currentBillType)) {
        change.shown = heldBillHeader();
        // The deposit as the checkout will count it, so the books take off at settlement exactly
        // what they took in here.
        change.shown->deposit = change.deposit;
    }
    std::string refusal;
    const auto record = storeHeldBillState(module_, change, &refusal);
    if (!record) return refusal;
    switch (transition.kind) {
    case HeldTableKind::Orders:
        appendHeldTableRow(orderTableRow(*record));
        break;
    case HeldTableKind::Awaiting:
        appendHeldTableRow(awaitingTableRow(*record));
        if (s.currentBillType == kPurchaseOrder) {
            const int before = inPeriodGrid_->rowCount();
            removeHeldRowByNumber(*inPeriodGrid_, record->number);
            if (inPeriodGrid_->rowCount() == before) removeHeldRowByNumber(*expiredGrid_, record->number);
        }
        break;
    case HeldTableKind::Returned:
        appendHeldTableRow(returnedTableRow(*record, transition.stateWord, reason));
        break;
    }
    return {};
}

void BillWindow::refreshOrderTables() {
    inPeriodGrid_->setRowCount(1);
    expiredGrid_->setRowCount(1);
    std::string unread;
    for (const HeldTableRow& row : orderTableRows(listHeldBills(module_, module_.state.heldBillTablePath, &unread)))
        appendHeldTableRow(row);
    if (!unread.empty()) common::showResult(common::RuleResult::failure(unread, common::NoticeIcon::Error));
}

void BillWindow::refreshApprovalTables() {
    awaitingGrid_->setRowCount(1);
    returnedGrid_->setRowCount(1);
    std::string unread;
    for (const HeldTableRow& row : approvalTableRows(listHeldBills(module_, module_.state.heldBillTablePath, &unread)))
        appendHeldTableRow(row);
    if (!unread.empty()) common::showResult(common::RuleResult::failure(unread, common::NoticeIcon::Error));
}

void BillWindow::onHeldTablePick(HeldTable table) {
    BillModuleState& s = module_.state;
    const BillGroup group = module_.context.billGroup;
    if (!heldTablePickAllowed(group, table, s.directStockInAllowed)) return;
    rt::Grid& grid = heldTableGrid(table);
    const int row = grid.cursorRow();
    const bool hasRow = row >= 1 && row < grid.rowCount();
    const bool orders = table == HeldTable::InPeriod || table == HeldTable::Expired;
    // The acceptance tables need a row; the order tables reset the window even without one.
    if (!hasRow && !orders) return;
    if (!mayShowAnotherBill()) return;
    resetBillForm();
    s.heldBillLoaded = true;
    if (hasRow) {
        const std::string number = grid.text(row, 1);
        currentHeldBox_->setText(QString::fromStdString(number));
        headerGrid_->setText(0, 3, number);
        s.currentBillType = billTypeOfNumber(s.documentTypeTable, number);
        showHeldBillStamps();
        const PickCaptions c = heldTablePickCaptions(group, table, s.currentBillType, s.directStockInAllowed);
        const std::pair<int, const std::optional<std::string>*> captions[] = {
            {kHeldAction, &c.action}, {kMainAction, &c.main}, {kGoodsDetail, &c.goodsDetail},
            {kModify, &c.modify},     {kDelete, &c.remove}};
        for (const auto& [button, caption] : captions)
            if (*caption) toolbar_->setCaption(button, **caption);
    }
    if (table != HeldTable::Expired && (hasRow || table == HeldTable::InPeriod)) {
        showStamp(financeStamp_, "财务待审");
        showStamp(warehouseStamp_, "仓库待验");
        showStamp(executeStamp_, "正在执行");
    }
}

void BillWindow::printHeldTable(rt::Grid& grid, const std::string& title) {
    // The table prints on white and gets its default colour back afterwards.
    grid.setPrintOption(kPrintColourOption, 0xFFFFFF);
    grid.setPrintTitle(title, "黑体", 18);
    grid.setPrintOption(kPrintTitleOption, 1);
    grid.setPrintOption(kPrintTitleOption + 1, 2);
    grid.setPrintMargin(1, 100);
    grid.setPrintMargin(3, 100);
    grid.print(title);
    grid.setPrintOption(kPrintColourOption, static_cast<int>(0xFF000000u));
}

}  // namespace bills
