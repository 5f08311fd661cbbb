/*
 * Checks how opening balances are preset, entered, stored and read back, in two modes. Carry-in
 * keeps the amounts of last December in balance tables, while year-to-date keeps them as opening
 * lines in the voucher store. A first-level test opens a grid, passes it to the add call, which
 * writes the table and updates the grid in place, and then reads the raw records or opens a second
 * grid to see what was really stored. Detail balances go through a load call that seeds missing
 * rows with zeros and a save call that changes them. The fixtures build on each other, so the
 * detail tests start from the same six accounts.
 */
#include <gtest/gtest.h>

#include <functional>

#include "accounting/core/opening_balances.h"
#include "runtime/data/file_ops.h"
#include "setup_books_fixture.h"
#include "support/unread_table.h"

namespace accountingtest {
namespace {

using accounting::OpeningMode;
using accounting::OpeningPeriod;
using accounting::OpeningSide;

// Carry-in goes to December of the year before whatever the month, while year-to-date steps back
// one month and crosses the year in January: 2025/1 gives 2024/12. With no mode chosen both texts
// stay blank.
TEST(OpeningPeriodPreset, CarryInIsLastDecemberAndYearToDateIsLastMonth) {
    const struct {
        OpeningMode mode;
        int year, month;
        const char *presetYear, *presetMonth;
    } cases[] = {
        {OpeningMode::CarryIn, 2025, 8, "2024", "12"},   {OpeningMode::YearToDate, 2025, 8, "2025", "7"},
        {OpeningMode::CarryIn, 2025, 1, "2024", "12"},   {OpeningMode::YearToDate, 2025, 1, "2024", "12"},
        {OpeningMode::YearToDate, 2024, 12, "2024", "11"}, {OpeningMode::None, 2025, 8, "", ""},
    };
    for (const auto& c : cases) {
        const auto p = accounting::presetOpeningPeriod(c.mode, {c.year, c.month, 15});
        EXPECT_EQ(p.year, c.presetYear) << c.year << "/" << c.month;
        EXPECT_EQ(p.month, c.presetMonth) << c.year << "/" << c.month;
    }
}

// Sets up four accounts of direction 真, which fill the asset half of the grid, and two of
// direction 假 for the liability half. The uneven halves leave blank cells on the right, and the
// one detail account under 应收账款 lets the tests tell the two modes apart.
class OpeningBalanceTest : public SetupBooksFixture {
protected:
    void SetUp() override {
        // The base fixture has to be set up first, since the accounts below are added to the books
        // it prepares.
        SetupBooksFixture::SetUp();
        for (const char* a : {"现金", "银行存款", "应收账款", "存货"}) addAccount(a, "真");
        for (const char* a : {"应付账款", "营业收入"}) addAccount(a, "假");
        addDetail("应收账款", "甲公司");
    }
    std::string balancePath() { return unitFile(accounting::accountBalanceTable()); }
    // Year-to-date openings are lines of the voucher store itself, so tests of that mode read this
    // file instead of a balance table.
    std::string storePath() { return module().ctx.voucherStorePath; }
    const OpeningPeriod period_{"2024", "12"};
};

TEST_F(OpeningBalanceTest, CarryInOpensEveryAccountAndKeepsOneRowPerAccountAndPeriod) {
    accounting::OpeningGrid grid;
    // Confirms that the fixture has not made the table, so its existence after the opening is the
    // work of that call.
    ASSERT_FALSE(rt::exists(balancePath()));
    ASSERT_TRUE(accounting::openFirstLevelBalances(module(), OpeningMode::CarryIn, period_, grid).ok);
    EXPECT_TRUE(rt::exists(balancePath()));  // made on first opening
    ASSERT_EQ(grid.rows.size(), 4u);           // with the header and totals: 6 grid rows
    EXPECT_EQ(grid.rows[1][0].account, "银行存款");
    EXPECT_EQ(grid.rows[1][1].account, "营业收入");
    // Index 0 is the asset half and 1 the liability half. The grid is as long as the longer half,
    // so row 3 has 存货 on the left and nothing on the right.
    EXPECT_EQ(grid.rows[3][1].account, "");
    EXPECT_EQ(grid.totals[0].account, "资产合计");
    EXPECT_EQ(grid.totals[1].balance, "0");

    // The asset side takes debit less credit: 800 - 350 = 450.
    EXPECT_EQ(accounting::openingBalanceText(OpeningSide::Asset, "800", "350"), "450");
    auto r = accounting::addOpeningAmounts(module(), OpeningMode::CarryIn, period_, OpeningSide::Asset, grid, 0, "800",
                                           "350", "450");
    ASSERT_TRUE(r.ok) << r.message();
    auto rows = records(balancePath());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("年"), "2024");
    EXPECT_EQ(rows[0].at("月"), "12");
    EXPECT_EQ(rows[0].at("总账科目"), "现金");
    EXPECT_EQ(rows[0].at("借方金额") + "/" + rows[0].at("贷方金额") + "/" + rows[0].at("余额"), "800/350/450");
    EXPECT_EQ(rows[0].at("方向"), "真");

