// The column fill window over a sheet value lent by a stand-in payroll window.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "../core/pay_data_fixture.h"
#include "payroll/payroll_windows.h"
#include "payroll/ui/payroll_window.h"
#include "payroll/ui/salary_fill_window.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/test_mode.h"
#include "support/ui_drive.h"

namespace paytest {
namespace {

// Sets the box and then emits chosen by hand, so the window's handler for a picked mode runs
// without a real mouse or key event.
void choose(rt::ComboBox& box, int index) {
    box.setCurrent(index);
    emit box.chosen(index);
}

// Lends the window a sheet owned by the fixture: host.sheet hands out its address, so a fill edits
// this object directly and the tests read the result from it. redraws collects the column passed
// with each change report.
class SalaryFillWindowTest : public PayDataFixture {
protected:
    void SetUp() override {
        PayDataFixture::SetUp();
        // Column 0 holds the name, 1 to 3 the items and 4 the net pay; employees start at row 2.
        // The final 2 makes the first two items earnings, so 社保 is subtracted.
        sheet = payroll::buildEmptySheet({"甲", "乙", "丙"}, {"底薪", "提成", "社保"}, 2);
        sheet.setCellText(2, 1, "1800");
        payroll::sheetChanged(sheet, 2);
        host.sheet = [this] { return &sheet; };
        // Set after the lambda above, yet visible through it, because it returns a pointer and not
        // a copy. The commission fill takes its month from these two fields.
        sheet.year = "2025";
        sheet.month = 1;
        host.sheetChanged = [this](int column) { redraws.push_back(column); };
    }
    payroll::SalarySheet sheet;
    payroll::SalarySheetHost host;
    std::vector<int> redraws;
};

// Walks one window through columns 1, 2 and 3. Each click fills the current column for the whole
// sheet and moves on; reaching column 4, the net pay, hides the window.
TEST_F(SalaryFillWindowTest, PlainFillsMoveOnByColumnAndCloseAtTheNetPay) {
    payroll::SalaryFillWindow w(ctx, host, 1);
    w.show();
    EXPECT_EQ(w.captionBox().text().toStdString(), "底薪");
    EXPECT_EQ(w.modeBox().items(), (std::vector<std::string>{"全额填列", "同步增加", "同步减少", "计算提成"}));
    {
        // No mode has been chosen yet, so the click has to end in this prompt and leave the window
        // on column 1.
        rt::DialogScript script;
        drive::click(&w, "按钮1");
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"请选择增减类型，是增加还是减少"}));
    }
    choose(w.modeBox(), 1);
    drive::type(&w.amountBox(), "250");
    drive::click(&w, "按钮1");
    // Mode 1 adds to what is there: 1800 + 250 = 2050 for 甲, while 乙's blank cell counts as 0 and
    // becomes 250.
    EXPECT_EQ(sheet.cellText(2, 1), "2050");
    EXPECT_EQ(sheet.cellText(3, 1), "250");
    EXPECT_EQ(w.fillColumn(), 2);
    EXPECT_EQ(w.captionBox().text().toStdString(), "提成");
    EXPECT_TRUE(w.amountBox().text().isEmpty());
    EXPECT_TRUE(w.isVisible());  // it stays open for the next column

    // Mode 3 works the amounts out itself, so the amount box is locked until another mode is
    // picked.
    choose(w.modeBox(), 3);
    EXPECT_FALSE(w.amountBox().isEnabled());
    choose(w.modeBox(), 0);
    EXPECT_TRUE(w.amountBox().isEnabled());
    drive::type(&w.amountBox(), "100");
    drive::click(&w, "按钮1");  // 提成 → 社保
    choose(w.modeBox(), 0);
    drive::type(&w.amountBox(), "12.5");
    drive::click(&w, "按钮1");  // 社保 → 合计: the fill is done
    // The net pay follows the fills: 250 + 100 - 12.5 = 337.5.
    EXPECT_EQ(sheet.rowTexts(3), (std::vector<std::string>{"乙", "250", "100", "12.5", "337.5"}));
    // A plain fill reports the column it moves to, not the one it filled: filling 1, 2 and 3 gives
    // 2, 3 and 4.
    EXPECT_EQ(redraws, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(w.fillColumn(), 4);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(SalaryFillWindowTest, TheOpenerRefusesTheNameAndNetPayColumns) {
    for (int column : {0, 4}) {
        rt::DialogScript script;
        EXPECT_EQ(payroll::openSalaryAutoFillWindow(ctx, host, column, nullptr), nullptr);
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"请将光标置于工资表对应列中"}));
    }
}

