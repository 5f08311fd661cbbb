// The goods statistics table over the collected lines sorted by code.

#include "statistics_fixture.h"

#include "common/core/table_store.h"
#include "support/table_fixture.h"

namespace stattest {
namespace {

using statistics::StatisticsGroup;
using Rows = std::vector<std::vector<std::string>>;

// Chains three steps: the ticked sources are collected into one work file, that file is sorted by
// code into a second, and the table is built from the second. Each step reads what the one before
// left on disk, so their order is fixed.
class GoodsTable : public StatisticsFixture {
protected:
    // Collects the period's lines of every source of the group and builds "全部商品".
    statistics::StatisticsTable allGoods(StatisticsGroup group, std::vector<bool> ticked) {
        auto c = statistics::collectStatisticsSources(session, request(group, std::move(ticked), {2026, 1, 1}, {2026, 1, 31}));
        // EXPECT and not ASSERT, because a fatal gtest check returns void and cannot stand in a
        // function that returns a table. After a failure here the later steps still run.
        EXPECT_TRUE(c.result.ok) << c.result.message();
        // A result of 0 passes too; -1 is the failure value, as the test without a collected file
        // shows.
        EXPECT_GE(statistics::sortCollectedLines(session, kPassword), 0) << session.lastError();
        return statistics::buildGoodsStatisticsTable(session, statistics::workPaths().sorted, kPassword, group, "颜色", "尺码");
    }
};

TEST_F(GoodsTable, ASaleAndItsReturnMakeOneRowInCodeOrderToABoldTotal) {
    // B02 goes in first, so the row order comes from the sort. A01 sells 3 for 30 and takes back 1
    // for 10: quantity 3 - 1 = 2, amount 20, profit 9 - 3 = 6, cost 20 - 6 = 14, average 20 / 2 =
    // 10.
    addLines("xsk", 2026, {line({2026, 1, 9}, "LS1", "B02", 7, 10, 1),
                           line({2026, 1, 5}, "LS2", "A01", 3, 30, 9),
                           line({2026, 1, 6}, "XT1", "A01", 1, 10, 3, 3),
                           line({2026, 1, 7}, "PF1", "C03", 2, 6, 1, 2),
                           line({2026, 1, 8}, "XT2", "C03", 2, 6, 1, 3)});
    const auto t = allGoods(StatisticsGroup::Sales, {true, true, true});
    const Rows expected{
        {"序号", "商品编号", "商品名称", "颜色", "尺码", "数量", "单位", "均价", "金额", "成本", "利润", "实际编号"},
        {"1", "A01", "商品A01", "", "", "2", "件", "10", "20", "14", "6", "A01"},
        {"2", "B02", "商品B02", "", "", "7", "件", "1.43", "10", "9", "1", "B02"},
        // A net quantity of 0 leaves the average price empty.
        {"3", "C03", "商品C03", "", "", "0", "件", "", "0", "0", "0", "C03"},
        {"", "累计", "", "", "", "9", "", "", "30", "23", "7", ""},
    };
    EXPECT_EQ(t.rows, expected);
    // Row 0 is the header and row 4 the total after three goods rows, so another goods in the data
    // would move the second index.
    EXPECT_EQ(t.boldRows, (std::vector<int>{0, 4}));
    // One width for each of the twelve columns, in header order. Colour, size and actual code get
    // 0 here, but their cells stay in the rows.
    EXPECT_EQ(t.widthPercent, (std::vector<double>{5, 17, 24, 0, 0, 8, 8, 8, 10, 8, 8, 0}));
}

TEST_F(GoodsTable, ReturnsOutweighingSalesAndLinesWithoutCode) {
    // XT1 keeps the default type number 1 and is still expected to be subtracted: A01 ends at 1 -
    // 3 = -2 pieces and 10 - 30 = -20.
    addLines("xsk", 2026, {line({2026, 1, 5}, "LS1", "A01", 1, 10, 2),
                           line({2026, 1, 6}, "XT1", "A01", 3, 30, 6),
                           line({2026, 1, 7}, "LS2", "", 2, 5, 1),
                           line({2026, 1, 8}, "LS3", "", 1, 5, 1)});
    const auto t = allGoods(StatisticsGroup::Sales, {true, false, true});
    ASSERT_EQ(t.rows.size(), 4u);
    // The empty code sorts first and forms one row of its own.
    EXPECT_EQ(t.rows[1][1], "");
    EXPECT_EQ(t.rows[1][5], "3");
    // The two lines without a code add up to 5 + 5 = 10 over 2 + 1 = 3 pieces, rounded to two
    // places.
    EXPECT_EQ(t.rows[1][7], "3.33");
    EXPECT_EQ(t.rows[2][1], "A01");
    EXPECT_EQ(t.rows[2][5], "-2");
    EXPECT_EQ(t.rows[2][8], "-20");
    // A negative quantity blanks the average just as 0 does, although -20 / -2 would give 10.
    EXPECT_EQ(t.rows[2][7], "");
}

// Over lines in another order a goods that comes back after another still makes one row, in the
// order the goods first appear.
TEST_F(GoodsTable, AGoodsThatComesBackAddsToItsFirstRow) {
    addLines("xsk", 2026, {line({2026, 1, 5}, "LS1", "B02", 1, 10, 2),
                           line({2026, 1, 6}, "LS2", "A01", 2, 20, 4),
                           line({2026, 1, 7}, "LS3", "B02", 3, 30, 6),
                           line({2026, 1, 8}, "LS4", "B02", 1, 5, 1)});
    // Collects directly instead of through allGoods, whose sort would bring the B02 lines together
    // and hide the case.
    auto c = statistics::collectStatisticsSources(session, request(StatisticsGroup::Sales, {true, false, false},
                                                                   {2026, 1, 1}, {2026, 1, 31}));
    ASSERT_TRUE(c.result.ok) << c.result.message();
    const auto t = statistics::buildGoodsStatisticsTable(session, statistics::workPaths().collected, kPassword,
                                                         StatisticsGroup::Sales, "颜色", "尺码");
    // B02 gathers its first, third and fourth lines: quantity 1 + 3 + 1 = 5, amount 45, profit 9,
    // cost 36, average 45 / 5 = 9. Grouping must not depend on equal codes being neighbours.
    const Rows expected{
        {"序号", "商品编号", "商品名称", "颜色", "尺码", "数量", "单位", "均价", "金额", "成本", "利润", "实际编号"},
        {"1", "B02", "商品B02", "", "", "5", "件", "9", "45", "36", "9", "B02"},
        {"2", "A01", "商品A01", "", "", "2", "件", "10", "20", "16", "4", "A01"},
        {"", "累计", "", "", "", "7", "", "", "65", "52", "13", ""},
    };
    EXPECT_EQ(t.rows, expected);
}

TEST_F(GoodsTable, PurchasesHaveNineColumnsAndNoProfit) {
    // The profits 99 and 7 must leave no trace in a purchase table. The return is taken off: 2 - 1
    // = 1 piece for 5 - 1 = 4.
    addLines("cgk", 2026, {line({2026, 1, 5}, "CG1", "A01", 2, 5, 99), line({2026, 1, 6}, "RT1", "A01", 1, 1, 7)});
    const auto t = allGoods(StatisticsGroup::Purchases, {true, true});
    const Rows expected{
        {"序号", "商品编号", "商品名称", "颜色", "尺码", "数量", "单位", "均价", "金额"},
        {"1", "A01", "商品A01", "", "", "1", "件", "4", "4"},
        {"", "累计", "", "", "", "1", "", "", "4"},
    };
    EXPECT_EQ(t.rows, expected);
    EXPECT_EQ(t.widthPercent.size(), 9u);
}

TEST_F(GoodsTable, AnEmptyOrMissingTableGivesHeaderAndZeroTotal) {
    // Neither a collection nor a sort has run in this test. A file that is missing counts as no
    // lines and still gets its total row.
    const auto t = statistics::buildGoodsStatisticsTable(session, statistics::workPaths().sorted, kPassword,
                                                         StatisticsGroup::Sales, "颜色", "尺码");
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[1], (std::vector<std::string>{"", "累计", "", "", "", "0", "", "", "0", "0", "0", ""}));
}

TEST_F(GoodsTable, WithoutACollectionNoEarlierSortedLinesShow) {
    addLines("xsk", 2026, {line({2026, 1, 5}, "LS1", "A01", 1, 10)});
    ASSERT_EQ(allGoods(StatisticsGroup::Sales, {true, true, true}).rows.size(), 3u);
    // The sorted file of the first run outlives its source at this point. The failed sort must
    // keep those old lines from showing, so the table drops from 3 rows to 2.
    ASSERT_TRUE(rt::deleteFile(statistics::workPaths().collected));
    EXPECT_EQ(statistics::sortCollectedLines(session, kPassword), -1);
    const auto t = statistics::buildGoodsStatisticsTable(session, statistics::workPaths().sorted, kPassword,
                                                         StatisticsGroup::Sales, "颜色", "尺码");
    EXPECT_EQ(t.rows.size(), 2u);
}

// Sorted or collected lines that are there but cannot be read are no lines: the table names the
// file and shows no figures, not a 累计 row of zeros.
TEST_F(GoodsTable, DamagedLinesGiveTheHeaderAndTheFileNamed) {
    addLines("xsk", 2026, {line({2026, 1, 5}, "LS1", "A01", 1, 10)});
    // A good run first proves that the files hold a line, so the lone header seen later comes from
    // the damage.
    ASSERT_EQ(allGoods(StatisticsGroup::Sales, {true, true, true}).rows.size(), 3u);
    const std::string header = statistics::goodsTableHeader(StatisticsGroup::Sales, "颜色", "尺码")[1];
    for (const bool collected : {false, true})
        for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
            const std::string file = collected ? statistics::workPaths().collected : statistics::workPaths().sorted;
            SCOPED_TRACE(file + " " + testsupport::tableDamageName(damage));
            // The session lets go of its tables before the file is damaged, and again before
            // untouched() checks it.
            session.closeAll();
            const testsupport::DamagedTableFile damaged(file, damage, kPassword);
            const auto t = collected ? statistics::buildCollectedGoodsTable(session, kPassword, StatisticsGroup::Sales,
                                                                            "颜色", "尺码")
                                     : statistics::buildGoodsStatisticsTable(session, file, kPassword,
                                                                             StatisticsGroup::Sales, "颜色", "尺码");
            EXPECT_EQ(t.error, common::damagedTableMessage(file));
            ASSERT_EQ(t.rows.size(), 1u);
            EXPECT_EQ(t.rows[0][1], header);
            session.closeAll();
            EXPECT_TRUE(damaged.untouched());
        }
}

TEST(AveragePrice, RoundsTheWrittenTexts) {
    struct Case {
        const char *quantity, *amount, *average;
    };
    // A quantity of 0, below 0 or as tiny as 0.00000001 gives an empty text. Otherwise 10 / 3
    // rounds to 3.33, and 5 / 2 is written 2.5 without a padding zero.
    for (const Case& c : {Case{"3", "10", "3.33"}, Case{"2", "5", "2.5"}, Case{"7", "10", "1.43"},
                          Case{"0", "10", ""}, Case{"-1", "10", ""}, Case{"0.00000001", "1", ""}}) {
        SCOPED_TRACE(c.quantity);
        EXPECT_EQ(statistics::averagePriceText(c.quantity, c.amount), c.average);
    }
}

}  // namespace
}  // namespace stattest