    // Adding the account again changes its one row; the totals move by the difference.
    ASSERT_TRUE(accounting::addOpeningAmounts(module(), OpeningMode::CarryIn, period_, OpeningSide::Asset, grid, 0,
                                              "850", "350", "500")
                    .ok);
    rows = records(balancePath());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("余额"), "500");
    // The total replaces the old amount instead of adding to it: 800 + (850 - 800) = 850, not
    // 1,650. The balance moves the same way from 450 to 500.
    EXPECT_EQ(grid.totals[0].debit, "850");
    EXPECT_EQ(grid.totals[0].balance, "500");

    // Row 1 of the liability half is 营业收入, where the balance is credit less debit: 500 - 200 =
    // 300.
    ASSERT_TRUE(accounting::addOpeningAmounts(module(), OpeningMode::CarryIn, period_, OpeningSide::Liability, grid, 1,
                                              "200", "500", "300")
                    .ok);
    // A fresh grid is filled from the table, so these checks cover the stored rows and not just
    // the grid updated in memory.
    accounting::OpeningGrid again;
    ASSERT_TRUE(accounting::openFirstLevelBalances(module(), OpeningMode::CarryIn, period_, again).ok);
    EXPECT_EQ(again.rows[0][0].balance, "500");
    EXPECT_EQ(again.rows[1][1].credit, "500");
    EXPECT_EQ(again.totals[1].balance, "300");
    EXPECT_EQ(again.rows[1][0].debit, "");  // no row for the account: an empty cell
}

TEST_F(OpeningBalanceTest, YearToDateWritesFirstLevelOpeningLinesBesideTheDetailOnes) {
    // An account's detail opening line shares 号 and 摘要 with the first-level one.
    add(storePath(), {{"年", "2025"}, {"月", "7"}, {"号", "0"}, {"摘要", "\\并入手工帐数据"},
                      {"总账科目", "现金"}, {"核算科目", "现金"}, {"明细科目", "零用金"}, {"借方金额", "7"}});
    const OpeningPeriod july{"2025", "7"};
    accounting::OpeningGrid grid;
    ASSERT_TRUE(accounting::openFirstLevelBalances(module(), OpeningMode::YearToDate, july, grid).ok);
    // 应收账款 has detail accounts: its amounts are entered per detail account.
    ASSERT_EQ(grid.rows.size(), 3u);
    // With 应收账款 left out, 存货 moves up from row 3 to row 2.
    EXPECT_EQ(grid.rows[2][0].account, "存货");
    // The stored detail line for 现金 has a debit of 7, but it does not count as the account's
    // first-level amount.
    EXPECT_EQ(grid.rows[0][0].debit, "");

    ASSERT_TRUE(accounting::addOpeningAmounts(module(), OpeningMode::YearToDate, july, OpeningSide::Asset, grid, 0,
                                              "100", "40", "60")
                    .ok);
    ASSERT_TRUE(accounting::addOpeningAmounts(module(), OpeningMode::YearToDate, july, OpeningSide::Asset, grid, 0,
                                              "120", "40", "80")
                    .ok);
    const auto lines = records(storePath());
    // Two adds leave one first-level line beside the detail line: the second add changed the line
    // written by the first.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].at("借方金额"), "7");  // the detail line is untouched
    const Fields& l = lines[1];
    EXPECT_EQ(l.at("号"), "0");
    EXPECT_EQ(l.at("摘要"), "\\并入手工帐数据");
    EXPECT_EQ(l.at(accounting::kColumnKind), "假");
    EXPECT_EQ(l.at("核算科目"), "现金");
    // The empty 明细科目 is what sets this line apart from the detail one, which has the same 号, 摘要,
    // 总账科目 and 核算科目.
    EXPECT_EQ(l.at("明细科目"), "");
    EXPECT_EQ(l.at("借方金额") + "/" + l.at("余额") + "/" + l.at("方向"), "120/80/真");

    // Reset takes away the first-level opening line and must leave the detail line of the same
    // account and period.
    ASSERT_TRUE(accounting::resetOpeningAmounts(module(), OpeningMode::YearToDate, july).ok);
    const auto left = records(storePath());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].at("明细科目"), "零用金");
}

