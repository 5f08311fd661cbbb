#include "checkout/ui/print_bill.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>

#include "checkout/checkout_windows.h"
#include "checkout/ui/bill_print_sheet.h"
#include "checkout/ui/checkout_window.h"
#include "checkout/ui/receipt_print.h"
#include "common/ui/show_result.h"
#include "printing/printing.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/printer_control.h"
#include "runtime/ui/timer.h"
#include "runtime/ui/window.h"

namespace checkout {

namespace {

std::string gridText(QWidget& w, const char* grid, int row, int col) {
    auto* g = rt::find<rt::Grid>(&w, grid);
    return g ? g->text(row, col) : std::string();
}

std::string boxText(QWidget& w, const char* box) {
    auto* b = rt::find<QLineEdit>(&w, box);
    return b ? b->text().toStdString() : std::string();
}

// A window's printer control, made on its first receipt and kept with the window.
rt::PrinterControl& printerOf(QWidget& w) {
    auto* printer = rt::find<rt::PrinterControl>(&w, "打印机1");
    if (!printer) {
        printer = new rt::PrinterControl(&w);
        printer->setObjectName("打印机1");
    }
    return *printer;
}

std::string labelText(QWidget& w, const char* label) {
    auto* l = rt::find<QLabel>(&w, label);
    return l ? l->text().toStdString() : std::string();
}

}  // namespace

BillPrintInput readBillPrintInput(QWidget& w, const bills::BillModule& module) {
    BillPrintInput in;
    auto* timer = rt::find<rt::Timer>(&w, "时钟1");
    in.busy = timer && timer->period() != 0;
    in.billType = module.state.currentBillType;
    in.billGroup = module.context.group();
    in.unitName = module.context.billUnitName;
    if (auto* window = qobject_cast<rt::Window*>(&w)) in.caption = window->caption();
    in.level1Title = module.context.billLevel1TitleLayout;
    in.level2Title = module.context.billLevel2TitleLayout;
    in.settleNote = module.state.checkout.reconcileNote;

    in.billNumber = gridText(w, "基本表", 0, 3);
    in.partyCaption = gridText(w, "基本表", 1, 0);
    in.partyName = gridText(w, "基本表", 1, 1);
    in.handler = gridText(w, "基本表", 1, 3);
    in.warehouseCaption = gridText(w, "基本表", 2, 0);
    in.warehouseName = gridText(w, "基本表", 2, 1);
    in.addOn = gridText(w, "基本表", 2, 3);
    in.freight = gridText(w, "窗底表", 0, 5);
    in.deposit = gridText(w, "窗底表", 1, 1);
    in.maker = gridText(w, "窗底表", 1, 5);
    in.partyLevel = gridText(w, "查询表", 0, 3);
    in.cardNumber = gridText(w, "查询表", 0, 7);
    in.phone = gridText(w, "查询表", 1, 3);
    in.region = gridText(w, "查询表", 1, 5);
    in.pointsValue = gridText(w, "查询表", 1, 9);
    if (auto* y = rt::find<QLineEdit>(&w, "年编辑框")) in.year = y->text().toStdString();
    if (auto* m = rt::find<QLineEdit>(&w, "月编辑框")) in.month = m->text().toStdString();
    if (auto* d = rt::find<QLineEdit>(&w, "日编辑框")) in.day = d->text().toStdString();
    in.phoneLabel = labelText(w, "电话标签");
    if (auto* g = rt::find<rt::Grid>(&w, "物流高级表")) {
        in.lineRows.resize(size_t(std::max(g->rowCount(), 0)));
        for (int r = 0; r < g->rowCount(); ++r) {
            auto& row = in.lineRows[size_t(r)];
            for (int c = 0; c < g->colCount(); ++c) row.push_back(g->text(r, c));
        }
    }
    return in;
}

void printBill(bills::BillWindow& window) {
    const bills::BillModule& module = bills::billModuleOf(window);
    const BillPrintInput input = readBillPrintInput(bills::billWindowWidget(window), module);
    BillPrintJob job;
    if (!common::showResult(composeBillPrint(input, printing::printSettingsPath(module.state.billDocFolder), job)))
        return;
    printBillSheet(job);
}

void printReceipt(bills::BillWindow& window) {
    QWidget& w = bills::billWindowWidget(window);
    printReceiptOn(printerOf(w), readBillReceiptInput(w), ReceiptKind::bill,
                   printing::printSettingsPath(bills::billModuleOf(window).state.billDocFolder));
}

void printCheckoutReceipt(CheckoutWindow& window) {
    ReceiptInput in = readBillReceiptInput(bills::billWindowWidget(window.billWindow()));
    in.amountDue = boxText(window, "结账应收金额");
    in.cash = boxText(window, "结账现收金额");
    in.credit = boxText(window, "结账挂账金额");
    in.card = boxText(window, "结账储卡金额");
    in.points = boxText(window, "结账积分金额");
    in.gift = boxText(window, "结账赠送金额");
    printReceiptOn(printerOf(window), in, ReceiptKind::checkout,
                   printing::printSettingsPath(bills::billModuleOf(window.billWindow()).state.billDocFolder));
}

void installBillPrinting() {
    bills::billModuleSlots().printBill = [](bills::BillWindow& window) { printBill(window); };
    bills::billModuleSlots().printReceipt = [](bills::BillWindow& window) { printReceipt(window); };
    CheckoutWindow::receiptPrinter() = [](CheckoutWindow& window) { printCheckoutReceipt(window); };
}

}  // namespace checkout
