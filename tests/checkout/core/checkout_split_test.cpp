#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "checkout/core/checkout_split.h"

namespace {

using namespace checkout;

constexpr Fen yuan(long long y) { return y * 100; }

// The seven values as the fields show them: points, card, credit, gift, deposit, cash, total.
std::vector<std::string> shown(const CheckoutSplit& s) {
    std::vector<std::string> out;
    for (int i = kPoints; i <= kTotal; ++i) out.push_back(i == kTotal ? common::fenText(s.total) : s.fieldText(i));
    return out;
}

CheckoutInputs walkIn(int type, Fen amount) {
    CheckoutInputs in;
    in.billType = type;
    in.billAmount = amount;
    in.giftLimit = yuan(10);
    return in;
}

struct SplitCase {
    const char* name;
    CheckoutInputs in;
    int typedField;       // 0: opening only
    const char* typed;    // the text typed into the entry box
    std::vector<std::string> expected;
    std::array<bool, 4> locked;  // points, card, credit, gift
};

CheckoutInputs with(CheckoutInputs in, void (*edit)(CheckoutInputs&)) {
    edit(in);
    return in;
}

TEST(CheckoutSplit, OpensAndRebalancesWithinTheBounds) {
    const SplitCase cases[] = {
        {"walk-in sale", walkIn(1, yuan(100)), 0, "",
         {"0", "0", "0", "0", "0", "100", "100"}, {true, true, true, false}},
        {"walk-in, 50 typed as cash: 10 goes to gift, the rest stays cash", walkIn(1, yuan(100)), kCash, "50",
         {"0", "0", "0", "10", "0", "90", "100"}, {true, true, true, false}},
        {"gift above its bound is cut to it and comes out of cash", walkIn(1, yuan(100)), kGift, "50",
         {"0", "0", "0", "10", "0", "90", "100"}, {true, true, true, false}},
        {"a negative amount is ignored", walkIn(1, yuan(100)), kGift, "-5",
         {"0", "0", "0", "0", "0", "100", "100"}, {true, true, true, false}},
        {"points worth more than the bill pay all of it",
         with(walkIn(2, yuan(100)), [](CheckoutInputs& i) { i.pointsAllowed = true; i.pointsValue = yuan(500); }), 0, "",
         {"100", "0", "0", "0", "0", "0", "100"}, {false, true, true, false}},
        {"deposit counted once: points take the amount due after it, nothing is left for the card",
         with(walkIn(1, yuan(100)),
              [](CheckoutInputs& i) {
                  i.deposit = yuan(30);
                  i.pointsAllowed = true;
                  i.pointsValue = yuan(500);
                  i.cardBalance = yuan(500);
              }),
         0, "", {"70", "0", "0", "0", "30", "0", "100"}, {false, false, true, false}},
        {"deposit with cash only", with(walkIn(2, yuan(100)), [](CheckoutInputs& i) { i.deposit = yuan(30); }), 0, "",
         {"0", "0", "0", "0", "30", "70", "100"}, {true, true, true, false}},
        {"points, then card, then credit up to the room on account",
         with(walkIn(1, 12345),
              [](CheckoutInputs& i) {
                  i.freight = 55;  // T = 124.00
                  i.pointsAllowed = true;
                  i.pointsValue = 1010;
                  i.cardBalance = 2000;
                  i.creditAllowed = true;
                  i.creditLimit = yuan(1000);
                  i.creditBalance = yuan(950);
              }),
         0, "", {"10.1", "20", "50", "0", "0", "43.9", "124"}, {false, false, false, false}},
        {"credit with no room left is locked",
         with(walkIn(1, yuan(100)),
              [](CheckoutInputs& i) {
                  i.creditAllowed = true;
                  i.creditLimit = yuan(1000);
                  i.creditBalance = yuan(1000);
              }),
         0, "", {"0", "0", "0", "0", "0", "100", "100"}, {true, true, true, false}},
        {"typed cash above cash and credit takes the rest from points, card and gift in that order",
         with(walkIn(1, yuan(100)),
              [](CheckoutInputs& i) {
                  i.pointsAllowed = true;
                  i.pointsValue = yuan(20);
                  i.cardBalance = yuan(30);
                  i.creditAllowed = true;
                  i.creditLimit = yuan(40);
              }),
         kCash, "95", {"0", "5", "0", "0", "0", "95", "100"}, {false, false, false, false}},
        {"cash to the cent", walkIn(1, 12345678), kCash, "123456.78",
         {"0", "0", "0", "0", "0", "123456.78", "123456.78"}, {true, true, true, false}},
        {"a typed amount is rounded half away from zero once", walkIn(1, yuan(100)), kGift, "0.125",
         {"0", "0", "0", "0.13", "0", "99.87", "100"}, {true, true, true, false}},
        {"customer return: credit is bounded by the bill without freight",
         with(walkIn(4, yuan(80)),
              [](CheckoutInputs& i) {
                  i.freight = yuan(20);
                  i.creditAllowed = true;
                  i.creditLimit = yuan(500);
              }),
         0, "", {"0", "0", "80", "0", "0", "20", "100"}, {true, true, false, false}},
        {"purchase: no customer, points and card blank; typed credit bounded by the bill", walkIn(5, yuan(100)),
         kCredit, "250", {"", "", "100", "0", "0", "0", "100"}, {true, true, false, false}},
    };
    for (const auto& c : cases) {
        CheckoutSplit s = openCheckoutSplit(c.in);
        if (c.typedField) applyTypedAmount(s, c.typedField, fenOfText(c.typed));
        EXPECT_EQ(shown(s), c.expected) << c.name;
        EXPECT_EQ((std::array<bool, 4>{s.locked[kPoints], s.locked[kCard], s.locked[kCredit], s.locked[kGift]}),
                  c.locked)
            << c.name;
        EXPECT_TRUE(s.addsUp()) << c.name;
    }
}

TEST(CheckoutSplit, TypedAmountReportsCutsAndIgnoredAmounts) {
    CheckoutSplit s = openCheckoutSplit(walkIn(1, yuan(100)));
    const TypedAmount cut = applyTypedAmount(s, kGift, yuan(50));
    EXPECT_TRUE(cut.applied);
    EXPECT_TRUE(cut.cut);
    EXPECT_EQ(cut.amount, yuan(10));
    const TypedAmount negative = applyTypedAmount(s, kGift, -1);
    EXPECT_FALSE(negative.applied);
    EXPECT_EQ(s.values[kGift], yuan(10));
    // A locked field takes nothing, whatever is typed.
    applyTypedAmount(s, kPoints, yuan(30));
    EXPECT_EQ(s.values[kPoints], 0);
    EXPECT_EQ(s.values[kCash], yuan(90));
}

// The deposit is money the order already received: typed amounts share only what is due after it,
// and one that could only fit by lowering it is refused with the split left as it was.
TEST(CheckoutSplit, TypedAmountsNeverLowerTheDeposit) {
    struct Case {
        const char* name;
        CheckoutInputs in;
        int field;
        Fen typed;
        bool refused;
        std::vector<std::string> expected;
    };
    auto order = [](Fen amount, Fen deposit, Fen card = 0) {
        CheckoutInputs in = walkIn(2, amount);
        in.deposit = deposit;
        in.cardBalance = card;
        return in;
    };
    const Case cases[] = {
        {"the whole bill paid by deposit, cash typed", order(17100, 17100), kCash, 9849, true,
         {"0", "0", "0", "0", "171", "0", "171"}},
        {"cash over what is due after the deposit", order(yuan(100), yuan(30)), kCash, yuan(80), true,
         {"0", "0", "0", "0", "30", "70", "100"}},
        {"card over what is due after the deposit", order(yuan(100), yuan(30), yuan(500)), kCard, yuan(80), true,
         {"0", "70", "0", "0", "30", "0", "100"}},
        {"less cash: the gift and cash take the rest, the deposit stays", order(yuan(100), yuan(30)), kCash, yuan(50),
         false, {"0", "0", "0", "10", "30", "60", "100"}},
        {"a gift within what is due", order(yuan(100), yuan(30)), kGift, yuan(5), false,
         {"0", "0", "0", "5", "30", "65", "100"}},
        {"no deposit: an amount over the bill is cut back in cash as before", walkIn(2, yuan(100)), kCash, yuan(120),
         false, {"0", "0", "0", "0", "0", "100", "100"}},
    };
    for (const Case& c : cases) {
        CheckoutSplit s = openCheckoutSplit(c.in);
        const TypedAmount t = applyTypedAmount(s, c.field, c.typed);
        EXPECT_EQ(t.refused, c.refused) << c.name;
        EXPECT_EQ(t.applied, !c.refused) << c.name;
        EXPECT_EQ(shown(s), c.expected) << c.name;
        EXPECT_TRUE(s.addsUp()) << c.name;
    }
    // Whatever is typed, in whatever order, the deposit counted is the one received.
    unsigned state = 73;
    auto below = [&state](Fen n) { return static_cast<Fen>((state = state * 1103515245u + 12345u) >> 8) % n; };
    for (int run = 0; run < 200; ++run) {
        CheckoutInputs in = order(1 + below(yuan(300)), 0, below(yuan(200)));
        in.deposit = below(in.billAmount + 1);
        in.creditAllowed = true;
        in.creditLimit = below(yuan(200));
        CheckoutSplit s = openCheckoutSplit(in);
        for (int n = 0; n < 6; ++n) {
            const int fields[] = {kCard, kCredit, kGift, kCash};
            applyTypedAmount(s, fields[below(4)], below(yuan(400)));
            ASSERT_EQ(s.values[kDeposit], in.deposit) << "run " << run;
            ASSERT_TRUE(s.addsUp()) << "run " << run;
        }
    }
}

// The entry box rebalances the split on every key, so by the key that is refused the keys before it
// have already moved the other fields. The refusal puts the whole split back to where the typing
// of the field began, not to where the last key had left it: one press of 结帐 must never post a
// split the cashier did not choose.
TEST(CheckoutSplit, ARefusedKeyPutsTheSplitBackToWhereTheTypingBegan) {
    // 客户订货 of 75 with 30 received, settled as the sale it becomes: the card pays the 45 due.
    CheckoutInputs customerOrder = walkIn(checkoutTypeOf(3), yuan(75));
    customerOrder.deposit = yuan(30);
    customerOrder.cardBalance = yuan(100);
    // 采购订货 of 50 with 30 paid: 20 still to pay, in cash.
    CheckoutInputs purchaseOrder = walkIn(checkoutTypeOf(6), yuan(50));
    purchaseOrder.deposit = yuan(30);
    purchaseOrder.giftLimit = yuan(100);
    struct Case {
        const char* name;
        CheckoutInputs in;
        std::vector<std::string> opening;  // the split before the first key
        int field;
        std::vector<const char*> keys;     // the entry box's text after each key
        size_t refusedAt;                  // the key refused
        std::vector<std::string> after;    // the split after the last key
    };
    const Case cases[] = {
        {"customer order, 75 typed as cash", customerOrder, {"0", "45", "0", "0", "30", "0", "75"}, kCash,
         {"7", "75"}, 1, {"0", "45", "0", "0", "30", "0", "75"}},
        {"customer order, cash refused, then a smaller amount from where the typing began", customerOrder,
         {"0", "45", "0", "0", "30", "0", "75"}, kCash, {"4", "46", "5"}, 1, {"0", "40", "0", "0", "30", "5", "75"}},
        {"customer order, the card typed over what is due, cut to its balance", customerOrder,
         {"0", "45", "0", "0", "30", "0", "75"}, kCard, {"4", "40", "400"}, 2, {"0", "45", "0", "0", "30", "0", "75"}},
        {"purchase order, 35 typed as cash", purchaseOrder, {"", "", "0", "0", "30", "20", "50"}, kCash, {"3", "35"}, 1,
         {"", "", "0", "0", "30", "20", "50"}},
        {"purchase order, the gift over what is due", purchaseOrder, {"", "", "0", "0", "30", "20", "50"}, kGift,
         {"1", "2", "25"}, 2, {"", "", "0", "0", "30", "20", "50"}},
    };
    for (const Case& c : cases) {
        CheckoutSplit s = openCheckoutSplit(c.in);
        ASSERT_EQ(shown(s), c.opening) << c.name;
        beginTypedEntry(s, c.field);
        for (size_t k = 0; k < c.keys.size(); ++k) {
            const TypedAmount t = applyTypedAmount(s, c.field, fenOfText(c.keys[k]));
            EXPECT_EQ(t.refused, k == c.refusedAt) << c.name << ", key " << c.keys[k];
            if (t.refused) EXPECT_EQ(shown(s), c.opening) << c.name << ", key " << c.keys[k];
            EXPECT_TRUE(s.addsUp()) << c.name << ", key " << c.keys[k];
        }
        EXPECT_EQ(shown(s), c.after) << c.name;
    }
    // Typing begins again when the entry box moves to another field, here without being told.
    CheckoutSplit s = openCheckoutSplit(customerOrder);
    applyTypedAmount(s, kCash, yuan(5));
    ASSERT_EQ(shown(s), (std::vector<std::string>{"0", "40", "0", "0", "30", "5", "75"}));
    EXPECT_TRUE(applyTypedAmount(s, kCard, yuan(20)).applied);
    EXPECT_TRUE(applyTypedAmount(s, kCard, yuan(200)).refused);
    EXPECT_EQ(shown(s), (std::vector<std::string>{"0", "40", "0", "0", "30", "5", "75"}));
}

TEST(CheckoutSplit, ABillWithNothingToPayDisablesTheSalesCheckout) {
    EXPECT_TRUE(openCheckoutSplit(walkIn(1, 0)).nothingToPay);
    EXPECT_TRUE(openCheckoutSplit(walkIn(4, 0)).nothingToPay);
    EXPECT_FALSE(openCheckoutSplit(walkIn(5, 0)).nothingToPay);
    EXPECT_FALSE(openCheckoutSplit(walkIn(1, 1)).nothingToPay);
}

// An order settles as the sale it turns into, so it gets that sale's bounds and captions; the
// settled types, and a type outside the list, stay as they are.
TEST(CheckoutSplit, OrdersSettleAsTheSaleTheyBecome) {
    const std::vector<std::pair<int, int>> cases = {{1, 1}, {2, 2}, {3, 2}, {4, 4}, {5, 5},  {6, 5}, {7, 7},
                                                    {8, 8}, {9, 9}, {10, 10}, {12, 12}, {0, 0}, {13, 13}};
    for (const auto& [type, settled] : cases) EXPECT_EQ(checkoutTypeOf(type), settled) << "type " << type;
    // The customer order settles on the sales side: the points and card it may use are bounded,
    // not blank; the purchase order settles on the supplier side, where they are blank.
    CheckoutInputs order = walkIn(checkoutTypeOf(3), yuan(50));
    EXPECT_FALSE(openCheckoutSplit(order).blank[kPoints]);
    CheckoutInputs purchaseOrder = walkIn(checkoutTypeOf(6), yuan(50));
    EXPECT_TRUE(openCheckoutSplit(purchaseOrder).blank[kPoints]);
}

TEST(CheckoutSplit, ChangeAndCurrencies) {
    EXPECT_EQ(cashChange(yuan(100), yuan(90)), yuan(10));
    EXPECT_EQ(cashChange(yuan(90), yuan(90)), 0);
    EXPECT_FALSE(cashChange(yuan(80), yuan(90)).has_value());

    const auto dollar = parseCurrencyRatio("6.8");
    ASSERT_TRUE(dollar);
    const TenderCheck exact = checkTendered(yuan(10), *dollar, yuan(68));
    EXPECT_EQ(exact.outcome, TenderCheck::Outcome::exact);
    const TenderCheck shortBy = checkTendered(yuan(9), *dollar, yuan(68));
    EXPECT_EQ(shortBy.outcome, TenderCheck::Outcome::shortfall);
    EXPECT_EQ(shortfallMessage(shortBy.shortfall, "美元"), "支付量不够，尚差1美元");
    const TenderCheck over = checkTendered(yuan(11), *dollar, yuan(68));
    EXPECT_EQ(over.outcome, TenderCheck::Outcome::change);
    EXPECT_EQ(over.change, 680);
    // 0.01 × 6.8 = 0.068, rounded half away from zero to 0.07.
    EXPECT_EQ(checkTendered(1, *dollar, 0).change, 7);

    for (const char* bad : {"", "0", "abc", "-1", "1.2.3", "0.000"}) EXPECT_FALSE(parseCurrencyRatio(bad)) << bad;
    const auto one = parseCurrencyRatio(" 1 ");
    ASSERT_TRUE(one);
    EXPECT_EQ(checkTendered(yuan(100), *one, yuan(100)).outcome, TenderCheck::Outcome::exact);
}

TEST(CheckoutSplit, TextsOfAnySizeReachTheSplitWithinTheMoneyBound) {
    const std::string huge(30, '9');
    EXPECT_EQ(fenOfText(huge), common::kMoneyBoundFen);
    EXPECT_EQ(fenOfText("-" + huge), -common::kMoneyBoundFen);
    EXPECT_EQ(fenOfText("1e309"), 0);
    EXPECT_EQ(fenOfText("1e3"), 0);
    // The panel's balances at their extremes: every bound and sum stays exact.
    CheckoutInputs in = walkIn(1, fenOfText(huge));
    in.freight = fenOfText(huge);
    in.creditAllowed = true;
    in.creditLimit = fenOfText(huge);
    in.creditBalance = fenOfText("-" + huge);
    in.cardBalance = fenOfText(huge);
    in.pointsAllowed = true;
    in.pointsValue = fenOfText(huge);
    in.giftLimit = fenOfText(huge);
    CheckoutSplit s = openCheckoutSplit(in);
    EXPECT_TRUE(s.addsUp());
    for (int field : {kPoints, kCard, kCredit, kGift, kCash}) {
        applyTypedAmount(s, field, common::kMoneyBoundFen);
        EXPECT_TRUE(s.addsUp()) << field;
    }
}

}  // namespace
