/*
 * Checks how commission ratios, handlers, associates and deposits for a bill's header are worked
 * out from stored text. The plain tests pass strings and a CommissionContext straight in, so they
 * need no tables. The fixture tests write staff, roster and commission tables first and read them
 * back through session_. The ratio lists of the first two tests come back in the last one, where
 * the ratio found for a goods record is written into the bill line together with the commission it
 * yields.
 */
#include "bills/core/entry/header_pickers.h"

#include <gtest/gtest.h>

#include "common/core/table_store.h"
#include "party_tables_fixture.h"
#include "support/table_fixture.h"
#include "support/unread_table.h"

namespace {

using bills::CommissionContext;

TEST(RegionCommissionRate, TakesTheCustomersRegion) {
    // The region's place in the context picks the ratio: 西区 is second of three, so 0.06, and with
    // an associate 0.06 × 0.5 = 0.03. An unknown region gives an empty text, and so does a list
    // whose length differs from the region count, even where the region's own place is filled. The
    // last case shows three decimals kept: 0.0625 × 0.5 = 0.03125 becomes 0.031.
    struct Case {
        const char* list;
        const char* region;
        bool associate;
        const char* expected;
    } cases[] = {
        {"0.05/0.06/0.08", "西区", false, "0.06"}, {"0.05/0.06/0.08", "西区", true, "0.03"},
        {"0.05/0.06/0.08", "北区", false, ""},      {"0.05/0.06", "西区", false, ""},
        {"0.05/0.0625/0.08", "西区", true, "0.031"},
    };
    for (const auto& c : cases) {
        CommissionContext ctx{{"东区", "西区", "南区"}, c.region, c.associate, "0.5"};
        EXPECT_EQ(bills::regionCommissionRate(c.list, ctx), c.expected) << c.list << " " << c.region;
    }
}

TEST(RegionCommissionRate, CellRatiosOfGoodsKeptByColourAndSize) {
    CommissionContext ctx{{"东区", "西区"}, "西区", false, "0.5"};
    // "/" parts the regions, "&" the groups chosen by the first index and "!" the items chosen by
    // the second, both counted from 1. 西区 takes "0.5!0.6&0.7!0.8", whose second group starts with
    // 0.7.
    EXPECT_EQ(bills::regionCellCommissionRate("0.1!0.2&0.3!0.4/0.5!0.6&0.7!0.8", ctx, 2, 1), "0.7");
    EXPECT_EQ(bills::regionCellCommissionRate("0.1!0.2&0.3!0.4/0.5!0.6&0.7!0.8", ctx, 3, 1), "");
    ctx.hasAssociate = true;
    // Cell (1,2) of 西区 is 0.6, and the associate's share halves it to 0.3.
    EXPECT_EQ(bills::regionCellCommissionRate("0.1!0.2&0.3!0.4/0.5!0.6&0.7!0.8", ctx, 1, 2), "0.3");
    // A per-parameter list is used item by item: a region that has its item gets it, one past the
    // end gets none, whatever the number of regions.
    CommissionContext three{{"东区", "西区", "南区"}, "西区", false, ""};
    EXPECT_EQ(bills::regionCellCommissionRate("0.1!0.2/0.5!0.6", three, 1, 2), "0.6");
    three.customerRegion = "南区";
    EXPECT_EQ(bills::regionCellCommissionRate("0.1!0.2/0.5!0.6", three, 1, 2), "");
}

TEST(HandlerList, CommissionSchemeChecksOnSalesOnly) {
    // Scheme "3" is refused even with a real customer chosen, so the refusal doesn't hang on the
    // party.
    auto closed = bills::checkHandlerList(true, {"3"}, "甲店");
    EXPECT_FALSE(closed.ok);
    EXPECT_EQ(closed.message(), "提成已关闭，请到提成设置中打开！");
    EXPECT_EQ(closed.notices[0].title, "提示");
    // Both schemes together look region ratios up too, so they ask for the customer first as well.
    for (const char* regions : {"2", "4"}) {
        // "默认" counts as no customer chosen yet, while a named one lets the same scheme pass.
        EXPECT_EQ(bills::checkHandlerList(true, {regions}, "默认").message(), "要确保提成准确，必须首先选择销售单位");
        EXPECT_TRUE(bills::checkHandlerList(true, {regions}, "甲店").ok);
    }
    EXPECT_TRUE(bills::checkHandlerList(true, {"1"}, "默认").ok);
    // The first argument switches the whole check: with false even the closed scheme passes.
    EXPECT_TRUE(bills::checkHandlerList(false, {"3"}, "默认").ok);
    EXPECT_TRUE(bills::checkHandlerList(true, {""}, "默认").ok);
}

TEST(AssociateChoices, FollowTheHandler) {
    // Each pair holds the associate first and the handler second, and the filter compares the
    // second. An empty handler filters nothing out.
    const bills::AddOnLinks links{{"甲", "王"}, {"乙", "李"}, {"丙", "王"}};
    EXPECT_EQ(bills::associateChoices(links, "王"), (bills::AddOnLinks{{"甲", "王"}, {"丙", "王"}}));
    EXPECT_EQ(bills::associateChoices(links, ""), links);
}

TEST(DepositInCurrency, ConvertsToTheCent) {
    EXPECT_EQ(bills::depositInCurrency("100", "0.15"), "15");
    // A blank deposit gives no value at all, which differs from a deposit of 0.
    EXPECT_FALSE(bills::depositInCurrency("", "0.15"));
}

TEST(TypedOrderDeposit, CountsAnAmountInTheCurrencyAndRefusesTheRest) {
    const struct {
        const char* typed;
        const char* ratio;
        const char* counted;
        const char* refusal;
    } cases[] = {
        {"30", "1", "30", ""},
        {" 12.5 ", "1", "12.5", ""},
        {"100", "0.15", "15", ""},
        {"0", "1", "0", ""},
        {"", "1", "", ""},
        {"三十", "1", "", "收到订金须是金额：最多两位小数，不超过"},
        {"30元", "1", "", "收到订金须是金额：最多两位小数，不超过"},
        {"1e3", "1", "", "收到订金须是金额：最多两位小数，不超过"},
        {"-5", "1", "", "收到订金不能小于0"},
    };
    for (const auto& c : cases) {
        const bills::TypedDeposit d = bills::typedOrderDeposit(c.typed, "收到订金", c.ratio);
        EXPECT_EQ(d.result.ok, std::string(c.refusal).empty()) << c.typed;
        EXPECT_EQ(d.counted, c.counted) << c.typed;
        // rfind from position 0 tests for a prefix, so the table can leave out the limit that ends
        // the message.
        EXPECT_EQ(d.result.message().rfind(c.refusal, 0), 0u) << c.typed << ": " << d.result.message();
    }
}

class CommissionTablesTest : public billstest::PartyTablesFixture {};

TEST_F(CommissionTablesTest, StaffFallsBackToTheRoster) {
    makeNames("rsk\\jsyg.edb", {});
    makeNames("rsk\\hmc.edb", {"张", "李"});
    EXPECT_EQ(bills::handlerChoices(session_, "rsk\\jsyg.edb", "rsk\\hmc.edb", password_),
              (std::vector<std::string>{"张", "李"}));
    makeNames("rsk\\jsyg.edb", {"王"});
    EXPECT_EQ(bills::handlerChoices(session_, "rsk\\jsyg.edb", "rsk\\hmc.edb", password_), (std::vector<std::string>{"王"}));
}

// A staff or roster table that is there but cannot be read gives no names and is named; a damaged
// staff table does not fall back to the whole roster.
TEST_F(CommissionTablesTest, ADamagedStaffOrRosterTableIsNamed) {
    makeNames("rsk\\jsyg.edb", {"王"});
    makeNames("rsk\\hmc.edb", {"张"});
    for (const char* file : {"rsk\\jsyg.edb", "rsk\\hmc.edb"})
        for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
            SCOPED_TRACE(std::string(file) + " " + testsupport::tableDamageName(damage));
            // Tables the session still holds open are closed first, so that the next read has to
            // open the damaged file.
            session_.closeAll();
            const testsupport::DamagedTableFile damaged(file, damage, password_);
            // The roster is read only when the staff table holds no names.
            const std::string staff = file == std::string("rsk\\hmc.edb") ? "rsk\\none.edb" : "rsk\\jsyg.edb";
            std::string error;
            EXPECT_TRUE(bills::handlerChoices(session_, staff, "rsk\\hmc.edb", password_, &error).empty());
            EXPECT_EQ(error, common::damagedTableMessage(file));
            session_.closeAll();
        }
}

