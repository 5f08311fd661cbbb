#include <gtest/gtest.h>

#include "payroll/payroll.h"

namespace {

// A sheet of four employees with one earning and one deduction: 4 columns, 7 rows.
common::TextGrid fourEmployees() {
    return {{"姓名", "应发项目", "应扣项目", "合计"},
            {"", "底薪", "社保", ""},
            {"甲", "2500", "180.25", "2319.75"},
            {"乙", "2000", "150", "1850"},
            {"丙", "1800.5", "", "1800.5"},
            {"丁", "", "12.3", "-12.3"},
            {"累计", "6300.5", "342.55", "5957.95"}};
}

TEST(Payslips, FourRowsPerEmployeeAndNoneForTheTotals) {
    const payroll::Payslips slips = payroll::buildPayslips(fourEmployees());
    EXPECT_EQ(slips.columns, 4);
    ASSERT_EQ(slips.rows.size(), 16u);
    for (const auto& row : slips.rows) EXPECT_EQ(row.cells.size(), 4u);
    // The third employee's payslip is rows 8 to 11.
    EXPECT_EQ(slips.rows[8].cells, (std::vector<std::string>{"", "应发项目", "应扣项目", ""}));
    EXPECT_TRUE(slips.rows[8].bold);
    EXPECT_EQ(slips.rows[9].cells, (std::vector<std::string>{"姓名", "底薪", "社保", "合计"}));
    EXPECT_TRUE(slips.rows[9].bold);
    EXPECT_EQ(slips.rows[10].cells, (std::vector<std::string>{"丙", "1800.5", "", "1800.5"}));
    EXPECT_EQ(slips.rows[10].sheetRow, 4);
    EXPECT_FALSE(slips.rows[10].bold);
    EXPECT_TRUE(slips.rows[11].cutLine);
    EXPECT_EQ(slips.rows[11].cells[0], "----裁剪线" + std::string(99, '-'));
    EXPECT_TRUE(slips.rows[15].cutLine);  // the last payslip ends with a cut line too
    EXPECT_EQ(slips.rows[14].cells[0], "丁");
}

TEST(Payslips, TheSheetValueGivesTheSameSlipsAsItsGrid) {
    payroll::SalarySheet sheet = payroll::buildEmptySheet({"甲", "乙", "丙"}, {"底薪", "奖金", "社保"}, 2);
    sheet.setCellText(3, 1, "3000");
    payroll::recomputeRowTotal(sheet, 3);
    const payroll::Payslips slips = payroll::buildPayslips(sheet);
    ASSERT_EQ(slips.rows.size(), 12u);
    EXPECT_EQ(slips.columns, 5);
    // The second employee's payslip is rows 4 to 7.
    EXPECT_EQ(slips.rows[4].cells, (std::vector<std::string>{"", "应发项目", "", "应扣项目", ""}));
    EXPECT_EQ(slips.rows[5].cells, (std::vector<std::string>{"姓名", "底薪", "奖金", "社保", "合计"}));
    EXPECT_EQ(slips.rows[6].cells, (std::vector<std::string>{"乙", "3000", "", "", "3000"}));
}

TEST(Payslips, ASheetWithoutEmployeesGivesNone) {
    EXPECT_TRUE(payroll::buildPayslips(common::TextGrid{{"姓名", "合计"}, {"", ""}, {"累计", ""}}).rows.empty());
    EXPECT_TRUE(payroll::buildPayslips(common::TextGrid{{"姓名", "合计"}, {"", ""}}).rows.empty());
    EXPECT_TRUE(payroll::buildPayslips(common::TextGrid{}).rows.empty());
    EXPECT_TRUE(payroll::buildPayslips(payroll::buildEmptySheet({}, {"底薪"}, 1)).rows.empty());
}

TEST(Payslips, ColumnWidthsFollowTheSheetsSharesToOnePlace) {
    // 97.5 % of 1000 is 975; shares 0.04 → 0, 0.26 → 0.3, 0.7 → 0.7.
    EXPECT_EQ(payroll::payslipColumnWidths({40, 260, 700}, 1000, 1000), (std::vector<int>{0, 292, 682}));
    // Twelve equal columns each take a tenth of the width, so the row is wider than the grid.
    const std::vector<int> twelve = payroll::payslipColumnWidths(std::vector<int>(12, 50), 600, 800);
    EXPECT_EQ(twelve, std::vector<int>(12, 78));
    EXPECT_EQ(payroll::payslipColumnWidths({10, 10}, 0, 800), (std::vector<int>{0, 0}));
}

}  // namespace
