// The kept bill's header texts and its line records, kits included.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bills/core/posting/kept_bill.h"
#include "posting_bill_builder.h"

namespace {

using namespace bills::posting;
using postingtest::bill;
using postingtest::kitLine;
using postingtest::plainLine;

// A component line row: code, actual code, name, row and column title, per kit, unit, price and
// cost for one kit (unit figure × per kit), ratio and item number in their places of the 16 fields.
std::string component(const std::string& code, const std::string& perKit, const std::string& price,
                      const std::string& cost, const std::string& ratio = "") {
    // Empty places still need their stars: the four after the cost put the ratio in the 13th place
    // and the three after the ratio put the item number in the 16th. Dropping one shifts what
    // follows.
    return code + "*" + code + "11*名" + code + "*红*S*" + perKit + "*件*" + price + "*" + cost + "****" + ratio +
           "***H" + code;
}

// A kept quantity is the per-kit figure times the number of kits, fractions included: 0.5 in 2
// kits gives 1, and 1.5 in 1 kit stays 1.5.
TEST(PostingKeptBill, KitComponentsKeepTheirExactQuantity) {
    struct Case {
        const char* what;
        std::string kitQuantity;
        std::vector<std::string> perKit;
        std::vector<double> kept;
    };
    const std::vector<Case> cases = {
        {"whole and half parts", "2", {"1", "2", "0.5"}, {2, 4, 1}},
        {"a half part of one kit is not cut to 1", "1", {"1.5"}, {1.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string rows;
        for (size_t i = 0; i < c.perKit.size(); ++i)
            rows += (i ? "^" : "") + component("C" + std::to_string(i), c.perKit[i], "10", "4");
        const auto lines = keptLineValues(bill(kRetail, {kitLine("KIT", c.kitQuantity, "", rows)}));
        // Has to stop the test on a wrong count, because the loop indexes c.kept by line number.
        ASSERT_EQ(lines.size(), c.kept.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            ASSERT_EQ(lines[i].size(), 21u);
            EXPECT_EQ(lines[i][5].text(), "C" + std::to_string(i));
            EXPECT_EQ(lines[i][10].number(), c.kept[i]);
        }
    }
}

// The component row states price and cost for one whole kit, so the kept unit price is 15 ÷ 1.5 =
// 10. The discount set on the kit line reaches the component's amount and ratio, but not its unit
// price.
TEST(PostingKeptBill, AKitComponentsAmountsFollowItsQuantityPriceAndTheLinesDiscount) {
    // Unit price 10 and unit cost 4: one kit holds 1.5, worth 15 and costing 6.
    BillLine kit = kitLine("KIT", "2", "", component("A", "1.5", "15", "6", "0.1"));
    kit[bills::kColDiscount] = "0.9";
    kit[bills::kColCategory] = "套装";
    const auto lines = keptLineValues(bill(kRetail, {kit}));
    ASSERT_EQ(lines.size(), 1u);
    const auto& l = lines[0];
    EXPECT_EQ(l[6].text(), "A11");     // 实际编号
    EXPECT_EQ(l[7].text(), "名A");
    EXPECT_EQ(l[8].text(), "红");
    EXPECT_EQ(l[9].text(), "S");
    EXPECT_EQ(l[10].number(), 3);       // 1.5 per kit × 2 kits
    EXPECT_EQ(l[11].text(), "件");
    EXPECT_EQ(l[12].number(), 10);
    EXPECT_EQ(l[13].number(), 27);      // 3 × 10 × 0.9
    EXPECT_EQ(l[14].number(), 15);      // 27 − 3 × 4
    // The category comes from the kit line; the component row built here carries none.
    EXPECT_EQ(l[15].text(), "套装");
    // EXPECT_EQ compares doubles exactly. The bare double product 0.1 × 0.9 lands just above 0.09,
    // so the kept ratio has to be rounded to pass.
    EXPECT_EQ(l[17].number(), 0.09);    // 0.1 × 0.9
    EXPECT_EQ(l[18].number(), 2.7);     // 0.1 × 27
    EXPECT_EQ(l[20].text(), "HA");
}

TEST(PostingKeptBill, PlainLinesAndShortFlagsAreKeptAsTheyStand) {
    BillLine plain = plainLine("P1", "3", "2", "36");
    plain[bills::kColProfit] = "12";
    plain[bills::kColItemNumber] = "H1";
    BillLine shortFlags = plainLine("P2", "1", "2", "5");
    shortFlags[bills::kColFlags] = "0|0";  // fewer than 15 characters: plain goods, not a kit
    BillLine emptyKit = kitLine("KIT", "1", "", "");
    PostingBill b = bill(kTransfer, {plain, shortFlags, emptyKit});
    b.party = "二号仓";
    const auto lines = keptLineValues(b);
    // Three lines give two records, because a kit without components yields none and does not
    // stand in for itself.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0][1].integer(), kTransfer);
    // On this transfer the bill's party is kept in place 3, ahead of the bill's own warehouse in
    // place 4.
    EXPECT_EQ(lines[0][3].text(), "二号仓");
    EXPECT_EQ(lines[0][4].text(), "主仓库");
    EXPECT_EQ(lines[0][10].number(), 3);
    EXPECT_EQ(lines[0][13].number(), 36);
    // Profit is copied from the line: 36 − 3 × 2 would be 30, yet the stated 12 is kept.
    EXPECT_EQ(lines[0][14].number(), 12);
    EXPECT_EQ(lines[0][20].text(), "H1");
    EXPECT_EQ(lines[1][5].text(), "P2");
}

TEST(PostingKeptBill, SummaryAndSettlementTexts) {
    PostingBill b = bill(kRetail);
    b.handler = "王五";
    b.remark = "急";
    b.reconcileNote = "上次余额10";
    b.partyField10 = "F10";
    b.discount = "0.95";
    // Amounts are held in cents and written in yuan without trailing zeros, so 12050 becomes
    // 120.5.
    b.amounts = {.due = 12050, .cash = 10000, .credit = 2050};
    // An empty associate is written as one space, so the last place after the $ is not left empty.
    EXPECT_EQ(keptSummaryText(b), "王五$张三$急$上次余额10$F10$0.95$K001$401$ ");
    b.associate = "赵六";
    EXPECT_EQ(keptSummaryText(b), "王五$张三$急$上次余额10$F10$0.95$K001$401$赵六");
    EXPECT_EQ(keptSettlementText(b), "120.5$100$20.5$0$0$0");
    const auto header = keptHeaderValues(b, 2);
    ASSERT_EQ(header.size(), 17u);
    EXPECT_EQ(header[1].integer(), 3);
    EXPECT_EQ(header[15].integer(), 2);
    // The associate is kept twice, at the end of the summary text and as a header value of its
    // own.
    EXPECT_EQ(header[16].text(), "赵六");
}

}  // namespace
