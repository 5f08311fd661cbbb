#include "bills/ui/posting/post_shown_bill.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "bills/bills_windows.h"
#include "bills/core/entry/bill_settings.h"
#include "bills/ui/entry/bill_window.h"
#include "runtime/data/date_time.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"

namespace bills {

namespace {

bool running = false;

std::string cell(BillWindow& w, const char* grid, int row, int col) {
    const rt::Grid* g = rt::find<rt::Grid>(&w, grid);
    return g ? g->text(row, col) : std::string();
}

std::string boxText(BillWindow& w, const char* name) {
    if (auto* e = rt::find<QLineEdit>(&w, name)) return e->text().toStdString();
    if (auto* l = rt::find<QLabel>(&w, name)) return l->text().toStdString();
    return {};
}

double boxNumber(BillWindow& w, const char* name) { return rt::textToNumber(boxText(w, name)); }

rt::DateTime dateIn(const std::string& text) { return rt::parseDate(text).value_or(rt::DateTime{}); }

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

posting::PostingBill billShownOn(BillWindow& w) {
    BillModule& m = w.module();
    const BillModuleState& s = m.state;
    posting::PostingBill b;
    b.type = s.currentBillType;
    b.group = m.context.group();
    b.number = cell(w, "基本表", 0, 3);
    b.date = dateIn(cell(w, "基本表", 0, 5));
    b.expiry = dateIn(cell(w, "基本表", 1, 5));
    b.party = cell(w, "基本表", 1, 1);
    b.handler = cell(w, "基本表", 1, 3);
    b.warehouse = cell(w, "基本表", 2, 1);
    b.associate = cell(w, "基本表", 2, 3);
    b.partyCode = cell(w, "查询表", 0, 1);
    b.partyField10 = cell(w, "查询表", 1, 3);
    b.region = cell(w, "查询表", 1, 5);
    b.warehouseCode = s.billWarehouseCode;
    b.targetWarehouseCode = s.billTargetWarehouseCode;
    b.subtotal = cell(w, "窗底表", 0, 3);
    b.freight = cell(w, "窗底表", 0, 5);
    b.discount = cell(w, "窗底表", 1, 3);
    b.maker = cell(w, "窗底表", 1, 5);
    b.hint = cell(w, "窗底表", 2, 1);
    b.remark = cell(w, "窗底表", 3, 1);
    b.profit = boxText(w, "毛利润框");
    b.commissionTotal = boxText(w, "提成总数");
    b.deposit = boxText(w, "定金金额框");
    b.stockCost = boxText(w, "库存成本框");
    b.heldNumber = boxText(w, "正在编辑单据框");
    b.reconcileNote = s.checkout.reconcileNote;
    b.amounts = {s.checkout.receivable, s.checkout.cash,   s.checkout.credit,
                 s.checkout.card,       s.checkout.points, s.checkout.gift};
    b.points.allowed = cell(w, "查询表", 0, 11) == "可";
    b.points.periodStart = dateIn(cell(w, "查询表", 1, 11));
    b.points.periodEnd = dateIn(cell(w, "查询表", 2, 11));
    b.points.perYuan = boxNumber(w, "元");
    b.points.earned = boxNumber(w, "分");
    b.points.paidYuan = boxNumber(w, "到元");
    b.points.paidPoints = boxNumber(w, "到分");
    if (rt::Grid* lines = rt::find<rt::Grid>(&w, "物流高级表")) {
        for (int r = 1; r < lines->rowCount(); ++r) {
            posting::BillLine line;
            for (int c = 0; c < posting::col::kCount && c < lines->colCount(); ++c) line[c] = lines->text(r, c);
            b.lines.push_back(line);
        }
        w.gridToRowText(*lines);
        b.contentText = m.state.billContentText;
    }
    return b;
}

posting::PostingPlaces postingPlacesOf(BillWindow& w) {
    const BillModule& m = w.module();
    posting::PostingPlaces p;
    p.goodsFolder = m.context.billGoodsFolder;
    p.customerFolder = m.context.billCustomerFolder;
    p.supplierFolder = m.context.billSupplierFolder;
    p.accountingFolder = m.context.billAcctFolder;
    p.billFolder = m.state.billDocFolder;
    p.reconciliationFolder = folderOf(m.context.salesReconcilePath);
    p.backupFolder = rt::dataRoot() + "\\bak";
    p.password = m.context.billDbPassword;
    p.operatorName = m.context.billOperator;
    return p;
}

bool postingRunning() { return running; }

void postShownBill(BillWindow& w) {
    posting::PostingGuard guard(running);
    if (!guard) return;
    BillModule& m = w.module();
    const posting::PostingOutcome out = posting::postBill(m.session, postingPlacesOf(w), billShownOn(w));
    m.session.closeAll();
    m.state.billOperationOk = out.result.ok ? 1 : 0;
    // The transaction is closed by now: every message shows after the tables are back.
    for (const auto& n : out.result.notices) rt::messageBox(n.text, n.title, static_cast<int>(n.icon));
    if (!out.result.ok) return;

    if (auto* typeButton = rt::find<QPushButton>(&w, "类别按钮")) typeButton->setFocus();
    if (printBillAtOnce(m.state)) billModuleSlots().printBill(w);
    w.refreshOrderTables();
    w.refreshApprovalTables();
    w.resetBillForm();
    w.setBillDate();
    if (auto* types = rt::find<rt::ListBox>(&w, "单据类型框")) types->setCurrent(defaultTypePosition(m));
    w.onBillTypePick();
}

}  // namespace bills
