// Printing from the bill window: 账单打印 previews the bill shown, 小票打印 prints its receipt (to a
// PDF in 打印 when there is no printer), and the default layout keys are seeded once per file.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <memory>

#include "bills/bills_windows.h"
#include "checkout/checkout_windows.h"
#include "common/core/reconciliation.h"
#include "common/ui/unsaved_input.h"
#include "goods/goods.h"
#include "partners/partners.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/print_sink.h"
#include "runtime/ui/window.h"
#include "support/bill_shop_tables.h"
#include "support/temp_dir.h"
#include "checkout_slots.h"

namespace {

// A real bill window is opened on a temporary shop, driven from a hook while it is on screen, and
// closed again; what it printed is checked afterwards. The test body fills grids and boxes, then
// clicks the toolbar, and the recording sink or the PDF folder holds the result once the window is
// gone. Data root, module slots and print sink are shared by the process, so they are set up
// before a test and put back after it.
bool lineStartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

class PrintFromBillWindow : public ::testing::Test {
protected:
    // The data root is pointed at the temporary folder first, so that the shop tables and settings
    // files made afterwards belong to this test.
    void SetUp() override {
        rt::setDataRoot(dir_.str());
        rt::TableSession fx;
        ASSERT_TRUE(testsupport::makeBillShop(fx));
        checkouttest::fillCheckoutSlots();
        rt::printSinkForTests().clear();
    }
    // Undoes the process-wide state, including the sink that the PDF test swaps in, so that a
    // later test does not inherit it.
    void TearDown() override {
        bills::resetBillModuleSlots();
        rt::setPrintSink(nullptr);
        rt::setDataRoot("");
    }

    // Runs body on a bill window of the group; false when the window never came up.
    bool withBillWindow(bills::BillGroup group, const std::function<void(bills::BillWindow&, QWidget&)>& body) {
        // The group's numeric value indexes this list, with an empty entry at 0. A new group needs
        // its own entry here, or the lookup runs past the end.
        static const char* const kTypes[] = {"", "1/2/3/4", "5/6/7", "8/9/10/11/12"};
        bool ran = false;
        // The hook runs while openBillModule is still busy showing the window. It captures `body`
        // and `ran` by reference, so it has to be removed before this function returns.
        const int hook = rt::onModalShown("BillWindow", [&](QWidget* w) {
            bills::BillWindow* bill = bills::asBillWindow(w);
            // If the window is not a bill window the body is skipped and `ran` stays false, but
            // the window is closed all the same.
            if (bill) {
                body(*bill, *w);
                ran = true;
            }
            // Carries out the deleteLater calls left pending by the body while the bill window
            // still exists, rather than after it has closed.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // The bill entered goes with the window: let go, as after the exit's question.
            const common::UnsavedInputLetGo letGo;
            // Closing lets openBillModule return. `letGo` has to be alive at this point, otherwise
            // the entered lines would bring up the unsaved-input question.
            w->close();
        });
        common::ModuleContext ctx = testsupport::billShopContext();
        ctx.unitName = "示例商店";
        bills::openBillModule(ctx, group, false, kTypes[static_cast<int>(group)]);
        rt::removeModalHook(hook);
        return ran;
    }

    // Cells are written directly, amount included: column 9 gets 10 a line, so seven lines total
    // 70. Column 4 holds the "M" that a bill receipt prints after the name, as in 商品1/M.
    static void addLines(QWidget& w, int count) {
        rt::Grid& lines = *rt::find<rt::Grid>(&w, "物流高级表");
        for (int i = 1; i <= count; ++i) {
            const int r = lines.appendRow();
            lines.setText(r, 1, std::to_string(1000 + i));
            lines.setText(r, 2, "商品" + std::to_string(i));
            lines.setText(r, 4, "M");
            lines.setText(r, 5, "1");
            lines.setText(r, 7, "10");
            lines.setText(r, 9, "10");
        }
    }

