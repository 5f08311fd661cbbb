// Combining the live tables into the shift work table, and moving a cashier's rows to the archives.

#include <gtest/gtest.h>

#include "cashier/core/cash_doc_stats.h"
#include "cashier_fixture.h"
#include "support/query_plans.h"
#include "support/stored_dump.h"

namespace cashiertest {
namespace {

// Checks how the two live tables, money in and money out, are combined into the shift work table,
// and how one payee's rows move from them to the archives. Rows are written with add() or in a
// batch, the cashier function under test runs on them, and the outcome is read back as amounts in
// table order, as records, as dumps of whole tables or as the query plans used. Building the work
// table leaves its sources as they were and replaces what it held before, while archiving takes
// rows out of the live tables and returns them.
class CashierWork : public CashierFixture {};

TEST_F(CashierWork, TheWorkTableHoldsTheNegatedMoneyOutRowsThenTheMoneyInRows) {
    struct Case {
        const char* what;
        std::vector<cashier::CashierRecord> in, out;
        std::vector<double> cash;
        double sum;
    };
    // The expected amounts stand in work table order, money out first. In the first case 35.5 paid
    // out and 80 and 19.5 taken in give -35.5 + 80 + 19.5 = 64.
    const std::vector<Case> cases = {
        {"payment then two sales", {row("A", "LS1", 80, 80), row("A", "LS2", 19.5, 19.5)},
         {row("A", "CG1", 35.5, 35.5, 0, 0, 0, 0)}, {-35.5, 80, 19.5}, 64},
        {"no money out: a plain copy", {row("A", "LS1", 80, 80), row("B", "LS2", 7, 7)}, {}, {80, 7}, 87},
        {"both empty: no rows", {}, {}, {}, 0},
        {"money out only", {}, {row("B", "CG1", 3, 3)}, {-3}, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& path : {paths.cashInTable, paths.cashOutTable}) {
            rt::TableSession s;
            ASSERT_TRUE(s.open(path, kPassword));
            // empty() is an action here, not a question: it clears the table. The build leaves its
            // sources filled, so the rows of the case before would otherwise be counted again.
            ASSERT_TRUE(s.empty());
        }
        add(paths.cashInTable, c.in);
        add(paths.cashOutTable, c.out);
        // The second run builds over a work table that already has rows. The same result shows
        // that they are replaced and not added to.
        for (int run = 0; run < 2; ++run) {
            ASSERT_TRUE(cashier::buildCashierWorkTable(session, paths.cashInTable, paths.cashOutTable,
                                                       paths.shiftWorkTable, kPassword));
            EXPECT_EQ(cashOf(paths.shiftWorkTable), c.cash) << "run " << run + 1;
        }
        // This adds up the expected list, not the table, and so checks the case's own figures
        // against each other.
        double sum = 0;
        for (double x : c.cash) sum += x;
        EXPECT_DOUBLE_EQ(sum, c.sum);
    }
}

TEST_F(CashierWork, EveryAmountOfAMoneyOutRowIsNegatedAndTheOtherFieldsKept) {
    // The six amounts all differ, so a value negated into the wrong column would show.
    add(paths.cashOutTable, {row("A", "CG1", 10, 4, 6, 1, 2, 3)});
    ASSERT_TRUE(cashier::buildCashierWorkTable(session, paths.cashInTable, paths.cashOutTable, paths.shiftWorkTable,
                                               kPassword));
    const auto work = rows(paths.shiftWorkTable);
    ASSERT_EQ(work.size(), 1u);
    EXPECT_EQ(work[0].docNo, "CG1");
    EXPECT_EQ(work[0].payee, "A");
    EXPECT_EQ(std::vector<double>({work[0].receivable, work[0].cash, work[0].credit, work[0].card, work[0].points,
                                   work[0].gift}),
              std::vector<double>({-10, -4, -6, -1, -2, -3}));
}

TEST_F(CashierWork, ArchivingMovesOnlyThePayeesRowsInOrderTransfersIncluded) {
    // The transfer names A as payee and C as the one it came from. It is A's row and moves with
    // A's sales.
    add(paths.cashInTable, {row("A", "LS1", 1, 1), row("B", "LS2", 2, 2), transfer("A", 50, "C"), row("A", "LS3", 3, 3)});
    add(paths.cashOutTable, {row("B", "CG1", 4, 4), row("A", "CG2", 5, 5)});
    // The transaction spans all four tables, because a row leaves one and enters another. It is
    // opened before the move and committed after it, so the two halves are kept together.
    rt::TableTransaction tx = session.transaction(
        {paths.cashInTable, paths.cashOutTable, paths.cashInArchive, paths.cashOutArchive}, kPassword);
    ASSERT_TRUE(tx.active()) << tx.lastError();
    const auto moved = cashier::archiveCashierRows(session, paths, kPassword, "A");
    ASSERT_TRUE(moved.has_value()) << session.lastError();
    ASSERT_TRUE(tx.commit());
    EXPECT_EQ(moved->moneyIn.size(), 3u);
    EXPECT_EQ(moved->moneyOut.size(), 1u);
    // Sales 1 and 3 keep their places around the transfer of 50, and B's rows stay behind in the
    // live tables.
    EXPECT_EQ(cashOf(paths.cashInArchive), (std::vector<double>{1, 50, 3}));
    EXPECT_EQ(cashOf(paths.cashOutArchive), (std::vector<double>{5}));
    EXPECT_EQ(cashOf(paths.cashInTable), (std::vector<double>{2}));
    EXPECT_EQ(cashOf(paths.cashOutTable), (std::vector<double>{4}));

    // A cashier with no live rows changes nothing.
    const auto before = dumpAll();
    // Having nothing to move is a success: the result holds a value with no rows, whereas an empty
    // optional stands for a failure.
    EXPECT_TRUE(cashier::archiveCashierRows(session, paths, kPassword, "Z").has_value());
    EXPECT_EQ(dumpAll(), before);
}

// A cashier's rows are found through the payee key of tables that keep every row: a cashier's
// document list and the hand-over read that cashier's rows, not every cashier's since the start.
TEST_F(CashierWork, ACashiersRowsAreReadThroughThePayeeKey) {
    for (const std::string& path : {paths.cashInArchive, paths.cashInTable}) {
        rt::TableSession s;
        ASSERT_TRUE(s.open(path, kPassword));
        rt::TableBatch batch = s.batch();
        // The payee is one character, 'A' + i % 30, so 300 rows spread over 30 payees with 10
        // each. "C" gets i = 2, 32, ... 272, which is the 10 expected below.
        for (int i = 0; i < 300; ++i)
            ASSERT_TRUE(s.append(common::RecordCodec<cashier::CashierRecord>::values(
                row(std::string(1, static_cast<char>('A' + i % 30)), "LS" + std::to_string(i), 1, 1))));
        ASSERT_TRUE(batch.commit());
    }
    const auto listed = testsupport::queryPlansOf(
        [&] { EXPECT_EQ(cashier::payeeDocuments(session, paths.cashInArchive, kPassword, "C").rows.size(), 10u); },
        paths.cashInArchive);
    // f4 is the payee, the fourth field of the table. A plan that searches a key on it reads that
    // payee's rows, where a scan would pass over all 300.
    EXPECT_TRUE(testsupport::everyPlanSearches(listed, "key_", "f4=?")) << testsupport::shownPlans(listed);
    const auto moved = testsupport::queryPlansOf([&] {
        const auto rows = cashier::archiveCashierRows(session, paths, kPassword, "C");
        // An ASSERT inside the lambda leaves the lambda and not the test, so the checks after it
        // still run.
        ASSERT_TRUE(rows);
        EXPECT_EQ(rows->moneyIn.size(), 10u);
    }, paths.cashInTable);
    // The hand-over reads the cashier's live rows and removes them through the key too.
    ASSERT_EQ(moved.size(), 2u) << testsupport::shownPlans(moved);
    EXPECT_TRUE(testsupport::everyPlanSearches(moved, "key_", "f4=?")) << testsupport::shownPlans(moved);
}

// The work table holds exactly these stored values, type included (a zero is stored as 0): the shift's
// document lists read it as it is. Zero, negative and fractional amounts, hand-over rows, empty and
// full-width texts, a row without a date and a deleted row in each table.
TEST_F(CashierWork, TheWorkTableHoldsExactlyTheseStoredValues) {
    // Payee and number fill their 30 characters and the note its 60, as the field widths in the
    // dumps give them, so a value cut short would show. The amounts 0.1, 0.2 and -0.3 have no
    // exact binary form and must come through bit for bit.
    auto wide = row(std::string(30, 'p'), std::string(30, 'd'), 0.1, 0.2, -0.3);
    wide.partner = "";
    wide.note = std::string(60, 'n');
    // The default DateTime has no date and must be stored as an empty text. The amounts run from
    // 1e-9 to 1e15 to show that nothing is rounded on the way.
    auto undated = row("B", "LS9", 1e-9, -1e-9, 1e15, 0, 0, 0, false, rt::DateTime{});
    const std::vector<cashier::CashierRecord> in{row("A", "LS1", 80, 80), transfer("B", 50, "A"), wide, undated,
                                                 row("A", "LS-deleted", 1, 1)};
    // CG3 has negative amounts, so negating turns -7 into 7, and its received mark stays set. CG2
    // is all zeros and must not come out as negative zero.
    const std::vector<cashier::CashierRecord> out{row("A", "CG1", 35.5, 35.5, 0, 1, 2, 3), row("B", "CG2", 0, 0),
                                                  row("A", "CG3", -7, -7, 0, 0, 0, 0, true),
                                                  row("A", "CG-deleted", 1, 1)};
    struct Case {
        const char* what;
        bool withIn, withOut;
        const char* expected;
    };
    // Amounts are dumped as hexadecimal floating point, so the comparison is exact: 35.5 negated
    // reads -0x1.1cp+5, that is -1.109375 times 32. Work rows are numbered afresh from 1, so with
    // both tables money out takes 1 to 3 and money in 4 to 7. With neither, the table still has
    // its fields and settings but no rows.
    const std::vector<Case> cases = {
        {"both", true, true, R"dump(Tfield|I0|T日期|I8|I0|N
Tfield|I1|T单据编号|I10|I30|N
Tfield|I2|T单位名称|I10|I40|N
Tfield|I3|T收款人|I10|I30|N
Tfield|I4|T应收金额|I6|I0|N
Tfield|I5|T现收金额|I6|I0|N
Tfield|I6|T挂账金额|I6|I0|N
Tfield|I7|T卡抵金额|I6|I0|N
Tfield|I8|T分抵金额|I6|I0|N
Tfield|I9|T赠送金额|I6|I0|N
Tfield|I10|T收款|I1|I0|N
Tfield|I11|T摘要|I10|I60|N
Tfield|I12|T操作员|I10|I30|N
Tfield|I13|T备注|I10|I60|N
Tformat|N|N|N|N|T1
Tlayout|N|N|N|N|I2
Tsalt|I0|N|N|N|I16
Tverifier|I0|N|N|N|I32
I1|I0|T2026-05-04 00:00:00|TCG1|T客户|TA|R-0x1.1cp+5|R-0x1.1cp+5|R0x0p+0|R-0x1p+0|R-0x1p+1|R-0x1.8p+1|I0|T|T|T
I2|I0|T2026-05-04 00:00:00|TCG2|T客户|TB|R0x0p+0|R0x0p+0|R0x0p+0|R0x0p+0|R0x0p+0|R0x0p+0|I0|T|T|T
I3|I0|T2026-05-04 00:00:00|TCG3|T客户|TA|R0x1.cp+2|R0x1.cp+2|R0x0p+0|R0x0p+0|R0x0p+0|R0x0p+0|I1|T|T|T
I4|I0|T2026-05-04 00:00:00|TLS1|T客户|TA|R0x1.4p+6|R0x1.4p+6|R0x0p+0|R0x0p+0|R0x0p+0|R0x0p+0|I0|T|T|T
I5|I0|T2026-05-04 00:00:00|T交班移交|TA|TB|R0x0p+0|R0x1.9p+5|R0x0p+0|R0x0p+0|R0x0p+0|R0x0p+0|I1|T|T|T
I6|I0|T2026-05-04 00:00:00|Tdddddddddddddddddddddddddddddd|T|Tpppppppppppppppppppppppppppppp|R0x1.999999999999ap-4|R0x1.999999999999ap-3|R-0x1.3333333333333p-2|R0x0p+0|R0x0p+0|R0x0p+0|I0|Tnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn|T|T
I7|I0|T|TLS9|T客户|TB|R0x1.12e0be826d695p-30|R-0x1.12e0be826d695p-30|R0x1.c6bf52634p+49|R0x0p+0|R0x0p+0|R0x0p+0|I0|T|T|T
)dump"},
        {"money in only", true, false, R"dump(Tfield|I0|T日期|I8|I0|N
Tfield|I1|T单据编号|I10|I30|N
Tfield|I2|T单位名称|I10|I40|N
Tfield|I3|T收款人|I10|I30|N
Tfield|I4|T应收金额|I6|I0|N
Tfield|I5|T现收金额|I6|I0|N
Tfield|I6|T挂账金额|I6|I0|N
Tfield|I7|T卡抵金额|I6|I0|N
Tfield|I8|T分抵金额|I6|I0|N
Tfield|I9|T赠送金额|I6|I0|N
Tfield|I10|T收款|I1|I0|N
Tfield|I11|T摘要|I10|I60|N
Tfield|I12|T操作员|I10|I30|N
Tfield|I13|T备注|I10|I60|N
Tformat|N|N|N|N|T1
Tlayout|N|N|N|N|I2
Tsalt|I0|N|N|N|I16
Tverifier|I0|N|N|N|I32
I1|I0|T2026-05-04 00:00:00|TLS1|T客户|TA|R0x1.4p+6|R0x1.4p+6|R0x0p+0|R0x0p+0|R0x0p+0|R0x0p+0|I0|T|T|T
I2|I0|T2026-05-04 00:00:00|T交班移交|TA|TB|R0x0p+0|R0x1.9p+5|R0x0p+0|R0x0p+0|R0x0p+0|R0x0p+0|I1|T|T|T
I3|I0|T2026-05-04 00:00:00|Tdddddddddddddddddddddddddddddd|T|Tpppppppppppppppppppppppppppppp|R0x1.999999999999ap-4|R0x1.999999999999ap-3|R-0x1.3333333333333p-2|R0x0p+0|R0x0p+0|R0x0p+0|I0|Tnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn|T|T
I4|I0|T|TLS9|T客户|TB|R0x1.12e0be826d695p-30|R-0x1.12e0be826d695p-30|R0x1.c6bf52634p+49|R0x0p+0|R0x0p+0|R0x0p+0|I0|T|T|T
)dump"},
        {"money out only", false, true, R"dump(Tfield|I0|T日期|I8|I0|N
Tfield|I1|T单据编号|I10|I30|N
Tfield|I2|T单位名称|I10|I40|N
Tfield|I3|T收款人|I10|I30|N
Tfield|I4|T应收金额|I6|I0|N
Tfield|I5|T现收金额|I6|I0|N
Tfield|I6|T挂账金额|I6|I0|N
Tfield|I7|T卡抵金额|I6|I0|N
Tfield|I8|T分抵金额|I6|I0|N
Tfield|I9|T赠送金额|I6|I0|N
Tfield|I10|T收款|I1|I0|N
Tfield|I11|T摘要|I10|I60|N
Tfield|I12|T操作员|I10|I30|N
Tfield|I13|T备注|I10|I60|N
Tformat|N|N|N|N|T1
Tlayout|N|N|N|N|I2
Tsalt|I0|N|N|N|I16
Tverifier|I0|N|N|N|I32
I1|I0|T2026-05-04 00:00:00|TCG1|T客户|TA|R-0x1.1cp+5|R-0x1.1cp+5|R0x0p+0|R-0x1p+0|R-0x1p+1|R-0x1.8p+1|I0|T|T|T
I2|I0|T2026-05-04 00:00:00|TCG2|T客户|TB|R0x0p+0|R0x0p+0|R0x0p+0|R0x0p+0|R0x0p+0|R0x0p+0|I0|T|T|T
I3|I0|T2026-05-04 00:00:00|TCG3|T客户|TA|R0x1.cp+2|R0x1.cp+2|R0x0p+0|R0x0p+0|R0x0p+0|R0x0p+0|I1|T|T|T
)dump"},
        {"neither", false, false, R"dump(Tfield|I0|T日期|I8|I0|N
Tfield|I1|T单据编号|I10|I30|N
Tfield|I2|T单位名称|I10|I40|N
Tfield|I3|T收款人|I10|I30|N
Tfield|I4|T应收金额|I6|I0|N
Tfield|I5|T现收金额|I6|I0|N
Tfield|I6|T挂账金额|I6|I0|N
Tfield|I7|T卡抵金额|I6|I0|N
Tfield|I8|T分抵金额|I6|I0|N
Tfield|I9|T赠送金额|I6|I0|N
Tfield|I10|T收款|I1|I0|N
Tfield|I11|T摘要|I10|I60|N
Tfield|I12|T操作员|I10|I30|N
Tfield|I13|T备注|I10|I60|N
Tformat|N|N|N|N|T1
Tlayout|N|N|N|N|I2
Tsalt|I0|N|N|N|I16
Tverifier|I0|N|N|N|I32
)dump"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& path : {paths.cashInTable, paths.cashOutTable}) {
            rt::TableSession s;
            ASSERT_TRUE(s.open(path, kPassword));
            ASSERT_TRUE(s.empty());
        }
        if (c.withIn) add(paths.cashInTable, in);
        if (c.withOut) add(paths.cashOutTable, out);
        // Deletes the last row of each filled table, which is the one named "-deleted" in both
        // lists; neither may appear in the work table. A case that leaves a table empty has no
        // last row, hence the count first.
        for (const auto& path : {paths.cashInTable, paths.cashOutTable}) {
            rt::TableSession s;
            ASSERT_TRUE(s.open(path, kPassword));
            if (s.recordCount() > 0) ASSERT_TRUE(s.last() && s.deleteCurrent());
        }
        ASSERT_TRUE(cashier::buildCashierWorkTable(session, paths.cashInTable, paths.cashOutTable,
                                                   paths.shiftWorkTable, kPassword));
        // Compares the whole stored text, so a changed field width, value type or row order fails
        // as well as a wrong amount.
        EXPECT_EQ(testsupport::storedDump(paths.shiftWorkTable), c.expected);
    }
}

}  // namespace
}  // namespace cashiertest
