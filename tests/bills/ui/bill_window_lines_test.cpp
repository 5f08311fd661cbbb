// The bill window's footer cells: the discount bound, the refused text separators, the totals, an
// order's typed deposit; and its line cells typed by hand.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <memory>

#include "bills/core/bills_fixture.h"
#include "bills/core/entry/bill_lines.h"
#include "bills/bills_windows.h"
#include "bills/ui/entry/bill_window.h"
#include "bills/ui/posting/post_shown_bill.h"
#include "bills/core/entry/checkout_entry.h"
#include "bills/core/entry/document_types.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "support/ui_drive.h"

namespace billstest {
namespace {

class BillWindowLines : public BillsFixture {
protected:
    void SetUp() override {
        BillsFixture::SetUp();
        fillModule(bills::BillGroup::Sales);
        window_ = std::make_unique<bills::BillWindow>(module_);
    }
    void TearDown() override {
        window_.reset();
        BillsFixture::TearDown();
    }
    rt::Grid& grid(const char* name) { return *rt::find<rt::Grid>(window_.get(), name); }
    void addLine(const std::string& amount, const std::string& profit = "") {
        rt::Grid& lines = grid("物流高级表");
        const int r = lines.appendRow();
        lines.setText(r, bills::kColAmount, amount);
        lines.setText(r, bills::kColProfit, profit);
    }

    std::unique_ptr<bills::BillWindow> window_;
};

TEST_F(BillWindowLines, ADiscountOutsideZeroToOneBecomesOne) {
    for (const char* typed : {"0", "-0.5", "1.2"}) {
        grid("窗底表").setText(1, 3, typed);
        window_->onFooterEditEnded(1, 3);
        EXPECT_EQ(grid("窗底表").text(1, 3), "1") << typed;
    }
}

TEST_F(BillWindowLines, TypedSeparatorsAreRefusedAndTheCellRestored) {
    rt::Grid& footer = grid("窗底表");
    footer.setText(3, 1, "备注$一");
    rt::DialogScript script;
    window_->onFooterEditEnded(3, 1);
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"填写有误：备注不能含“$”"});
    EXPECT_EQ(footer.text(3, 1), "");
    grid("基本表").setText(1, 3, "王￥");
    window_->onHeaderEditEnded(1, 3);
    EXPECT_EQ(grid("基本表").text(1, 3), "");
}

TEST_F(BillWindowLines, TotalsAreExactToTheCentAndSpelledInCapitals) {
    for (int i = 0; i < 10; ++i) addLine("123456.78", "1.1");
    window_->computeBillTotals();
    EXPECT_EQ(grid("窗底表").text(0, 3), "1234567.8");
    EXPECT_FALSE(grid("窗底表").text(0, 1).empty());
    EXPECT_EQ(rt::find<QLineEdit>(window_.get(), "毛利润框")->text().toStdString(), "11");
    EXPECT_EQ(rt::find<QLineEdit>(window_.get(), "应收金额")->text().toStdString(), "1234567.8");
}

TEST_F(BillWindowLines, ResetKeepsTheDatesAndTheMaker) {
    rt::Grid& header = grid("基本表");
    const std::string date = header.text(0, 5);
    header.setText(1, 5, "2026年4月1日");
    addLine("5");
    window_->resetBillForm();
    EXPECT_EQ(header.text(0, 5), date);
    EXPECT_EQ(header.text(1, 5), "2026年4月1日");
    EXPECT_EQ(grid("窗底表").text(1, 5), "张三");
    EXPECT_EQ(header.text(0, 1), "");
    EXPECT_EQ(grid("物流高级表").rowCount(), 1);
}

TEST_F(BillWindowLines, LineTextReadsBackToTheSameGrid) {
    addLine("18");
    addLine("20");
    window_->gridToRowText(grid("物流高级表"));
    const std::string text = module_.state.billContentText;
    EXPECT_EQ(text.substr(text.size() - std::string("￥").size()), "￥");
    rt::Grid copy;
    bills::BillWindow::setupBillLineColumns(copy);
    window_->fillGridFromRowText(copy);
    ASSERT_EQ(copy.rowCount(), 3);
    for (int r = 1; r < 3; ++r)
        for (int c = 0; c < bills::kBillLineColumnCount; ++c) EXPECT_EQ(copy.text(r, c), grid("物流高级表").text(r, c));
}

