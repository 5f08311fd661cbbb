// The payee list: what each cashier holds since the last hand-over, from the shift work table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "cashier_fixture.h"
#include "support/unread_table.h"

namespace cashiertest {
namespace {

using Texts = std::vector<std::vector<std::string>>;

// Takes the in-memory path: combinedRows joins both lists with the money-out amounts negated,
// payeeSummary adds them up per payee. Each text row is the payee, then receivable, cash, credit,
// card, points, gift and the cash taken over.
Texts summaryTexts(const std::vector<cashier::CashierRecord>& in, const std::vector<cashier::CashierRecord>& out) {
    Texts t;
    for (const auto& s : cashier::payeeSummary(cashier::combinedRows(in, out))) t.push_back(cashier::payeeSummaryTexts(s));
    return t;
}

// Whether a payee gets a row depends on the size of the cash sum alone: 300 on credit without cash
// gives none, while -15 does. The limit itself counts as zero, so 1e-7 drops out and 2e-7 shows.
TEST(PayeeSummary, OneRowPerPayeeWhoHoldsCashInFirstRowOrder) {
    struct Case {
        const char* what;
        std::vector<cashier::CashierRecord> in, out;
        Texts rows;
    };
    // In the first case A's receivable is 420 + 300 - 70 = 650 and the cash 420 - 70 = 350. B's
    // transfer of 90 shows twice, as cash and as cash taken over, but adds nothing to the
    // receivable.
    const std::vector<Case> cases = {
        {"cash sale, credit sale and a payment; a successor who took over",
         {row("A", "LS1", 420, 420), row("A", "LS2", 300, 0, 300), transfer("B", 90, "C")},
         {row("A", "CG1", 70, 70)},
         {{"A", "650", "350", "300", "0", "0", "0", "0"}, {"B", "0", "90", "0", "0", "0", "0", "90"}}},
        {"all on credit: no cash, no row", {row("A", "LS1", 300, 0, 300)}, {}, {}},
        {"payments above the takings: a negative row", {row("A", "LS1", 10, 10)}, {row("A", "CG1", 25, 25)},
         {{"A", "-15", "-15", "0", "0", "0", "0", "0"}}},
        {"a balance of exactly 1e-7 is zero", {row("A", "LS1", 0, 1e-7)}, {}, {}},
        {"a balance just above 1e-7 shows", {row("A", "LS1", 0, 2e-7)}, {},
         {{"A", "0", "0.0000002", "0", "0", "0", "0", "0"}}},
        {"names differ in case: two payees", {row("a", "LS1", 1, 1), row("A", "LS2", 2, 2)}, {},
         {{"a", "1", "1", "0", "0", "0", "0", "0"}, {"A", "2", "2", "0", "0", "0", "0", "0"}}},
        {"an empty payee has a row of its own", {row("", "LS1", 5, 5)}, {},
         {{"", "5", "5", "0", "0", "0", "0", "0"}}},
        {"only the cash of a transfer counts",
         {[] {
             // The receivable of 650 and the credit of 300 are set so that the sums can be seen to
             // pass over them; of this row only the 90 may come through.
             auto t = transfer("B", 90, "A");
             t.receivable = 650;
             t.credit = 300;
             return t;
         }()},
         {}, {{"B", "0", "90", "0", "0", "0", "0", "90"}}},
        {"a transfer row with 收款 clear and a 收款 row that is no transfer count nowhere",
         {row("A", cashier::kHandoverDocNo, 0, 40), row("A", "LS1", 5, 5, 0, 0, 0, 0, true), row("A", "LS2", 1, 1)},
         {}, {{"A", "1", "1", "0", "0", "0", "0", "0"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(summaryTexts(c.in, c.out), c.rows);
    }
}

// A suite of its own, because gtest wants all tests of one suite to share a fixture class and
// PayeeSummary already uses plain TEST.
class PayeeSummaryTable : public CashierFixture {};

// The seven sums of a payee, for a comparison to the last bit.
struct PayeeSumsBits {
    // Copies the sums into one array of doubles, so that memcmp sees nothing but the numbers: no
    // payee name and no padding.
    explicit PayeeSumsBits(const cashier::PayeeSums& s)
        : values{s.receivable, s.cash, s.credit, s.card, s.points, s.gift, s.takenOver} {}
    double values[7];
};

// Names come in the order of their first row, money in before money out. The empty payee is left
// out here, though the payee list gives it a row, and the third path, where this test puts no
// table, adds nothing.
TEST_F(PayeeSummaryTable, TheHandingChoicesComeFromBothLiveTablesEachNameOnce) {
    add(paths.cashInTable, {row("A", "LS1", 1, 1), row("", "LS2", 1, 1), transfer("B", 5), row("A", "LS3", 1, 1)});
    add(paths.cashOutTable, {row("C", "CG1", 2, 2), row("B", "CG2", 2, 2)});
    EXPECT_EQ(cashier::payeesOf(session, {paths.cashInTable, paths.cashOutTable, "dzk\\none.edb"}, kPassword, nullptr),
              (std::vector<std::string>{"A", "B", "C"}));
}

// The error pointer is null, so only the empty result is checked here; a table that exists but
// cannot be read is a different case, tested below.
TEST_F(PayeeSummaryTable, AMissingWorkTableGivesNoRows) {
    EXPECT_TRUE(cashier::payeeSummary(session, "lsk\\none.edb", kPassword, nullptr).empty());
}

// A table that is there but cannot be read is a failure the caller is told, with the file named,
// not a list without payees; the readers of every table of the hand-over say it alike.
TEST_F(PayeeSummaryTable, AnUnreadableTableIsAFailureNotAnEmptyList) {
    add(paths.cashInTable, {row("A", "LS1", 1, 1), transfer("B", 5)});
    add(paths.cashOutTable, {row("C", "CG1", 2, 2)});
    // The work table is built while both live tables can still be read, because the first reader
    // below goes to the work table and not to them.
    ASSERT_TRUE(cashier::buildCashierWorkTable(session, paths.cashInTable, paths.cashOutTable, paths.shiftWorkTable,
                                               kPassword));
    const struct {
        const char* what;
        // The table made unreadable for this reader. For the handing choices it is the second of
        // the two paths, so a failure met after the first table has given its names is covered
        // too.
        std::string damagedFile;
        std::function<bool(std::string*)> read;  // true when it gave rows
    } readers[] = {
        {"the payee sums", paths.shiftWorkTable,
         [&](std::string* e) { return !cashier::payeeSummary(session, paths.shiftWorkTable, kPassword, e).empty(); }},
        {"the handing choices", paths.cashOutTable,
         [&](std::string* e) {
             return !cashier::payeesOf(session, {paths.cashInTable, paths.cashOutTable}, kPassword, e).empty();
         }},
        {"the overview", paths.cashInTable,
         [&](std::string* e) {
             const auto o = cashier::shiftOverview(session, paths.cashInTable, paths.cashOutTable, kPassword, e);
             // Either list counts as a result, so an overview that is only half filled is also
             // caught.
             return !o.payees.empty() || !o.choices.empty();
         }},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.what);
        testsupport::expectUnreadTableReported(session, r.damagedFile, kPassword, r.read);
    }
}

// The window's overview read from the live tables gives what the work table and the payee walk
// give, to the last bit and in the same order.
TEST_F(PayeeSummaryTable, TheOverviewOfTheLiveTablesEqualsTheWorkTableSums) {
    struct Case {
        const char* what;
        std::vector<cashier::CashierRecord> in, out;
    };
    // Values such as 0.1, 0.2 and 0.3 have no exact binary form, so adding them in another order
    // can change the last bit. A has rows at both ends of the money-in list and one in money out,
    // which makes the order of adding matter.
    const std::vector<Case> cases = {
        {"both tables",
         {row("A", "LS1", 0.1, 0.1), transfer("B", 90, "A"), row("", "LS2", 3, 3), row("C", "LS3", 0.2, 0.2, 0.7),
          row("A", "LS4", 1e-9, 0.3)},
         {row("B", "CG1", 0.3, 0.3, 0, 1, 2, 3), row("D", "CG2", 5, 5), row("A", "CG3", 0.1, 0.1)}},
        {"money in only", {row("A", "LS1", 1, 1), row("B", "LS2", 2, 2)}, {}},
        {"money out only", {}, {row("A", "CG1", 1, 1), row("A", "CG2", 2, 0)}},
        {"neither", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& path : {paths.cashInTable, paths.cashOutTable}) {
            rt::TableSession s;
            // empty() deletes the rows and returns whether that worked. From the second case on
            // the tables still hold the rows of the case before, which would otherwise be added to
            // the new sums.
            ASSERT_TRUE(s.open(path, kPassword) && s.empty());
        }
        add(paths.cashInTable, c.in);
        add(paths.cashOutTable, c.out);
        ASSERT_TRUE(cashier::buildCashierWorkTable(session, paths.cashInTable, paths.cashOutTable, paths.shiftWorkTable,
                                                   kPassword));
        const auto overview = cashier::shiftOverview(session, paths.cashInTable, paths.cashOutTable, kPassword, nullptr);
        const auto sums = cashier::payeeSummary(session, paths.shiftWorkTable, kPassword, nullptr);
        // Stops the test on unequal sizes, since the loop below uses one index for both lists.
        ASSERT_EQ(overview.payees.size(), sums.size());
        for (std::size_t i = 0; i < sums.size(); ++i) {
            EXPECT_EQ(overview.payees[i].payee, sums[i].payee);
            EXPECT_EQ(cashier::payeeSummaryTexts(overview.payees[i]), cashier::payeeSummaryTexts(sums[i]));
            // The text comparison could hide a difference in the last bit, so these three sums are
            // compared as bytes as well. The first element names std::pair and thereby fixes the
            // type for the two braced ones after it.
            for (auto [a, b] : {std::pair{overview.payees[i].cash, sums[i].cash},
                                {overview.payees[i].receivable, sums[i].receivable},
                                {overview.payees[i].takenOver, sums[i].takenOver}})
                EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
        }
        // The choices are not simply the names in the payee list: in the first case the empty
        // payee holds 3 and has a row there, but is no choice.
        EXPECT_EQ(overview.choices, cashier::payeesOf(session, {paths.cashInTable, paths.cashOutTable}, kPassword, nullptr));
    }
}

// The sums read off the work table are the sums of the rows written, to the last bit, whatever
// order the tables keep their fields in: the walk finds each field by name.
TEST_F(PayeeSummaryTable, TheWorkTableSumsAreTheSumsOfItsRecords) {
    // LS4 has 收款 set without being a transfer, so its 0.3 must not count; if it did, A would keep
    // cash and appear as a fourth row. A's card amount of 0.3 does not earn a row either.
    const std::vector<cashier::CashierRecord> in = {row("A", "LS1", 0.1, 0.1, 0, 0.3), transfer("B", 90, "A"),
                                                    row("", "LS2", 3, 3, 0, 0, 0.5, 0.25), row("C", "LS3", 0.2, 0.2, 0.7),
                                                    row("A", "LS4", 1e-9, 0.3, 0, 0, 0, 0, true)};
    const std::vector<cashier::CashierRecord> out = {row("B", "CG1", 0.3, 0.3, 0, 1, 2, 3), row("A", "CG3", 0.1, 0.1)};
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "fields in reverse order" : "fields in their own order");
        for (const auto& path : {paths.cashInTable, paths.cashOutTable}) {
            // A copy, so reversing it changes the layout of the new table only and not the codec's
            // own field order, which is needed again below.
            auto fields = common::RecordCodec<cashier::CashierRecord>::table().fields;
            if (reversed) std::reverse(fields.begin(), fields.end());
            // Creating the table again also drops the rows of the first pass. A new table has no
            // password yet, so it is opened with an empty one before the password is set.
            ASSERT_TRUE(session.createTable(path, fields) && session.open(path, "") && session.setPassword(kPassword));
            for (const auto& r : path == paths.cashInTable ? in : out) {
                const auto values = common::RecordCodec<cashier::CashierRecord>::values(r);
                const auto& names = common::RecordCodec<cashier::CashierRecord>::table().fields;
                std::vector<std::pair<std::string, rt::Value>> named;
                // values() follows the codec's field order, so names and values are paired by
                // index in that order; replace then finds the fields by name, wherever the table
                // keeps them.
                for (std::size_t i = 0; i < names.size(); ++i) named.emplace_back(names[i].name, values[i]);
                ASSERT_TRUE(session.appendBlank() && session.replace(named)) << session.lastError();
            }
            session.close(path);
        }
        ASSERT_TRUE(cashier::buildCashierWorkTable(session, paths.cashInTable, paths.cashOutTable, paths.shiftWorkTable,
                                                   kPassword));
        const auto read = cashier::payeeSummary(session, paths.shiftWorkTable, kPassword, nullptr);
        // The reference is summed from the records in memory and never touches a table, so the
        // field order cannot affect it.
        const auto summed = cashier::payeeSummary(cashier::combinedRows(in, out));
        ASSERT_EQ(read.size(), 3u);
        ASSERT_EQ(read.size(), summed.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].payee, summed[i].payee);
            const PayeeSumsBits a(read[i]), b(summed[i]);
            EXPECT_EQ(std::memcmp(a.values, b.values, sizeof a.values), 0) << read[i].payee;
        }
        // A's payment cancels its takings and leaves A out; B's row holds the money-out amounts
        // negated and the cash taken over.
        EXPECT_EQ(cashier::payeeSummaryTexts(read[0]),
                  (std::vector<std::string>{"B", "-0.3", "89.7", "0", "-1", "-2", "-3", "90"}));
    }
}

}  // namespace
}  // namespace cashiertest
