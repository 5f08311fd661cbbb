// The cost allocation of one multi-column voucher line and the allocation schemes it applies: the
// amount by the account's side, the correction in whole 分, the line's row of the work table, and
// fpfa.edb read, made and rewritten.

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "allocation_fixture.h"
#include "common/core/table_store.h"
#include "support/table_fixture.h"
#include "support/test_seed.h"

namespace accountingtest {
namespace {

using namespace accounting;
using common::Fen;

using CostAllocationTest = AllocationFixture;

// The amount is debit minus credit for 真 and the reverse for 假, so an entry on the opposite side
// comes out negative: a credit of 1000 is -1000 for 真 and 1000 for 假. A line with both sides
// filled has no amount at all, which is nullopt and not 5 - 3 = 2.
TEST_F(CostAllocationTest, AmountIsSeenFromTheAccountsSide) {
    struct Case {
        double debit, credit;
        const char* direction;
        std::optional<double> amount;
    };
    for (const Case& c : std::vector<Case>{{1000, 0, "真", 1000},
                                           {0, 1000, "真", -1000},
                                           {0, 1000, "假", 1000},
                                           {5, 0, "假", -5},
                                           {5, 3, "真", std::nullopt}}) {
        SCOPED_TRACE(std::to_string(c.debit) + "/" + std::to_string(c.credit) + c.direction);
        EXPECT_EQ(allocationAmount(request(c.debit, c.credit, c.direction)), c.amount);
    }
}

// The shares are whole 分, so sums compare exactly. For {3, 3, 5} and 10 the sum is 11: the excess
// of 1 comes off the first 3, giving {2, 3, 5}. For {40, 40, 40} and 10 the excess is 110, more
// than one share can give, so 40 and 40 go to 0 and the last gives the remaining 30. Negative
// amounts mirror this, and an empty list stays empty since there is no column to take the amount.
TEST_F(CostAllocationTest, CorrectionInWholeFenFollowsTheAmountsSign) {
    struct Case {
        std::vector<Fen> shares;
        Fen amount;
        std::vector<Fen> corrected;
    };
    const std::vector<Case> cases{
        {{333, 333, 333}, 1000, {334, 333, 333}},      // a shortfall to the first column
        {{0, 333, 333, 333}, 1000, {1, 333, 333, 333}}, // even one whose share is 0
        {{200, 200}, 500, {300, 200}},
        {{3, 3, 5}, 10, {2, 3, 5}},                     // an excess off the first share above it
        {{-3, -3, -5}, -10, {-2, -3, -5}},              // a negative amount: the first share below d
        {{-60, 0}, -50, {-50, 0}},
        {{0, 0, 0}, -250, {-250, 0, 0}},                // no scheme row: all of it to the first
        {{40, 40, 40}, 10, {0, 0, 10}},                 // no share takes it alone: left to right
        {{-40, -40, -40}, -10, {0, 0, -10}},
        {{30, 30}, 0, {0, 0}},
        {{}, 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.shares) + " to " + std::to_string(c.amount));
        EXPECT_EQ(correctAllocationDifference(c.shares, c.amount), c.corrected);
    }
}

// Checks the two rules over random input instead of chosen cases. The seed is put in the trace so
// a failing round can be run again.
TEST_F(CostAllocationTest, CorrectedSharesAlwaysAddUpAndNeverCrossZeroWhenSpread) {
    const unsigned seed = testsupport::testSeed(20261215);
    SCOPED_TRACE(testsupport::seedTrace(seed));
    std::mt19937 gen(seed);
    std::uniform_int_distribution<Fen> share(-500, 500), amount(-2000, 2000);
    // At least one share, because an empty list cannot add up to an amount other than 0.
    std::uniform_int_distribution<int> width(1, 6);
    for (int round = 0; round < 2000; ++round) {
        std::vector<Fen> shares(static_cast<size_t>(width(gen)));
        for (Fen& s : shares) s = share(gen);
        const Fen a = amount(gen);
        const std::vector<Fen> out = correctAllocationDifference(shares, a);
        // Counting the changed shares tells the two ways of correcting apart. A single changed
        // share may cross zero: one share of 100 with an amount of -200 has to become -200.
        Fen total = 0, changed = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            total += out[i];
            if (out[i] != shares[i]) ++changed;
        }
        ASSERT_EQ(total, a) << ::testing::PrintToString(shares);
        // More than one share changes only when the difference is spread, and then none changes sign.
        if (changed > 1)
            for (size_t i = 0; i < out.size(); ++i) ASSERT_GE(out[i] * shares[i], 0) << ::testing::PrintToString(shares);
    }
}

