/*
 * Checks the pay statistics built from saved salary sheets for one set, for one employee and for
 * all sets of a period. The fixture stores one set and six monthly sheets whose bodies are plain
 * text, with ! between cells and & between lines. Each test passes a period to a build function,
 * which fills the shared stats object, and compares its labels, rows and totals. Amounts are
 * written in yuan in the sheets and expected in fen, so 60.6 becomes 6060. The period's month
 * arithmetic is tested by itself at the end.
 */
#include <gtest/gtest.h>

#include "pay_data_fixture.h"

namespace paytest {
namespace {

using payroll::PayrollStatistic;
using payroll::SalarySheetRecord;

class PayrollStatisticsTest : public PayDataFixture {
protected:
    void SetUp() override {
        PayDataFixture::SetUp();
        // Two earnings, one deduction and the net make the four values of a row. Only 门店 is stored
        // as a set; 后勤 exists through its sheet alone.
        addSet({"门店", {"甲", "乙", "丙"}, {"底薪", "提成"}, {"社保"}, {"101", "102", "103"}, "管理费用", "工资"});
        // Five months of 门店: each employee line is (底薪, 提成, 社保, 合计); the last line is 累计.
        // January's sheet was saved before 丙 joined.
        for (const auto& [year, month] : std::vector<std::pair<int, int>>{{2024, 11}, {2024, 12}, {2025, 2}, {2025, 3}})
            addSheet(sheet("门店", year, month, "甲!乙!丙", "1000!10.1!100!910.1&2000!20!200!1820&3000!30.5!300!2730.5&6000!60.6!600!5460.6",
                           "6060.6", "600"));
        // January is stored after March, so a result in date order cannot come from the order of
        // the records. Its totals line holds 4000 + 40 - 400 = 3640.
        addSheet(sheet("门店", 2025, 1, "甲!乙", "1500!15!150!1365&2500!25!250!2275&4000!40!400!3640", "4040", "400"));
        addSheet(sheet("后勤", 2025, 1, "丁", "800!0.35!800.35&800!0.35!800.35", "800", "0.35"));
    }
    // The heading is the names, then &, then the same three column titles, even when the body has
    // fewer cells. Year and month are stored as text without padding, so January is "1".
    static SalarySheetRecord sheet(const std::string& set, int year, int month, const std::string& names,
                                   const std::string& body, const std::string& earnings, const std::string& deductions) {
        return {set, std::to_string(year), std::to_string(month), body, names + "&底薪!提成!社保", "2", earnings, deductions};
    }
    // Covers the period's rows only; the totals line is held apart in stats.totals.
    static std::vector<std::string> labels(const PayrollStatistic& s) {
        std::vector<std::string> out;
        for (const auto& l : s.lines) out.push_back(l.label);
        return out;
    }
    // Some tests build into this object several times, so each build has to replace what the one
    // before left.
    PayrollStatistic stats;
};

TEST_F(PayrollStatisticsTest, SetStatisticsGiveEachMonthsTotalsLineInDateOrderAcrossTheYear) {
    // November and March lie just outside the period, so exactly three of the five stored months
    // may appear.
    ASSERT_TRUE(payroll::buildSetStatistics(session, ctx, day(2024, 12, 1), day(2025, 2, 28), std::string("门店"), stats));
    EXPECT_EQ(stats.earningTitles, (std::vector<std::string>{"底薪", "提成"}));
    EXPECT_EQ(stats.deductionTitles, (std::vector<std::string>{"社保"}));
    EXPECT_EQ(labels(stats), (std::vector<std::string>{"2024年12月", "2025年1月", "2025年2月"}));
    EXPECT_EQ(stats.lines[0].values, (std::vector<common::Fen>{600000, 6060, 60000, 546060}));
    EXPECT_EQ(stats.lines[1].values, (std::vector<common::Fen>{400000, 4000, 40000, 364000}));
    EXPECT_EQ(stats.totals.label, "累计");
    // The sum of the three rows: 底薪 is 6000 + 4000 + 6000 = 16000 yuan, and 提成 is 60.6 + 40 + 60.6
    // = 161.2 yuan, or 16120 fen.
    EXPECT_EQ(stats.totals.values, (std::vector<common::Fen>{1600000, 16120, 160000, 1456120}));
    EXPECT_EQ(stats.printTitle, "2024年12月1日-2025年2月28日门店统计表");
}

// The month alone is unambiguous inside one year, so the label is the bare month; a period across
// years needs the year in it as well.
TEST_F(PayrollStatisticsTest, WithinOneYearTheMonthRowsKeepTheStoredMonthText) {
    ASSERT_TRUE(payroll::buildSetStatistics(session, ctx, day(2025, 1, 1), day(2025, 12, 31), std::string("门店"), stats));
    EXPECT_EQ(labels(stats), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(PayrollStatisticsTest, EmployeeMissingFromAMonthGetsZerosForIt) {
    ASSERT_TRUE(payroll::buildEmployeeStatistics(session, ctx, day(2024, 11, 1), day(2025, 3, 31), std::string("门店"),
                                                 std::string("丙"), stats));
    EXPECT_EQ(labels(stats), (std::vector<std::string>{"2024年11月", "2024年12月", "2025年1月", "2025年2月", "2025年3月"}));
    // January's sheet has no line for 丙. The month keeps its row, filled with zeros, so the rows
    // still match the months; the totals are four months of 3000, 30.5, 300 and 2730.5.
    EXPECT_EQ(stats.lines[2].values, (std::vector<common::Fen>{0, 0, 0, 0}));
    EXPECT_EQ(stats.lines[3].values, (std::vector<common::Fen>{300000, 3050, 30000, 273050}));
    EXPECT_EQ(stats.totals.values, (std::vector<common::Fen>{1200000, 12200, 120000, 1092200}));
    EXPECT_EQ(stats.printTitle, "2024年11月1日-2025年3月31日丙工资表");
}

TEST_F(PayrollStatisticsTest, AccumulationListsEverySetOfThePeriodWithItsNetPay) {
    // The end is 1 February, yet February's sheet counts in full, because sheets are dated by
    // month and the day plays no part.
    ASSERT_TRUE(payroll::buildAccumulationTable(session, ctx, day(2024, 12, 1), day(2025, 2, 1), stats));
    EXPECT_EQ(labels(stats), (std::vector<std::string>{"后勤", "门店"}));  // text order of the names
    // The values are earnings, deductions and net. The net is 800 - 0.35 = 799.65, taken from the
    // sheet's two stored totals and not from the 800.35 in its body.
    EXPECT_EQ(stats.lines[0].values, (std::vector<common::Fen>{80000, 35, 79965}));
    EXPECT_EQ(stats.lines[1].values, (std::vector<common::Fen>{1616120, 160000, 1456120}));
    EXPECT_EQ(stats.totals.values, (std::vector<common::Fen>{1696120, 160035, 1536085}));
    EXPECT_EQ(stats.printTitle, "2024年12月1日-2025年2月1日工资累计表");
}

// With both choices absent the employee's message comes first; the set is asked for only once an
// employee is given.
TEST_F(PayrollStatisticsTest, ChoicesAreCheckedEmployeeFirst) {
    EXPECT_EQ(payroll::buildEmployeeStatistics(session, ctx, day(2025, 1, 1), day(2025, 1, 1), std::nullopt, std::nullopt, stats)
                  .message(),
              "请选择一个职工姓名");
    EXPECT_EQ(payroll::buildEmployeeStatistics(session, ctx, day(2025, 1, 1), day(2025, 1, 1), std::nullopt,
                                               std::string("甲"), stats)
                  .message(),
              "请选择统计帐套");
    EXPECT_EQ(payroll::buildSetStatistics(session, ctx, day(2025, 1, 1), day(2025, 1, 1), std::nullopt, stats).message(),
              "请选择统计帐套");
}

TEST_F(PayrollStatisticsTest, EmptyPeriodsAndOddSheetsGiveZerosNotGarbage) {
    // A period before every sheet: no rows, zero totals.
    ASSERT_TRUE(payroll::buildSetStatistics(session, ctx, day(2020, 1, 1), day(2020, 12, 1), std::string("门店"), stats));
    EXPECT_TRUE(stats.lines.empty());
    // The totals keep the width of the set's columns even when no month adds to them.
    EXPECT_EQ(stats.totals.values, (std::vector<common::Fen>{0, 0, 0, 0}));
    // A month saved under fewer columns fills by position; an employee who is in no sheet of the
    // set gets zeros in every month; an empty sheet body adds no row to the set statistic.
    addSheet(sheet("门店", 2026, 4, "甲", "5!5&5!5", "5", "0"));
    // With no body there is no totals line to show, so the set statistic lists April only, while
    // the employee statistic below still gives May a row of zeros.
    addSheet(sheet("门店", 2026, 5, "", "", "0", "0"));
    ASSERT_TRUE(payroll::buildSetStatistics(session, ctx, day(2026, 1, 1), day(2026, 12, 1), std::string("门店"), stats));
    ASSERT_EQ(labels(stats), (std::vector<std::string>{"4"}));
    EXPECT_EQ(stats.lines[0].values, (std::vector<common::Fen>{500, 500, 0, 0}));
    ASSERT_TRUE(payroll::buildEmployeeStatistics(session, ctx, day(2026, 1, 1), day(2026, 12, 1), std::string("门店"),
                                                 std::string("戊"), stats));
    EXPECT_EQ(labels(stats), (std::vector<std::string>{"4", "5"}));
    EXPECT_EQ(stats.totals.values, (std::vector<common::Fen>{0, 0, 0, 0}));
}

// This runs on the plain data fixture, since the table is made again with another field type and
// needs no stored sheets.
TEST_F(PayDataFixture, StatisticsOverASheetTableWithANumericYearFailWithTheTablesMessage) {
    std::vector<rt::FieldDef> fields = payroll::salarySheetTable().fields;
    fields[1].kind = rt::FieldKind::Double;  // 年
    testsupport::makeLockedTable(session, payroll::salarySheetTable().programPath(), fields, kPassword);
    payroll::PayrollStatistic stats;
    const common::RuleResult r = payroll::buildAccumulationTable(session, ctx, day(2025, 1, 1), day(2025, 2, 1), stats);
    EXPECT_FALSE(r);
    // One notice naming the column is expected, and no rows, so a failed read cannot pass for an
    // empty period.
    ASSERT_EQ(r.notices.size(), 1u);
    EXPECT_NE(r.message().find("年"), std::string::npos) << r.message();
    EXPECT_TRUE(stats.lines.empty());
}

// November 2024 is 2024 * 12 + 11 = 24299 and February 2025 is 24302, so March 2025 at 24303 is
// out. Comparing month numbers alone would fail here, as the start month 11 is greater than the
// end month 2.
TEST(PayrollStatsPeriod, ComparesYearTimesTwelvePlusMonth) {
    const auto p = payroll::StatsPeriod::of(day(2024, 11, 15), day(2025, 2, 3));
    EXPECT_TRUE(p.contains(2024, 11));
    EXPECT_TRUE(p.contains(2024, 12));
    EXPECT_TRUE(p.contains(2025, 2));
    EXPECT_FALSE(p.contains(2025, 3));
    EXPECT_FALSE(p.contains(2024, 10));
    EXPECT_FALSE(p.contains(2025, 11));  // not the same months of the next year
    EXPECT_FALSE(p.oneYear());
    EXPECT_TRUE(payroll::StatsPeriod::of(day(2025, 1, 1), day(2025, 12, 31)).oneYear());
}

}  // namespace
}  // namespace paytest
