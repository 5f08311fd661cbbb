// The fund document query over a year's documents table: month, day and type narrowing, the
// partner and number queries, and their work tables.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/core/table_store.h"
#include "statistics/core/fund_doc_query.h"
#include "support/data_root_test.h"
#include "support/query_plans.h"
#include "support/table_fixture.h"
#include "vouchers/vouchers.h"

namespace {

using statistics::FundDocList;
using Rows = std::vector<std::vector<std::string>>;

constexpr const char* kPassword = "pw";

// The arguments come in the order the tests vary them, while the record starts with the date. The
// content is fixed, and the default summary holds handler, maker, remark and a fourth item joined
// by "$".
vouchers::FinanceDocRecord doc(const std::string& number, rt::DateTime date, const std::string& party = "甲公司",
                               double amount = 100, const std::string& summary = "李四$王五$备注$0") {
    return {date, number, party, amount, "收到货款", summary};
}

class FundDocQuery : public testsupport::DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        rt::createFolder("cwk");
        // This is just the path. No year table exists until add or addMany is called, which lets a
        // test run without one.
        year = vouchers::financeDocTablePath("cwk", "2026");
    }
    void add(const std::vector<vouchers::FinanceDocRecord>& docs) {
        // The table is made by the first call, and later calls append to it, so add can also
        // follow addMany and put extra documents behind its batch.
        if (!rt::exists(year)) testsupport::makeLockedTable(session, year, vouchers::financeDocTable().fields, kPassword);
        ASSERT_TRUE(common::TableStore<vouchers::FinanceDocRecord>(session, year, kPassword).appendAll(docs));
    }
    // A new year table of n documents, written in one batch, and left closed.
    void addMany(int n, const std::function<vouchers::FinanceDocRecord(int)>& docOf) {
        // Unlike add, this does not look for an existing table, so it has to come before any add
        // in a test.
        testsupport::makeLockedTable(session, year, vouchers::financeDocTable().fields, kPassword);
        {
            // The writing has a session of its own inside this block, which ends before the
            // fixture's session is closed.
            rt::TableSession s;
            ASSERT_TRUE(s.open(year, kPassword));
            rt::TableBatch batch = s.batch();
            for (int i = 0; i < n; ++i)
                ASSERT_TRUE(s.append(common::RecordCodec<vouchers::FinanceDocRecord>::values(docOf(i))));
            // The records go in as one batch and count once it is committed; a failed append
            // returns before this point.
            ASSERT_TRUE(batch.commit());
        }
        // Nothing stays open, so the plan tests see the query open and read the year table by
        // itself.
        session.closeAll();
    }
    static std::vector<std::string> numbers(const Rows& rows) {
        std::vector<std::string> out;
        for (const auto& r : rows) out.push_back(r[statistics::kFundDocNumberColumn]);
        return out;
    }
    // One document of every type in March, and two more in April.
    void addYear() {
        // Two documents of March 5 carry a time, 10:00 and 23:59, so a query for that day has to
        // cover the whole day and not just midnight.
        add({doc("SH260301t1", {2026, 3, 1}), doc("ST260301t2", {2026, 3, 1}), doc("ZX260305t1", {2026, 3, 5, 10, 0, 0}),
             doc("FH260305t2", {2026, 3, 5}), doc("ZY260305t3", {2026, 3, 5, 23, 59, 0}), doc("TX260320t1", {2026, 3, 20}),
             doc("FJ260320t2", {2026, 3, 20}), doc("TJ260320t3", {2026, 3, 20}), doc("ZY260401t1", {2026, 4, 1}),
             doc("SH260405t1", {2026, 4, 5})});
    }

    rt::TableSession session;
    std::string year;
};