    testsupport::TempDir dir_;
};

TEST_F(PrintFromBillWindow, BillPrintPreviewsTheBillShownInPageBlocks) {
    ASSERT_TRUE(withBillWindow(bills::BillGroup::Sales, [](bills::BillWindow&, QWidget& w) {
        addLines(w, 7);
        // This cell of the bottom grid is the source of the reconciliation row expected on the
        // last page.
        rt::find<rt::Grid>(&w, "窗底表")->setText(2, 1, "上次欠款：20");
        // Button 4 prints the bill, button 5 the receipt.
        rt::find<rt::ToolBar>(&w, "单据工具条")->click(4);
    }));
    ASSERT_EQ(rt::printSinkForTests().jobs().size(), 1u);
    const rt::RecordedJob& job = *rt::printSinkForTests().lastJob();
    EXPECT_TRUE(job.preview);
    ASSERT_EQ(job.pages.size(), 2u);
    EXPECT_EQ(job.pages[0].lines.size(), 15u);
    EXPECT_NE(job.pages[0].lines[0].find("商品批发单"), std::string::npos) << job.pages[0].lines[0];
    EXPECT_TRUE(lineStartsWith(job.pages[0].lines[4], "1\t商品1\t"));
    EXPECT_TRUE(lineStartsWith(job.pages[1].lines[4], "1\t商品7\t"));
    // The cumulative amount on the second page covers both blocks: 7 × 10 = 70.
    EXPECT_NE(job.pages[1].lines[11].find("\t70\t"), std::string::npos) << job.pages[1].lines[11];
    EXPECT_TRUE(lineStartsWith(job.pages[1].lines[13], " / 上次欠款：20"));
}

TEST_F(PrintFromBillWindow, ReceiptPrintsTheBillsLinesAndBoxesOnTheWindowsPrinter) {
    ASSERT_TRUE(withBillWindow(bills::BillGroup::Sales, [](bills::BillWindow&, QWidget& w) {
        addLines(w, 2);
        rt::find<QLineEdit>(&w, "挂账金额")->setText("15");
        rt::find<rt::ToolBar>(&w, "单据工具条")->click(5);
        // The printer object is looked up inside the body because the window is closed by the time
        // withBillWindow returns.
        EXPECT_NE(rt::find<QObject>(&w, "打印机1"), nullptr);
    }));
    ASSERT_EQ(rt::printSinkForTests().jobs().size(), 1u);
    const std::string dump = rt::printSinkForTests().dump();
    for (const char* s : {"\t商品1/M\n", "\t商品2/M\n", "\t挂账金额：15元\n"}) EXPECT_NE(dump.find(s), std::string::npos) << s;
}

TEST_F(PrintFromBillWindow, CheckoutReceiptTakesTheCheckoutsAmountsAndWording) {
    checkouttest::fillCheckoutSlots();
    std::string due;
    ASSERT_TRUE(withBillWindow(bills::BillGroup::Sales, [&](bills::BillWindow& bill, QWidget& w) {
        addLines(w, 2);
        bills::billModuleOf(bill).state.currentBillType = 1;
        rt::find<rt::Grid>(&w, "窗底表")->setText(0, 3, "20");
        // A decoy: the checkout receipt has to take its amount due from the checkout window, so
        // 999 from the bill window must not turn up in the dump.
        rt::find<QLineEdit>(&w, "应收金额")->setText("999");
        bills::billModuleSlots().openCheckout(bill);
        QWidget* checkoutWindow = rt::findTopLevelByTitle("结账");
        // On failure this returns from the lambda alone; the helper still closes the bill window
        // and reports that the body ran.
        ASSERT_NE(checkoutWindow, nullptr);
        // The amount is read from the checkout's own box, so the test compares the receipt with
        // what was shown instead of fixing the calculation.
        due = rt::find<QLineEdit>(checkoutWindow, "结账应收金额")->text().toStdString();
        rt::find<QPushButton>(checkoutWindow, "按钮3")->click();
        EXPECT_NE(rt::find<QObject>(checkoutWindow, "打印机1"), nullptr);
        checkoutWindow->close();
    }));
    ASSERT_EQ(rt::printSinkForTests().jobs().size(), 1u);
    const std::string dump = rt::printSinkForTests().dump();
    // An empty amount would make the search below look for a receipt line without a figure, so it
    // is ruled out first.
    EXPECT_FALSE(due.empty());
    // The checkout wording prints 商品1 without the "/M" seen on the bill receipt; the line end in
    // the pattern tells the two apart.
    for (const std::string& s : {std::string("\t折后金额\n"), std::string("\t商品1\n"), "\t应收金额：" + due + "元\n"})
        EXPECT_NE(dump.find(s), std::string::npos) << s;
    EXPECT_EQ(dump.find("999"), std::string::npos);
    EXPECT_NE(dump.find("\t销售时间："), std::string::npos);
}

TEST_F(PrintFromBillWindow, WithoutAPrinterTheReceiptGoesToAPdfThatABoxNames) {
    // With a printer installed the receipt would not take the PDF route, so the test does not
    // apply there.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed on this machine";
    rt::setPrintSink(std::make_shared<rt::PrinterSink>());
    // The script has to be in place before the window opens, so that it records the message box
    // shown during printing.
    rt::DialogScript script;
    ASSERT_TRUE(withBillWindow(bills::BillGroup::Sales, [](bills::BillWindow&, QWidget& w) {
        addLines(w, 1);
        rt::find<rt::ToolBar>(&w, "单据工具条")->click(5);
    }));
    const auto files = rt::listFiles(dir_.file("打印"), "*.pdf", false);
    ASSERT_EQ(files.size(), 1u);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].icon, rt::kIconInformation);
    // The box is checked for the file's name without its folder.
    EXPECT_NE(script.shown()[0].text.find(std::filesystem::path(files[0]).filename().string()), std::string::npos)
        << script.shown()[0].text;
}