// Lines entered in the window are unsaved until they are held (the goods detail's save hands them
// back through the held text) or the bill is reset after its posting; an edit of a held line is
// unsaved again. The lock asks about a bill that holds them.
TEST_F(BillWindowLines, LinesAreUnsavedUntilHeldOrSettled) {
    rt::Grid& lines = grid("物流高级表");
    EXPECT_FALSE(window_->holdsUnsavedInput());
    addLine("18");
    EXPECT_TRUE(window_->holdsUnsavedInput());
    window_->gridToRowText(lines);
    window_->fillGridFromRowText(lines);
    EXPECT_FALSE(window_->holdsUnsavedInput());
    lines.setText(1, bills::kColAmount, "20");
    EXPECT_TRUE(window_->holdsUnsavedInput());
    window_->resetBillForm();
    EXPECT_FALSE(window_->holdsUnsavedInput());
}

TEST_F(BillWindowLines, HeaderTextOfANewBillEndsWithABlankFreight) {
    const std::string text = window_->billHeaderToText();
    EXPECT_EQ(text.substr(text.size() - 2), "$ ");
    EXPECT_EQ(bills::headerTextFields(text).size(), 12u);
    EXPECT_EQ(bills::headerTextFields(text)[0], "1");
    EXPECT_EQ(bills::headerTextFields(text)[1], "默认");
    EXPECT_EQ(bills::headerTextFields(text)[8], "401");
}


// The window shown and typed into with the keyboard, as the operator does.
class BillWindowTyping : public BillsFixture {
protected:
    void TearDown() override {
        window_.reset();
        BillsFixture::TearDown();
    }
    bills::BillWindow& open(bills::BillGroup group) {
        fillModule(group);
        window_ = std::make_unique<bills::BillWindow>(module_);
        window_->show();
        window_->activateWindow();
        EXPECT_TRUE(drive::waitForActive(window_.get()));
        return *window_;
    }
    // Picks the type at its position in the group's list, as a double-click on it does.
    void pickType(int position) {
        rt::find<rt::ListBox>(window_.get(), "单据类型框")->setCurrent(position);
        window_->onBillTypePick();
    }
    rt::Grid& grid(const char* name) { return *rt::find<rt::Grid>(window_.get(), name); }
    std::string boxText(const char* name) { return rt::find<QLineEdit>(window_.get(), name)->text().toStdString(); }
    void typeIn(const char* gridName, int row, int col, const char* text) {
        drive::typeIntoCell(&grid(gridName), row, col, QString::fromUtf8(text));
    }
    // A line of a goods as the goods detail window leaves it: its cell chosen, one unit.
    void addGoodsLine(const char* basePrice = "") {
        rt::Grid& lines = grid("物流高级表");
        bills::BillLine line(bills::kBillLineColumnCount);
        line[bills::kColGoodsName] = "帆布包";
        line[bills::kColColour] = "本色";
        line[bills::kColSize] = "均码";
        line[bills::kColMatrixRow] = "1";
        line[bills::kColMatrixCol] = "1";
        line[bills::kColConversion] = "1";
        line[bills::kColDiscount] = "1";
        line[bills::kColBasePrice] = basePrice;
        lines.setRowTexts(lines.appendRow(), line);
    }

    std::unique_ptr<bills::BillWindow> window_;
};

TEST_F(BillWindowTyping, AnOrdersDepositIsTypedInTheFooterAndCountedAtCheckout) {
    const struct {
        bills::BillGroup group;
        int position;
        bool order;
        const char* label;
    } cases[] = {
        {bills::BillGroup::Sales, 2, true, "收到订金"},      // 客户订货
        {bills::BillGroup::Purchases, 1, true, "支付订金"},  // 采购订货
        {bills::BillGroup::Sales, 1, false, ""},             // 商品批发
        {bills::BillGroup::Purchases, 0, false, ""},         // 商品采购
    };
    for (const auto& c : cases) {
        open(c.group);
        pickType(c.position);
        rt::Grid& footer = grid("窗底表");
        EXPECT_EQ(footer.readOnly(1, 1), !c.order) << c.position;
        EXPECT_EQ(footer.foreColor(1, 1), c.order ? 0x0000FF : 0) << c.position;
        typeIn("窗底表", 1, 1, "30");
        EXPECT_EQ(footer.text(1, 1), c.order ? "30" : "") << c.position;
        EXPECT_EQ(boxText("定金金额框"), c.order ? "30" : "") << c.position;
        EXPECT_EQ(window_->document().deposit, c.order ? 3000 : 0) << c.position;
        if (!c.order) continue;
        for (const char* wrong : {"abc", "-5"}) {
            rt::DialogScript script;
            typeIn("窗底表", 1, 1, wrong);
            ASSERT_EQ(script.shown().size(), 1u) << wrong;
            EXPECT_EQ(script.shown()[0].text.rfind(c.label, 0), 0u) << script.shown()[0].text;
            EXPECT_EQ(footer.text(1, 1), "30") << wrong;
            EXPECT_EQ(boxText("定金金额框"), "30") << wrong;
        }
        // Emptied, the order has no deposit any more.
        grid("窗底表").setFocus();
        footer.setCursor(1, 1);
        drive::key(&footer, Qt::Key_Delete);
        EXPECT_EQ(boxText("定金金额框"), "");
        // A new bill of another type shows the cell read-only again.
        pickType(c.position == 2 ? 1 : 0);
        EXPECT_TRUE(footer.readOnly(1, 1));
    }
}