TEST_F(CostAllocationTest, SchemeSharesAreRoundedAndCorrectedWithoutAsking) {
    struct Case {
        double amount;
        std::vector<double> ratios, shares;
    };
    for (const Case& c : std::vector<Case>{{-0.10, {25, 25, 50}, {-0.02, -0.03, -0.05}},  // a credit, 真
                                           {0.10, {25, 25, 50}, {0.02, 0.03, 0.05}},     // the same, 假
                                           {10, {33.33, 33.33, 33.34}, {3.34, 3.33, 3.33}},
                                           {10, {0, 33.33, 33.33, 33.34}, {0.01, 3.33, 3.33, 3.33}},
                                           {-7.5, {0, 0}, {-7.5, 0}}}) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(schemeAllocation(c.amount, c.ratios), c.shares);
    }
    // Ties the first case to its source: a credit of 0.10 on a debit-side account is the amount
    // -0.10.
    EXPECT_EQ(allocationAmount(request(0, 0.10, kDebitSide)), -0.10);
}

// 2 + 2 misses 5 by 1, so the mismatch is flagged and the corrected shares come back with it for
// the caller to use. Shares that add up are returned as typed.
TEST_F(CostAllocationTest, TypedSharesAreCorrectedOnlyWhenTheyMissTheAmount) {
    const AllocationCheck wrong = checkAllocationTotal(5, {2, 2, 0});
    EXPECT_TRUE(wrong.mismatch);
    EXPECT_EQ(wrong.shares, (std::vector<double>{3, 2, 0}));
    const AllocationCheck right = checkAllocationTotal(5, {2.5, 2.5, 0});
    EXPECT_FALSE(right.mismatch);
    EXPECT_EQ(right.shares, (std::vector<double>{2.5, 2.5, 0}));
}

