// The shift hand-over: its checks, the people it asks to confirm, and the one transaction that
// archives the handing cashier's rows and gives the successor the cash.

#include <gtest/gtest.h>

#include "cashier_fixture.h"
#include "runtime/data/file_ops.h"

namespace cashiertest {
namespace {

// X and Y are left out on purpose: the tests use them as people who are no operators. Each run
// keeps a pointer to this list, so it has to outlive the runs.
const Operators kOperators({{"A", "a1"}, {"B", "b1"}, {"C", "c1"}, {"D", "d1"}});

class ShiftHandover : public CashierFixture {
protected:
    // A: a cash sale of 420, a credit sale of 300 and a cash payment of 70; B: 90 taken over.
    void shopOfTwoCashiers() {
        add(paths.cashInTable, {row("A", "LS1", 420, 420), row("A", "LS2", 300, 0, 300), transfer("B", 90, "C")});
        add(paths.cashOutTable, {row("A", "CG1", 70, 70)});
    }
    // Rebuilds the work table before reading it, because payeeSummary reads the stored copy and
    // would otherwise show the state of the previous build.
    std::vector<std::vector<std::string>> list() {
        EXPECT_TRUE(cashier::buildCashierWorkTable(session, paths.cashInTable, paths.cashOutTable, paths.shiftWorkTable,
                                                   kPassword));
        std::vector<std::vector<std::string>> t;
        for (const auto& s : cashier::payeeSummary(session, paths.shiftWorkTable, kPassword, nullptr))
            t.push_back(cashier::payeeSummaryTexts(s));
        return t;
    }
    // Runs the hand-over as the operator, answering each password prompt from the list in turn
    // (nullopt cancels); the prompts asked land in asked.
    common::RuleResult hand(const cashier::HandoverEntry& entry, const std::string& operatorName,
                            std::vector<std::optional<std::string>> answers = {}) {
        cashier::HandoverRun run;
        run.entry = entry;
        run.loggedInOperator = operatorName;
        run.operators = &kOperators;
        // The date given to the transfer row when the entry leaves its own date empty.
        run.today = {2026, 5, 6};
        // The closure keeps its own copy of the answers and a counter that moves on with each
        // prompt, hence mutable. A prompt beyond the end of the list is answered as cancelled, so
        // an unexpected question cannot pass unnoticed.
        run.ask = [this, answers, n = std::size_t{0}](const std::string& prompt) mutable -> std::optional<std::string> {
            asked.push_back(prompt);
            return n < answers.size() ? answers[n++] : std::nullopt;
        };
        return cashier::handOverShift(session, paths, kPassword, run);
    }
    static cashier::HandoverEntry entry(const std::string& handing, const std::string& successor,
                                        const std::string& receivable, const std::string& cash,
                                        const std::string& opening = "", const std::string& date = "") {
        // The entry has the date first, while this helper takes it last so that it can be left
        // out; the order here must follow the members of HandoverEntry.
        return {date, handing, successor, receivable, cash, opening};
    }
    // Grows over all calls of hand() within a test, so a test that runs several hand-overs clears
    // it before each.
    std::vector<std::string> asked;
};

// An empty handing name together with an opening cash starts a shift: there are no rows to archive
// and nobody to hand over. The successor is the logged-in operator, so no password is asked.
TEST_F(ShiftHandover, OpeningAShiftForTheOperatorAsksNothingAndWritesOneTransferRow) {
    const auto r = hand(entry("", "A", "", "", "260"), "A");
    ASSERT_TRUE(r.ok) << r.message();
    EXPECT_TRUE(asked.empty());
    const auto in = rows(paths.cashInTable);
    ASSERT_EQ(in.size(), 1u);
    EXPECT_EQ(in[0].docNo, "交班移交");
    EXPECT_EQ(in[0].partner, "");
    EXPECT_EQ(in[0].payee, "A");
    EXPECT_EQ(in[0].cash, 260);
    EXPECT_TRUE(in[0].received);
    EXPECT_EQ(in[0].date, (rt::DateTime{2026, 5, 6}));
    // The 260 shows as cash and as cash taken over, but not as receivable.
    EXPECT_EQ(list(), (std::vector<std::vector<std::string>>{{"A", "0", "260", "0", "0", "0", "0", "260"}}));
    EXPECT_TRUE(rows(paths.cashInArchive).empty());
}

TEST_F(ShiftHandover, HandingOverArchivesTheCashiersRowsAndGivesTheSuccessorTheCash) {
    shopOfTwoCashiers();
    EXPECT_EQ(list(), (std::vector<std::vector<std::string>>{{"A", "650", "350", "300", "0", "0", "0", "0"},
                                                             {"B", "0", "90", "0", "0", "0", "0", "90"}}));
    const auto r = hand(entry("A", "B", "650", "350", "", "2026年5月5日"), "A", {"b1"});
    ASSERT_TRUE(r.ok) << r.message();
    EXPECT_EQ(asked, (std::vector<std::string>{"请输入接班人登陆密码"}));
    // All of A's rows move, also the credit sale that brought no cash.
    EXPECT_EQ(cashOf(paths.cashInArchive), (std::vector<double>{420, 0}));
    EXPECT_EQ(cashOf(paths.cashOutArchive), (std::vector<double>{70}));
    const auto in = rows(paths.cashInTable);
    ASSERT_EQ(in.size(), 2u);
    // B's own transfer of 90 stays in the live table as the first row; the new transfer is
    // appended after it.
    const auto& handed = in[1];
    EXPECT_EQ(handed.docNo, "交班移交");
    EXPECT_EQ(handed.partner, "A");
    EXPECT_EQ(handed.payee, "B");
    EXPECT_TRUE(handed.received);
    EXPECT_EQ(handed.date, (rt::DateTime{2026, 5, 5}));
    // The transfer row records all of A's sums, net of the payment of 70, although only its cash
    // counts for B afterwards.
    EXPECT_EQ(std::vector<double>({handed.receivable, handed.cash, handed.credit, handed.card, handed.points, handed.gift}),
              std::vector<double>({650, 350, 300, 0, 0, 0}));
    // B now holds 90 + 350 = 440, all of it taken over. The 650 and the 300 on the transfer row do
    // not reach B's sums.
    EXPECT_EQ(list(), (std::vector<std::vector<std::string>>{{"B", "0", "440", "0", "0", "0", "0", "440"}}));
}

// The amounts handed over are summed again from the live tables and not taken from the entry: 650
// + 25 = 675 and 350 + 25 = 375.
TEST_F(ShiftHandover, ASalePostedAfterTheListWasShownGoesOverWithItsCash) {
    shopOfTwoCashiers();
    const auto shown = list();
    add(paths.cashInTable, {row("A", "LS3", 25, 25)});
    // The panel still shows 650 and 350.
    ASSERT_TRUE(hand(entry("A", "B", shown[0][1], shown[0][2]), "A", {"b1"}).ok);
    const auto in = rows(paths.cashInTable);
    ASSERT_EQ(in.size(), 2u);
    EXPECT_EQ(in[1].receivable, 675);
    EXPECT_EQ(in[1].cash, 375);
    EXPECT_EQ(cashOf(paths.cashInArchive), (std::vector<double>{420, 0, 25}));
}

TEST_F(ShiftHandover, EachPersonWhoIsNotTheOperatorConfirmsWithHisPassword) {
    struct Case {
        const char* what;
        std::string operatorName, handing, successor;
        std::vector<std::optional<std::string>> answers;
        std::vector<std::string> asked;
        bool ok;
        std::string message;
    };
    const std::string s = "请输入接班人登陆密码", h = "请输入交班人登陆密码";
    // The successor is asked before the handing cashier. An unknown successor therefore stops the
    // run before any prompt, while an unknown handing cashier is noticed only after the successor
    // has confirmed.
    const std::vector<Case> cases = {
        {"the successor is the operator", "B", "A", "B", {"a1"}, {h}, true, ""},
        {"the handing cashier is the operator", "A", "A", "B", {"b1"}, {s}, true, ""},
        {"a third operator is asked both", "C", "A", "B", {"b1", "a1"}, {s, h}, true, ""},
        {"a wrong successor password", "A", "A", "B", {"a1"}, {s}, false, "密码错误，不能交接"},
        {"a wrong handing password", "C", "A", "B", {"b1", "b1"}, {s, h}, false, "密码错误，不能交接"},
        {"a cancelled prompt stops quietly", "A", "A", "B", {std::nullopt}, {s}, false, ""},
        {"a successor who is no operator stops quietly", "A", "A", "X", {}, {}, false, ""},
        {"a handing cashier who is no operator stops quietly", "C", "Y", "B", {"b1"}, {s}, false, ""},
        {"equal names", "A", "A", "A", {}, {}, false, "交接班人相同，不能交接"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        asked.clear();
        // A successful case moves rows into the archives, so all four tables are cleared before
        // the next one; empty() deletes the rows.
        for (const auto& path : {paths.cashInTable, paths.cashOutTable, paths.cashInArchive, paths.cashOutArchive}) {
            rt::TableSession t;
            ASSERT_TRUE(t.open(path, kPassword));
            ASSERT_TRUE(t.empty());
        }
        shopOfTwoCashiers();
        // Y gets a row of his own, so that a lack of rows is not what stops his case.
        add(paths.cashInTable, {row("Y", "LS9", 5, 5)});
        const auto before = dumpAll();
        const auto r = hand(entry(c.handing, c.successor, "650", "350"), c.operatorName, c.answers);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.message(), c.message);
        EXPECT_EQ(asked, c.asked);
        if (!c.ok) {
            // A refused or cancelled hand-over must leave no trace, even when one of two passwords
            // was already right.
            EXPECT_EQ(dumpAll(), before);
        }
    }
}

TEST_F(ShiftHandover, TheEntryChecksComeInTheirOrder) {
    struct Case {
        const char* what;
        cashier::HandoverEntry entry;
        std::string message;
    };
    // Equal names are checked first, so two empty names fail even with an opening cash of 500.
    // Next comes the missing cashier without opening cash, then the amounts, where 0.00000005
    // still counts as zero and either amount alone is enough to pass.
    const std::vector<Case> cases = {
        {"both names empty", entry("", "", "", "", "500"), "交接班人相同，不能交接"},
        {"no cashier and no opening cash", entry("", "B", "", ""), "没有初始数据，不能交接"},
        {"nothing to hand over", entry("A", "B", "0", "0.00000005"), "交接数据为0，不能交接"},
        {"an opening cash lets zero amounts pass", entry("A", "B", "0", "0", "1"), ""},
        {"a due amount alone passes", entry("A", "B", "300", "0"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cashier::checkHandoverEntry(c.entry).message(), c.message);
    }
}

TEST_F(ShiftHandover, AFailureAtTheArchiveLeavesAllFourTablesAsTheyWere) {
    shopOfTwoCashiers();
    // An archive that refuses the rows: a table of another layout where the archive belongs.
    ASSERT_TRUE(rt::deleteFile(paths.cashInArchive));
    // The file has to exist, since a missing archive would simply be made anew. With the usual
    // password set it can be opened like a proper archive, and the mismatch lies in its fields.
    ASSERT_TRUE(session.createTable(paths.cashInArchive, {{"日期", rt::FieldKind::DateTime}}));
    ASSERT_TRUE(session.open(paths.cashInArchive, ""));
    ASSERT_TRUE(session.setPassword(kPassword));
    session.close(paths.cashInArchive);
    // Taken after the archive was replaced, so the comparison covers the hand-over alone.
    const auto before = dumpAll();
    const auto r = hand(entry("A", "B", "650", "350"), "A", {"b1"});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message(), "交接失败，数据未改变");
    EXPECT_EQ(dumpAll(), before);
}

// Unlike an archive of the wrong layout, one that is absent does not stop the hand-over: it is
// created, and A's payment of 70 lands in it.
TEST_F(ShiftHandover, AMissingArchiveIsMadeBeforeTheHandover) {
    shopOfTwoCashiers();
    ASSERT_TRUE(rt::deleteFile(paths.cashOutArchive));
    ASSERT_TRUE(hand(entry("A", "B", "650", "350"), "A", {"b1"}).ok);
    EXPECT_EQ(cashOf(paths.cashOutArchive), (std::vector<double>{70}));
}

}  // namespace
}  // namespace cashiertest
