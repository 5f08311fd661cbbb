// The collection history over the archives: the period and cashier filter, the cashier choices,
// and the lists of 收银查询 and 交班查询.

#include <gtest/gtest.h>

#include <functional>

#include "cashier_fixture.h"
#include "cashier/core/collection_history.h"
#include "runtime/data/file_ops.h"
#include "support/query_plans.h"
#include "support/unread_table.h"

namespace cashiertest {
namespace {

using cashier::HistoryFilter;
using cashier::HistoryRow;

rt::DateTime may(int day) { return {2026, 5, day}; }

class CollectionHistory : public CashierFixture {
protected:
    void SetUp() override {
        CashierFixture::SetUp();
        history = cashier::historyPaths();
        // A's collections on 3, 4 and 5 May (the 5 May one late in the day), a payment on 4 May,
        // and B's sale that only the money-in archive knows.
        rt::DateTime lateOn5 = may(5);
        lateOn5.hour = 18;
        add(paths.cashInArchive, {row("A", "LS1", 10, 10, 0, 0, 0, 0, false, may(3)),
                                  row("A", "LS2", 25, 20, 5, 0, 0, 0, false, may(4)),
                                  row("A", "LS3", 40, 40, 0, 0, 0, 0, false, lateOn5),
                                  row("B", "LS4", 7, 7, 0, 0, 0, 0, false, may(4))});
        add(paths.cashOutArchive, {row("C", "CG1", 3, 3, 0, 0, 0, 0, false, may(4))});
    }
    std::vector<HistoryRow> query(HistoryFilter f) {
        const cashier::HistoryResult r = cashier::queryCollectionHistory(session, history, kPassword, f);
        EXPECT_TRUE(r.ok) << session.lastError();
        return r.rows;
    }
    static HistoryFilter period(int from, int to, std::optional<std::string> who = std::nullopt, bool handOver = false) {
        return {may(from), may(to), std::move(who), handOver};
    }
    static std::string listed(const std::vector<HistoryRow>& rows) {
        std::string s;
        for (const auto& r : rows) s += r.payee + (r.handedBy.empty() ? "" : "<" + r.handedBy) + "=" + rt::numberText(r.sums[1]) + ";";
        return s;
    }

