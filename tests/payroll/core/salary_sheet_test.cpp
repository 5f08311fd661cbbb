// The salary sheet as a value: the new layout of a set, the net pay and totals exact to the 分,
// the labels, the stored texts and their reading back, and the row edits.
#include <gtest/gtest.h>

#include "payroll/core/salary_sheet.h"
#include "payroll_fixture.h"

namespace {

using payroll::SalarySheet;

// Checks the salary sheet without a window: the tests build one from the set below, type amounts
// into it and compare the cells, labels and stored texts that come out. Rows 0 and 1 are headings,
// employees start at row 2 and 累计 is the last row; column 0 holds the names, the items follow and
// 合计 closes each row. After typing, the tests recalculate before they read net pay or totals. The
// last test goes through the table files and checks which stored month is loaded.
payroll::PayrollSetRecord shopSet() {
    return {"门店", {"甲", "乙", "丙"}, {"底薪", "提成", "补贴"}, {"社保", "个税"}, {"101", "102", "103"}, "管理费用", "工资"};
}

// 甲 and 乙 as typed; 丙 left empty.
SalarySheet typedSheet() {
    SalarySheet s = payroll::buildSheetFromAccountSet(shopSet());
    // 甲 nets 2500 + 312.5 + 200 - 180.25 - 0 = 2832.25 and 乙 2000 + 0 + 100 - 150 - 12.3 = 1937.7;
    // the tests that start from this sheet rely on these figures.
    const std::vector<std::vector<std::string>> typed = {{"2500", "312.5", "200", "180.25", "0"},
                                                         {"2000", "", "100", "150", "12.3"}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 5; ++c) EXPECT_TRUE(s.setCellText(r + 2, c + 1, typed[r][c]));
        // Runs once the five cells of the row are in, so that net pay and totals are worked out
        // from the finished row.
        payroll::sheetChanged(s, r + 2);
    }
    return s;
}

TEST(SalarySheetLayout, ANewSheetOfASetHasTheHeadingsNamesAndTotalsRow) {
    const SalarySheet s = payroll::buildSheetFromAccountSet(shopSet());
    // Two heading rows, three employees and 累计 make 6 rows; the name, five items and 合计 make 7
    // columns.
    ASSERT_EQ(s.rowCount(), 6);
    ASSERT_EQ(s.columnCount(), 7);
    EXPECT_EQ(s.rowTexts(0), (std::vector<std::string>{"姓名", "应发项目", "", "", "应扣项目", "", "合计"}));
    EXPECT_EQ(s.rowTexts(1), (std::vector<std::string>{"", "底薪", "提成", "补贴", "社保", "个税", ""}));
    for (int r = 2; r <= 5; ++r) EXPECT_EQ(s.cellText(r, 0), (std::vector<std::string>{"甲", "乙", "丙", "累计"})[r - 2]);
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(s.cellText(3, c), "");
    EXPECT_TRUE(s.isEarningColumn(3));
    EXPECT_TRUE(s.isDeductionColumn(4));
    // 合计 stands right after the deductions but is no item, so it must not count as one.
    EXPECT_FALSE(s.isDeductionColumn(6));
    EXPECT_TRUE(s.isEmployeeRow(4));
    EXPECT_FALSE(s.isEmployeeRow(5));
    EXPECT_FALSE(s.fromRecord);
}

TEST(SalarySheetLayout, HeadingsOfSetsWithoutEarningsOrDeductions) {
    // The third argument is how many titles, from the left, are earnings; the rest are deductions.
    // With 2 of 2 there is no 应扣项目 heading, and with 0 of 1 no 应发项目.
    const SalarySheet onlyEarnings = payroll::buildEmptySheet({"甲"}, {"底薪", "补贴"}, 2);
    EXPECT_EQ(onlyEarnings.rowTexts(0), (std::vector<std::string>{"姓名", "应发项目", "", "合计"}));
    const SalarySheet onlyDeductions = payroll::buildEmptySheet({"甲"}, {"社保"}, 0);
    EXPECT_EQ(onlyDeductions.rowTexts(0), (std::vector<std::string>{"姓名", "应扣项目", "合计"}));
    const SalarySheet none = payroll::buildEmptySheet({}, {}, 0);
    EXPECT_EQ(none.rowCount(), 3);
    EXPECT_EQ(none.rowTexts(2), (std::vector<std::string>{"累计", ""}));
}