TEST_F(OpeningBalanceTest, RefusedAndFailedAddsLeaveGridAndTables) {
    accounting::OpeningGrid grid;
    ASSERT_TRUE(accounting::openFirstLevelBalances(module(), OpeningMode::CarryIn, period_, grid).ok);
    // A copy from before the attempts, because the add call can change the grid it is given.
    const accounting::OpeningGrid shown = grid;
    // The row cases cover each way of missing an account: nothing selected at -1, a blank cell at
    // 3 on the shorter half, and the totals row at 4. The balance cases fail on amount, since 5 -
    // 2 is 3 and not 4, and on sign, since a liability of debit 2 and credit 5 has the balance 3
    // and not -3.
    const struct {
        OpeningMode mode;
        OpeningPeriod period;
        OpeningSide side;
        int row;
        const char *debit, *credit, *balance, *message;
    } cases[] = {
        {OpeningMode::None, period_, OpeningSide::Asset, 0, "1", "0", "1", "请选择会计时间"},
        {OpeningMode::CarryIn, {"2024", ""}, OpeningSide::Asset, 0, "1", "0", "1", "请填写上年12月余额时间"},
        {OpeningMode::CarryIn, period_, OpeningSide::Asset, -1, "1", "0", "1", "请选择科目名称"},
        {OpeningMode::CarryIn, period_, OpeningSide::Liability, 3, "1", "0", "1", "请选择科目名称"},  // below the half
        {OpeningMode::CarryIn, period_, OpeningSide::Asset, 4, "1", "0", "1", "请选择科目名称"},      // totals row
        {OpeningMode::CarryIn, period_, OpeningSide::Asset, 0, "5", "2", "4", "借贷余不相等，请修改"},
        {OpeningMode::CarryIn, period_, OpeningSide::Liability, 0, "2", "5", "-3", "借贷余不相等，请修改"},
    };
    for (const auto& c : cases) {
        const auto r = accounting::addOpeningAmounts(module(), c.mode, c.period, c.side, grid, c.row, c.debit,
                                                     c.credit, c.balance);
        EXPECT_FALSE(r.ok) << c.message;
        EXPECT_EQ(r.message(), c.message);
    }
    // Refused amounts must not leave a partial record behind.
    EXPECT_TRUE(records(balancePath()).empty());

    // A table that cannot be written: nothing shown as written.
    ASSERT_TRUE(rt::writeAll(balancePath(), "not a table"));
    auto r = accounting::addOpeningAmounts(module(), OpeningMode::CarryIn, period_, OpeningSide::Asset, grid, 0, "5",
                                           "2", "3");
    EXPECT_EQ(r.message(), "添加失败");
    // Cell and total both keep their old texts, so the grid does not show an amount that was not
    // stored.
    EXPECT_EQ(grid.rows[0][0].debit, shown.rows[0][0].debit);
    EXPECT_EQ(grid.totals[0].debit, shown.totals[0].debit);

    // With the file gone, the add call asks the user to open first instead of making the table
    // itself.
    ASSERT_TRUE(rt::deleteFile(balancePath()));
    r = accounting::addOpeningAmounts(module(), OpeningMode::CarryIn, period_, OpeningSide::Asset, grid, 0, "5", "2",
                                      "3");
    EXPECT_EQ(r.message(), "请点击打开按钮以创建数据库");
    EXPECT_EQ(accounting::openFirstLevelBalances(module(), OpeningMode::CarryIn, {"", "12"}, grid).message(),
              "请填写会计年度");
}

// Inherits the accounts and the period, but its balances are in a table of their own, apart from
// the first-level one.
class DetailOpeningTest : public OpeningBalanceTest {
protected:
    std::string detailPath() { return unitFile(accounting::detailBalanceTable()); }
};

