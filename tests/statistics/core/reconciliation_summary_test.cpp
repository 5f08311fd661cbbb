// The reconciliation-note summary over the kept sales headers: its modes and titles, the period
// test, the years a period reads, the note column and the total.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bills/bills.h"
#include "query_tables.h"
#include "common/core/year_letters.h"
#include "statistics/core/reconciliation_summary.h"
#include "common/core/table_store.h"
#include "support/data_root_test.h"
#include "support/query_plans.h"
#include "support/table_fixture.h"

namespace {

using statistics::ReconciliationFilter;

constexpr const char* kSummaryPassword = "pw";

// The tests fill yearly header tables under xsk through addBill and read them back through run,
// over one shared session and password.
class ReconciliationSummary : public testsupport::DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        rt::createFolder("xsk");
    }
    static std::string headerPath(int year) { return bills::keptHeaderPath("xsk", common::yearToLetters(year)); }
    // The bill's own date picks the year table it lands in. The default summary has five items, so
    // its fourth, 请核对欠款, is the one the note column would show.
    void addBill(rt::DateTime date, const std::string& number, const std::string& party, double amount,
                 const std::string& summary = "a$b$c$请核对欠款$e") {
        statstest::addKeptHeader(session, "xsk", date, number, party, amount, summary, kSummaryPassword);
    }
    // openedYear names the year table handed in as the one already open. The sources are worked
    // out from it and the filter; without a period it decides which year is read.
    statistics::ReconciliationSummary run(const ReconciliationFilter& f, int openedYear = 2026) {
        return statistics::summariseReconciliationNotes(
            session, statistics::reconciliationSources("xsk", headerPath(openedYear), f), kSummaryPassword, f);
    }
    // Column 1 holds the bill number, so comparing this list checks both which bills are listed
    // and their order.
    static std::vector<std::string> numbers(const statistics::ReconciliationSummary& s) {
        std::vector<std::string> out;
        for (const auto& r : s.rows) out.push_back(r[1]);
        return out;
    }
    // Leaves the customer part of the filter at its defaults; a test that wants both conditions
    // sets it afterwards.
    static ReconciliationFilter period(rt::DateTime s, rt::DateTime e) {
        ReconciliationFilter f;
        f.byPeriod = true;
        f.start = s;
        f.end = e;
        return f;
    }

    rt::TableSession session;
};

TEST(ReconciliationModes, EachTickCombinationHasItsTitleAndNeitherRefuses) {
    ReconciliationFilter f;
    // The 9:30 must not show up in a title, which gives days only.
    f.start = {2026, 3, 1, 9, 30, 0};
    f.end = {2026, 3, 31};
    f.customer = "甲公司";
    struct Case {
        bool byPeriod, byCustomer;
        std::optional<std::string> title;
    };
    for (const Case& c : std::vector<Case>{{true, false, "统计时间：2026年3月1日-2026年3月31日"},
                                           {true, true, "时间：2026年3月1日-2026年3月31日/客户：甲公司"},
                                           {false, true, "客户：甲公司"},
                                           {false, false, std::nullopt}}) {
        f.byPeriod = c.byPeriod;
        f.byCustomer = c.byCustomer;
        EXPECT_EQ(statistics::reconciliationTitle(f), c.title);
    }
    rt::TableSession session;
    // Relies on the last case of the loop having left both flags off, which is the state refused
    // here. A case added after it would change what this call tests.
    const auto refused = statistics::summariseReconciliationNotes(session, {}, kSummaryPassword, f);
    EXPECT_FALSE(refused.result.ok);
    EXPECT_EQ(refused.result.message(), "请选择是否指定时间或是否指定客户名称。");
    EXPECT_EQ(refused.result.notices[0].icon, common::NoticeIcon::Error);
    EXPECT_TRUE(refused.rows.empty());
}

TEST(ReconciliationPeriod, FromTheStartDayUpToTheEndDayInclusive) {
    struct Case {
        rt::DateTime bill, start, end;
        bool kept;
    };
    // Whole days are compared. A bill at 23:59 on the end day is in, and one at 12:00 is in
    // although the start that day reads 18:00, so the clock time on either bound must not count.
    for (const Case& c : std::vector<Case>{
             {{2026, 3, 1, 0, 0, 0}, {2026, 3, 1}, {2026, 3, 5}, true},
             {{2026, 3, 5, 23, 59, 0}, {2026, 3, 1}, {2026, 3, 5}, true},
             {{2026, 3, 6}, {2026, 3, 1}, {2026, 3, 5}, false},
             {{2026, 2, 28, 23, 59, 0}, {2026, 3, 1}, {2026, 3, 5}, false},
             {{2026, 3, 3, 12, 0, 0}, {2026, 3, 3, 18, 0, 0}, {2026, 3, 3}, true},  // equal days
             // A start after the end keeps the end day alone.
             {{2026, 3, 3}, {2026, 3, 9}, {2026, 3, 3}, true},
             {{2026, 3, 5}, {2026, 3, 9}, {2026, 3, 3}, false},
         })
        EXPECT_EQ(statistics::inReconciliationPeriod(c.bill, c.start, c.end), c.kept)
            << rt::dateTimeText(c.bill) << " in " << rt::dateText(c.start) << "-" << rt::dateText(c.end);
}