TEST_F(PrintFromBillWindow, TheFirstOpenSeedsTheDefaultLayoutOnceForEachGroupsFile) {
    struct Case {
        bills::BillGroup group;
        const char* folder;
        const char* amountColumn;
        const char* columnNumbers;
    };
    // The amount column is a position in the column list. In both lists it points at the entry 8,
    // which is ninth for sales and eighth for purchases, because the purchase list leaves out 7.
    // Changing a list means checking this position too.
    for (const Case& c : {Case{bills::BillGroup::Sales, "xsk", "9", "-1&1&2&3&4&5&6&7&8&-1"},
                          Case{bills::BillGroup::Purchases, "cgk", "8", "-1&1&2&3&4&5&6&8&-1"}}) {
        const std::string file = std::string(c.folder) + "\\dycc.ini";
        // An empty body is enough, since opening the window is what seeds the keys.
        ASSERT_TRUE(withBillWindow(c.group, [](bills::BillWindow&, QWidget&) {}));
        EXPECT_EQ(rt::IniFile::read(file, "商品单据设置", "表眉留空"), "8");
        EXPECT_EQ(rt::IniFile::read(file, "商品单据设置", "表脚留空"), "16");
        EXPECT_EQ(rt::IniFile::read(file, "商品单据设置", "表格金额列号"), c.amountColumn);
        EXPECT_EQ(rt::IniFile::read(file, "商品单据设置", "表格列号"), c.columnNumbers);
        EXPECT_FALSE(rt::IniFile::read(file, "商品单据设置", "表格列标题").empty());
        EXPECT_FALSE(rt::IniFile::read(file, "商品单据设置", "表格宽度").empty());
        // A second open writes nothing: a changed key stays as the user left it.
        ASSERT_TRUE(rt::IniFile::write(file, "商品单据设置", "表眉留空", "4"));
        ASSERT_TRUE(withBillWindow(c.group, [](bills::BillWindow&, QWidget&) {}));
        EXPECT_EQ(rt::IniFile::read(file, "商品单据设置", "表眉留空"), "4");
    }
}

}  // namespace
