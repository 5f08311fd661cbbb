// The collection of the kept lines of the ticked sources and a period into sjk.edb.

#include <cmath>

#include "runtime/data/file_ops.h"
#include "statistics_fixture.h"

namespace stattest {
namespace {

using statistics::StatisticsGroup;
using C = StatisticsFixture::Collected;

// Each test writes lines into year tables with addLines, runs collectStatisticsSources for a
// group, its ticked sources and a period, and reads the collected file back with collected(). The
// ticks stand in a fixed order: retail, wholesale, returns for sales; purchases, returns for
// purchases. Lines come out source by source and, within a source, year by year. A successful run
// replaces what the previous one collected, so several runs in one test can be compared without
// clearing anything.
class Collection : public StatisticsFixture {
protected:
    // A month of sales: retail, wholesale and a return, in posting order.
    void salesOfJanuary() {
        // The source of a line follows from the letters its number starts with: LS is retail, PF
        // wholesale and XT a return.
        addLines("xsk", 2026, {line({2026, 1, 5}, "LS26010501", "A01", 3, 30, 9),
                               line({2026, 1, 6}, "XT26010601", "A01", 1, 10, 3, 3),
                               line({2026, 1, 7}, "PF26010701", "B02", 2, 40, 8, 2),
                               line({2026, 1, 8}, "LS26010801", "B02", 1, 20, 4)});
    }
};

TEST_F(Collection, TitleAndReturnsFollowTheTickedSources) {
    salesOfJanuary();
    struct Case {
        std::vector<bool> ticked;
        std::string title;
        std::vector<C> lines;
    };
    // The title puts the ticked names, joined by 、, between 商品 and 综合统计表. The lines follow the
    // order of the sources, not of posting: the wholesale line of 7 January comes after the retail
    // line of 8 January. Beside another source a return is negated, so 1, 10, 3 becomes -1, -10,
    // -3.
    const std::vector<Case> cases{
        {{true, false, true},
         "商品零售、退货综合统计表",
         {{"LS26010501", 3, 30, 9}, {"LS26010801", 1, 20, 4}, {"XT26010601", -1, -10, -3}}},
        {{true, true, true},
         "商品零售、批发、退货综合统计表",
         {{"LS26010501", 3, 30, 9}, {"LS26010801", 1, 20, 4}, {"PF26010701", 2, 40, 8}, {"XT26010601", -1, -10, -3}}},
        {{false, true, true}, "商品批发、退货综合统计表", {{"PF26010701", 2, 40, 8}, {"XT26010601", -1, -10, -3}}},
        // Alone, the returns keep their values.
        {{false, false, true}, "商品退货综合统计表", {{"XT26010601", 1, 10, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const auto got = statistics::collectStatisticsSources(
            session, request(StatisticsGroup::Sales, c.ticked, {2026, 1, 1}, {2026, 1, 31}));
        ASSERT_TRUE(got.result.ok) << got.result.message();
        EXPECT_EQ(got.title, c.title);
        EXPECT_EQ(got.timeText, "时间：2026年1月1日-2026年1月31日");
        // An exact match also shows that nothing from the case before is left in the file.
        EXPECT_EQ(collected(), c.lines);
        EXPECT_EQ(got.lineCount, static_cast<int>(c.lines.size()));
    }
}

TEST_F(Collection, PurchaseReturnsAreNegativeOnlyBesidePurchases) {
    // Purchases have two ticks but keep the same sign rule: the return of 2 for 20 is collected as
    // -2 for -20 next to purchases and unchanged alone.
    addLines("cgk", 2026, {line({2026, 2, 1}, "CG26020101", "A01", 5, 50), line({2026, 2, 2}, "RT26020201", "A01", 2, 20)});
    auto both = statistics::collectStatisticsSources(session, request(StatisticsGroup::Purchases, {true, true}, {2026, 2, 1}, {2026, 2, 28}));
    EXPECT_EQ(both.title, "商品采购、退货综合统计表");
    EXPECT_EQ(collected(), (std::vector<C>{{"CG26020101", 5, 50, 0}, {"RT26020201", -2, -20, 0}}));
    auto alone = statistics::collectStatisticsSources(session, request(StatisticsGroup::Purchases, {false, true}, {2026, 2, 1}, {2026, 2, 28}));
    EXPECT_EQ(alone.title, "商品退货综合统计表");
    EXPECT_EQ(collected(), (std::vector<C>{{"RT26020201", 2, 20, 0}}));
}

TEST_F(Collection, TheEndDayCountsWholeAndMonth20NeverComesIn) {
    // LS1 is in the last minute of the end day and LS3 at the first instant of the start day, so
    // both count. LS2 is at midnight after the end and LS5 one second before the start, so neither
    // does. LS4 has a date inside the period and is left out for its 20 alone.
    addLines("xsk", 2026, {line({2026, 3, 31, 23, 59, 0}, "LS1", "A01", 1, 1),
                           line({2026, 4, 1, 0, 0, 0}, "LS2", "A01", 1, 1),
                           line({2026, 3, 1, 0, 0, 0}, "LS3", "A01", 1, 1),
                           line({2026, 3, 2}, "LS4", "A01", 1, 1, 0, 20),
                           line({2026, 2, 28, 23, 59, 59}, "LS5", "A01", 1, 1)});
    statistics::collectStatisticsSources(session, request(StatisticsGroup::Sales, {true, true, true}, {2026, 3, 1}, {2026, 3, 31}));
    EXPECT_EQ(collected(), (std::vector<C>{{"LS1", 1, 1, 0}, {"LS3", 1, 1, 0}}));
}

TEST_F(Collection, AReturnOfZeroStaysZero) {
    addLines("xsk", 2026, {line({2026, 1, 5}, "LS1", "A01", 1, 5), line({2026, 1, 6}, "XT1", "A01", 0, 0, 0)});
    statistics::collectStatisticsSources(session, request(StatisticsGroup::Sales, {true, false, true}, {2026, 1, 1}, {2026, 1, 31}));
    const auto lines = collected();
    ASSERT_EQ(lines.size(), 2u);
    // Negating a floating-point zero gives -0.0, which still compares equal to 0.0, so comparing
    // the lines as a whole would not notice it; signbit does.
    EXPECT_FALSE(std::signbit(lines[1].quantity));
    EXPECT_FALSE(std::signbit(lines[1].amount));
}

TEST_F(Collection, AStartAfterTheEndKeepsTheEarlierCollection) {
    salesOfJanuary();
    statistics::collectStatisticsSources(session, request(StatisticsGroup::Sales, {true, false, false}, {2026, 1, 1}, {2026, 1, 31}));
    const auto before = collected();
    // There has to be something collected already, or finding it unchanged below would show
    // nothing.
    ASSERT_EQ(before.size(), 2u);
    // The period is refused before the collected file is touched, and the result carries a message
    // but no title.
    const auto wrong = statistics::collectStatisticsSources(
        session, request(StatisticsGroup::Sales, {true, true, true}, {2026, 2, 1}, {2026, 1, 31}));
    EXPECT_FALSE(wrong.result.ok);
    EXPECT_EQ(wrong.result.message(), "时间填写错误，请修改");
    EXPECT_TRUE(wrong.title.empty());
    EXPECT_EQ(collected(), before);
}

TEST_F(Collection, APeriodReadsEveryYearItSpansEarlierYearFirst) {
    // LS0 and LS3 lie one day outside either end of the period, each in a different year's table,
    // so both limits are tested across the change of year.
    addLines("xsk", 2025, {line({2025, 12, 27}, "LS0", "A01", 1, 1), line({2025, 12, 28}, "LS1", "A01", 1, 1),
                           line({2025, 12, 30}, "XT1", "A01", 1, 1)});
    addLines("xsk", 2026, {line({2026, 1, 3}, "LS2", "A01", 1, 1), line({2026, 1, 2}, "XT2", "A01", 1, 1),
                           line({2026, 1, 4}, "LS3", "A01", 1, 1)});
    const auto got = statistics::collectStatisticsSources(
        session, request(StatisticsGroup::Sales, {true, false, true}, {2025, 12, 28}, {2026, 1, 3}));
    // Sources come before years: XT1 of December 2025 follows LS2 of January 2026, and within each
    // source 2025 comes first.
    EXPECT_EQ(collected(), (std::vector<C>{{"LS1", 1, 1, 0}, {"LS2", 1, 1, 0}, {"XT1", -1, -1, 0}, {"XT2", -1, -1, 0}}));
    EXPECT_EQ(got.lineCount, 4);
}

TEST_F(Collection, AMissingYearAddsNothingAndNoSourceIsSaid) {
    addLines("xsk", 2026, {line({2026, 1, 3}, "LS2", "A01", 1, 1)});
    // 2024 and 2025 have no tables.
    auto spanning = statistics::collectStatisticsSources(session, request(StatisticsGroup::Sales, {true, true, true}, {2024, 6, 1}, {2026, 1, 31}));
    EXPECT_TRUE(spanning.result.ok);
    EXPECT_EQ(collected(), (std::vector<C>{{"LS2", 1, 1, 0}}));
    // A year with no line table at all gives an empty sjk.edb with the kept-line fields.
    auto none = statistics::collectStatisticsSources(session, request(StatisticsGroup::Sales, {true, true, true}, {2030, 1, 1}, {2030, 1, 31}));
    EXPECT_TRUE(none.result.ok);
    EXPECT_TRUE(collected().empty());
    // Even with no lines found, the file must open and have the full set of fields, so that later
    // steps can read it like any other collection.
    ASSERT_TRUE(session.open(statistics::workPaths().collected, kPassword));
    EXPECT_EQ(session.fields().size(), bills::keptLineTable().fields.size());
    // The next collection writes the same file, so it is closed here first.
    session.close(statistics::workPaths().collected);
    // Ticking nothing counts as success with a message, not as a failure. LS2 falls inside this
    // period, so the empty result comes from the ticks, and the title is left with no source names
    // in it.
    auto unticked = statistics::collectStatisticsSources(session, request(StatisticsGroup::Sales, {false, false, false}, {2026, 1, 1}, {2026, 1, 31}));
    EXPECT_TRUE(unticked.result.ok);
    EXPECT_EQ(unticked.result.message(), "没有选择单据来源");
    EXPECT_EQ(unticked.title, "商品综合统计表");
    EXPECT_TRUE(collected().empty());
}

TEST_F(Collection, APeriodOfCenturiesIsWalkedOverTheYearTablesThatExist) {
    addLines("xsk", 2025, {line({2025, 12, 28}, "LS1", "A01", 1, 1)});
    addLines("xsk", 2026, {line({2026, 1, 3}, "LS2", "A01", 1, 1)});
    // Files that only look like year tables: no year's letters make these names.
    for (const char* stray : {"xsk\\xyzspltw.edb", "xsk\\jbjbspltw.edb", "xsk\\bjbfspltt.edb"})
        ASSERT_TRUE(rt::writeAll(stray, "x"));
    struct Case {
        rt::DateTime start, end;
        std::vector<int> years;
    };
    // Both ends limit the years found, however wide the period. In the last case the start is
    // after the end within 2026, so the list is empty although that year has a table.
    for (const Case& c : {Case{{1, 1, 1}, {9999, 12, 31}, {2025, 2026}}, Case{{2026, 1, 1}, {9999, 12, 31}, {2026}},
                          Case{{1, 1, 1}, {2025, 12, 31}, {2025}}, Case{{2027, 1, 1}, {9999, 12, 31}, {}},
                          Case{{2026, 2, 1}, {2026, 1, 1}, {}}})
        EXPECT_EQ(statistics::periodYearsWithTables("xsk", c.start, c.end, bills::keptLinePath), c.years)
            << c.start.year << "-" << c.end.year;
    const auto all = statistics::collectStatisticsSources(
        session, request(StatisticsGroup::Sales, {true, false, false}, {1, 1, 1}, {9999, 12, 31}));
    // The stray files hold just the letter x, so success here also shows that none of them stopped
    // the run.
    EXPECT_TRUE(all.result.ok) << all.result.message();
    EXPECT_EQ(collected(), (std::vector<C>{{"LS1", 1, 1, 0}, {"LS2", 1, 1, 0}}));
}

}  // namespace
}  // namespace stattest
