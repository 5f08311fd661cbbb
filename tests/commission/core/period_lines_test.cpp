// The selection of a period's kept sales lines and bills and their grouping.
#include <gtest/gtest.h>

#include <cmath>

#include "kept_sales_fixture.h"
#include "runtime/data/paths.h"
#include "support/query_plans.h"

namespace commissiontest {
namespace {

// These cases write sales rows and bill headers into year tables, read them back through
// selectPeriodLines and selectPeriodBills, and check dates, signs, order and failures. A selection
// returns its rows together with a result, so a period without sales can be told from a table that
// would not open. The fixture supplies the session, the folder and the password that the
// selections share. The grouping cases at the end need no tables: they pass lines built in memory
// to groupPeriodLines and check the totals and their texts.
class PeriodLines : public KeptSalesFixture {};

// The times of day are chosen to test the end bound: the end is midnight on 2 January, yet XT001
// at 8:00 that day must be included. Only the calendar day of the end counts.
TEST_F(PeriodLines, APeriodTakesItsCalendarDaysFromEveryYearItSpansWithReturnsNegated) {
    lines({
        {day(2025, 12, 30, 23, 59), "LS001", "甲", "衬衫", "A", 100, 2},
        {day(2025, 12, 29), "LS002", "甲", "衬衫", "A", 999, 9},  // before the period
        {day(2026, 1, 2, 8, 0), "XT001", "乙", "衬衫", "A", 60, 1.2},
        {day(2026, 1, 2), "XT002", "乙", "袜子", "B", 0, 0},
        {day(2026, 1, 3), "PF001", "乙", "袜子", "B", 50, 1},      // after the period
    });
    const auto sel = commission::selectPeriodLines(session, kSalesFolder, kPassword, day(2025, 12, 30, 12), day(2026, 1, 2));
    ASSERT_TRUE(sel.result.ok) << sel.result.message();
    // Three of the five rows remain: one from the 2025 table, then two from the 2026 table in
    // their stored order. The indexes below rely on that count and order.
    ASSERT_EQ(sel.lines.size(), 3u);
    EXPECT_EQ(sel.lines[0].number, "LS001");
    EXPECT_DOUBLE_EQ(sel.lines[0].amount, 100);
    EXPECT_EQ(sel.lines[1].number, "XT001");
    EXPECT_DOUBLE_EQ(sel.lines[1].amount, -60);
    EXPECT_DOUBLE_EQ(sel.lines[1].commission, -1.2);
    // A zero return stays a plain zero, so no "-0" can come of it.
    EXPECT_FALSE(std::signbit(sel.lines[2].amount));
    // Negating a stored 0 would give -0.0, which compares equal to 0, so the sign bit and the text
    // are checked instead of the value.
    EXPECT_EQ(commission::sumText(sel.lines[2].amount), "0");

    // Start after end reads nothing; a year with no tables adds nothing.
    EXPECT_TRUE(commission::selectPeriodLines(session, kSalesFolder, kPassword, day(2026, 1, 3), day(2026, 1, 2)).lines.empty());
    // An absent year is a success with no lines, unlike a year table that is there but fails to
    // open.
    const auto none = commission::selectPeriodLines(session, kSalesFolder, kPassword, day(2030, 1, 1), day(2030, 2, 1));
    EXPECT_TRUE(none.result.ok);
    EXPECT_TRUE(none.lines.empty());
}

// A month's lines and bills are found through the kept tables' date keys: the commission and the
// salaries of a month read that month, not the year.
TEST_F(PeriodLines, AMonthIsReadThroughTheDateKeys) {
    ensureYear(2026);
    for (const common::TableDef* def : {&bills::keptLineTable(), &bills::keptHeaderTable()}) {
        std::vector<std::vector<rt::Value>> records;
        for (int i = 0; i < 360; ++i) {
            // The month cycles by 12 and the day by 28, so every date is valid, even in February.
            // March takes i = 2, 14, ... 350, which is 30 of the 360 rows and the count expected
            // below.
            std::vector<rt::Value> v = blankRecord(*def);
            set(*def, v, bills::kKeptDate, day(2026, 1 + i % 12, 1 + i % 28));
            set(*def, v, bills::kKeptNumber, "LS" + std::to_string(i));
            records.push_back(std::move(v));
        }
        const std::string path =
            (def == &bills::keptLineTable() ? bills::keptLinePath : bills::keptHeaderPath)(kSalesFolder, "bjbf");
        ASSERT_TRUE(session.open(path, kPassword)) << session.lastError();
        // The appends are grouped in one batch, and its commit must succeed before the rows are
        // counted on by the selections.
        rt::TableBatch batch = session.batch();
        for (const auto& r : records) ASSERT_TRUE(session.append(r)) << session.lastError();
        ASSERT_TRUE(batch.commit());
        session.close(path);
    }
    // Both selections run inside the callback, so the plans collected belong to them and not to
    // the filling above.
    const auto plans = testsupport::queryPlansOf([&] {
        EXPECT_EQ(commission::selectPeriodLines(session, kSalesFolder, kPassword, day(2026, 3, 1), day(2026, 3, 31)).lines.size(), 30u);
        EXPECT_EQ(commission::selectPeriodBills(session, kSalesFolder, kPassword, day(2026, 3, 1), day(2026, 3, 31)).bills.size(), 30u);
    });
    // One year and two selections make two statements, one per table. A further query per row or
    // per month would show up here.
    ASSERT_EQ(plans.size(), 2u);
    // The plan must search a key with a lower bound on the date column. Wrapping that column in an
    // expression, or dropping the key, would turn the search into a scan while the row counts
    // above still passed.
    EXPECT_TRUE(testsupport::everyPlanSearches(plans, "key_", "f1>?")) << testsupport::shownPlans(plans);
}

TEST_F(PeriodLines, EveryFieldOfALineAndABillIsReadFromItsOwnColumn) {
    // The text values all differ, so two swapped columns cannot pass unnoticed. The numbers differ
    // as well: amount 250, commission 5, ratio 0.02.
    lines({{day(2026, 3, 5, 9, 30), "LS101", "甲公司", "羊毛衫", "张三", 250, 5, "李四", 0.02}});
    headers({{day(2026, 3, 5, 9, 30), "LS101", "甲公司", "张三", 250, 5, "250$200$50$0$0$0"}});
    const auto sel = commission::selectPeriodLines(session, kSalesFolder, kPassword, day(2026, 3, 1), day(2026, 3, 31));
    ASSERT_TRUE(sel.result.ok) << sel.result.message();
    ASSERT_EQ(sel.lines.size(), 1u);
    const commission::PeriodLine& l = sel.lines[0];
    EXPECT_EQ(l.date, day(2026, 3, 5, 9, 30));
    EXPECT_EQ(std::vector<std::string>({l.number, l.party, l.goodsName, l.person, l.link}),
              std::vector<std::string>({"LS101", "甲公司", "羊毛衫", "张三", "李四"}));
    EXPECT_DOUBLE_EQ(l.amount, 250);
    EXPECT_DOUBLE_EQ(l.ratio, 0.02);
    EXPECT_DOUBLE_EQ(l.commission, 5);
    // Start and end are the same midnight, and the bill of 9:30 is still found: a one-day period
    // covers the whole day.
    const auto bills = commission::selectPeriodBills(session, kSalesFolder, kPassword, day(2026, 3, 5), day(2026, 3, 5));
    ASSERT_EQ(bills.bills.size(), 1u);
    const commission::PeriodBill& b = bills.bills[0];
    EXPECT_EQ(b.date, day(2026, 3, 5, 9, 30));
    EXPECT_EQ(std::vector<std::string>({b.number, b.party, b.person, b.settlement}),
              std::vector<std::string>({"LS101", "甲公司", "张三", "250$200$50$0$0$0"}));
    EXPECT_DOUBLE_EQ(b.amount, 250);
    EXPECT_DOUBLE_EQ(b.commission, 5);
}

// A year table that is there but cannot be read stops the selection with the message naming it,
// rather than passing for a period without sales, and is left as it was.
TEST_F(PeriodLines, ADamagedYearTableIsNamedAndLeftAsItWas) {
    // A good row inside the period is stored first, so an empty selection below can only come from
    // the failed read.
    lines({{day(2026, 3, 5), "LS101", "甲", "衬衫", "A", 100, 2}});
    const std::string path = bills::keptLinePath(kSalesFolder, common::yearToLetters(2026));
    for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
        SCOPED_TRACE(testsupport::tableDamageName(damage));
        // The damage lasts for one pass of the loop. The wrong-password check after the loop needs
        // the intact file back, since it expects a different message.
        const testsupport::DamagedTableFile damaged(path, damage, kPassword);
        const auto sel = commission::selectPeriodLines(session, kSalesFolder, kPassword, day(2026, 3, 1), day(2026, 3, 31));
        EXPECT_FALSE(sel.result.ok);
        EXPECT_EQ(sel.result.message(), common::damagedTableMessage(path));
        EXPECT_TRUE(sel.lines.empty());
        // Reading must not repair, recreate or otherwise rewrite the file it failed to open.
        EXPECT_TRUE(damaged.untouched());
    }
    // A wrong password on an intact table is reported as such, with the file's native path, and
    // not as damage.
    const auto wrong = commission::selectPeriodLines(session, kSalesFolder, "other", day(2026, 3, 1), day(2026, 3, 31));
    EXPECT_FALSE(wrong.result.ok);
    EXPECT_EQ(wrong.result.message(), "打开表（" + rt::nativePath(path) + "）失败：密码错误");
}

// Returns are stored with positive figures, and the XT number makes them negative: 120 and 2.4 are
// read as -120 and -2.4.
TEST_F(PeriodLines, BillHeadersNegateAReturnsAmountAndCommission) {
    headers({
        {day(2026, 3, 1), "LS001", "甲", "A", 300, 6, "300$300$0$0$0$0"},
        {day(2026, 3, 2), "XT001", "甲", "A", 120, 2.4, "120$0$120$0$0$0"},
    });
    const auto sel = commission::selectPeriodBills(session, kSalesFolder, kPassword, day(2026, 3, 1), day(2026, 3, 31));
    ASSERT_EQ(sel.bills.size(), 2u);
    EXPECT_DOUBLE_EQ(sel.bills[1].amount, -120);
    EXPECT_DOUBLE_EQ(sel.bills[1].commission, -2.4);
    EXPECT_EQ(sel.bills[0].settlement, "300$300$0$0$0$0");
    EXPECT_EQ(sel.bills[0].person, "A");
}

// Six lines make four blocks in the order B, A, "B " and the empty name. Sorting the names or
// trimming them would change both the count and the positions checked here.
TEST(PeriodLineGrouping, BlocksAndGroupsKeepTheOrderOfFirstOccurrenceAndCompareNamesExactly) {
    std::vector<commission::PeriodLine> lines(6);
    const std::pair<std::string, std::string> keys[] = {{"B", "袜子"}, {"A", "衬衫"}, {"B", "衬衫"},
                                                        {"B ", "袜子"}, {"", "帽子"}, {"B", "袜子"}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i].person = keys[i].first;
        lines[i].goodsName = keys[i].second;
        // Amounts run from 10 to 60, so a total tells which lines went into it. B with 袜子 has the
        // first and last lines, 10 + 60 = 70; its 衬衫 line adds 30, which makes the block 100.
        lines[i].amount = 10.0 * static_cast<double>(i + 1);
        lines[i].commission = 1;
    }
    // The two member pointers choose the field that names a block and the field that keys the
    // groups inside it.
    const auto blocks = commission::groupPeriodLines(lines, &commission::PeriodLine::person, &commission::PeriodLine::goodsName);
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[0].name, "B");
    ASSERT_EQ(blocks[0].groups.size(), 2u);
    EXPECT_EQ(blocks[0].groups[0].key, "袜子");
    EXPECT_DOUBLE_EQ(blocks[0].groups[0].amount, 70);
    EXPECT_DOUBLE_EQ(blocks[0].groups[0].commission, 2);
    EXPECT_DOUBLE_EQ(blocks[0].amount, 100);
    EXPECT_EQ(blocks[2].name, "B ");  // a trailing blank makes another name
    EXPECT_EQ(blocks[3].name, "");    // the empty name is a block of its own
    EXPECT_EQ(commission::blockNamed(blocks, "A").groups.size(), 1u);
    // Names are case sensitive, and a name without a block gives one with no groups, so callers
    // can read it without a check first.
    EXPECT_TRUE(commission::blockNamed(blocks, "a").groups.empty());
}

TEST(PeriodLineGrouping, SumTextsNeverShowNoiseOrNegativeZero) {
    EXPECT_EQ(commission::sumText(0.1 + 0.2), "0.3");
    // The difference is about -1e-10, which rounds to a negative zero. The sign has to be dropped
    // after rounding, not before.
    EXPECT_EQ(commission::sumText(100.0 - 100.0000000001), "0");
    EXPECT_EQ(commission::sumText(-0.0), "0");
    EXPECT_EQ(commission::sumText(-12.5), "-12.5");
}

}  // namespace
}  // namespace commissiontest
