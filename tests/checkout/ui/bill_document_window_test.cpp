// The retail bill of support/retail_bill.h entered through the bill window gives the same
// document as the one built without a window: the same posting, the same printed sheet and the
// same receipt.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <functional>
#include <string>

#include "bills/bills_windows.h"
#include "checkout/checkout_windows.h"
#include "common/ui/unsaved_input.h"
#include "checkout/core/bill_print.h"
#include "checkout/ui/bill_print_sheet.h"
#include "checkout/ui/receipt_print.h"
#include "printing/printing.h"
#include "runtime/data/paths.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/print_sink.h"
#include "runtime/ui/printer_control.h"
#include "runtime/ui/window.h"
#include "support/bill_shop_tables.h"
#include "support/retail_bill.h"
#include "support/temp_dir.h"
#include "checkout_slots.h"

namespace {

// What a posting takes of a bill, as one text: every value of its posting view.
std::string postedText(const bills::BillDocument& document) {
    // Both documents pass through postingBillOf first, so the two texts can differ only in values
    // the posting view carries; a difference in some other field of the document does not show
    // here.
    const bills::posting::PostingBill b = bills::posting::postingBillOf(document);
    std::string out = std::to_string(b.type) + "|" + std::to_string(b.group) + "|" + b.number + "|" +
                      rt::dateText(b.date) + "|" + rt::dateText(b.expiry) + "|" + b.party + "|" + b.partyCode + "|" +
                      b.warehouse + "|" + b.warehouseCode + "|" + b.targetWarehouseCode + "|" + b.handler + "|" +
                      b.associate + "|" + b.region + "|" + b.partyField10 + "|" + b.maker + "|" + b.remark + "|" +
                      b.hint + "|" + b.subtotal + "|" + b.freight + "|" + b.discount + "|" + b.profit + "|" +
                      b.commissionTotal + "|" + b.deposit + "|" + b.stockCost + "|" + b.reconcileNote + "|" +
                      b.contentText + "|" + b.heldNumber + "|" + (b.points.allowed ? "points" : "-");
    // The cells run on without a mark between rows, so this text alone would not reveal a shifted
    // row break; the test compares the lines of both documents separately for that.
    for (const auto& line : b.lines)
        for (const std::string& cell : line) out += "|" + cell;
    return out;
}

class BillDocumentWindow : public ::testing::Test {
protected:
    // The data root is set first because the shop's tables are made under it. fx is local, so its
    // session has ended before a window works on the same tables, and the sink is emptied so that
    // prints of an earlier test do not count.
    void SetUp() override {
        rt::setDataRoot(dir_.str());
        rt::TableSession fx;
        ASSERT_TRUE(testsupport::makeBillShop(fx));
        checkouttest::fillCheckoutSlots();
        rt::printSinkForTests().clear();
    }
    void TearDown() override {
        bills::resetBillModuleSlots();
        rt::printSinkForTests().clear();
        rt::setDataRoot("");
    }

    // Enters the retail bill on a sales bill window and runs body on it.
    bool withRetailBill(const std::function<void(bills::BillWindow&)>& body) {
        // Turns true once body has been called, not once it has succeeded: an ASSERT failing in
        // body returns from body alone. It stays false when no bill window was shown.
        bool ran = false;
        const int hook = rt::onModalShown("BillWindow", [&](QWidget* w) {
            if (bills::BillWindow* bill = bills::asBillWindow(w)) {
                enterRetailBill(*bill, *w);
                body(*bill);
                ran = true;
            }
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // The bill entered goes with the window: let go, as after the exit's question.
            const common::UnsavedInputLetGo letGo;
            w->close();
        });
        common::ModuleContext ctx = testsupport::billShopContext();
        ctx.unitName = "示例商店";
        bills::openBillModule(ctx, bills::BillGroup::Sales, false, "1/2/3/4");
        // The hook holds ran and body by reference, so it has to go before they do; left in place,
        // the next bill window shown would call it with dead references.
        rt::removeModalHook(hook);
        return ran;
    }

    static void enterRetailBill(bills::BillWindow& bill, QWidget& w) {
        bills::BillModule& m = bills::billModuleOf(bill);
        rt::ListBox& types = *rt::find<rt::ListBox>(&w, "单据类型框");
        // The type is picked by its caption, not by a fixed index. The double click emitted
        // afterwards is what stands for the operator's choice; the test then checks that the
        // current type is 1.
        for (int i = 0; i < types.count(); ++i)
            if (types.itemText(i) == "商品零售") types.setCurrent(i);
        emit types.doubleClickedAt(types.current());
        rt::Grid& header = *rt::find<rt::Grid>(&w, "基本表");
        header.setText(0, 3, testsupport::kRetailBillNumber);
        header.setText(0, 5, rt::dateText({2026, 3, 10, 0, 0, 0}));
        header.setText(1, 1, "默认");
        header.setText(1, 3, "李四");
        header.setText(2, 1, "主仓库");
        // The header cell takes the warehouse's name, while its code goes straight into the
        // module's state.
        m.state.billWarehouseCode = "401";
        rt::find<QLineEdit>(&w, "正在编辑单据框")->setText(testsupport::kRetailBillNumber);
        rt::Grid& lines = *rt::find<rt::Grid>(&w, "物流高级表");
        for (const testsupport::RetailBillLine& l : testsupport::retailBillLines())
            lines.setRowTexts(lines.appendRow(), testsupport::retailBillLineCells(l));
        rt::find<rt::Grid>(&w, "窗底表")->setText(1, 5, "张三");
        rt::find<rt::Grid>(&w, "窗底表")->setText(1, 3, "1");
        // A typed quantity recomputes its line and the totals.
        emit lines.cellEdited(lines.rowCount() - 1, bills::kColQuantity);
    }

    testsupport::TempDir dir_;
};

TEST_F(BillDocumentWindow, TheBillEnteredThroughTheWindowPostsAndPrintsAsTheDocumentBuiltWithout) {
    // Filled while the window is open and compared after it has closed, since the window's own
    // document is out of reach by then.
    std::string windowPosted, corePosted, windowPrint, corePrint;
    ASSERT_TRUE(withRetailBill([&](bills::BillWindow& window) {
        bills::BillModule& m = bills::billModuleOf(window);
        ASSERT_EQ(m.state.currentBillType, 1);
        const bills::BillDocument& shown = bills::billDocumentOf(window);

        bills::BillDocument built = testsupport::retailBillDocument();
        EXPECT_EQ(shown.title, built.title);
        EXPECT_EQ(shown.lines, built.lines);
        EXPECT_EQ(shown.subtotal, built.subtotal);
        windowPosted = postedText(shown);
        corePosted = postedText(built);

        // Both print into the recording sink: the window through its slots, the document directly.
        bills::billModuleSlots().printBill(window);
        bills::billModuleSlots().printReceipt(window);
        // The dump is taken before the clear, so the second recording starts empty. Both
        // recordings hold the sheet first and the receipt second; swapping one pair would make the
        // texts differ.
        windowPrint = rt::printSinkForTests().dump();
        rt::printSinkForTests().clear();

        // The path comes from the window's module and serves the direct print too, so both sides
        // print with the same settings.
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
    // Two empty dumps would be equal as well; finding the goods' names proves that something was
    // really printed.
    for (const char* name : {"商品G1", "商品G2", "商品G3"}) EXPECT_NE(corePrint.find(name), std::string::npos) << name;
}

}  // namespace