TEST(FundDocTypes, EachEntryKeepsItsOwnNumbersAndOtherIncomeOnlyUnderAll) {
    const auto& types = statistics::fundDocTypes();
    ASSERT_EQ(types.size(), 7u);
    EXPECT_STREQ(types[0].entry, "全部单据");
    EXPECT_STREQ(types[6].entry, "银行单");
    for (const auto& t : types) EXPECT_STRNE(t.entry, "其他收入");
    struct Case {
        int entry;
        std::vector<std::string> kept;
    };
    // ST1, the lone letter Z and the empty number match no single entry and are kept under entry 0
    // alone. Z also shows that one letter is not enough for the bank entry, which wants ZX or ZY.
    const std::vector<std::string> all{"SH1", "ST1", "ZX1", "FH1", "FJ1", "TX1", "ZY1", "TJ1", "Z", ""};
    const std::vector<Case> cases{
        {0, all},        {1, {"SH1"}}, {2, {"FH1"}}, {3, {"FJ1"}}, {4, {"TX1"}}, {5, {"TJ1"}},
        {6, {"ZX1", "ZY1"}}, {7, all},  // outside the list: every document, like 全部单据
    };
    for (const Case& c : cases) {
        std::vector<std::string> kept;
        // The entry goes through its type code first, as a query would do it, so the list and the
        // comparison are tested together.
        for (const auto& n : all)
            if (statistics::fundDocTypeMatches(statistics::fundDocTypeCode(c.entry), n)) kept.push_back(n);
        EXPECT_EQ(kept, c.kept) << "entry " << c.entry;
    }
}

TEST_F(FundDocQuery, BankDocumentsAreExactlyTheZyAndZxNumbersInMonthDayAndRefilter) {
    addYear();
    // Entry 6 covers two number prefixes at once, so its code cannot be handled like a single
    // prefix.
    const std::string bank = statistics::fundDocTypeCode(6);
    const FundDocList month = statistics::queryFundDocMonth(session, year, kPassword, 3, bank);
    EXPECT_TRUE(month.result.notices.empty());
    EXPECT_EQ(numbers(month.rows), (std::vector<std::string>{"ZX260305t1", "ZY260305t3"}));

    // The day query takes no year path: it reads the month result that the query before it has
    // just written.
    const FundDocList day = statistics::queryFundDocDay(session, kPassword, 5, bank);
    EXPECT_EQ(numbers(day.rows), (std::vector<std::string>{"ZX260305t1", "ZY260305t3"}));

    // The refilter reads the month result of an unfiltered query again.
    statistics::queryFundDocMonth(session, year, kPassword, 3, "");
    std::vector<std::string> kept;
    for (const auto& r : statistics::fundDocWorkRows(session, statistics::monthResultTable(), kPassword))
        if (statistics::fundDocTypeMatches(bank, r[statistics::kFundDocNumberColumn]))
            kept.push_back(r[statistics::kFundDocNumberColumn]);
    EXPECT_EQ(kept, (std::vector<std::string>{"ZX260305t1", "ZY260305t3"}));
}

TEST_F(FundDocQuery, MonthQueryListsTheMonthInTableOrderAndTheDayQueryNarrowsIt) {
    addYear();
    const FundDocList month = statistics::queryFundDocMonth(session, year, kPassword, 3, "");
    // March has eight of the ten documents, listed in the order in which they were added.
    EXPECT_EQ(numbers(month.rows), (std::vector<std::string>{"SH260301t1", "ST260301t2", "ZX260305t1", "FH260305t2",
                                                             "ZY260305t3", "TX260320t1", "FJ260320t2", "TJ260320t3"}));
    // The date comes out without leading zeros and the amount without decimals, while the summary
    // stays unsplit.
    EXPECT_EQ(month.rows[0], (std::vector<std::string>{"2026年3月1日", "SH260301t1", "甲公司", "100", "收到货款",
                                                       "李四$王五$备注$0"}));
    EXPECT_EQ(testsupport::tableFieldNames(statistics::monthResultTable().programPath(), kPassword),
              (std::vector<std::string>{"日期", "单据号", "单位名", "金额", "内容", "综合"}));
    // The day query narrows the month result, not the year table: day 1 of April is not in it.
    EXPECT_EQ(numbers(statistics::queryFundDocDay(session, kPassword, 5, "").rows),
              (std::vector<std::string>{"ZX260305t1", "FH260305t2", "ZY260305t3"}));
    // March 1 has an SH and an ST document but no FH one. The SH document of April 1 does not
    // matter here, since the month result holds March alone.
    EXPECT_TRUE(statistics::queryFundDocDay(session, kPassword, 1, "FH").rows.empty());
    // The query for day 5 had left three documents in the day result; a query without hits has to
    // clear them too.
    EXPECT_EQ(statistics::fundDocWorkRows(session, statistics::dayResultTable(), kPassword).size(), 0u);
}