TEST_F(CostAllocationTest, OnlyTheSaveWritesTheLinesRowAndItKeepsTheBalance) {
    AllocationLine line;
    ASSERT_TRUE(loadAllocationLine(fx_, kPassword, request(5, 0), &line));
    EXPECT_EQ(line.columns(), (std::vector<std::string>{"工资", "房租", "水电"}));
    // With no stored row for the line, the template's columns still come back, each with a share
    // of 0.
    EXPECT_EQ(line.shares(), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(line.values[4].text(), "办公");
    EXPECT_EQ(work(), "") << "opening the window writes nothing";

    ASSERT_TRUE(saveAllocationRow(fx_, kPassword, request(5, 0), {3, 2, 0}));
    // Ten fixed values come before the shares: summary at index 4, debit at 5, credit at 6,
    // balance at 7, line number at 8 and direction at 9. The shares 3, 2, 0 follow in column
    // order.
    EXPECT_EQ(work(), "2026|3|15|7|办公|5|0|0|2|真|3|2|0;");

    // A balance the row holds stays; a changed line shows its stored shares under its new values.
    const std::string path = allocationWorkTablePath("管理费用");
    ASSERT_TRUE(fx_.open(path, kPassword));
    // The empty condition matches every row, and the count of 1 confirms that the save made just
    // one.
    ASSERT_EQ(fx_.replaceWhere({}, {{kBalance, rt::Value(9.0)}}), 1);
    fx_.close(path);
    AllocationRequest changed = request(8, 0);
    changed.summary = "水电费";
    ASSERT_TRUE(loadAllocationLine(fx_, kPassword, changed, &line));
    // The stored shares still add up to 5 although the line is now 8. Loading shows them as they
    // are and corrects nothing.
    EXPECT_EQ(line.shares(), (std::vector<double>{3, 2, 0}));
    EXPECT_EQ(line.values[4].text(), "水电费");
    EXPECT_EQ(line.values[7].number(), 9);
    ASSERT_TRUE(saveAllocationRow(fx_, kPassword, changed, {0, 0, 8}));
    // The row is found again although summary and debit changed, so neither is part of its
    // identity. The save replaces the shares and keeps the balance of 9.
    EXPECT_EQ(work(), "2026|3|15|7|水电费|8|0|9|2|真|0|0|8;");

    // Another line of the voucher gets a row of its own.
    AllocationRequest other = request(0, 4, kDebitSide);
    // Only the line number sets this request's place in the voucher apart from the earlier one,
    // and that is enough for a second row.
    other.lineNumber = 3;
    ASSERT_TRUE(saveAllocationRow(fx_, kPassword, other, {-4, 0, 0}));
    EXPECT_EQ(work(), "2026|3|15|7|水电费|8|0|9|2|真|0|0|8;2026|3|15|7|办公|0|4|0|3|真|-4|0|0;");
}

// Unlike the scheme table, which the first save creates, the work table has to exist already. Load
// and save both fail without it, and neither leaves a new file behind.
TEST_F(CostAllocationTest, AMissingWorkTableIsReportedNotMade) {
    ASSERT_TRUE(rt::deleteFile(allocationWorkTablePath("管理费用")));
    AllocationLine line;
    EXPECT_FALSE(loadAllocationLine(fx_, kPassword, request(5, 0), &line).ok);
    EXPECT_FALSE(saveAllocationRow(fx_, kPassword, request(5, 0), {5, 0, 0}).ok);
    EXPECT_FALSE(rt::exists(allocationWorkTablePath("管理费用")));
}

// ---- Schemes ----------------------------------------------------------------------------------------

TEST_F(CostAllocationTest, AMissingSchemeTableReadsAsEmptyAndTheFirstSaveMakesIt) {
    const std::string fpfa = allocationSchemeTable().pathIn(folder());
    ASSERT_TRUE(rt::deleteFile(fpfa));
    EXPECT_TRUE(schemeNamesInTableOrder(place(), "管理费用").empty());
    EXPECT_TRUE(sortedSchemeNames(place(), "管理费用").empty());
    // The result has one ratio per requested column even when there is no table, so callers can
    // match it to the columns by index.
    EXPECT_EQ(schemeRatios(place(), "管理费用", "甲", {"工资", "房租"}), (std::vector<double>{0, 0}));
    // Checked before the first save: reading alone must not create the file.
    EXPECT_FALSE(rt::exists(fpfa));

    const common::RuleResult saved =
        saveAllocationScheme(place(), "管理费用", "甲", {{"工资", "62.5"}, {"房租", "37.5"}, {"水电", ""}});
    ASSERT_TRUE(saved) << saved.message();
    EXPECT_EQ(saved.message(), kSchemeSaved);
    ASSERT_TRUE(fx_.open(fpfa, kPassword)) << "made with the table password";
    // The blank share of 水电 is stored as a row with 0, not left out.
    EXPECT_EQ(testsupport::dump(fx_), "管理费用|甲|工资|62.5;管理费用|甲|房租|37.5;管理费用|甲|水电|0;");
    fx_.close(fpfa);
    // Ratios are looked up by name in the order asked for. 水电 has a stored 0, 工资 has 62.5, and 电话
    // is not in the scheme and also gives 0.
    EXPECT_EQ(schemeRatios(place(), "管理费用", "甲", {"水电", "工资", "电话"}), (std::vector<double>{0, 62.5, 0}));
}

TEST_F(CostAllocationTest, SaveRefusesAnEmptyNameAndSharesThatMissOneHundred) {
    // The default message serves the rows refused for their sum. Rows refused for an unreadable or
    // out-of-range share name their own.
    struct Case {
        std::vector<SchemeShareText> rows;
        bool ok;
        const char* message = kSchemeSharesNot100;
    };
    // A share that is no percentage would be read as 0 (or pass a sum of 100 with -50 and 150), so
    // it is refused before the sum is looked at.
    for (const Case& c : std::vector<Case>{{{{"工资", "60"}, {"房租", "39.99"}}, false},
                                           {{{"工资", "50.7"}, {"房租", "50.9"}}, false},
                                           {{{"工资", "33.3"}, {"房租", "33.3"}, {"水电", "33.4"}}, true},
                                           {{{"工资", "100"}, {"房租", "abc"}}, false, "填写有误：分配比例"},
                                           {{{"工资", "-50"}, {"房租", "150"}}, false, "填写有误：分配比例"},
                                           {{{"工资", "100"}, {"房租", ""}}, true},
                                           {{}, false}}) {
        // All cases save under the same name, so each accepted one replaces the last. 50.7 and
        // 50.9 are refused although their whole parts add up to 100, and 33.3 + 33.3 + 33.4 passes
        // despite binary fractions.
        const common::RuleResult r = saveAllocationScheme(place(), "管理费用", "乙", c.rows);
        EXPECT_EQ(r.ok, c.ok) << ::testing::PrintToString(c.rows.size()) << " rows";
        if (!c.ok) EXPECT_EQ(r.message(), c.message);
    }
    EXPECT_EQ(saveAllocationScheme(place(), "管理费用", "", {{"工资", "100"}}).message(), kSchemeNameMissing);
    // A name of 41 characters is too long and is refused, even with shares that add up to 100.
    EXPECT_FALSE(saveAllocationScheme(place(), "管理费用", std::string(41, 'x'), {{"工资", "100"}}).ok);
    // The last accepted save had two rows, 工资 and a blank 房租. The refused empty list after it did
    // not clear them, and the three rows of the earlier save are gone.
    EXPECT_EQ(schemeRows(place(), "管理费用", "乙").size(), 2u) << "the last good save stands whole";
}

TEST_F(CostAllocationTest, SavingANameReplacesThatSchemeOnlyAndNamesAreListedOnce) {
    ASSERT_TRUE(saveAllocationScheme(place(), "管理费用", "乙", {{"工资", "50"}, {"房租", "50"}}));
    ASSERT_TRUE(saveAllocationScheme(place(), "管理费用", "甲", {{"工资", "100"}}));
    ASSERT_TRUE(saveAllocationScheme(place(), "销售费用", "乙", {{"运费", "100"}}));
    ASSERT_TRUE(saveAllocationScheme(place(), "管理费用", "乙", {{"房租", "70"}, {"水电", "30"}}));

    const auto rows = schemeRows(place(), "管理费用", "乙");
    // Two rows and not four: the old 工资 and 房租 rows went before the new ones were written. The
    // scheme of the same name under 销售费用 is untouched.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].detail, "房租");
    EXPECT_EQ(rows[1].share, 30);
    EXPECT_EQ(schemeRows(place(), "销售费用", "乙").size(), 1u);
    // 乙 was saved first but comes second, because saving it again put its rows at the end. It has
    // two rows and is still listed once.
    EXPECT_EQ(schemeNamesInTableOrder(place(), "管理费用"), (std::vector<std::string>{"甲", "乙"}));
    ASSERT_TRUE(saveAllocationScheme(place(), "销售费用", "z", {{"运费", "100"}}));
    ASSERT_TRUE(saveAllocationScheme(place(), "销售费用", "a", {{"运费", "100"}}));
    EXPECT_EQ(schemeNamesInTableOrder(place(), "销售费用"), (std::vector<std::string>{"乙", "z", "a"}));
    // The same three names as in table order, now sorted: a and z come before 乙.
    EXPECT_EQ(sortedSchemeNames(place(), "销售费用"), (std::vector<std::string>{"a", "z", "乙"}));
}

// A scheme table that is there but cannot be read is no account without schemes: every reader
// names the file, and the ratios are not to be applied.
TEST_F(CostAllocationTest, ADamagedSchemeTableIsNamedByEveryReader) {
    // Real rows are saved first, so an empty answer below comes from the damage and not from a
    // scheme that was never there.
    ASSERT_TRUE(saveAllocationScheme(place(), "管理费用", "甲", {{"工资", "62.5"}, {"房租", "37.5"}}));
    const std::string file = place().schemePath();
    using Read = std::function<bool(std::string*)>;  // true when it read nothing
    // Each entry wraps one reader and reports whether it came back with nothing. For the ratios,
    // nothing is a 0 for the one column asked, so only the error text tells it from a real 0.
    const Read reads[] = {
        [&](std::string* e) { return schemeNamesInTableOrder(place(), "管理费用", e).empty(); },
        [&](std::string* e) { return sortedSchemeNames(place(), "管理费用", e).empty(); },
        [&](std::string* e) { return schemeRows(place(), "管理费用", "甲", e).empty(); },
        [&](std::string* e) {
            return schemeRatios(place(), "管理费用", "甲", {"工资"}, e) == std::vector<double>{0};
        },
    };
    for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
        SCOPED_TRACE(testsupport::tableDamageName(damage));
        // Tables are closed before the damage and after each reader, so that no reader is served
        // from a table opened earlier.
        fx_.closeAll();
        const testsupport::DamagedTableFile damaged(file, damage, kPassword);
        for (size_t i = 0; i < std::size(reads); ++i) {
            std::string error;
            EXPECT_TRUE(reads[i](&error)) << i;
            EXPECT_EQ(error, common::damagedTableMessage(file)) << i;
            fx_.closeAll();
        }
    }
}

// Two results that look alike must stay apart: without a template there is no list and the refusal
// says why, while a template with only the fixed fields gives a valid, empty list.
TEST_F(CostAllocationTest, ColumnsComeFromTheAccountsTemplate) {
    common::RuleResult refusal;
    EXPECT_EQ(allocationColumns(place(), "管理费用", &refusal), (std::vector<std::string>{"工资", "房租", "水电"}));
    EXPECT_FALSE(allocationColumns(place(), "财务费用", &refusal));
    EXPECT_EQ(refusal.message(), kNoColumnTemplate);
    makeTable(ledgerTemplatePath(folder(), "财务费用"), multiColumnLedgerFields({}));
    EXPECT_EQ(allocationColumns(place(), "财务费用", &refusal), std::vector<std::string>{});
}

}  // namespace
}  // namespace accountingtest
