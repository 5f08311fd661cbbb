/*
 * Checks the daily bill sequence on its own: reading it out of a number, composing a number, and
 * finding the next one from the dates and numbers in the held and kept tables. Both tables count
 * together, so a new bill goes past the highest number in either, and a read that fails gives no
 * value.
 */
#include "bills/core/entry/bill_sequence.h"

#include <gtest/gtest.h>

#include "party_tables_fixture.h"

namespace {

using bills::billNumberSequence;
using bills::nextSequenceAfter;

// A missing "t" gives no value and a "t" without digits gives 0; the two must not be mixed up.
TEST(BillNumberSequence, ReadsTheItemAfterTheLowerCaseT) {
    struct Case {
        const char* number;
        std::optional<long long> expected;
    } cases[] = {
        {"PF260315t12", 12},  {"XT260315t4", 4}, {"CT260315t7", 7}, {"RT260101t1", 1},
        {"CG0007", std::nullopt}, {"XT260315", std::nullopt}, {"LS260315t", 0}, {"LS260315tx", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(billNumberSequence(c.number), c.expected) << c.number;
}

TEST(BillNumberSequence, NextIsOneAboveTheHighestWhateverTheType) {
    EXPECT_EQ(nextSequenceAfter({"PF260315t3", "LS260315t9"}), 10);
    EXPECT_EQ(nextSequenceAfter({"CG0007"}), 1);
    EXPECT_EQ(nextSequenceAfter({}), 1);
    EXPECT_EQ(bills::composeBillNumber("PF", "2026", "03", "15", 12), "PF260315t12");
}

class BillSequenceTablesTest : public billstest::PartyTablesFixture {
protected:
    void makeBills(const std::string& path, const std::vector<std::pair<rt::DateTime, std::string>>& bills) {
        std::vector<std::vector<rt::Value>> rows;
        for (const auto& [d, n] : bills) rows.push_back({rt::Value(d), rt::Value(n)});
        makeTable(path, {{"日期", rt::FieldKind::DateTime, 0}, {"单据号", rt::FieldKind::Text, 30}}, rows);
    }
    // The paths are passed in by the test, so it decides which tables share the sequence.
    std::string next(const std::vector<std::string>& paths) {
        return bills::nextBillSequence(session_, paths, password_, day_).value_or("<error>");
    }
    rt::DateTime day_{2026, 3, 15};
    const std::string held_ = "xsk\\lszdt.edb", kept_ = "xsk\\bjbfspltt.edb";
};

// Times are ignored and other days are left out: 3 and 9 on the day give 10, and with bills just
// on the days around it the count starts again at 1.
TEST_F(BillSequenceTablesTest, CountsOnlyTheBillsOfTheDay) {
    makeBills(kept_, {{{2026, 3, 15, 9, 30}, "PF260315t3"}, {{2026, 3, 15}, "LS260315t9"}, {{2026, 3, 14}, "PF260314t20"}});
    makeBills(held_, {});
    EXPECT_EQ(next({held_, kept_}), "10");

    makeBills(kept_, {{{2026, 3, 14}, "PF260314t5"}, {{2026, 3, 16}, "PF260316t6"}});
    EXPECT_EQ(next({held_, kept_}), "1");
}

TEST_F(BillSequenceTablesTest, HeldAndKeptBillsShareOneSequence) {
    // A held bill's number is taken: the next bill of the day goes past it even though no kept
    // bill has it yet, and past a kept bill even though no held bill has it.
    makeBills(held_, {{day_, "LS260315t3"}});
    // The absent kept table counts as one without bills, so the held 3 alone leads to 4.
    EXPECT_EQ(next({held_, kept_}), "4");  // this year's kept table does not exist yet
    makeBills(kept_, {{day_, "PF260315t7"}});
    EXPECT_EQ(next({held_, kept_}), "8");
    EXPECT_EQ(bills::billNumberTaken(session_, {held_, kept_}, password_, "PF260315t7"), true);
    EXPECT_EQ(bills::billNumberTaken(session_, {held_, kept_}, password_, "PF260315t8"), false);
}

TEST_F(BillSequenceTablesTest, UnreadableTableMakesNoNumber) {
    makeBills(held_, {{day_, "LS260315t3"}});
    EXPECT_FALSE(bills::nextBillSequence(session_, {held_}, "wrong", day_));
    // False here means an empty optional: whether the number is taken could not be found out.
    EXPECT_FALSE(bills::billNumberTaken(session_, {held_}, "wrong", "LS260315t3"));
}

}  // namespace