TEST_F(FundDocQuery, AMissingYearListsNothingAndLeavesNoEarlierResultBehind) {
    addYear();
    // This fills the month result with eight documents first. Otherwise the empty result checked
    // further down would prove nothing.
    ASSERT_EQ(statistics::queryFundDocMonth(session, year, kPassword, 3, "").rows.size(), 8u);
    const std::string missing = vouchers::financeDocTablePath("cwk", "2019");
    const FundDocList none = statistics::queryFundDocMonth(session, missing, kPassword, 3, "");
    EXPECT_TRUE(none.rows.empty());
    // A year without a table is an ordinary empty answer and raises no notice, unlike the failed
    // copy tested below.
    EXPECT_TRUE(none.result.notices.empty());
    // Neither the refilter nor a day query can bring back the other year's documents.
    EXPECT_TRUE(statistics::fundDocWorkRows(session, statistics::monthResultTable(), kPassword).empty());
    // March 5 had three documents in the year queried first, so any row here would be a leftover
    // of that query.
    EXPECT_TRUE(statistics::queryFundDocDay(session, kPassword, 5, "").rows.empty());
    EXPECT_TRUE(statistics::queryFundDocPartner(session, missing, kPassword, "甲公司", 3).rows.empty());
    EXPECT_FALSE(statistics::findFundDocByNumber(session, missing, kPassword, "SH260301t1"));
}

TEST_F(FundDocQuery, AFailedCopyIsReportedOnlyForAllTypes) {
    addYear();
    // A folder where the month result belongs: the copy cannot write it.
    ASSERT_TRUE(rt::createFolder(statistics::monthResultTable().programPath()));
    const FundDocList all = statistics::queryFundDocMonth(session, year, kPassword, 3, "");
    EXPECT_TRUE(all.rows.empty());
    // The failure with all types gives exactly one notice, while the same failure with a type
    // gives an empty list and no notice. A caller cannot tell that second case from a month
    // without such documents.
    ASSERT_EQ(all.result.notices.size(), 1u);
    EXPECT_FALSE(all.result.message().empty());
    EXPECT_EQ(all.result.notices[0].title, "资金单据查询");
    const FundDocList typed = statistics::queryFundDocMonth(session, year, kPassword, 3, "SH");
    EXPECT_TRUE(typed.rows.empty());
    EXPECT_TRUE(typed.result.notices.empty());
}

TEST_F(FundDocQuery, NoMonthResultGivesTheDayQueryNothing) {
    // Makes sure that the setup has not left a month result, so the empty answer comes from its
    // absence.
    EXPECT_FALSE(rt::exists(statistics::monthResultTable().programPath()));
    EXPECT_TRUE(statistics::queryFundDocDay(session, kPassword, 5, "").rows.empty());
}

