/*
 * Checks the rule that turns the texts of the payment boxes into amounts for posting.
 * settlementAmounts parses each part, compares the sum with the total and fills the result only on
 * success. One test covers sums that do or do not match, the other covers texts that are no valid
 * amount.
 */
#include <gtest/gtest.h>

#include "checkout/core/checkout_settlement.h"

namespace {

using checkout::SettlementFields;

TEST(CheckoutSettlement, PostsOnlyPartsThatAddUpToTheTotal) {
    struct Case {
        const char* name;
        SettlementFields fields;
        checkout::Fen total;
        bool ok;
    };
    // Fields run points, card, credit, gift, deposit, cash, and totals are in hundredths: 30
    // deposit + 70 cash meets 10000, while 30 + 100 does not. Blank fields count as zero.
    const Case cases[] = {
        {"cash and gift", {"0", "0", "0", "10", "0", "90"}, 10000, true},
        {"deposit counted once", {"0", "0", "0", "0", "30", "70"}, 10000, true},
        {"to the cent", {"", "", "", "", "", "123456.78"}, 12345678, true},
        {"a cent short", {"0", "0", "0", "0", "0", "123456.77"}, 12345678, false},
        {"deposit counted twice", {"0", "0", "0", "0", "30", "100"}, 10000, false},
        {"blank purchase fields", {"", "", "40", "0", "0", "60"}, 10000, true},
    };
    for (const auto& c : cases) {
        bills::CheckoutAmounts amounts;
        amounts.cash = -1;  // a refusal leaves this alone
        const common::RuleResult r = checkout::settlementAmounts(c.fields, c.total, "注", amounts);
        EXPECT_EQ(r.ok, c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(amounts.receivable, c.total) << c.name;
            EXPECT_EQ(amounts.reconcileNote, "注") << c.name;
            // The deposit reaches the posting, which takes it off the account it was booked on.
            EXPECT_EQ(amounts.deposit, checkout::fenOfText(c.fields.deposit)) << c.name;
        } else {
            EXPECT_EQ(r.message(), "付款合计与应收金额不符") << c.name;
            EXPECT_EQ(amounts.cash, -1) << c.name;
        }
    }
    bills::CheckoutAmounts a;
    ASSERT_TRUE(checkout::settlementAmounts({"1.5", "2", "3.25", "0.25", "0", "93"}, 10000, "", a));
    EXPECT_EQ(a.points, 150);
}

TEST(CheckoutSettlement, RefusesAPartThatIsNoAmountAndNamesItsBox) {
    struct Case {
        SettlementFields fields;
        checkout::Fen total;
        const char* box;
    };
    // Each would have added up once rounded or read through an exponent.
    const Case cases[] = {
        {{"0", "0", "0", "0", "0", "99.999"}, 10000, "现收金额"},
        {{"0", "0", "1e2", "0", "0", "0"}, 10000, "挂账金额"},
        {{"100000000000000000", "0", "0", "0", "0", "-99999999999900"}, 10000, "积分支付"},
        {{"0", "0.001", "0", "0", "0", "100"}, 10000, "储卡支付"},
    };
    // The starting value of -1 shows whether a refusal wrote anything to the result.
    for (const auto& c : cases) {
        bills::CheckoutAmounts amounts;
        amounts.cash = -1;
        const common::RuleResult r = checkout::settlementAmounts(c.fields, c.total, "", amounts);
        EXPECT_FALSE(r.ok) << c.box;
        // rfind with position 0 matches only at the start, so the message must begin with the name
        // of the box.
        EXPECT_EQ(r.message().rfind(c.box, 0), 0u) << r.message();
        EXPECT_EQ(amounts.cash, -1) << c.box;
    }
    bills::CheckoutAmounts a;
    // Counterpart to the refusals: 1.5 + 2 + 3.25 + 0.25 + 0 + 93 makes exactly 100, and each part
    // must land in its own field.
    ASSERT_TRUE(checkout::settlementAmounts({"1.5", "2", "3.25", "0.25", "0", "93"}, 10000, "", a));
    EXPECT_EQ(a.points, 150);
    EXPECT_EQ(a.card, 200);
    EXPECT_EQ(a.credit, 325);
    EXPECT_EQ(a.gift, 25);
    EXPECT_EQ(a.cash, 9300);
}

}  // namespace
