/*
 * Checks how a column of a salary sheet is filled, either from one typed amount or from commission
 * reckoned on the month's sales. The sheet tests build a fresh sheet, fill one column and then
 * read the net pays and the totals row, which must follow the fill. The commission tests share a
 * fixture that stores tiers, a ratio and sales lines before it loads the settings; a test then
 * picks a scheme and computes a month's column from those settings.
 */
#include <gtest/gtest.h>

#include "pay_data_fixture.h"
#include "support/table_fixture.h"

namespace paytest {
namespace {

using payroll::FillMode;

// An empty cell counts as zero when a fill adds or subtracts, so 100 taken from an empty cell
// gives -100. An empty amount leaves 12.34 alone under Increase but empties the cell under Full.
// 0.1 and 0.2 must give 0.3, which plain binary doubles would not.
TEST(SalaryFillCells, PlainFillsKeepTheAmountToTheFen) {
    struct Case {
        FillMode mode;
        const char* amount;
        const char* cell;
        const char* expected;
    };
    const Case cases[] = {
        {FillMode::Increase, "250", "1800", "2050"},  {FillMode::Increase, "250", "", "250"},
        {FillMode::Decrease, "12.5", "100", "87.5"},  {FillMode::Decrease, "50.5", "1000", "949.5"},
        {FillMode::Full, "1200", "77", "1200"},       {FillMode::Full, "", "77", ""},
        {FillMode::Increase, "0.1", "0.2", "0.3"},    {FillMode::Increase, "", "12.34", "12.34"},
        {FillMode::Decrease, "100", "", "-100"},
    };
    for (const Case& c : cases) {
        const payroll::FillAmount amount = payroll::readFillAmount(c.amount);
        ASSERT_TRUE(amount.result) << c.amount;
        EXPECT_EQ(payroll::filledCellText(c.mode, amount, c.cell), c.expected) << c.amount << " " << c.cell;
    }
}

TEST(SalaryFillCells, AmountsThatAreNoMoneyAreRefused) {
    for (const char* bad : {"abc", "12.345", "1e3"}) {
        const payroll::FillAmount amount = payroll::readFillAmount(bad);
        EXPECT_FALSE(amount.result) << bad;
        EXPECT_NE(amount.result.message().find("金额"), std::string::npos);
    }
}

TEST(SalaryFillCells, OnlyItemColumnsMayBeFilled) {
    // A sheet of 7 columns: names, five items, 合计.
    EXPECT_EQ(payroll::checkFillColumn(0, 7).message(), "请将光标置于工资表对应列中");
    EXPECT_EQ(payroll::checkFillColumn(6, 7).message(), "请将光标置于工资表对应列中");
    EXPECT_EQ(payroll::checkFillColumn(-1, 7).message(), "请将光标置于工资表对应列中");
    EXPECT_TRUE(payroll::checkFillColumn(1, 7));
    EXPECT_TRUE(payroll::checkFillColumn(5, 7));
}

// 门店: 甲, 乙, 丙 with earnings 底薪, 提成, 补贴 and deductions 社保, 个税.
payroll::SalarySheet storeSheet() {
    // Rows 0 and 1 are headings, so the employees sit in rows 2 to 4 and the totals in row 5. The
    // split of 3 makes columns 1 to 3 earnings and 4 and 5 deductions; column 6 is the net pay.
    payroll::SalarySheet sheet = payroll::buildEmptySheet({"甲", "乙", "丙"}, {"底薪", "提成", "补贴", "社保", "个税"}, 3);
    sheet.setCellText(2, 1, "1800");
    sheet.setCellText(2, 4, "100");
    sheet.setCellText(4, 4, "40");
    for (int r = 2; r <= 4; ++r) payroll::recomputeRowTotal(sheet, r);
    payroll::setColumnTotals(sheet);
    return sheet;
}

TEST(SalaryFillSheet, PlainFillsWriteEveryEmployeeRowAndKeepTheTotals) {
    payroll::SalarySheet sheet = storeSheet();
    ASSERT_TRUE(payroll::fillSalaryColumn(sheet, 1, FillMode::Increase, "250"));
    EXPECT_EQ(sheet.cellText(2, 1), "2050");
    EXPECT_EQ(sheet.cellText(3, 1), "250");
    EXPECT_EQ(sheet.cellText(2, 6), "1950");  // 2050 − 100
    EXPECT_EQ(sheet.cellText(5, 1), "2550");  // the totals row follows
    EXPECT_EQ(sheet.cellText(5, 0), "累计");
    // Column 4 is a deduction, so lowering it by 12.5 raises each net pay by 12.5: 1962.5 + 262.5
    // + 222.5 = 2447.5. 乙's empty cell becomes -12.5, hence the column total of 87.5 - 12.5 + 27.5
    // = 102.5.
    ASSERT_TRUE(payroll::fillSalaryColumn(sheet, 4, FillMode::Decrease, "12.5"));
    EXPECT_EQ(sheet.cellText(2, 4), "87.5");
    EXPECT_EQ(sheet.cellText(4, 4), "27.5");
    EXPECT_EQ(sheet.cellText(5, 4), "102.5");
    EXPECT_EQ(sheet.cellText(5, 6), "2447.5");
    ASSERT_TRUE(payroll::fillSalaryColumn(sheet, 3, FillMode::Full, "200"));
    EXPECT_EQ(sheet.rowTexts(3), (std::vector<std::string>{"乙", "250", "", "200", "-12.5", "", "462.5"}));
}

// A missing mode has a message of its own, and an amount with a thousands separator is refused.
// The copy is taken before the first call, so a fill that wrote a few rows and then refused would
// show.
TEST(SalaryFillSheet, RefusalsChangeNothing) {
    const payroll::SalarySheet before = storeSheet();
    payroll::SalarySheet sheet = before;
    EXPECT_EQ(payroll::fillSalaryColumn(sheet, 1, std::nullopt, "1").message(), "请选择增减类型，是增加还是减少");
    EXPECT_EQ(payroll::fillSalaryColumn(sheet, 0, FillMode::Full, "1").message(), "请将光标置于工资表对应列中");
    EXPECT_EQ(payroll::fillSalaryColumn(sheet, 6, FillMode::Full, "1").message(), "请将光标置于工资表对应列中");
    EXPECT_FALSE(payroll::fillSalaryColumn(sheet, 2, FillMode::Increase, "1,000"));
    EXPECT_EQ(sheet.amounts, before.amounts);
    EXPECT_EQ(sheet.names, before.names);
}

TEST(SalaryFillSheet, TheFillMovesOnByColumnAndStopsAtTheNetPay) {
    const payroll::SalarySheet sheet = storeSheet();
    const payroll::FillStep step = payroll::nextFillColumn(sheet, 1);
    EXPECT_EQ(step.column, 2);
    EXPECT_FALSE(step.done);
    EXPECT_EQ(step.caption, "提成");
    EXPECT_TRUE(payroll::nextFillColumn(sheet, 5).done);
}

TEST(TierCommission, BoundsAndTheAssociateReduction) {
    const std::vector<commission::SalesTier> tiers{{0, 5000, 0.01}, {5000, 30000, 0.03}};
    auto text = [&](double own, double associated, const char* reduction = "0.5") {
        payroll::PersonSales s;
        s.own = common::toFen(own);
        s.associated = common::toFen(associated);
        return payroll::tierCommissionText(tiers, reduction, s);
    };
    // An upper bound belongs to the lower tier, so exactly 5000 earns 1 %. One fen more moves the
    // whole amount to 3 %, not just the part above the bound: 5000.01 × 0.03 = 150.0003.
    EXPECT_EQ(text(5000, 0), "50");          // 1 % at the upper bound of the first tier
    EXPECT_EQ(text(5000.01, 0), "150");      // 3 %, rounded to the fen
    // The tier is picked on own and associated sales together: 6000 falls in the 3 % tier, while
    // 3500 alone would earn 1 %.
    EXPECT_EQ(text(3500, 2500), "142.5");    // 105 + 2500 × 3 % × 0.5
    EXPECT_EQ(text(0, 0), "");               // no sales: the cell is emptied
    EXPECT_EQ(text(40000, 0), "0");          // above every tier
}

class CommissionFillTest : public PayDataFixture {
protected:
    void SetUp() override {
        PayDataFixture::SetUp();
        tiers({{0, 5000, 0.01}, {5000, 30000, 0.03}});
        reduction("0.5");
        // A customer name makes a sale count as associated, which the ratio reduces under scheme
        // 1; the fourth field is the commission scheme 2 adds up. The dates test the month's
        // edges: 31 January counts for January, 1 February and 31 December do not.
        sold({{day(2025, 1, 15), "甲", 3500, 35, ""},
              {day(2025, 1, 31), "甲", 2500, 20, "客户A"},
              {day(2025, 2, 1), "甲", 9000, 90, ""},
              {day(2024, 12, 31), "乙", 700, 7, ""},
              {day(2025, 1, 10), "乙", 1000, 12.34, ""}});
        // Loaded last because it reads the tiers and the ratio stored above. The scheme is not
        // part of it: tests switch schemes without loading again, and the next fill follows.
        settings = payroll::loadCommissionSettings(session, ctx);
    }
    payroll::CommissionColumn fill(int year, int month) {
        return payroll::computeCommissionColumn(session, ctx, settings, year, month, {"甲", "乙", "丙"});
    }
    payroll::CommissionSettings settings;
};

TEST_F(CommissionFillTest, SettingsComeFromTheTiersAndTheFirstRatioRow) {
    ASSERT_EQ(settings.tiers.size(), 2u);
    EXPECT_EQ(settings.associateRatio, "0.5");
}

TEST_F(CommissionFillTest, EachSchemeFillsTheSheetsOwnMonth) {
    scheme("1");
    payroll::CommissionColumn c = fill(2025, 1);
    ASSERT_TRUE(c.result) << c.result.message();
    ASSERT_TRUE(c.fill);
    EXPECT_EQ(c.values, (std::vector<std::string>{"142.5", "10", ""}));
    scheme("2");
    c = fill(2025, 1);
    // Scheme 2 sums the commissions kept with the sales lines, 35 + 20 = 55 for 甲. 丙, who sold
    // nothing, gets 0 here but an empty cell under scheme 1.
    EXPECT_EQ(c.values, (std::vector<std::string>{"55", "12.34", "0"}));
    scheme("4");
    c = fill(2025, 1);
    // Scheme 4 adds the two others: 142.5 + 55 = 197.5 and 10 + 12.34 = 22.34.
    EXPECT_EQ(c.values, (std::vector<std::string>{"197.5", "22.34", "0"}));
    // The line of 15 January counts for January only; February holds 甲's 9000 at 3 %.
    scheme("1");
    c = fill(2025, 2);
    EXPECT_EQ(c.values, (std::vector<std::string>{"270", "", ""}));
    c = fill(2024, 12);
    EXPECT_EQ(c.values, (std::vector<std::string>{"", "7", ""}));
}

TEST_F(CommissionFillTest, TheSheetsColumnTakesTheCommissionAndTheNetPaysFollow) {
    scheme("1");
    payroll::SalarySheet sheet = storeSheet();
    bool filled = false;
    ASSERT_TRUE(payroll::fillCommissionColumn(session, ctx, settings, sheet, 2, 2025, 1, &filled));
    EXPECT_TRUE(filled);
    EXPECT_EQ(sheet.cellText(2, 2), "142.5");
    EXPECT_EQ(sheet.cellText(2, 6), "1842.5");
    EXPECT_EQ(sheet.cellText(3, 2), "10");
    EXPECT_EQ(sheet.cellText(4, 2), "");
    EXPECT_EQ(sheet.cellText(5, 2), "152.5");
    // Never the name column nor the net pay.
    EXPECT_EQ(payroll::fillCommissionColumn(session, ctx, settings, sheet, 6, 2025, 1, &filled).message(),
              "请将光标置于工资表对应列中");
    // The first call left this true, so a refusal has to reset it and not merely leave it alone.
    EXPECT_FALSE(filled);
}

// A tiers or ratio table that is there but cannot be read stops the commission fill, naming the
// file: read as empty, every commission would be reckoned as though the shop had no tiers.
TEST_F(CommissionFillTest, ADamagedTiersOrRatioTableStopsTheFillNamingTheFile) {
    scheme("1");
    // The ratio rows are read by position, so a ratio table with other fields still reads.
    struct Case {
        const common::TableDef* table;
        bool byName;
    };
    for (const Case& c : {Case{&commission::salesTierTable(), true}, Case{&commission::addOnRatioTable(), false}})
        for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
            if (!c.byName && damage == testsupport::TableDamage::OtherFields) continue;
            SCOPED_TRACE(c.table->file + " " + testsupport::tableDamageName(damage));
            session.closeAll();
            const std::string file = c.table->pathIn(ctx.commissionFolder);
            const testsupport::DamagedTableFile damaged(file, damage, kPassword);
            const payroll::CommissionSettings s = payroll::loadCommissionSettings(session, ctx);
            EXPECT_EQ(s.error, common::damagedTableMessage(file));
            // Settings that carry an error must stop the computation: the result takes over the
            // same message and fill stays false.
            const payroll::CommissionColumn column = payroll::computeCommissionColumn(session, ctx, s, 2025, 1, {"甲"});
            EXPECT_FALSE(column.result);
            EXPECT_EQ(column.result.message(), common::damagedTableMessage(file));
            EXPECT_FALSE(column.fill);
            session.closeAll();
        }
    EXPECT_TRUE(payroll::loadCommissionSettings(session, ctx).error.empty());
}

TEST_F(CommissionFillTest, ClosedOrUnsetSchemeAndAYearWithoutSalesChangeNothing) {
    for (const char* closed : {"3", ""}) {
        scheme(closed);
        const payroll::CommissionColumn c = fill(2025, 1);
        EXPECT_FALSE(c.result);
        EXPECT_EQ(c.result.message(), "提成已经关闭，如果需要，请从提成设置中打开");
        EXPECT_EQ(c.result.notices.front().title, "提示");
        EXPECT_FALSE(c.fill);
    }
    // A year without sales is no refusal: result is true while fill is false, so a caller has to
    // look at both before writing the values.
    scheme("2");
    const payroll::CommissionColumn none = fill(2023, 5);
    EXPECT_TRUE(none.result);
    EXPECT_FALSE(none.fill);
}

}  // namespace
}  // namespace paytest
