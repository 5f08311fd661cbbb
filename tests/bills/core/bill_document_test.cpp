// The bill document's views: what the posting, the held-bill header text and the printing take
// of it, blank amounts included.

#include <gtest/gtest.h>

#include "bills/core/bill_document.h"
#include "bills/core/entry/held_bills.h"
#include "bills/core/posting/posting_bill.h"

namespace {

using bills::BillDocument;

// Blank and zero are kept apart: text without an amount gives an empty optional, shown as "" and
// counted as 0 only through value_or, while "0" is a real amount and shows as "0". Amounts are
// whole fen, so "12.345" rounds to 1235 and shows as "12.35", and "5.00" loses its trailing zeros.
TEST(BillDocument, BlankAmountsStayBlankWhereTheBillShowsThem) {
    struct Case {
        const char* text;
        const char* shown;
        common::Fen counted;
    };
    const Case cases[] = {{"", "", 0}, {"  ", "", 0}, {"0", "0", 0}, {"5.00", "5", 500}, {"12.345", "12.35", 1235},
                          {"-3.5", "-3.5", -350}};
    for (const Case& c : cases) {
        const bills::ShownFen amount = bills::shownFenOf(c.text);
        EXPECT_EQ(bills::shownFenText(amount), c.shown) << c.text;
        EXPECT_EQ(amount.value_or(0), c.counted) << c.text;
    }

    // A bill without freight keeps its header text's blank last field, and the posting gets none.
    BillDocument d;
    d.party.name = "默认";
    d.date = {2026, 3, 10, 0, 0, 0};
    EXPECT_EQ(bills::billHeaderTextOf(d).freight, "");
    // The blank freight is written as one space, so the header text ends in the separator and that
    // space.
    EXPECT_EQ(bills::billHeaderToText(bills::billHeaderTextOf(d)).substr(
                  bills::billHeaderToText(bills::billHeaderTextOf(d)).size() - 2),
              "$ ");
    EXPECT_EQ(bills::posting::postingBillOf(d).freight, "");
    // Freight is held in fen: 250 is 2.5 yuan in the posting's text.
    d.freight = 250;
    EXPECT_EQ(bills::posting::postingBillOf(d).freight, "2.5");
}

// The posting view mixes two forms of money. Subtotal, cost, profit, commission and deposit become
// yuan text (3050 fen is "30.5", 5 fen is "0.05"), while the checkout amounts stay whole fen.
TEST(BillDocument, ThePostingViewTakesEveryValueTheTablesNeed) {
    BillDocument d;
    d.type = 1;
    d.group = 1;
    d.number = "LS1";
    d.heldNumber = "LS1";
    d.party.name = "甲商行";
    d.party.code = "K001";
    d.party.phone = "5550";
    d.party.region = "东区";
    d.party.pointsAllowed = true;
    d.party.pointsPerYuan = 10;
    d.subtotal = 3050;
    d.stockCost = 1200;
    d.profit = 1850;
    d.commission = 5;
    d.deposit = 1000;
    d.checkout = {.receivable = 3050, .cash = 2000, .credit = 1050, .reconcileNote = "提示"};
    bills::BillLine line(bills::kBillLineColumnCount);
    line[bills::kColGoodsCode] = "G1";
    line[bills::kColColumnTitle] = "综合";
    d.lines = {line};

    const bills::posting::PostingBill b = bills::posting::postingBillOf(d);
    EXPECT_EQ(b.partyCode, "K001");
    EXPECT_EQ(b.partyField10, "5550");
    EXPECT_EQ(b.region, "东区");
    EXPECT_EQ(b.subtotal, "30.5");
    EXPECT_EQ(b.stockCost, "12");
    EXPECT_EQ(b.profit, "18.5");
    EXPECT_EQ(b.commissionTotal, "0.05");
    EXPECT_EQ(b.deposit, "10");
    EXPECT_EQ(b.amounts.due, 3050);
    EXPECT_EQ(b.amounts.credit, 1050);
    EXPECT_EQ(b.reconcileNote, "提示");
    EXPECT_TRUE(b.points.allowed);
    EXPECT_EQ(b.points.perYuan, 10);
    ASSERT_EQ(b.lines.size(), 1u);
    EXPECT_EQ(b.lines[0][bills::kColGoodsCode], "G1");
    EXPECT_EQ(b.lines[0][bills::kColColumnTitle], "综合");
    // The posting's content text must equal the row text made from the same lines.
    EXPECT_EQ(b.contentText, bills::linesToRowText(d.lines));

    const bills::HeldBillHeader h = bills::heldBillHeaderOf(d);
    EXPECT_EQ(h.party, "甲商行");
    // The held header takes the deposit as a number in yuan: 1000 fen is 10.
    EXPECT_DOUBLE_EQ(h.deposit, 10);
}

}  // namespace