TEST_F(ReconciliationSummary, APeriodAcrossNewYearListsTheBillsOfBothYearsEarlierFirst) {
    // The 2026 bill is stored before those of 2025, so the years must be put in order by the
    // reading. The bill of 6 January is one day too late, while the one at 18:00 on 5 January
    // still falls on the end day.
    addBill({2026, 1, 3}, "LS260103t1", "甲公司", 30);
    addBill({2025, 12, 19}, "LS251219t1", "甲公司", 5);
    addBill({2025, 12, 20}, "LS251220t1", "乙公司", 10);
    addBill({2026, 1, 6}, "LS260106t1", "甲公司", 7);
    addBill({2026, 1, 5, 18, 0, 0}, "LS260105t1", "甲公司", 20);
    // No 2024 table: that year adds nothing.
    const auto s = run(period({2024, 12, 20}, {2026, 1, 5}));
    EXPECT_EQ(numbers(s), (std::vector<std::string>{"LS251219t1", "LS251220t1", "LS260103t1", "LS260105t1"}));
    const auto crossing = run(period({2025, 12, 20}, {2026, 1, 5}));
    // Starting on 20 December drops the bill of the 19th, which leaves 10 + 30 + 20 = 60 for the
    // total.
    EXPECT_EQ(numbers(crossing), (std::vector<std::string>{"LS251220t1", "LS260103t1", "LS260105t1"}));
    EXPECT_EQ(crossing.title, "统计时间：2025年12月20日-2026年1月5日");
    ASSERT_TRUE(crossing.total);
    EXPECT_DOUBLE_EQ(*crossing.total, 60);
}

// A year table that is there but cannot be read stops the run with the file named, rather than
// listing the period as if that year had no bills.
TEST_F(ReconciliationSummary, AnUnreadableYearIsAFailureNotAYearWithoutBills) {
    addBill({2025, 12, 19}, "LS251219t1", "甲公司", 5);
    addBill({2026, 1, 3}, "LS260103t1", "甲公司", 30);
    // Both years read well before the damage, so the failure below can only come from the 2025
    // file.
    ASSERT_EQ(run(period({2025, 12, 1}, {2026, 1, 5})).rows.size(), 2u);
    for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
        SCOPED_TRACE(testsupport::tableDamageName(damage));
        session.closeAll();
        const testsupport::DamagedTableFile damaged(headerPath(2025), damage, kSummaryPassword);
        const auto s = run(period({2025, 12, 1}, {2026, 1, 5}));
        EXPECT_FALSE(s.result.ok);
        EXPECT_EQ(s.result.message(), common::damagedTableMessage(headerPath(2025)));
        // The 2026 table is still good, but its bill is not listed either: one bad year gives no
        // partial result.
        EXPECT_TRUE(s.rows.empty());
        session.closeAll();
    }
}

TEST_F(ReconciliationSummary, ACustomerAloneReadsTheYearTheWindowOpenedOnAndComparesExactly) {
    // This 2025 bill has the right customer and must still be left out, since run opens on 2026
    // and no period is set.
    addBill({2025, 6, 1}, "LS250601t1", "甲公司", 1);
    addBill({2026, 2, 1}, "LS260201t1", "甲公司", 10);
    addBill({2026, 2, 2}, "LS260202t1", "甲公司 ", 20);
    addBill({2026, 2, 3}, "LS260203t1", "默认", -4);
    addBill({2026, 2, 4}, "LS260204t1", "甲%", 8);
    ReconciliationFilter f;
    f.byCustomer = true;
    f.customer = "甲公司";
    EXPECT_EQ(numbers(run(f)), std::vector<std::string>{"LS260201t1"});
    // The % is an ordinary character here. Taken as a wildcard it would also bring in 甲公司.
    f.customer = "甲%";
    EXPECT_EQ(numbers(run(f)), std::vector<std::string>{"LS260204t1"});
    f.customer = statistics::kDefaultCustomerText;
    const auto byDefault = run(f);
    EXPECT_EQ(numbers(byDefault), std::vector<std::string>{"LS260203t1"});
    EXPECT_DOUBLE_EQ(byDefault.total.value(), -4);  // a negative bill lowers the total
    // Both boxes: the period and the customer.
    f = period({2026, 2, 2}, {2026, 2, 4});
    // period() returned a fresh filter, so the customer has to be set again. The trailing space
    // belongs to the name and picks LS260202t1, not LS260201t1.
    f.byCustomer = true;
    f.customer = "甲公司 ";
    EXPECT_EQ(numbers(run(f)), std::vector<std::string>{"LS260202t1"});
}

