// The bill window's footer cells: the discount bound, the refused text separators, the totals.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <memory>

#include "bills/core/bills_fixture.h"
#include "bills/core/entry/bill_lines.h"
#include "bills/ui/entry/bill_window.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"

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
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{bills::kSeparatorRefusal});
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

}  // namespace
}  // namespace billstest