TEST_F(BillWindowTyping, AnOrderShownAtStartUpTakesItsDepositTyped) {
    bills::HeldBillRecord r;
    r.date = {2026, 5, 10};
    r.number = "XD260510t1";
    r.header = "2$默认$$主仓库$$张三$$1$401$2026年5月10日$$ ";
    r.party = "默认";
    r.expiry = {2026, 5, 20};
    r.deposit = 12;
    addHeldBill("xsk", r);
    open(bills::BillGroup::Sales);
    ASSERT_EQ(module_.state.currentBillType, bills::kCustomerOrder);
    EXPECT_EQ(grid("窗底表").text(1, 1), "12");
    EXPECT_FALSE(grid("窗底表").readOnly(1, 1));
    typeIn("窗底表", 1, 1, "30");
    EXPECT_EQ(boxText("定金金额框"), "30");
}

TEST_F(BillWindowTyping, ATypedLineCellRecomputesTheLineAndItsAmountCannotBeTyped) {
    open(bills::BillGroup::Purchases);  // 商品采购
    addGoodsLine();
    rt::Grid& lines = grid("物流高级表");
    typeIn("物流高级表", 1, bills::kColAmount, "15");
    EXPECT_EQ(lines.text(1, bills::kColAmount), "");
    typeIn("物流高级表", 1, bills::kColQuantity, "2");
    typeIn("物流高级表", 1, bills::kColUnitPrice, "7.5");
    EXPECT_EQ(lines.text(1, bills::kColAmount), "15");
    EXPECT_EQ(lines.text(1, bills::kColBaseQuantity), "2");
    EXPECT_EQ(grid("窗底表").text(0, 3), "15");
    // The quantity typed over, or cleared with Delete: the amount follows it.
    typeIn("物流高级表", 1, bills::kColQuantity, "0");
    EXPECT_EQ(lines.text(1, bills::kColAmount), "0");
    typeIn("物流高级表", 1, bills::kColQuantity, "4");
    EXPECT_EQ(lines.text(1, bills::kColAmount), "30");
    lines.setFocus();
    lines.setCursor(1, bills::kColQuantity);
    drive::key(&lines, Qt::Key_Delete);
    EXPECT_EQ(lines.text(1, bills::kColQuantity), "");
    EXPECT_EQ(lines.text(1, bills::kColAmount), "0");
    EXPECT_EQ(grid("窗底表").text(0, 3), "0");
    EXPECT_EQ(window_->document().subtotal, 0);
}

TEST_F(BillWindowTyping, ASalesLineIsPricedFromItsGoodsWhateverIsTypedIntoItsPrice) {
    open(bills::BillGroup::Sales);  // 商品批发, default pricing: no hand price
    addGoodsLine("10");
    rt::Grid& lines = grid("物流高级表");
    typeIn("物流高级表", 1, bills::kColUnitPrice, "1");
    EXPECT_EQ(lines.text(1, bills::kColUnitPrice), "");
    typeIn("物流高级表", 1, bills::kColQuantity, "3");
    EXPECT_EQ(lines.text(1, bills::kColUnitPrice), "10");
    EXPECT_EQ(lines.text(1, bills::kColAmount), "30");
    EXPECT_EQ(grid("窗底表").text(0, 3), "30");
}

TEST_F(BillWindowTyping, CheckoutRefusesAnAmountWithoutAQuantityOnItsQuantity) {
    open(bills::BillGroup::Purchases);
    addGoodsLine();
    addGoodsLine();
    rt::Grid& lines = grid("物流高级表");
    lines.setText(1, bills::kColQuantity, "1");
    lines.setText(1, bills::kColBaseQuantity, "1");
    lines.setText(1, bills::kColAmount, "5");
    // As a held bill written before the line was recomputed would carry it.
    lines.setText(2, bills::kColAmount, "15");
    rt::DialogScript script;
    window_->startCheckout();
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{bills::kIncompleteLineMessage});
    EXPECT_EQ(lines.cursor(), (rt::GridCell{2, bills::kColQuantity}));
    EXPECT_EQ(module_.state.currentBillType, bills::kPurchase);
}

