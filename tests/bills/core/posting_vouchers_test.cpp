// The voucher schemes of the document types.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/accounting.h"
#include "bills/core/posting/voucher_posting.h"
#include "posting_bill_builder.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "support/temp_dir.h"

namespace {

using namespace bills::posting;
using postingtest::bill;

// One voucher line as the test reads it: 号, 行次, account, detail, debit, credit, direction.
struct Line {
    int number, lineNo;
    std::string account, detail;
    double debit, credit;
    std::string direction;
    // The defaulted comparison takes debit and credit as exact doubles, with no tolerance, so an
    // expected amount must be the very value the posting computes. A rounding difference in the
    // last bit would fail a case.
    bool operator==(const Line&) const = default;
};
// gtest finds this operator through Line's own namespace, so it has to stay beside the struct. A
// failed comparison then prints a line as 5/1 现金/ 100 0 真.
std::ostream& operator<<(std::ostream& os, const Line& l) {
    return os << l.number << "/" << l.lineNo << " " << l.account << "/" << l.detail << " " << l.debit << " "
              << l.credit << " " << l.direction;
}

// Keeps the fields that tell one scheme from another and drops date, summary and maker, which the
// second test checks. With the default number 5 the first voucher is 5, and a sale's cost voucher
// follows as 6.
std::vector<Line> lines(const PostingBill& b, int number = 5) {
    std::vector<Line> out;
    for (const auto& v : billVoucherLines(b, number, "张三"))
        out.push_back({v.number, v.lineNo, v.firstLevel, v.detail, v.debit, v.credit, v.direction});
    return out;
}

// Amounts are whole cents while subtotal, cost and freight are decimal text in yuan, so a due of
// 10000 goes with a subtotal of "100". Nothing here derives one from the other: a new case must
// keep both in step itself.
PostingBill paid(int type, PostingAmounts amounts, const std::string& subtotal, const std::string& cost = "",
                 const std::string& freight = "") {
    PostingBill b = bill(type);
    b.amounts = amounts;
    b.subtotal = subtotal;
    b.stockCost = cost;
    b.freight = freight;
    return b;
}

TEST(PostingVouchers, EachTypeWritesItsSchemeNumberedWithoutGaps) {
    struct Case {
        const char* what;
        PostingBill bill;
        std::vector<Line> expected;
    };
    // Sales put money and revenue on voucher 5 and cost against stock on voucher 6; purchases fit
    // on one voucher. The payment parts add up to the revenue: 4000 on credit and 6000 by card
    // give 40 + 60 = 100. A customer return keeps the retail accounts and directions and swaps
    // debit with credit. A cost of "0" still writes both lines of voucher 6, at zero, whereas a
    // freight too small to count writes no line.
    const std::vector<Case> cases = {
        {"cash retail with its cost voucher",
         paid(kRetail, {.due = 10000, .cash = 10000}, "100", "60"),
         {{5, 1, "现金", "", 100, 0, "真"},
          {5, 2, "营业收入", "", 0, 100, "假"},
          {6, 1, "营业成本", "原材料", 60, 0, "真"},
          {6, 2, "存货", "主仓库", 0, 60, "真"}}},
        {"card and credit",
         paid(kWholesale, {.due = 10000, .credit = 4000, .card = 6000}, "100", "0"),
         {{5, 1, "应收账款", "甲商行", 40, 0, "真"},
          {5, 2, "储值金", "甲商行", 60, 0, "假"},
          {5, 3, "营业收入", "", 0, 100, "假"},
          {6, 1, "营业成本", "原材料", 0, 0, "真"},
          {6, 2, "存货", "主仓库", 0, 0, "真"}}},
        {"a freight of 0.0000001 is none",
         paid(kRetail, {.due = 100, .cash = 100}, "1", "1", "0.0000001"),
         {{5, 1, "现金", "", 1, 0, "真"},
          {5, 2, "营业收入", "", 0, 1, "假"},
          {6, 1, "营业成本", "原材料", 1, 0, "真"},
          {6, 2, "存货", "主仓库", 0, 1, "真"}}},
        {"a freight of 0.01 is booked",
         paid(kRetail, {.due = 100, .cash = 100}, "1", "1", "0.01"),
         {{5, 1, "现金", "", 1, 0, "真"},
          {5, 2, "营业收入", "", 0, 1, "假"},
          {6, 1, "营业成本", "原材料", 1, 0, "真"},
          {6, 2, "存货", "主仓库", 0, 1, "真"},
          {6, 3, "营业成本", "运费", 0.01, 0, "真"},
          {6, 4, "其他应付款", "代收运费", 0, 0.01, "真"}}},
        {"customer return",
         paid(kCustomerReturn, {.due = 5000, .cash = 5000}, "50", "30"),
         {{5, 1, "现金", "", 0, 50, "真"},
          {5, 2, "营业收入", "", 50, 0, "假"},
          {6, 1, "营业成本", "原材料", 0, 30, "真"},
          {6, 2, "存货", "主仓库", 30, 0, "真"}}},
        {"purchase with freight",
         paid(kPurchase, {.due = 50000, .cash = 20000, .credit = 30000}, "500", "", "20"),
         {{5, 1, "存货", "主仓库", 500, 0, "真"},
          {5, 2, "营业成本", "运费", 20, 0, "真"},
          {5, 3, "现金", "", 0, 200, "真"},
          {5, 4, "应付账款", "甲商行", 0, 300, "假"}}},
        {"the purchase gift is a credit",
         paid(kStockIn, {.due = 50000, .cash = 45000, .gift = 5000}, "500"),
         {{5, 1, "存货", "主仓库", 500, 0, "真"},
          {5, 2, "现金", "", 0, 450, "真"},
          {5, 3, "营业成本", "免单", 0, 50, "真"}}},
        {"purchase return",
         paid(kStockInReturn, {.due = 50000, .credit = 50000}, "500"),
         {{5, 1, "存货", "主仓库", 0, 500, "真"}, {5, 2, "应付账款", "甲商行", 500, 0, "假"}}},
        {"transfer", paid(kTransfer, {}, "80"),
         {{5, 1, "存货", "甲商行", 80, 0, "真"}, {5, 2, "存货", "主仓库", 0, 80, "真"}}},
        {"loss", paid(kLoss, {}, "80"),
         {{5, 1, "营业成本", "原材料", 80, 0, "真"}, {5, 2, "存货", "主仓库", 0, 80, "真"}}},
        {"overflow", paid(kOverflow, {}, "80"),
         {{5, 1, "存货", "甲商行", 80, 0, "真"}, {5, 2, "营业成本", "原材料", 0, 80, "真"}}},
        {"replenishment books nothing", paid(kReplenish, {}, "80"), {}},
        // An executed order's deposit was booked then; the settlement takes it off that account.
        {"a customer order settled with its deposit and the card",
         paid(kWholesale, {.due = 3750, .card = 750, .deposit = 3000}, "37.5", "20"),
         {{5, 1, "储值金", "甲商行", 7.5, 0, "假"},
          {5, 2, "其他应付款", "定金", 30, 0, "假"},
          {5, 3, "营业收入", "", 0, 37.5, "假"},
          {6, 1, "营业成本", "原材料", 20, 0, "真"},
          {6, 2, "存货", "主仓库", 0, 20, "真"}}},
        {"a purchase order settled with its deposit",
         paid(kPurchase, {.due = 1000, .cash = 500, .deposit = 500}, "10"),
         {{5, 1, "存货", "主仓库", 10, 0, "真"},
          {5, 2, "现金", "", 0, 5, "真"},
          {5, 3, "其他应收款", "甲商行", 0, 5, "真"}}},
        {"a purchase order accepted by the warehouse, paid wholly by its deposit",
         paid(kStockIn, {.due = 1000, .deposit = 1000}, "10"),
         {{5, 1, "存货", "主仓库", 10, 0, "真"}, {5, 2, "其他应收款", "甲商行", 0, 10, "真"}}},
    };
    for (const auto& c : cases) {
        // Names the case in a failure message, since all cases share the same expectation.
        SCOPED_TRACE(c.what);
        // Whole vectors are compared, so a missing, extra or reordered line fails as well as a
        // wrong amount. The empty list for the replenishment demands that no line comes back.
        EXPECT_EQ(lines(c.bill), c.expected);
    }
}

TEST(PostingVouchers, LinesCarryTheBillsDateSummaryAndSourceAndAreSystemMade) {
    // These amounts serve to bring out lines, not to balance: the subtotal gives the stock line,
    // cash the refund line and gift the loss line, which makes the three expected below.
    PostingBill b = paid(kStockInReturn, {.due = 100, .cash = 100, .gift = 100}, "1");
    b.remark = "备注";
    b.hint = "上次余额0";
    const auto v = billVoucherLines(b, 3, "李四");
    // The size must hold before the lines are read by index, hence the assertion that stops the
    // test.
    ASSERT_EQ(v.size(), 3u);
    // The remark follows a half-width comma on the stock line but a full-width one on the two
    // lines after it. The texts are compared byte for byte, so the marks must not be unified.
    EXPECT_EQ(v[0].summary, "主仓库采购退货，甲商行,备注");
    EXPECT_EQ(v[1].summary, "退货退款，备注");
    EXPECT_EQ(v[2].summary, "退货损失，备注");
    for (const auto& l : v) {
        // Packs the date into one number, 2026 * 10000 + 3 * 100 + 10 = 20260310. The date is the
        // bill builder's, as paid() sets none.
        EXPECT_EQ(l.year * 10000 + l.month * 100 + l.day, 20260310);
        EXPECT_EQ(l.columnKind, "假");
        EXPECT_EQ(l.posted, l.firstLevel);
        EXPECT_EQ(l.maker, "李四");
        EXPECT_EQ(l.reconcileNote, "上次余额0");
        EXPECT_EQ(l.sourceDocNo, b.number);
        EXPECT_TRUE(l.systemMade);
    }
    // With no cash part, the three lines are the stock, the freight of "2" and the gift.
    PostingBill p = paid(kPurchase, {.due = 100, .gift = 100}, "1", "", "2");
    p.remark = "备注";
    const auto pv = billVoucherLines(p, 1, "李四");
    ASSERT_EQ(pv.size(), 3u);
    EXPECT_EQ(pv[0].summary, "主仓库-备注");
    // The freight line takes a fixed summary without the remark, unlike the stock and gift lines
    // around it.
    EXPECT_EQ(pv[1].summary, "支付运费");
    EXPECT_EQ(pv[2].summary, "采购免单抵扣，备注");
}

}  // namespace
