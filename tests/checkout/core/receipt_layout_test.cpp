// The receipt's paper choice and the texts of its date and amount lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checkout/core/receipt_layout.h"

namespace {

using checkout::ReceiptKind;

TEST(ReceiptLayout, PaperChoiceCoversTheFourListEntriesAndNothingElse) {
    struct Case {
        const char* paper;
        int kind, width, height;
        bool custom;
    };
    const Case cases[] = {
        {"0", 2, 2100, 2970, false}, {"1", 3, 1480, 2100, false}, {"2", 0, 1200, 2970, false},
        {" 2 ", 0, 1200, 2970, false}, {"3", -1, 800, 1500, true}, {"7", 0, 0, 0, false},
        {"", 0, 0, 0, false},          {"A4", 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        const auto p = checkout::receiptPaperChoice(c.paper, "800.9", "1500");
        EXPECT_EQ(p.kind, c.kind) << c.paper;
        EXPECT_EQ(p.width, c.width) << c.paper;
        EXPECT_EQ(p.height, c.height) << c.paper;
        EXPECT_EQ(p.custom, c.custom) << c.paper;
    }
}

TEST(ReceiptLayout, AmountLinesComeInTheirFixedOrderAndFollowTheSwitches) {
    checkout::ReceiptInput in;
    in.discountRatio = "0.856";
    in.originalAmount = "123456.78";
    in.subtotal = "105679.00";
    in.amountDue = "105679";
    in.cash = "100000";
    in.credit = "5000";
    in.gift = "";
    in.card = "679";
    in.points = "0";
    in.remark = "";
    checkout::ReceiptSwitches on;
    on.remark = true;
    const std::vector<std::string> bill = checkout::receiptAmountLines(in, on, ReceiptKind::bill);
    EXPECT_EQ(bill, (std::vector<std::string>{"折扣比例：8.56折", "折扣金额：17777.78元", "应收金额：105679元",
                                              "现收金额：100000元", "挂账金额：5000元", "赠送金额：元",
                                              "卡抵金额：679元", "分抵金额：0元", "备注："}));
    EXPECT_EQ(checkout::receiptAmountLines(in, on, ReceiptKind::checkout)[0], "折扣比例：8.6折");

    in.discountRatio = "1";
    checkout::ReceiptSwitches some;
    some.discountAmount = some.cash = some.credit = some.gift = some.card = some.points = false;
    EXPECT_EQ(checkout::receiptAmountLines(in, some, ReceiptKind::bill),
              (std::vector<std::string>{"折扣比例：10折", "应收金额：105679元"}));

    // An empty 原始金额框 makes the discount the negative of the subtotal.
    in.originalAmount = "";
    in.subtotal = "12.5";
    checkout::ReceiptSwitches discount;
    discount.discountRatio = discount.amountDue = discount.cash = discount.credit = discount.gift = discount.card =
        discount.points = false;
    EXPECT_EQ(checkout::receiptAmountLines(in, discount, ReceiptKind::bill),
              (std::vector<std::string>{"折扣金额：-12.5元"}));
}

TEST(ReceiptLayout, DateLineShowsTheDatePartOnTheBillReceipt) {
    EXPECT_EQ(checkout::receiptDateLine("2026年12月15日 9:05:00", ReceiptKind::bill), "时间：2026年12月15日");
    EXPECT_EQ(checkout::receiptDateLine("2026年12月15日 9:05:00", ReceiptKind::checkout),
              "销售时间：2026年12月15日 9:05:00");
    EXPECT_EQ(checkout::receiptDateLine("今天", ReceiptKind::bill), "时间：今天");
}

}  // namespace