TEST_F(FundDocQuery, PartnerAndNumberAreComparedExactly) {
    // Next to 甲公司 stand the same name with a trailing blank, a longer name and a lone "%", all in
    // March. The fifth document has the exact name but is dated April, so month 3 leaves one hit.
    add({doc("SH260301t1", {2026, 3, 1}, "甲公司"), doc("SH260302t1", {2026, 3, 2}, "甲公司 "),
         doc("SH260303t1", {2026, 3, 3}, "甲公司二"), doc("SH260304t1", {2026, 3, 4}, "%"),
         doc("SH260401t1", {2026, 4, 1}, "甲公司")});
    EXPECT_EQ(numbers(statistics::queryFundDocPartner(session, year, kPassword, "甲公司", 3).rows),
              std::vector<std::string>{"SH260301t1"});
    EXPECT_EQ(numbers(statistics::queryFundDocPartner(session, year, kPassword, "%", 3).rows),
              std::vector<std::string>{"SH260304t1"});
    // Read as a pattern, 甲% would match three partners of March; compared as text it matches none.
    EXPECT_TRUE(statistics::queryFundDocPartner(session, year, kPassword, "甲%", 3).rows.empty());
    // Column 2 is the partner, which comes back with its trailing blank untouched.
    EXPECT_EQ(statistics::findFundDocByNumber(session, year, kPassword, "SH260302t1").value()[2], "甲公司 ");
    // Neither the beginning of a stored number nor the number with a blank added finds the
    // document.
    EXPECT_FALSE(statistics::findFundDocByNumber(session, year, kPassword, "SH260302"));
    EXPECT_FALSE(statistics::findFundDocByNumber(session, year, kPassword, "SH260302t1 "));
}

// One document is found through the year's number key, not by reading the year.
TEST_F(FundDocQuery, ANumberIsFoundThroughTheYearsNumberKey) {
    // The numbers run from SH26030 to SH2603299, and the remainder by 28 keeps each day within 1
    // to 28. Many of them begin with SH26037, so the hit also has to be the whole number.
    addMany(300, [](int i) { return doc("SH2603" + std::to_string(i), {2026, 3, 1 + i % 28}); });
    const auto plans = testsupport::queryPlansOf(
        [&] { EXPECT_EQ(statistics::findFundDocByNumber(session, year, kPassword, "SH26037").value()[1], "SH26037"); },
        year);
    // f2 is the second field of the table, the document number. A lookup that read the whole year
    // could give the same answer, so the plan is what this test adds.
    EXPECT_TRUE(testsupport::everyPlanSearches(plans, "key_", "f2=?")) << testsupport::shownPlans(plans);
}

// A month and a partner's month are found through the year's keys, not by reading the year; a
// document dated outside the table's year still shows in its month, after the year's own.
TEST_F(FundDocQuery, AMonthAndAPartnersMonthAreReadThroughTheYearsKeys) {
    // Months repeat every 12 documents, so March gets i = 2, 14, 26 and so on, 25 documents in
    // all. The partner changes every 12, so every other one of them, 13 in all, belongs to 甲公司.
    addMany(300, [](int i) {
        return doc("SH26" + std::to_string(i), {2026, 1 + i % 12, 1 + i % 28}, i % 24 < 12 ? "甲公司" : "乙公司");
    });
    // Three of the added documents fall in a March: one of 2025, one of 2027 and one in the last
    // minute of March 31, 2026, which an end bound at midnight would lose. The fourth is dated
    // April and must not appear.
    add({doc("SH250310t1", {2025, 3, 10}), doc("SH260331t9", {2026, 3, 31, 23, 59, 0}), doc("SH270301t1", {2027, 3, 1}),
         doc("SH250410t1", {2025, 4, 10})});
    // add has used the fixture's session, so it is closed again before the plans are watched.
    session.closeAll();
    std::vector<std::string> month;
    const auto monthPlans = testsupport::queryPlansOf(
        [&] { month = numbers(statistics::queryFundDocMonth(session, year, kPassword, 3, "").rows); }, year);
    // f1 is the date, so the month has to be a range search on a key, not a test of each document.
    EXPECT_TRUE(testsupport::everyPlanSearches(monthPlans, "key_", "f1>?")) << testsupport::shownPlans(monthPlans);
    // 25 documents of the batch and 3 added ones make 28.
    ASSERT_EQ(month.size(), 28u);
    EXPECT_EQ(month.front(), "SH262");
    // SH250310t1 was added before SH260331t9 but is listed after it, so this is not simply the
    // order of adding.
    EXPECT_EQ(std::vector<std::string>(month.end() - 3, month.end()),
              (std::vector<std::string>{"SH260331t9", "SH250310t1", "SH270301t1"}));
    std::vector<std::string> partner;
    const auto partnerPlans = testsupport::queryPlansOf(
        [&] { partner = numbers(statistics::queryFundDocPartner(session, year, kPassword, "甲公司", 3).rows); }, year);
    // f3 is the partner: the key has to narrow by partner first and by date within it.
    EXPECT_TRUE(testsupport::everyPlanSearches(partnerPlans, "key_", "f3=? AND f1>?"))
        << testsupport::shownPlans(partnerPlans);
    // 13 documents of the batch and the 3 added ones, which have 甲公司 by default, make 16.
    EXPECT_EQ(partner.size(), 16u);
    EXPECT_EQ(std::vector<std::string>(partner.end() - 3, partner.end()),
              (std::vector<std::string>{"SH260331t9", "SH250310t1", "SH270301t1"}));
    // A month beyond 12 lists nothing and does not run over into the next year.
    EXPECT_TRUE(statistics::queryFundDocMonth(session, year, kPassword, 13, "").rows.empty());
    // A type is a test of the stored number too.
    std::vector<std::string> typed;
    const auto typedPlans = testsupport::queryPlansOf(
        [&] { typed = numbers(statistics::queryFundDocMonth(session, year, kPassword, 3, "SH").rows); }, year);
    EXPECT_TRUE(testsupport::everyPlanSearches(typedPlans, "key_", "f1>?")) << testsupport::shownPlans(typedPlans);
    // All numbers of this table begin with SH, so the type must not drop or reorder anything, not
    // even the documents of other years; FH leaves none.
    EXPECT_EQ(typed, month);
    EXPECT_TRUE(statistics::queryFundDocMonth(session, year, kPassword, 3, "FH").rows.empty());
}