// A period's bills are found through the year's date key, not by reading every bill of the year.
TEST_F(ReconciliationSummary, APeriodIsReadThroughTheYearsDateKey) {
    addBill({2026, 1, 1}, "LS260101t1", "甲公司", 1);
    {
        // addBill has already made the table; this second session only fills it, in one batch, and
        // ends with the block before run reads through the fixture's session.
        rt::TableSession s;
        ASSERT_TRUE(s.open(headerPath(2026), kSummaryPassword));
        rt::TableBatch batch = s.batch();
        for (int i = 0; i < 300; ++i) {
            // Values go in by field position: date at 0, number at 2, partner at 3. Changing the
            // field order of the definition would break this loop.
            std::vector<rt::Value> v(bills::keptHeaderTable().fields.size());
            v[0] = rt::Value(rt::DateTime{2026, 1 + i % 12, 1 + i % 28});
            v[2] = rt::Value("LS26t" + std::to_string(i));
            v[3] = rt::Value(i % 2 ? "甲公司" : "乙公司");
            ASSERT_TRUE(s.append(v));
        }
        ASSERT_TRUE(batch.commit());
    }
    ReconciliationFilter f = period({2026, 3, 2}, {2026, 3, 3});
    f.byCustomer = true;
    f.customer = "乙公司";
    // March needs i % 12 = 2, so i is even and i % 28 can be 2 but not 1. That leaves i = 2, 86,
    // 170 and 254, all on 3 March and all 乙公司, which makes the four bills.
    const auto plans = testsupport::queryPlansOf([&] { EXPECT_EQ(numbers(run(f)).size(), 4u); }, headerPath(2026));
    EXPECT_TRUE(testsupport::everyPlanSearches(plans, "key_", "f1>?")) << testsupport::shownPlans(plans);
}

TEST_F(ReconciliationSummary, TheNoteIsItemFourOfFiveOrMoreElseTheWholeSummary) {
    // Six items give the fourth as the note, four items give the summary uncut, and an empty
    // summary stays empty.
    addBill({2026, 3, 1}, "LS260301t1", "甲公司", 12.5, "a$b$c$请核对欠款$e$f");
    addBill({2026, 3, 2}, "LS260302t1", "甲公司", 1, "a$b$c$d");
    addBill({2026, 3, 3}, "LS260303t1", "甲公司", 1, "");
    const auto s = run(period({2026, 3, 1}, {2026, 3, 3}));
    ASSERT_EQ(s.rows.size(), 3u);
    EXPECT_EQ(s.rows[0], (std::vector<std::string>{"2026年3月1日", "LS260301t1", "甲公司", "12.5", "请核对欠款"}));
    EXPECT_EQ(s.rows[1][4], "a$b$c$d");
    EXPECT_EQ(s.rows[2][4], "");
}

// The note the checkout keeps has its title, balances and ending on lines of their own, the first
// empty without a title: the list shows every line's text on one line.
TEST(ReconciliationNote, ShowsTheNotesLinesOnOneLine) {
    // Breaks at either end vanish, while a break between two lines becomes one space, whether it
    // is \r\n, \n or \r alone. A note made only of breaks comes out empty.
    const struct {
        const char* summary;
        const char* shown;
    } cases[] = {
        {"a$b$c$\r\n上次单据号：XS1，应收账累计：260元，\r\n$e", "上次单据号：XS1，应收账累计：260元，"},
        {"a$b$c$尊敬的客户：\r\n上次应收账：200元，\r\n谢谢惠顾$e", "尊敬的客户： 上次应收账：200元， 谢谢惠顾"},
        {"a$b$c$第一行\n第二行\r第三行$e", "第一行 第二行 第三行"},
        {"a$b$c$\r\n\r\n$e", ""},
        {"a$b$c$请核对欠款$e", "请核对欠款"},
    };
    for (const auto& c : cases) EXPECT_EQ(statistics::reconciliationNote(c.summary), c.shown) << c.summary;
}

TEST_F(ReconciliationSummary, NoMatchingBillGivesNoTotal) {
    addBill({2026, 3, 1}, "LS260301t1", "甲公司", 10);
    const auto s = run(period({2026, 4, 1}, {2026, 4, 30}));
    EXPECT_TRUE(s.result.ok);
    EXPECT_TRUE(s.rows.empty());
    // No total is different from a total of 0: an empty list succeeds but leaves the total unset.
    EXPECT_FALSE(s.total);
    // A year with no table at all lists nothing either.
    EXPECT_TRUE(run(period({2030, 1, 1}, {2030, 2, 1})).rows.empty());
}

}  // namespace