TEST(SalarySheetMoney, NetPayTotalsAndLabelsAreExactToTheFen) {
    const SalarySheet s = typedSheet();
    EXPECT_EQ(s.cellText(2, 6), "2832.25");
    EXPECT_EQ(s.cellText(3, 6), "1937.7");
    EXPECT_EQ(s.rowTexts(5), (std::vector<std::string>{"累计", "4500", "312.5", "300", "330.25", "12.3", "4769.95"}));
    // Earnings are 4500 + 312.5 + 300 = 5112.5 and deductions 330.25 + 12.3 = 342.55. Labels show
    // two decimals where cells drop trailing zeros, and the head count includes 丙, who has no
    // amounts.
    const payroll::SheetLabels labels = payroll::sheetLabels(s, "2025", 2);
    EXPECT_EQ(labels.caption, "2025年2月份工资表");
    EXPECT_EQ(labels.headCount, "3");
    EXPECT_EQ(labels.earnings, "5112.50");
    EXPECT_EQ(labels.deductions, "342.55");
    EXPECT_EQ(labels.netPay, "4769.95");
}

TEST(SalarySheetMoney, AmountsRoundHalfAwayFromZeroAndManySmallAmountsSumExactly) {
    struct Case {
        const char* text;
        common::Fen fen;
    } cases[] = {{"", 0}, {" ", 0}, {"abc", 0}, {"12x", 0}, {"0.005", 1}, {"-0.005", -1},
                 {"1.994", 199}, {"2.675", 268}, {"1e3", 100000}, {" 7.1 ", 710}};
    // A text that is not wholly a number counts as 0, so 12x is not read as 12. 2.675 is 267.5 分
    // and must give 268, although the nearest double lies just below 2.675.
    for (const auto& c : cases) EXPECT_EQ(payroll::amountOfText(c.text), c.fen) << c.text;
    EXPECT_EQ(payroll::moneyLabelText(-5), "-0.05");
    EXPECT_EQ(payroll::moneyLabelText(120000), "1200.00");

    // A thousand rows of 0.1 sum to exactly 100, which a single-precision sum misses.
    std::vector<std::string> names(1000, "某");
    SalarySheet s = payroll::buildEmptySheet(names, {"补贴"}, 1);
    // Rows 2 to 1001 are the employees; lastRow() is 累计, which setColumnTotals fills afterwards.
    for (int r = 2; r < s.lastRow(); ++r) {
        s.setCellText(r, 1, "0.1");
        payroll::recomputeRowTotal(s, r);
    }
    payroll::setColumnTotals(s);
    EXPECT_EQ(s.cellText(s.lastRow(), 1), "100");
    EXPECT_EQ(payroll::sheetLabels(s, "2025", 1).netPay, "100.00");
}

TEST(SalarySheetTexts, TheStoredTextsReadBackAsTheSameSheet) {
    const SalarySheet s = typedSheet();
    // The header text does not say where the deductions begin. The record carries that separately
    // as the earning count, the "3" below.
    EXPECT_EQ(payroll::sheetHeaderText(s.names, s.titles), "甲!乙!丙&底薪!提成!补贴!社保!个税");
    const std::string body = payroll::sheetBodyText(s);
    // 丙's untouched row is its separators and a space, so no empty cell is lost.
    EXPECT_EQ(body, "2500!312.5!200!180.25!0!2832.25&2000!!100!150!12.3!1937.7&!!!!! &4500!312.5!300!330.25!12.3!4769.95");

    payroll::SalarySheetRecord record{"门店", "2025", "2", body, payroll::sheetHeaderText(s.names, s.titles), "3", "", ""};
    const SalarySheet back = payroll::sheetFromRecord(record);
    EXPECT_TRUE(back.fromRecord);
    EXPECT_EQ(back.names, s.names);
    EXPECT_EQ(back.titles, s.titles);
    EXPECT_EQ(back.earningCount, 3);
    // amounts holds a row for each employee and one more for 累计, each with its net pay, so this
    // compares the totals too.
    EXPECT_EQ(back.amounts, s.amounts);
}