TEST_F(DetailOpeningTest, ListsAccountsWithDetailsThenThoseWithOnlyColumns) {
    addDetail("应付账款", "乙公司", "假");
    addColumn("管理费用", "工资");
    // 应收账款 now has both a detail account and a column. It must be listed once, among the accounts
    // with details, and keep direction 真 although this column is 假.
    addColumn("应收账款", "杂项", "假");
    std::vector<accounting::DetailOpeningAccount> accounts;
    // Without a mode there is no table to choose, so the call is refused.
    EXPECT_EQ(accounting::openDetailBalanceAccounts(module(), OpeningMode::None, accounts).message(),
              "请选择设置数据类型");
    ASSERT_TRUE(accounting::openDetailBalanceAccounts(module(), OpeningMode::CarryIn, accounts).ok);
    EXPECT_TRUE(rt::exists(detailPath()));
    ASSERT_EQ(accounts.size(), 3u);
    EXPECT_EQ(accounts[0].account + accounts[0].direction, "应收账款真");
    EXPECT_EQ(accounts[1].account + accounts[1].direction, "应付账款假");
    // 管理费用 has a column but no detail account, which puts it last.
    EXPECT_EQ(accounts[2].account, "管理费用");
}

// A chart or a balance table that is there but cannot be read stops the opening with the file
// named: its accounts are not none, and a period read from it is no period to seed with zeros.
TEST_F(DetailOpeningTest, AnUnreadableChartOrBalanceTableIsAFailureNotNoAccounts) {
    const accounting::DetailOpeningAccount receivable{"应收账款", "真"};
    // Folds a result into what the damage helper asks for: true if the call succeeded and found
    // something, with the message in *e on failure. A success with an empty list gives false and
    // an empty message, so it cannot pass for a reported failure.
    const auto gave = [](const common::RuleResult& r, bool any, std::string* e) {
        *e = r.ok ? std::string() : r.message();
        return r.ok && any;
    };
    const auto firstLevel = [&](std::string* e) {
        accounting::OpeningGrid grid;
        const auto r = accounting::openFirstLevelBalances(module(), OpeningMode::CarryIn, period_, grid);
        return gave(r, !grid.rows.empty(), e);
    };
    const auto detailAccounts = [&](std::string* e) {
        std::vector<accounting::DetailOpeningAccount> accounts;
        const auto r = accounting::openDetailBalanceAccounts(module(), OpeningMode::CarryIn, accounts);
        return gave(r, !accounts.empty(), e);
    };
    const auto detailRows = [&](std::string* e) {
        std::vector<accounting::DetailOpeningRow> rows;
        const auto r = accounting::loadDetailBalances(module(), OpeningMode::CarryIn, period_, receivable, rows);
        return gave(r, !rows.empty(), e);
    };
    std::string seeded;
    // The seeding also proves that the reader works on sound tables before any of them is damaged.
    ASSERT_TRUE(detailRows(&seeded)) << seeded;  // seeds the period's rows
    // Pairs each damaged file with a reader that depends on it. The first-level reader appears
    // twice because it needs both the chart of accounts and the balance table.
    const struct {
        const char* what;
        std::string damaged;
        std::function<bool(std::string*)> read;
    } cases[] = {
        {"first-level accounts", unitFile(accounting::firstLevelAccountTable()), firstLevel},
        {"balances of the first-level accounts", balancePath(), firstLevel},
        {"detail accounts", unitFile(accounting::detailAccountTable()), detailAccounts},
        {"detail balances", detailPath(), detailRows},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::expectUnreadTableReported(module().session, c.damaged, module().password(), c.read);
    }
}

