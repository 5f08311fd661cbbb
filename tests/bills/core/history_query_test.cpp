// The history of the bill window: kept and held bills listed by type and dates, a kept bill's
// texts read back, and the summary rows of the ticked bills.
#include "bills/core/posting/history_query.h"

#include <gtest/gtest.h>

#include <functional>

#include "bills/core/entry/bill_settings.h"
#include "bills_fixture.h"
#include "support/query_plans.h"
#include "support/unread_table.h"

namespace billstest {
namespace {

// Each test calls open() before addKept, because open() creates the kept tables that the rows are
// appended to. The tests then pass the table path held in the module's state to the queries, so
// rows and queries meet in the same table.
class HistoryQuery : public BillsFixture {
protected:
    bills::BillModule& open() {
        auto& m = fillModule(bills::BillGroup::Sales);
        bills::loadBillSettings(m);
        bills::setBillYear(m, "2026");
        EXPECT_TRUE(bills::ensureKeptBillTables(m.session, m.state.billDocFolder, m.state.billYearLetters, password_));
        m.session.closeAll();
        return m;
    }
    void addKept(const std::string& number, rt::DateTime date, const std::string& settlement = "",
                 const std::string& summary = "") {
        // The row is sized from the table's own field list and filled by position, so the columns
        // not set here keep a default value. A change in the field order must be carried over to
        // these indexes: the queries read the date from 0, the number from 2, and the packed texts
        // from 11 and 12.
        std::vector<rt::Value> v(bills::keptHeaderTable().fields.size());
        v[0] = rt::Value(date);
        v[2] = rt::Value(number);
        v[3] = rt::Value("甲公司");
        v[4] = rt::Value("主仓库");
        v[11] = rt::Value(summary);
        v[12] = rt::Value(settlement);
        append(module_.state.keptHeaderTable, v);
    }
};

TEST_F(HistoryQuery, AMonthListsTheTypesKeptBillsWithBothEndsIncluded) {
    auto& m = open();
    // The times sit on the edges of the range. 28 February 23:59 is one minute too early, while 31
    // March 22:00 lies after the midnight that the end date stands for and must still count, so
    // the last day is taken whole. Midnight on 1 April is already outside.
    addKept("LS260228t1", {2026, 2, 28, 23, 59, 0});
    addKept("LS260301t1", {2026, 3, 1, 8, 0, 0});
    addKept("PF260310t1", {2026, 3, 10});
    addKept("LS260315t1", {2026, 3, 15});
    addKept("LS260331t1", {2026, 3, 31, 22, 0, 0});
    addKept("LS260401t1", {2026, 4, 1});
    const bills::HistoryDateRange march{{2026, 3, 1}, {2026, 3, 31}};
    EXPECT_EQ(bills::keptBillNumbersOfType(m, m.state.keptHeaderTable, "LS", march, nullptr),
              (std::vector<std::string>{"LS260301t1", "LS260315t1", "LS260331t1"}));
    EXPECT_EQ(bills::keptBillNumbersOfType(m, m.state.keptHeaderTable, "PF", march, nullptr),
              std::vector<std::string>{"PF260310t1"});
    // A year without kept bills lists nothing.
    EXPECT_TRUE(bills::keptBillNumbersOfType(m, "xsk\\aaaaspltt.edb", "LS", march, nullptr).empty());
}

TEST_F(HistoryQuery, HeldBillsAreListedByTypeWithoutDates) {
    auto& m = open();
    // All three records share one date although their numbers name different days, so only the
    // type prefix can separate them. The LS number between the two XD ones must drop out.
    for (const char* n : {"XD260101t1", "LS260301t1", "XD261201t2"}) {
        bills::HeldBillRecord r;
        r.number = n;
        r.date = {2026, 1, 1};
        addHeldBill("xsk", r);
    }
    EXPECT_EQ(bills::heldBillNumbersOfType(m, m.state.heldBillTablePath, "XD", nullptr),
              (std::vector<std::string>{"XD260101t1", "XD261201t2"}));
}

TEST_F(HistoryQuery, AKeptBillsTextsReadBackItemByItem) {
    bills::KeptBillEntry e;
    // The summary is one text cut at each $, and an item's meaning is its position: handler,
    // maker, remark and partner hint come first, the discount is the sixth item, the warehouse
    // code the eighth and the add-on person the ninth.
    e.summary = "李四$张三$备注$提示$10$0.9$C01$402$王五";
    e.settlement = "500$200$300$0$0$0";
    auto v = bills::keptBillView(e);
    EXPECT_EQ(v.handler, "李四");
    EXPECT_EQ(v.maker, "张三");
    EXPECT_EQ(v.remark, "备注");
    EXPECT_EQ(v.partnerHint, "提示");
    EXPECT_EQ(v.discount, "0.9");
    EXPECT_EQ(v.warehouseCode, "402");
    EXPECT_EQ(v.addOn, "王五");
    EXPECT_EQ(v.amounts, (std::vector<std::string>{"500", "200", "300", "0", "0", "0"}));
    // Kept without an add-on person: nine items, the last one blank.
    e.summary = "李四$张三$$$$1$$401$ ";
    // A ninth item of one space comes back as an empty text that is present. An absent value would
    // not compare equal to "", so this differs from the case of eight items below.
    EXPECT_EQ(bills::keptBillView(e).addOn, "");
    e.summary = "李四$张三$$$$1$$401";
    // With eight items there is no ninth to read, and the add-on person has no value at all.
    EXPECT_FALSE(bills::keptBillView(e).addOn);
    e.settlement = "";
    // Blank settlement text still gives six entries, each empty, so code that indexes the amounts
    // finds all six places.
    EXPECT_EQ(bills::keptBillView(e).amounts, std::vector<std::string>(6));
}

TEST_F(HistoryQuery, TheSummaryHasARowPerTickedBillAndOnlyASerialForOneNoLongerKept) {
    auto& m = open();
    addKept("LS260301t1", {2026, 3, 1, 9, 0, 0}, "100$100$0$0$0$0");
    // The trailing space belongs to the case: the last amount must come out as "0", not "0 ".
    addKept("LS260302t1", {2026, 3, 2}, "50.5$20$30.5$0$0$0 ");
    // The ticked order is neither the number order nor the order of insertion, and the middle bill
    // was never kept. Rows must follow the ticks, so LS260302t1 comes first with serial 1 and
    // LS260301t1 last with serial 3.
    const auto rows = bills::billSummaryRows(m, m.state.keptHeaderTable, {"LS260302t1", "LS260399t9", "LS260301t1"}, nullptr);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "2026年3月2日", "LS260302t1", "甲公司", "主仓库", "50.5", "20",
                                                 "30.5", "0", "0", "0"}));
    // The missing bill holds its place and its serial, and the other ten columns are blank, so
    // later rows keep their numbering and the row width stays eleven.
    EXPECT_EQ(rows[1], (std::vector<std::string>{"2", "", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(rows[2][0], "3");
    EXPECT_EQ(rows[2][1], "2026年3月1日");
}

// Every read of the history searches the kept bills' number keys: a window that lists one type,
// opens one bill or sums the ticked ones reads those bills, not the year.
TEST_F(HistoryQuery, EveryReadSearchesTheNumberKeys) {
    auto& m = open();
    // Odd i gives LS and even i gives PF, 150 of each. The day is 10 + i % 20, which has the same
    // parity as i, so PF bills fall on even days only and LS bills on odd ones. For example, i = 1
    // makes LS260311t2.
    for (int i = 0; i < 300; ++i)
        addKept((i % 2 ? "LS2603" : "PF2603") + std::to_string(10 + i % 20) + "t" + std::to_string(i + 1),
                {2026, 3, 10 + i % 20});
    const std::string& kept = m.state.keptHeaderTable;
    const bills::HistoryDateRange days{{2026, 3, 12}, {2026, 3, 13}};
    struct Read {
        const char* name;
        std::function<void()> call;
    } reads[] = {
        {"one type", [&] { EXPECT_EQ(bills::keptBillNumbersOfType(m, kept, "LS", std::nullopt, nullptr).size(), 150u); }},
        {"one type in days", [&] { EXPECT_EQ(bills::keptBillNumbersOfType(m, kept, "PF", days, nullptr).size(), 15u); }},
        {"one bill", [&] { EXPECT_TRUE(bills::findKeptBill(m, kept, "LS260311t2", nullptr)); }},
        {"summary", [&] { EXPECT_EQ(bills::billSummaryRows(m, kept, {"LS260311t2", "PF260310t1"}, nullptr)[1][2], "PF260310t1"); }},
    };
    for (const Read& r : reads) {
        // The call runs inside the capture, so its own expectation on the result is checked in the
        // same pass as the plans.
        const auto plans = testsupport::queryPlansOf(r.call, kept);
        EXPECT_TRUE(testsupport::everyPlanSearches(plans, "key_")) << r.name << "\n" << testsupport::shownPlans(plans);
    }
}

// A kept or held bill table that is there but cannot be read is a failure the bill window shows,
// with the file named, not a year or a type without bills.
TEST_F(HistoryQuery, AnUnreadableBillTableIsAFailureNotAHistoryWithoutBills) {
    auto& m = open();
    // One matching row for each reader is stored first, so an empty answer later cannot be put
    // down to an empty table.
    addKept("LS260301t1", {2026, 3, 1});
    bills::HeldBillRecord held;
    held.number = "XD260101t1";
    held.date = {2026, 1, 1};
    addHeldBill("xsk", held);
    const bills::HistoryDateRange march{{2026, 3, 1}, {2026, 3, 31}};
    const struct {
        const char* what;
        std::string table;
        // Passes the error text on to the query and returns whether anything was found. For the
        // summary this is telling, since even a bill no longer kept yields a row with a serial, so
        // no rows at all is a different outcome.
        std::function<bool(std::string*)> read;
    } readers[] = {
        {"the kept numbers", m.state.keptHeaderTable,
         [&](std::string* e) { return !bills::keptBillNumbersOfType(m, m.state.keptHeaderTable, "LS", march, e).empty(); }},
        {"a kept bill", m.state.keptHeaderTable,
         [&](std::string* e) { return bills::findKeptBill(m, m.state.keptHeaderTable, "LS260301t1", e).has_value(); }},
        {"the summary", m.state.keptHeaderTable,
         [&](std::string* e) { return !bills::billSummaryRows(m, m.state.keptHeaderTable, {"LS260301t1"}, e).empty(); }},
        {"the held numbers", m.state.heldBillTablePath,
         [&](std::string* e) { return !bills::heldBillNumbersOfType(m, m.state.heldBillTablePath, "XD", e).empty(); }},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.what);
        testsupport::expectUnreadTableReported(m.session, r.table, m.context.billDbPassword, r.read);
    }
}

}  // namespace
}  // namespace billstest
