/*
 * Prints the open bill by three routes: the full bill sheet, the bill window's receipt and the
 * checkout's receipt. Each reads the bill document through its bill window and takes the print
 * settings path from that window's module. The two receipts meet in printReceiptOn and differ in
 * printer, receipt kind and the source of their amounts.
 */
#include "checkout/ui/print_bill.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>

#include "checkout/checkout_windows.h"
#include "checkout/core/receipt_writer.h"
#include "checkout/ui/bill_print_sheet.h"
#include "checkout/ui/checkout_window.h"
#include "checkout/ui/receipt_print.h"
#include "common/ui/show_result.h"
#include "printing/printing.h"

namespace checkout {

void printBill(bills::BillWindow& window) {
    const bills::BillModule& module = bills::billModuleOf(window);
    const bool busy = bills::billWindowBusy(window);
    const BillPrintInput input = billPrintInput(bills::billDocumentOf(window), module, busy);
    BillPrintJob job;
    // Composing fills the job or fails; after a failure the job must not reach the printer, so the
    // sheet is skipped.
    if (!common::showResult(composeBillPrint(input, printing::printSettingsPath(module.state.billDocFolder), job)))
        return;
    printBillSheet(job);
}

void printReceipt(bills::BillWindow& window) {
    printReceiptOn(bills::billWindowPrinter(window), receiptInputOf(bills::billDocumentOf(window)),
                   ReceiptKind::bill, printing::printSettingsPath(bills::billModuleOf(window).state.billDocFolder));
}

void printCheckoutReceipt(CheckoutWindow& window) {
    // Starts from the bill document, then overwrites six amounts with the texts the checkout
    // shows, so the receipt carries the split on screen.
    ReceiptInput in = receiptInputOf(bills::billDocumentOf(window.billWindow()));
    const CheckoutWindow::AmountTexts shown = window.amountTexts();
    in.amountDue = shown.due;
    in.cash = shown.cash;
    in.credit = shown.credit;
    in.card = shown.card;
    in.points = shown.points;
    in.gift = shown.gift;
    printReceiptOn(window.printer(), in, ReceiptKind::checkout,
                   printing::printSettingsPath(bills::billModuleOf(window.billWindow()).state.billDocFolder));
}

}  // namespace checkout