TEST_F(DetailOpeningTest, ANewPeriodIsSeededOnceAndSavesChangeItsRows) {
    addDetail("应付账款", "乙公司", "假");
    addDetail("应付账款", "丙公司", "假");
    std::vector<accounting::DetailOpeningAccount> accounts;
    ASSERT_TRUE(accounting::openDetailBalanceAccounts(module(), OpeningMode::CarryIn, accounts).ok);
    const accounting::DetailOpeningAccount payable{"应付账款", "假"};
    std::vector<accounting::DetailOpeningRow> rows;
    ASSERT_TRUE(accounting::loadDetailBalances(module(), OpeningMode::CarryIn, period_, payable, rows).ok);
    ASSERT_EQ(rows.size(), 2u);
    // Joined, the cells read name, debit, credit and balance: a seeded row holds "0" in each
    // amount, not a blank.
    EXPECT_EQ(rows[1].detail + rows[1].debit + rows[1].credit + rows[1].balance, "丙公司000");
    // The zeros are written to the table on loading, not merely shown.
    ASSERT_EQ(records(detailPath()).size(), 2u);

    // The direction decides the order of subtraction: 假 gives 90 - 40 = 50, 真 gives 100 - 250 =
    // -150. A balance on the opposite side stays negative and is not an error.
    EXPECT_EQ(accounting::detailBalanceText("假", "40", "90"), "50");
    EXPECT_EQ(accounting::detailBalanceText("真", "100", "250"), "-150");
    ASSERT_TRUE(accounting::saveDetailBalance(module(), OpeningMode::CarryIn, period_, "应付账款", "丙公司", "假", "40",
                                              "90", "50")
                    .ok);
    ASSERT_TRUE(accounting::loadDetailBalances(module(), OpeningMode::CarryIn, period_, payable, rows).ok);
    ASSERT_EQ(rows.size(), 2u);  // listed again, not seeded anew
    EXPECT_EQ(rows[1].balance, "50");
    // 乙公司 still has its seeded 0, so the sum is 0 + 50.
    EXPECT_EQ(accounting::sumDetailBalances(rows), "50");
    const auto stored = records(detailPath());
    // Still two records: the save changed the seeded row of 丙公司 instead of adding a third.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].at("借方金额") + "/" + stored[1].at("贷方金额") + "/" + stored[1].at("方向"), "40/90/假");
}

TEST_F(DetailOpeningTest, YearToDateSeedsAndSavesDetailOpeningLines) {
    addColumn("管理费用", "工资");
    const accounting::DetailOpeningAccount costs{"管理费用", "真"};
    const OpeningPeriod july{"2025", "7"};
    std::vector<accounting::DetailOpeningRow> rows;
    ASSERT_TRUE(accounting::loadDetailBalances(module(), OpeningMode::YearToDate, july, costs, rows).ok);
    ASSERT_EQ(rows.size(), 1u);  // no detail accounts: one row per column
    ASSERT_TRUE(accounting::saveDetailBalance(module(), OpeningMode::YearToDate, july, "管理费用", "工资", "真", "30",
                                              "10", "20")
                    .ok);
    const auto lines = records(module().ctx.voucherStorePath);
    // Loading seeded this line in the voucher store and saving changed it, so there is one line
    // and not two.
    ASSERT_EQ(lines.size(), 1u);
    // For an account with columns only, the column's name takes the place of the detail account.
    EXPECT_EQ(lines[0].at("核算科目") + "/" + lines[0].at("明细科目"), "管理费用/工资");
    EXPECT_EQ(lines[0].at("余额"), "20");
    EXPECT_EQ(lines[0].at(accounting::kColumnKind), "假");
}

TEST_F(DetailOpeningTest, SaveRefusals) {
    // Each case spoils one input and keeps the others valid, so the message shows which check
    // refused it. In the last one 假 gives 1 - 0 = 1, which does not match the balance 2.
    const struct {
        OpeningPeriod period;
        const char *account, *detail, *direction, *debit, *credit, *balance, *message;
    } cases[] = {
        {period_, "应付账款", "乙公司", "", "1", "0", "1", "请选择科目方向"},
        {{"2024", ""}, "应付账款", "乙公司", "假", "0", "1", "1", "请填写上年（月）余额时间"},
        {period_, "", "乙公司", "假", "0", "1", "1", "请选择总账科目名称"},
        {period_, "应付账款", "", "假", "0", "1", "1", "请选择明细科目名称"},
        {period_, "应付账款", "乙公司", "假", "0", "1", "2", "数据填列错误"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(accounting::saveDetailBalance(module(), OpeningMode::CarryIn, c.period, c.account, c.detail,
                                                c.direction, c.debit, c.credit, c.balance)
                      .message(),
                  c.message);
    // The refusals come before the table is touched: it does not exist here, yet the messages
    // speak of the inputs, and no file is made.
    EXPECT_FALSE(rt::exists(detailPath()));
}

}  // namespace
}  // namespace accountingtest
