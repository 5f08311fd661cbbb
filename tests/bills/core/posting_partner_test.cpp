// The partner balances after a bill and the reconciliation record.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bills/core/posting/partner_posting.h"
#include "posting_bill_builder.h"

namespace {

using namespace bills::posting;
using postingtest::bill;

// With these terms 10 yuan earn 1 point and paying 1 yuan costs 100 points. A subtotal of 257
// therefore earns 25.7, as fractions of a point are kept.
PointsTerms pointsRule() {
    PointsTerms t;
    t.allowed = true;
    // Both ends are given at midnight, but the end day counts in full: the cases below expect a
    // sale at 15:00 on March 31 to earn points.
    t.periodStart = {2026, 3, 1, 0, 0, 0};
    t.periodEnd = {2026, 3, 31, 0, 0, 0};
    t.perYuan = 10;
    t.earned = 1;
    t.paidYuan = 1;
    t.paidPoints = 100;
    return t;
}

TEST(PostingPartner, CustomerBalancesFollowTheSettlementAndThePointsRule) {
    struct Case {
        const char* what;
        int type;
        PostingAmounts amounts;
        std::string subtotal;
        rt::DateTime date;
        PointsTerms terms;
        // Brace order is credit, card, points. Balances are in yuan while the settlement amounts
        // are in cents, so a credit of 4000 takes 10 to 50.
        CustomerBalances before, after;
    };
    const PointsTerms rule = pointsRule();
    // Switching points off lets the credit and card rows use a nonzero subtotal without moving the
    // points balance.
    PointsTerms closed = rule;
    closed.allowed = false;
    // A zero paidYuan means points cannot be converted, so the 200 cents settled in points leave
    // the balance at 50.
    PointsTerms noRedemption = rule;
    noRedemption.paidYuan = 0;
    const rt::DateTime march10{2026, 3, 10, 0, 0, 0}, lastDay{2026, 3, 31, 15, 0, 0}, dayAfter{2026, 4, 1, 0, 0, 0};
    // The points settlement is money, not a count of points: 200 cents are 2 yuan and cost 200
    // points. The sale gives 300 + 25.7 − 200 = 125.7 and the return 300 − 25.7 + 200 = 474.3.
    // Results under zero, such as 50 − 80, become 0.
    const std::vector<Case> cases = {
        {"credit rises", kRetail, {.credit = 4000}, "100", march10, closed, {10, 50, 5}, {50, 50, 5}},
        {"a return lowers it", kCustomerReturn, {.credit = 4000}, "100", march10, closed, {50, 0, 0}, {10, 0, 0}},
        {"card pays", kRetail, {.card = 3000}, "30", march10, closed, {0, 50, 0}, {0, 20, 0}},
        {"a return by card goes back onto it", kCustomerReturn, {.card = 3000}, "30", march10, closed, {0, 50, 0}, {0, 80, 0}},
        {"a return takes back what it earned", kCustomerReturn, {}, "257", march10, rule, {0, 0, 300}, {0, 0, 274.3}},
        {"a return gives back points paid", kCustomerReturn, {.points = 200}, "257", march10, rule, {0, 0, 300}, {0, 0, 474.3}},
        {"a return never below 0", kCustomerReturn, {}, "257", march10, rule, {0, 0, 10}, {0, 0, 0}},
        {"a return outside the period", kCustomerReturn, {}, "257", dayAfter, rule, {0, 0, 300}, {0, 0, 300}},
        {"points earned and spent", kRetail, {.points = 200}, "257", march10, rule, {0, 0, 300}, {0, 0, 125.7}},
        {"the last day counts", kRetail, {}, "257", lastDay, rule, {0, 0, 0}, {0, 0, 25.7}},
        {"the day after does not", kRetail, {.points = 200}, "257", dayAfter, rule, {0, 0, 300}, {0, 0, 300}},
        {"never below 0", kRetail, {.points = 80}, "0", march10, rule, {0, 0, 50}, {0, 0, 0}},
        {"no redemption rule", kRetail, {.points = 200}, "0", march10, noRedemption, {0, 0, 50}, {0, 0, 50}},
        {"cents stay cents", kRetail, {.credit = 10}, "0", march10, closed, {0.2, 0, 0}, {0.3, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PostingBill b = bill(c.type);
        b.amounts = c.amounts;
        b.subtotal = c.subtotal;
        b.date = c.date;
        b.points = c.terms;
        const CustomerBalances after = customerBalancesAfter(c.before, b);
        // The comparison is exact, so balances must come back rounded: in doubles 0.2 + 0.1 is
        // slightly more than the 0.3 expected by the last case.
        EXPECT_EQ(after.credit, c.after.credit);
        EXPECT_EQ(after.card, c.after.card);
        EXPECT_EQ(after.points, c.after.points);
    }
}

// 1 元 earns 1 point, 10 points pay 1 元: a wholesale of 75 paid 20 in points, 40 by card and 15
// in cash, then returned with the same split, leaves the customer where it started.
TEST(PostingPartner, ASaleAndItsReturnLeaveTheCustomerAsBefore) {
    PointsTerms terms = pointsRule();
    terms.perYuan = 1;
    terms.earned = 1;
    terms.paidYuan = 1;
    terms.paidPoints = 10;
    const CustomerBalances start{2824, 100, 873};
    PostingBill b = bill(kWholesale);
    b.date = {2026, 3, 10, 0, 0, 0};
    b.points = terms;
    b.subtotal = "75";
    b.amounts = {.due = 7500, .cash = 1500, .card = 4000, .points = 2000};
    const CustomerBalances sold = customerBalancesAfter(start, b);
    // 873 + 75 earned − 200 for the 20 yuan paid in points.
    EXPECT_EQ(sold.points, 748);
    EXPECT_EQ(sold.card, 60);
    // Just the type changes, so the return runs on the same subtotal, split, date and terms as the
    // sale; a difference in one of them could keep the balances from cancelling out.
    b.type = kCustomerReturn;
    const CustomerBalances back = customerBalancesAfter(sold, b);
    EXPECT_EQ(back.points, 873);
    EXPECT_EQ(back.card, 100);
    // The bill has no credit part, so neither the cash nor the amount due moves this balance.
    EXPECT_EQ(back.credit, 2824);
    // Returned for cash alone, the return still takes back the 75 points the sale earned.
    b.amounts = {.due = 7500, .cash = 7500};
    EXPECT_EQ(customerBalancesAfter(sold, b).points, 673);
}

TEST(PostingPartner, SupplierCreditAndTheReconciliationTable) {
    PostingBill b = bill(kStockInReturn);
    b.amounts.credit = 50000;
    // 50000 cents are 500 yuan. A return to the supplier lowers the credit, 800 − 500, and the
    // purchase below raises it by the same sum to 1300.
    EXPECT_EQ(supplierCreditAfter(800, b), 300);
    EXPECT_TRUE(reconcilesAsMoneyIn(kStockInReturn));
    b.type = kPurchase;
    EXPECT_EQ(supplierCreditAfter(800, b), 1300);
    EXPECT_FALSE(reconcilesAsMoneyIn(kPurchase));
    EXPECT_FALSE(reconcilesAsMoneyIn(kCustomerReturn));
    EXPECT_TRUE(reconcilesAsMoneyIn(kRetail));

    b.date = {2026, 3, 10, 14, 30, 0};
    b.amounts = {.due = 50000, .cash = 20000, .credit = 30000};
    const auto v = reconciliationValues(b);
    ASSERT_EQ(v.size(), 10u);
    // The record keeps the day alone; the bill's 14:30 is cut to midnight.
    EXPECT_EQ(v[0].date(), (rt::DateTime{2026, 3, 10, 0, 0, 0}));
    EXPECT_EQ(v[1].text(), b.number);
    EXPECT_EQ(v[3].text(), "张三");
    std::vector<double> amounts;
    // The six amounts start at place 4, after the date, the number and two other values. They are
    // in yuan, led by due, cash and credit.
    for (size_t i = 4; i < v.size(); ++i) amounts.push_back(v[i].number());
    EXPECT_EQ(amounts, (std::vector<double>{500, 200, 300, 0, 0, 0}));
}

TEST(PostingPartner, OnlyASettlementThatLeavesABalanceNeedsAPartnerRecord) {
    PostingBill b = bill(kRetail);
    b.amounts = {.due = 100, .cash = 100};
    EXPECT_FALSE(needsPartnerAccount(b));
    // Tries the three settlement parts one at a time through member pointers, so a check that
    // overlooked one of them would fail here.
    for (auto set : {&PostingAmounts::credit, &PostingAmounts::card, &PostingAmounts::points}) {
        // A fresh copy per round keeps the part set in the previous round from making the result
        // true.
        PostingBill c = b;
        // A single cent is enough; there is no minimum amount.
        c.amounts.*set = 1;
        EXPECT_TRUE(needsPartnerAccount(c));
    }
}

}  // namespace