// A 商品批发 line typed to −1 with no deposit: the bill's total is below the deposit of 0, but the
// line is what is wrong, and checkout names it with the cursor on its quantity.
TEST_F(BillWindowTyping, ANegativeWholesaleLineIsNamedOnItsQuantityNotAsADeposit) {
    open(bills::BillGroup::Sales);  // 商品批发
    addGoodsLine("120");
    typeIn("物流高级表", 1, bills::kColQuantity, "-1");
    rt::Grid& lines = grid("物流高级表");
    ASSERT_EQ(lines.text(1, bills::kColAmount), "-120");
    ASSERT_EQ(boxText("定金金额框"), "");
    lines.setCursor(1, bills::kColGoodsName);
    bool opened = false;
    bills::billModuleSlots().openCheckout = [&](bills::BillWindow&) { opened = true; };
    rt::DialogScript script;
    drive::key(window_.get(), Qt::Key_F7);
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{bills::kIncompleteLineMessage});
    EXPECT_EQ(lines.cursor(), (rt::GridCell{1, bills::kColQuantity}));
    EXPECT_FALSE(opened);
    bills::resetBillModuleSlots();
}

// ".2." typed on a quantity of 1 makes "1.2.", which would read as 0 and post a zero line: the
// quantity, price and discount cells refuse a text that is no number as the number cells do, with
// the editor kept on what was typed and the line as it was.
TEST_F(BillWindowTyping, AQuantityPriceOrDiscountThatIsNoNumberIsRefusedAndItsEditKept) {
    open(bills::BillGroup::Purchases);
    addGoodsLine();
    rt::Grid& lines = grid("物流高级表");
    typeIn("物流高级表", 1, bills::kColQuantity, "1");
    typeIn("物流高级表", 1, bills::kColUnitPrice, "30");
    ASSERT_EQ(lines.text(1, bills::kColAmount), "30");
    for (int column : {int(bills::kColQuantity), int(bills::kColUnitPrice), int(bills::kColDiscount)}) {
        SCOPED_TRACE(column);
        EXPECT_TRUE(lines.columnNumbersOnly(column));
        if (column == bills::kColDiscount) continue;  // a purchase takes no discount: nothing to type
        const std::string before = lines.text(1, column);
        rt::DialogScript script;
        typeIn("物流高级表", 1, column, "1.2.");
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{rt::kNotANumberMessage});
        EXPECT_TRUE(lines.editRefused());
        EXPECT_EQ(lines.text(1, column), before);
        EXPECT_EQ(lines.text(1, bills::kColAmount), "30");
        // Esc gives the edit up.
        drive::key(QApplication::focusWidget(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_FALSE(lines.editRefused());
    }
}

// However checkout is reached, a line of no quantity is not settled: 结账 refuses it before the
// checkout window opens, and a posting asked for later (the checkout's button or Enter in its 收现,
// the lines edited while it was open) refuses it too, with the incomplete-line message.
TEST_F(BillWindowTyping, CheckoutAndPostingRefuseALineOfNoQuantity) {
    open(bills::BillGroup::Purchases);
    addGoodsLine();
    rt::Grid& lines = grid("物流高级表");
    const struct {
        const char *quantity, *base, *amount;
    } cases[] = {{"", "", ""}, {"0", "0", "0"}, {"1.2.", "0", "0"}, {"-1", "-1", "-5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        lines.setText(1, bills::kColQuantity, c.quantity);
        lines.setText(1, bills::kColBaseQuantity, c.base);
        lines.setText(1, bills::kColAmount, c.amount);
        bool posted = false;
        bills::billModuleSlots().openCheckout = [&](bills::BillWindow&) { posted = true; };
        rt::DialogScript script;
        window_->startCheckout();
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{bills::kIncompleteLineMessage});
        EXPECT_FALSE(posted) << "the checkout window opened";
        EXPECT_EQ(lines.cursor(), (rt::GridCell{1, bills::kColQuantity}));

        rt::DialogScript posting;
        module_.state.billOperationOk = 1;
        bills::postShownBill(*window_);
        EXPECT_EQ(posting.shownTexts(), std::vector<std::string>{bills::kIncompleteLineMessage});
        EXPECT_EQ(module_.state.billOperationOk, 0);
        EXPECT_EQ(lines.rowCount(), 2) << "the bill was posted and the form reset";
        bills::resetBillModuleSlots();
    }
}

}  // namespace
}  // namespace billstest
