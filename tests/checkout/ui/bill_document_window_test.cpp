// The retail bill of support/retail_bill.h entered through the bill window gives the same
// document as the one built without a window: the same posting, the same printed sheet and the
// same receipt.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <functional>
#include <string>

#include "bills/bills.h"
#include "bills/core/posting/kept_bill.h"
#include "bills/core/posting/posting_bill.h"
#include "checkout/checkout.h"
#include "checkout/core/bill_print.h"
#include "checkout/ui/bill_print_sheet.h"
#include "checkout/ui/receipt_print.h"
#include "printing/printing.h"
#include "runtime/data/paths.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/print_sink.h"
#include "runtime/ui/printer_control.h"
#include "support/bill_shop_tables.h"
#include "support/retail_bill.h"
#include "support/temp_dir.h"

namespace {

// What a posting writes of a bill, as one text: the kept header and lines, the posted amounts.
std::string postedText(const bills::BillDocument& document) {
    using namespace bills::posting;
    const PostingBill b = postingBillOf(document);
    std::string out = keptSummaryText(b) + "\n" + keptSettlementText(b) + "\n";
    for (const auto& v : keptHeaderValues(b, 0)) out += v.text() + "|";
    out += "\n";
    for (const auto& line : keptLineValues(b)) {
        for (const auto& v : line) out += v.text() + "|";
        out += "\n";
    }
    return out + b.number + "|" + b.partyCode + "|" + b.warehouseCode + "|" + b.stockCost + "|" + b.heldNumber;
}

class BillDocumentWindow : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setDataRoot(dir_.str());
        rt::TableSession fx;
        ASSERT_TRUE(testsupport::makeBillShop(fx));
        checkout::installBillPrinting();
        rt::printSinkForTests().clear();
    }
    void TearDown() override {
        bills::restoreBillModuleStandIns();
        rt::printSinkForTests().clear();
        rt::setDataRoot("");
    }

    // Enters the retail bill on a sales bill window and runs body on it.
    bool withRetailBill(const std::function<void(bills::BillWindow&)>& body) {
        bool ran = false;
        const int hook = rt::onModalShown("BillWindow", [&](QWidget* w) {
            if (bills::BillWindow* bill = bills::asBillWindow(w)) {
                enterRetailBill(*bill, *w);
                body(*bill);
                ran = true;
            }
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            w->close();
        });
        common::ModuleContext ctx;
        ctx.goodsFolder = "spk";
        ctx.customerFolder = "khk";
        ctx.salesDocFolder = "xsk";
        ctx.purchaseDocFolder = "cgk";
        ctx.commissionFolder = "tck";
        ctx.hrFolder = "rsk";
        ctx.accountingFolder = "hsk";
        ctx.operatorName = "张三";
        ctx.unitName = "示例商店";
        bills::openBillModule(ctx, bills::BillGroup::Sales, false, "1/2/3/4");
        rt::removeModalHook(hook);
        return ran;
    }

    static void enterRetailBill(bills::BillWindow& bill, QWidget& w) {
        bills::BillModule& m = bills::billModuleOf(bill);
        rt::Grid& header = *rt::find<rt::Grid>(&w, "基本表");
        header.setText(0, 3, testsupport::kRetailBillNumber);
        header.setText(0, 5, rt::dateText({2026, 3, 10, 0, 0, 0}));
        header.setText(1, 1, "默认");
        header.setText(1, 3, "李四");
        header.setText(2, 1, "主仓库");
        m.state.billWarehouseCode = "401";
        rt::find<QLineEdit>(&w, "正在编辑单据框")->setText(testsupport::kRetailBillNumber);
        rt::Grid& lines = *rt::find<rt::Grid>(&w, "物流高级表");
        for (const testsupport::RetailBillLine& l : testsupport::retailBillLines())
            lines.setRowTexts(lines.appendRow(), testsupport::retailBillLineCells(l));
        rt::find<rt::Grid>(&w, "窗底表")->setText(1, 5, "张三");
        rt::find<rt::Grid>(&w, "窗底表")->setText(1, 3, "1");
    }

    testsupport::TempDir dir_;
};

TEST_F(BillDocumentWindow, TheBillEnteredThroughTheWindowPostsAndPrintsAsTheDocumentBuiltWithout) {
    std::string windowPosted, corePosted, windowPrint, corePrint;
    ASSERT_TRUE(withRetailBill([&](bills::BillWindow& window) {
        bills::BillModule& m = bills::billModuleOf(window);
        ASSERT_EQ(m.state.currentBillType, 1);
        window.computeBillTotals();
        const bills::BillDocument& shown = bills::billDocumentOf(window);

        bills::BillDocument built = testsupport::retailBillDocument();
        built.title = shown.title;  // the window's caption for 零售
        EXPECT_EQ(built.title, "零售单");
        EXPECT_EQ(shown.lines, built.lines);
        EXPECT_EQ(shown.subtotal, built.subtotal);
        windowPosted = postedText(shown);
        corePosted = postedText(built);

        // Both print into the recording sink: the window through its slots, the document directly.
        bills::billModuleSlots().printBill(window);
        bills::billModuleSlots().printReceipt(window);
        windowPrint = rt::printSinkForTests().dump();
        rt::printSinkForTests().clear();

        const std::string settings = printing::printSettingsPath(m.state.billDocFolder);
        checkout::BillPrintJob job;
        ASSERT_TRUE(checkout::composeBillPrint(checkout::billPrintInput(built, m), settings, job).ok);
        checkout::printBillSheet(job);
        rt::PrinterControl printer;
        checkout::printReceiptOn(printer, checkout::receiptInputOf(built), checkout::ReceiptKind::bill, settings);
        corePrint = rt::printSinkForTests().dump();
    }));
    EXPECT_EQ(windowPosted, corePosted);
    EXPECT_EQ(windowPrint, corePrint);
    for (const char* name : {"商品G1", "商品G2", "商品G3"}) EXPECT_NE(corePrint.find(name), std::string::npos) << name;
}

}  // namespace