    cashier::HistoryPaths history;
};

TEST_F(CollectionHistory, ThePeriodAndTheCashierChooseTheRows) {
    struct Case {
        const char* what;
        HistoryFilter filter;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"one day", period(4, 4), "C=-3;A=20;B=7;"},
        {"start after end: the two days only", period(5, 3), "A=50;"},
        {"the whole period", period(3, 5), "C=-3;A=70;B=7;"},
        {"a named cashier", period(3, 5, "A"), "A=70;"},
        {"a name matches exactly", period(3, 5, "A "), ""},
        {"no row in the period", period(6, 9), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(listed(query(c.filter)), c.expected);
    }
    // The six sums go into columns 2 to 7 in the plain number form; 交班人 stays empty.
    const auto rows = query(period(4, 4, "A"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(cashier::historyRowTexts(rows[0]),
              (std::vector<std::string>{"A", "", "25", "20", "5", "0", "0", "0"}));
    // The work tables hold the chosen rows: the payment negated in the combined one.
    EXPECT_EQ(cashOf(history.historyIncomeTable), (std::vector<double>{20}));
    EXPECT_EQ(cashOf(history.historyPaymentTable), (std::vector<double>{}));
    query(period(4, 4));
    EXPECT_EQ(cashOf(history.historyAllTable), (std::vector<double>{-3, 20, 7}));
}

// A named cashier's history reads the cashier's rows out of both archives through the payee key.
TEST_F(CollectionHistory, ANamedCashiersRowsAreReadThroughThePayeeKey) {
    std::vector<cashier::CashierRecord> many;
    for (int i = 0; i < 200; ++i) many.push_back(row("D" + std::to_string(i), "LS9", 1, 1, 0, 0, 0, 0, false, may(4)));
    add(paths.cashInArchive, many);
    add(paths.cashOutArchive, many);
    std::vector<HistoryRow> rows;
    const auto plansOn = [&](const std::string& archive) {
        return testsupport::queryPlansOf([&] { rows = query(period(3, 5, "A")); }, archive);
    };
    for (const std::string* archive : {&paths.cashInArchive, &paths.cashOutArchive}) {
        const std::vector<rt::QueryPlan> plans = plansOn(*archive);
        EXPECT_EQ(listed(rows), "A=70;");
        ASSERT_EQ(plans.size(), 1u) << testsupport::shownPlans(plans);
        EXPECT_TRUE(testsupport::everyPlanSearches(plans, "key_", "f4=?")) << testsupport::shownPlans(plans);
    }
}

// Every cashier's history of a period reads the period's rows out of both archives through the
// day key, not a year of others.
TEST_F(CollectionHistory, APeriodsRowsAreReadThroughTheDayKey) {
    std::vector<cashier::CashierRecord> many;
    for (int i = 0; i < 200; ++i)
        many.push_back(row("D", "LS9", 1, 1, 0, 0, 0, 0, false, {2025, 1 + i % 12, 1 + i % 28}));
    add(paths.cashInArchive, many);
    add(paths.cashOutArchive, many);
    std::vector<HistoryRow> rows;
    for (const std::string* archive : {&paths.cashInArchive, &paths.cashOutArchive}) {
        const std::vector<rt::QueryPlan> plans =
            testsupport::queryPlansOf([&] { rows = query(period(3, 5)); }, *archive);
        EXPECT_EQ(listed(rows), "C=-3;A=70;B=7;");
        ASSERT_EQ(plans.size(), 1u) << testsupport::shownPlans(plans);
        EXPECT_TRUE(testsupport::everyPlanSearches(plans, "key_", "f1>?")) << testsupport::shownPlans(plans);
    }
}

TEST_F(CollectionHistory, HandOverRowsCountOnlyInTheHandOverList) {
    rt::DateTime on4 = may(4);
    auto handed = [&](const std::string& to, const std::string& from, double cash) {
        cashier::CashierRecord r = transfer(to, cash, from);
        r.date = on4;
        r.receivable = cash + 1;
        return r;
    };
    add(paths.cashInArchive, {handed("B", "A", 650), handed("C", "B", 30), handed("B", "A", 25), handed("B", "D", 0),
                              handed("E", "", 100)});
    // A collection row with zero cash but other amounts gets no row either.
    add(paths.cashInArchive, {row("F", "LS9", 9, 0, 9, 0, 0, 0, false, on4)});

    EXPECT_EQ(listed(query(period(4, 4))), "C=-3;A=20;B=7;");
    const auto pairs = query(period(4, 4, std::nullopt, true));
    EXPECT_EQ(listed(pairs), "B<A=675;C<B=30;E=100;");
    ASSERT_FALSE(pairs.empty());
    EXPECT_EQ(cashier::historyRowTexts(pairs[0]),
              (std::vector<std::string>{"B", "A", "677", "675", "0", "0", "0", "0"}));
    EXPECT_EQ(listed(query(period(4, 4, "C", true))), "C<B=30;");
}

TEST_F(CollectionHistory, CashierChoicesComeFromBothArchives) {
    add(paths.cashOutArchive, {row("D", "CG2", 1, 1), row("C", "CG3", 1, 1)});
    EXPECT_EQ(cashier::cashierChoices(session, history, kPassword, nullptr),
              (std::vector<std::string>{"所有", "C", "D", "A", "B"}));
}

// An archive that is there but cannot be read is a failure the history window shows, with the
// file named: not a period without collections, a list without cashiers or a cashier without
// documents.
TEST_F(CollectionHistory, AnUnreadableArchiveIsAFailureNotAnEmptyHistory) {
    const struct {
        const char* what;
        std::function<bool(std::string*)> read;
    } readers[] = {
        {"the query",
         [&](std::string* e) {
             const cashier::HistoryResult r = cashier::queryCollectionHistory(session, history, kPassword, period(1, 31));
             *e = r.error;
             return r.ok && !r.rows.empty();
         }},
        {"the cashier choices",
         [&](std::string* e) { return cashier::cashierChoices(session, history, kPassword, e).size() > 1; }},
        {"a cashier's documents",
         [&](std::string* e) {
             const cashier::CashDocList list = cashier::payeeDocuments(session, paths.cashInArchive, kPassword, "A");
             *e = list.error;
             return !list.rows.empty();
         }},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.what);
        testsupport::expectUnreadTableReported(session, paths.cashInArchive, kPassword, r.read);
    }
}

TEST_F(CollectionHistory, EmptyOrMissingArchivesLeaveEmptyWorkTables) {
    session.closeAll();
    ASSERT_TRUE(rt::deleteFile(paths.cashInArchive));
    ASSERT_TRUE(rt::deleteFile(paths.cashOutArchive));
    EXPECT_EQ(cashier::cashierChoices(session, history, kPassword, nullptr), (std::vector<std::string>{"所有"}));
    EXPECT_TRUE(query(period(1, 31)).empty());
    for (const auto& path : {history.historyIncomeTable, history.historyPaymentTable, history.historyAllTable}) {
        rt::TableSession s;
        ASSERT_TRUE(s.open(path, kPassword)) << path;
        EXPECT_TRUE(s.empty());
    }
}

TEST_F(CollectionHistory, ThePrintedTitleNamesThePeriod) {
    EXPECT_EQ(cashier::historyPrintTitle("收银查询统计表", may(3), may(5)), "收银查询统计表(2026年5月3日-2026年5月5日)");
    EXPECT_EQ(cashier::historyPrintTitle("", may(3), may(3)), "(2026年5月3日-2026年5月3日)");
}

}  // namespace
}  // namespace cashiertest