TEST(SalarySheetTexts, AStoredBodyIsFittedToTheNamesAndTitles) {
    // Two names and two titles: the body has one row too few and a row with a surplus cell.
    payroll::SalarySheetRecord record{"门店", "2025", "2", "1!2!3!9", "甲!乙&底薪!社保", "1", "", ""};
    const SalarySheet s = payroll::sheetFromRecord(record);
    ASSERT_EQ(s.amounts.size(), 3u);
    // Two items and 合计 leave room for three cells, so the 9 is cut. The stored net pay of 3 is
    // kept as read, though 1 - 2 would give -1.
    EXPECT_EQ(s.amounts[0], (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(s.amounts[1], (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(s.rowTexts(4), (std::vector<std::string>{"累计", "1", "2", "3"}));
    // An untouched row is stored as its separators and a space; it reads back empty.
    const SalarySheet blank = payroll::sheetFromRecord({"门店", "2025", "2", "!! &!! ", "甲&底薪!社保", "1", "", ""});
    EXPECT_EQ(blank.amounts[0], (std::vector<std::string>{"", "", ""}));
    // No employees: the names are empty and the body holds the totals row alone.
    const SalarySheet none = payroll::sheetFromRecord({"门店", "2025", "2", "0!0!0", "&底薪!社保", "1", "", ""});
    EXPECT_EQ(none.employeeCount(), 0);
    EXPECT_EQ(none.itemCount(), 2);
}

TEST(SalarySheetRows, OnlyEmployeeRowsAreDeletedAndTheTotalsFollow) {
    SalarySheet s = typedSheet();
    // With three employees, row 5 is 累计 and row 6 lies past the end of the sheet.
    for (int row : {-1, 0, 1, 5, 6}) {
        const auto refused = payroll::deleteSheetRow(s, row);
        EXPECT_FALSE(refused);
        EXPECT_EQ(refused.message(), "请选择要删除的职工姓名！") << row;
    }
    EXPECT_EQ(s.employeeCount(), 3);
    EXPECT_EQ(payroll::deleteRowQuestion(s, 3), "将要删除乙本月帐户，继续操作吗？");
    ASSERT_TRUE(payroll::deleteSheetRow(s, 3));
    EXPECT_EQ(s.names, (std::vector<std::string>{"甲", "丙"}));
    // 丙 has no amounts, so with 乙 gone the totals are 甲's own figures, and 累计 has moved up to row
    // 4.
    EXPECT_EQ(s.rowTexts(4), (std::vector<std::string>{"累计", "2500", "312.5", "200", "180.25", "0", "2832.25"}));

    payroll::addEmployeeRow(s, "丁");
    EXPECT_EQ(s.cellText(4, 0), "丁");
    EXPECT_EQ(s.cellText(5, 0), "累计");

    // Clearing empties the amounts, those of 累计 included, but keeps the employees and their rows.
    payroll::clearSheetData(s);
    EXPECT_EQ(s.rowCount(), 6);
    EXPECT_EQ(s.cellText(2, 0), "甲");
    for (int r = 2; r <= 5; ++r)
        for (int c = 1; c <= 6; ++c) EXPECT_EQ(s.cellText(r, c), "");
    // Headings, names and cells outside the sheet take no amount.
    EXPECT_FALSE(s.setCellText(1, 2, "9"));
    EXPECT_FALSE(s.setCellText(5, 0, "某"));
    EXPECT_FALSE(s.setCellText(2, 7, "9"));
}

class SalarySheetLoad : public paytest::PayrollFixture {};

TEST_F(SalarySheetLoad, LoadsTheStoredMonthOrBuildsTheSetsNewSheet) {
    rt::TableSession s;
    payroll::PayrollSetStore(s, ctx.setsPath(), ctx.tablePassword).save(shopSet());
    // The empty stretches between the & signs are the rows of 乙 and 丙: a stored row may lack even
    // its ! separators.
    payroll::SalarySheetStore(s, ctx.sheetsPath(), ctx.tablePassword)
        .save({"门店", "2025", "1", "100!!!!!100&&&0!0!0!0!0!100", "甲!乙!丙&底薪!提成!补贴!社保!个税", "3", "100", "0"});

    const auto none = payroll::loadSalarySheet(s, ctx, "", "2025", "1");
    EXPECT_FALSE(none.result);
    EXPECT_EQ(none.result.message(), "请在帐套表中选择一个帐套");

    const auto stored = payroll::loadSalarySheet(s, ctx, "门店", "2025", "1");
    ASSERT_TRUE(stored.result);
    EXPECT_TRUE(stored.sheet.fromRecord);
    EXPECT_EQ(stored.sheet.cellText(2, 1), "100");
    EXPECT_EQ(stored.sheet.cellText(5, 6), "100");

    // The month is matched as text, so "01" does not find the sheet stored under "1", and a new
    // sheet is built from the set.
    const auto fresh = payroll::loadSalarySheet(s, ctx, "门店", "2025", "01");
    ASSERT_TRUE(fresh.result);
    EXPECT_FALSE(fresh.sheet.fromRecord);
    EXPECT_EQ(fresh.sheet.rowCount(), 6);
    EXPECT_EQ(fresh.sheet.cellText(2, 1), "");
}

}  // namespace
