// Combining the live tables into the shift work table, and moving a cashier's rows to the archives.

#include <gtest/gtest.h>

#include "cashier_fixture.h"

namespace cashiertest {
namespace {

class CashierWork : public CashierFixture {};

TEST_F(CashierWork, TheWorkTableHoldsTheNegatedMoneyOutRowsThenTheMoneyInRows) {
    struct Case {
        const char* what;
        std::vector<cashier::CashierRecord> in, out;
        std::vector<double> cash;
        double sum;
    };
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
            ASSERT_TRUE(s.empty());
        }
        add(paths.cashInTable, c.in);
        add(paths.cashOutTable, c.out);
        for (int run = 0; run < 2; ++run) {
            ASSERT_TRUE(cashier::buildCashierWorkTable(session, paths.cashInTable, paths.cashOutTable,
                                                       paths.shiftWorkTable, kPassword));
            EXPECT_EQ(cashOf(paths.shiftWorkTable), c.cash) << "run " << run + 1;
        }
        double sum = 0;
        for (double x : c.cash) sum += x;
        EXPECT_DOUBLE_EQ(sum, c.sum);
    }
}

TEST_F(CashierWork, EveryAmountOfAMoneyOutRowIsNegatedAndTheOtherFieldsKept) {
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
    add(paths.cashInTable, {row("A", "LS1", 1, 1), row("B", "LS2", 2, 2), transfer("A", 50, "C"), row("A", "LS3", 3, 3)});
    add(paths.cashOutTable, {row("B", "CG1", 4, 4), row("A", "CG2", 5, 5)});
    rt::TableTransaction tx = session.transaction(
        {paths.cashInTable, paths.cashOutTable, paths.cashInArchive, paths.cashOutArchive}, kPassword);
    ASSERT_TRUE(tx.active()) << tx.lastError();
    const auto moved = cashier::archiveCashierRows(session, paths, kPassword, "A");
    ASSERT_TRUE(moved.has_value()) << session.lastError();
    ASSERT_TRUE(tx.commit());
    EXPECT_EQ(moved->moneyIn.size(), 3u);
    EXPECT_EQ(moved->moneyOut.size(), 1u);
    EXPECT_EQ(cashOf(paths.cashInArchive), (std::vector<double>{1, 50, 3}));
    EXPECT_EQ(cashOf(paths.cashOutArchive), (std::vector<double>{5}));
    EXPECT_EQ(cashOf(paths.cashInTable), (std::vector<double>{2}));
    EXPECT_EQ(cashOf(paths.cashOutTable), (std::vector<double>{4}));

    // A cashier with no live rows changes nothing.
    const auto before = dumpAll();
    EXPECT_TRUE(cashier::archiveCashierRows(session, paths, kPassword, "Z").has_value());
    EXPECT_EQ(dumpAll(), before);
}

}  // namespace
}  // namespace cashiertest