TEST_F(CommissionTablesTest, RecalculatesLinesWithARecordAndLeavesTheOthers) {
    // Only three fields matter here: the goods code at 1, the ratio list at 6 and, at 7, the mode,
    // "真" for the record whose ratios are kept by cell.
    auto rec = [](const std::string& code, const std::string& ratio, const std::string& mode) {
        return std::vector<rt::Value>{rt::Value(""), rt::Value(code), rt::Value(""), rt::Value(""),
                                      rt::Value(""), rt::Value(""),   rt::Value(ratio), rt::Value(mode)};
    };
    makeTable(goods::commissionTable().programPath(), goods::commissionTableFields(),
              {rec("G1", "0.05/0.06/0.08", "假"), rec("G2", "0.1!0.2/0.3!0.4/0.5!0.6", "真")});
    bills::BillLineRows lines(3, std::vector<std::string>(38));
    // Column 1 is matched with the record's code, and column 9 is the amount the ratio is applied
    // to. Columns 23 and 24 are the cell indexes, needed for G2 alone. G3 has no record, so its
    // rate and commission are filled beforehand to show that they survive.
    lines[0][1] = "G1", lines[0][9] = "18";
    lines[1][1] = "G2", lines[1][9] = "10", lines[1][23] = "1", lines[1][24] = "2";
    lines[2][1] = "G3", lines[2][9] = "10", lines[2][30] = "0.2", lines[2][31] = "2";
    CommissionContext ctx{{"东区", "西区", "南区"}, "西区", false, "0.5"};
    ASSERT_TRUE(bills::recalcLineCommission(session_, goods::commissionTable().programPath(), password_, ctx, lines));
    EXPECT_EQ(lines[0][30], "0.06");
    // 18 × 0.06 = 1.08.
    EXPECT_EQ(lines[0][31], "1.08");
    // 西区 takes "0.3!0.4", and cell (1,2) gives 0.4, so the commission is 10 × 0.4 = 4.
    EXPECT_EQ(lines[1][30], "0.4");
    EXPECT_EQ(lines[1][31], "4");
    EXPECT_EQ(lines[2][30], "0.2");
    EXPECT_EQ(lines[2][31], "2");
    bills::clearLineCommission(lines);
    // Clearing, unlike recalculating, also empties the line that has no commission record.
    EXPECT_EQ(lines[2][30], "");
    EXPECT_EQ(lines[0][31], "");

    // A commission table that cannot be read changes no line and says why.
    testsupport::expectUnreadTableReported(session_, goods::commissionTable().programPath(), password_,
                                           [&](std::string* error) {
                                               // Each call works on a fresh copy whose commission
                                               // cells are empty, so anything written before the
                                               // failure would show up against lines.
                                               bills::BillLineRows again = lines;
                                               const bool done = bills::recalcLineCommission(
                                                   session_, goods::commissionTable().programPath(), password_, ctx,
                                                   again, error);
                                               if (!done) EXPECT_EQ(again, lines);
                                               return done;
                                           });
}

}  // namespace