// A year or result table that is there but cannot be read is named: a kept document is not taken
// for a missing one, nor a result for one without documents.
TEST_F(FundDocQuery, ADamagedYearOrResultTableIsNamed) {
    addYear();
    // The month query comes first so that the result table exists and holds documents before it is
    // damaged in its turn.
    ASSERT_EQ(statistics::queryFundDocMonth(session, year, kPassword, 3, "").rows.size(), 8u);
    const std::string result = statistics::monthResultTable().programPath();
    // Each kind of damage is tried on the year table, read by a number lookup, and on the month
    // result, read by the refilter. The answer is empty in both cases, so the error text is what
    // sets it apart from a real absence.
    for (const bool yearTable : {true, false})
        for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
            const std::string file = yearTable ? year : result;
            SCOPED_TRACE(file + " " + testsupport::tableDamageName(damage));
            // With its tables closed, the session has to open the damaged file anew and cannot
            // answer from one that is already open.
            session.closeAll();
            const testsupport::DamagedTableFile damaged(file, damage, kPassword);
            std::string error;
            if (yearTable)
                EXPECT_FALSE(statistics::findFundDocByNumber(session, year, kPassword, "SH260301t1", &error));
            else
                EXPECT_TRUE(statistics::fundDocWorkRows(session, statistics::monthResultTable(), kPassword, &error).empty());
            EXPECT_EQ(error, common::damagedTableMessage(file));
            session.closeAll();
        }
}

TEST(FundDocStaff, ItemsGoToTheirBoxesAndMissingOnesStayEmpty) {
    struct Case {
        std::string summary, handler, maker, remark;
    };
    // The items go by position: handler, maker, remark. A fourth item, the 4 in the first case,
    // reaches none of the three boxes, and a summary that ends early leaves the later boxes empty.
    for (const Case& c : std::vector<Case>{{"李四$王五$备注$4", "李四", "王五", "备注"},
                                           {"李四$王五", "李四", "王五", ""},
                                           {"李四", "李四", "", ""},
                                           {"", "", "", ""}}) {
        const auto s = statistics::fundDocStaff(c.summary);
        EXPECT_EQ(s.handler, c.handler) << c.summary;
        EXPECT_EQ(s.maker, c.maker) << c.summary;
        EXPECT_EQ(s.remark, c.remark) << c.summary;
    }
}

}  // namespace