// 甲's two January sales total 6000, which picks the 3% tier for the whole amount. The sale with a
// customer counts half: 3500 × 0.03 + 2500 × 0.03 × 0.5 = 105 + 37.5 = 142.5.
TEST_F(SalaryFillWindowTest, CommissionFillAsksThenFillsTheSheetsOwnMonth) {
    tiers({{0, 5000, 0.01}, {5000, 30000, 0.03}});
    reduction("0.5");
    sold({{day(2025, 1, 15), "甲", 3500, 35, ""}, {day(2025, 1, 20), "甲", 2500, 25, "客户A"}, {day(2024, 12, 15), "乙", 900, 9, ""}});
    scheme("1");
    payroll::SalaryFillWindow w(ctx, host, 2);
    choose(w.modeBox(), 3);
    {
        rt::DialogScript script;
        script.answerMessage(rt::kCancel);
        drive::click(&w, "按钮1");
        EXPECT_EQ(script.shownTexts(),
                  (std::vector<std::string>{"本栏目将填列计算提成数据，栏中原有数据将全部替换，继续操作吗？"}));
    }
    // Cancelling leaves the cell blank.
    EXPECT_EQ(sheet.cellText(2, 2), "");
    {
        rt::DialogScript script;
        script.answerMessage(rt::kOk);
        drive::click(&w, "按钮1");
    }
    EXPECT_EQ(sheet.cellText(2, 2), "142.5");
    EXPECT_EQ(sheet.cellText(3, 2), "");  // 乙's sale of December is not January's
    // The net pay takes in the commission: 1800 + 142.5 = 1942.5.
    EXPECT_EQ(sheet.cellText(2, 4), "1942.5");
    // One entry for two clicks shows that the cancelled one reported no change. Unlike a plain
    // fill, this one reports the column it filled.
    EXPECT_EQ(redraws, (std::vector<int>{2}));
}

TEST_F(SalaryFillWindowTest, ThePayrollWindowsCommissionFillTakesTheMonthTheSheetWasLoadedFor) {
    tiers({{0, 5000, 0.01}, {5000, 30000, 0.03}});
    reduction("0.5");
    sold({{day(2025, 1, 15), "甲", 3500, 35, ""}, {day(2025, 1, 20), "甲", 2500, 25, "客户A"}});
    scheme("1");
    addSet({"门店", {"甲", "乙"}, {"底薪", "提成"}, {"社保"}, {"101", "102"}, "", ""});
    payroll::PayrollWindow w(ctx);
    w.yearBox().setText("2025");
    w.monthList().setCurrent(0);
    w.chooseMonth(0);
    ASSERT_TRUE(w.hasSheet());
    // The boxes move on without a reload; the sheet shown is still January 2025's.
    w.yearBox().setText("2024");
    w.monthList().setCurrent(5);
    // Row 2, column 2 is 甲's 提成 cell; the fill command opens its window for the column under the
    // cursor.
    w.sheetGrid().setCursor(2, 2);
    w.runPayrollCommand(payroll::PayrollWindow::kFill);
    auto* fill = w.findChild<payroll::SalaryFillWindow*>("SalaryFillWindow");
    ASSERT_NE(fill, nullptr);
    choose(fill->modeBox(), 3);
    rt::DialogScript script;
    script.answerMessage(rt::kOk);
    drive::click(fill, "按钮1");
    // The same January sales as above give the same 142.5. Taking the month from the boxes, now on
    // June 2024, would find none of them.
    EXPECT_EQ(w.sheet().cellText(2, 2), "142.5");
}

// The question comes first and the closed notice second, so OK must be scripted to reach the
// notice. The size is asserted because shown()[1] is read next.
TEST_F(SalaryFillWindowTest, ClosedCommissionSaysSoAndChangesNothing) {
    scheme("3");
    payroll::SalaryFillWindow w(ctx, host, 2);
    choose(w.modeBox(), 3);
    rt::DialogScript script;
    script.answerMessage(rt::kOk);
    drive::click(&w, "按钮1");
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[1].text, "提成已经关闭，如果需要，请从提成设置中打开");
    EXPECT_EQ(script.shown()[1].title, "提示");
    EXPECT_TRUE(redraws.empty());
}

}  // namespace
}  // namespace paytest
