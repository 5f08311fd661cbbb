/*
 * Checks the arithmetic and the text forms of a bill without touching a table. A line is a row of
 * text cells indexed by column, and an edit of one cell makes the line's result cells be computed
 * again from the others, by group, type and price strategy. The totals and the footer's balance
 * are then taken in fen, and lines and header are joined into separated text for keeping. The
 * later tests cover that text, the separators it depends on, and the lookups of bill types and
 * date parts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bills/core/entry/bill_lines.h"
#include "bills/core/entry/document_types.h"

namespace {

using namespace bills;

// A line with the given cells set, every other cell empty.
BillLine lineWith(std::initializer_list<std::pair<int, std::string>> cells) {
    // The line gets its full column count first, since cells are then written by index.
    BillLine line(kBillLineColumnCount);
    for (const auto& [col, text] : cells) line[col] = text;
    return line;
}

// One edit of one line. Group, type and strategy choose the pricing, and edited is the column the
// edit was made in, which can decide whether a typed price stays. The list in expect names just
// the cells to compare; with ok false the line must be refused.
struct LineCase {
    const char* name;
    int group, type;
    const char* strategy;
    int edited;
    BillLine line;
    std::vector<std::pair<int, std::string>> expect;
    bool ok = true;
};

class ComputeBillLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ComputeBillLineTest, RewritesTheResultCells) {
    // The parameter is copied because computeBillLine rewrites the line in place.
    LineCase c = GetParam();
    const BillLine before = c.line;
    const common::RuleResult r = computeBillLine(c.line, c.group, c.type, c.strategy, c.edited);
    EXPECT_EQ(r.ok, c.ok);
    // A group and type that make no bill must leave the line as it was, half-computed cells
    // included.
    if (!c.ok) {
        EXPECT_EQ(r.message(), "没有此单据");
        EXPECT_EQ(c.line, before);
    }
    for (const auto& [col, text] : c.expect) EXPECT_EQ(c.line[col], text) << c.name << " column " << col;
}

// With the default pricing this line gives 2 x 10 x 0.9 = 18, a cost of 2 x 6 = 12, so a profit of
// 6, and a commission of 18 x 0.05 = 0.9. Under strategy "2" the discount is left out: the amount
// is 20, the profit 8 and the commission blank.
const BillLine kRetailLine = lineWith({{kColQuantity, "2"},
                                       {kColConversion, "1"},
                                       {kColBasePrice, "10"},
                                       {kColDiscount, "0.9"},
                                       {kColBaseCost, "6"},
                                       {kColCommissionRatio, "0.05"}});

// Worked numbers: an own price of 12 gives 2 x 12 x 0.9 = 21.6, and its commission 21.6 x 0.06 =
// 1.296 rounds to 1.3. A return goes from the line unit down to the base price, 30 / 12 = 2.5, and
// a missing conversion gives 0 instead of a division by it. A transfer goes the other way from
// cost: 2.5 x 3 = 7.5 a unit, times 4 is 30. Tests are named by index, since the case names hold
// spaces and commas that gtest names may not have.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComputeBillLineTest,
    ::testing::Values(
        LineCase{"retail, default pricing", 1, kRetail, "1", kColQuantity, kRetailLine,
                 {{kColUnitPrice, "10"}, {kColAmount, "18"}, {kColBaseQuantity, "2"}, {kColProfit, "6"},
                  {kColCommissionAmount, "0.9"}}},
        LineCase{"retail, label price only", 1, kRetail, "2", kColQuantity, kRetailLine,
                 {{kColUnitPrice, "10"}, {kColAmount, "20"}, {kColProfit, "8"}, {kColCommissionAmount, ""}}},
        LineCase{"own price kept on a quantity edit", 1, kWholesale, "3", kColQuantity,
                 lineWith({{kColQuantity, "2"}, {kColUnitPrice, "12"}, {kColDiscount, "0.9"}, {kColConversion, "1"},
                           {kColBasePrice, "10"}}),
                 {{kColUnitPrice, "12"}, {kColAmount, "21.6"}}},
        // The ratio came with the goods because the 提成人 was picked first: it earns all the same.
        LineCase{"own price earns its commission", 1, kWholesale, "3", kColQuantity,
                 lineWith({{kColQuantity, "2"}, {kColUnitPrice, "12"}, {kColDiscount, "0.9"}, {kColConversion, "1"},
                           {kColCommissionRatio, "0.06"}}),
                 {{kColAmount, "21.6"}, {kColCommissionAmount, "1.3"}}},
        LineCase{"own price replaced on a unit edit", 1, kWholesale, "3", kColUnit,
                 lineWith({{kColQuantity, "2"}, {kColUnitPrice, "12"}, {kColDiscount, "0.9"}, {kColConversion, "1"},
                           {kColBasePrice, "10"}}),
                 {{kColUnitPrice, "10"}, {kColAmount, "18"}}},
        LineCase{"return priced by the line unit", 1, kCustomerReturn, "1", kColUnitPrice,
                 lineWith({{kColQuantity, "1"}, {kColUnitPrice, "30"}, {kColDiscount, "1"}, {kColConversion, "12"}}),
                 {{kColBasePrice, "2.5"}, {kColAmount, "30"}, {kColBaseQuantity, "12"}}},
        LineCase{"return without conversion has no base price", 1, kCustomerReturn, "1", kColUnitPrice,
                 lineWith({{kColQuantity, "1"}, {kColUnitPrice, "30"}, {kColDiscount, "1"}}),
                 {{kColBasePrice, "0"}, {kColAmount, "30"}}},
        LineCase{"purchase ignores the discount", 2, kPurchase, "1", kColQuantity,
                 lineWith({{kColQuantity, "3"}, {kColUnitPrice, "4.5"}, {kColDiscount, "0.5"}, {kColConversion, "0"}}),
                 {{kColAmount, "13.5"}, {kColBasePrice, "0"}, {kColProfit, ""}, {kColCommissionAmount, ""}}},
        LineCase{"transfer at cost", 3, kTransfer, "1", kColQuantity,
                 lineWith({{kColQuantity, "4"}, {kColConversion, "3"}, {kColBaseCost, "2.5"}}),
                 {{kColBasePrice, "2.5"}, {kColUnitPrice, "7.5"}, {kColAmount, "30"}, {kColBaseQuantity, "12"}}},
        LineCase{"restocking is no bill", 2, kRestock, "1", kColQuantity, kRetailLine, {}, false},
        LineCase{"a sales type in the warehouse group is no bill", 3, kRetail, "1", kColQuantity, kRetailLine, {},
                 false}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return "case" + std::to_string(info.index); });

// The bill's discount replaces the line's own 0.9 and is not multiplied with it: 2 x 10 x 0.8 =
// 16.
TEST(RecomputeAllBillLines, PutsTheBillDiscountIntoEveryLine) {
    std::vector<BillLine> lines = {kRetailLine, kRetailLine};
    ASSERT_TRUE(recomputeAllBillLines(lines, "0.8", 1, kRetail, "1"));
    for (const BillLine& l : lines) {
        EXPECT_EQ(l[kColDiscount], "0.8");
        EXPECT_EQ(l[kColAmount], "16");
    }
}

// The whole-bill recompute has to end with the same cells as single edits made column by column
// from the first to the last, for types of all three groups and the three strategies.
TEST(RecomputeAllBillLines, EndsAsAnEditOfEveryColumnInTurn) {
    // The typed price 31 differs from 2.35 x 12 = 28.2, so a kept price and one worked out from
    // the base price cannot be mistaken for each other.
    BillLine line = lineWith({{kColQuantity, "3"}, {kColConversion, "12"}, {kColBasePrice, "2.35"},
                              {kColUnitPrice, "31"}, {kColBaseCost, "1.8"}, {kColCommissionRatio, "0.07"}});
    const std::pair<int, int> bills[] = {{1, kRetail}, {1, kCustomerOrder}, {1, kCustomerReturn}, {2, kPurchase},
                                         {3, kStockInReturn}, {3, kTransfer}, {3, kOverflow}};
    for (const auto& [group, type] : bills) {
        for (const char* strategy : {"1", "2", "3"}) {
            BillLine swept = line;
            // The sweep must start from the bill's discount, which recomputeAllBillLines puts into
            // the line by itself.
            swept[kColDiscount] = "0.85";
            for (int col = 0; col < kBillLineColumnCount; ++col) computeBillLine(swept, group, type, strategy, col);
            std::vector<BillLine> lines = {line};
            ASSERT_TRUE(recomputeAllBillLines(lines, "0.85", group, type, strategy));
            EXPECT_EQ(lines[0], swept) << "type " << type << " strategy " << strategy;
        }
    }
}

// Sums are taken in whole fen. Ten times 0.1 added as doubles falls just short of 1, while ten
// times 10 fen is exactly 100.
TEST(BillTotals, AddsRoundedAmountsExactly) {
    std::vector<BillLine> lines(10, lineWith({{kColAmount, "123456.78"}, {kColProfit, "0.1"}}));
    const BillTotals t = computeBillTotals(lines);
    EXPECT_EQ(common::fenText(t.total), "1234567.8");
    EXPECT_EQ(common::fenText(t.profit), "1");
    EXPECT_EQ(computeBillTotals({}).total, 0);
}

// Zero, negative, too large, blank and unreadable discounts all fall back to "1", no discount. A
// value a hair above 1 is accepted as rounding noise, and an accepted text comes back unchanged.
TEST(BillDiscount, StaysInsideZeroToOne) {
    for (const char* bad : {"0", "-0.5", "1.2", "", "abc"}) EXPECT_EQ(boundedBillDiscount(bad), "1") << bad;
    for (const char* good : {"0.9", "1", "1.0000001", "0.01"}) EXPECT_EQ(boundedBillDiscount(good), good) << good;
}

// The new balance is the former one plus this bill: 100 + 50.5 = 150.5. The switches for the last
// number and last balance start on. A blank former balance counts as 0, so 1000 fen alone gives
// 10, and a retail, transfer or loss bill gets no hint.
TEST(FooterHint, NamesLastBillAndBalancesForPartnerBills) {
    FooterHintSettings all;
    all.title = "尊敬的客户：";
    EXPECT_EQ(billFooterHint(1, kWholesale, all, "PF260301t2", "100", common::toFen(50.5)),
              "尊敬的客户：上次单据编号为：PF260301t2，上次应收账款为：100元，应收账款累计余额为：150.5元。");
    FooterHintSettings noLast;
    noLast.lastNumber = false;
    noLast.lastBalance = false;
    EXPECT_EQ(billFooterHint(2, kPurchase, noLast, "x", "", 1000), "应付账款累计余额为：10元。");
    for (int type : {kRetail, kTransfer, kLoss}) EXPECT_EQ(billFooterHint(1, type, all, "x", "1", 1), "") << type;
}

// The type decides the sign: 4187 - 75 = 4112 for a customer return, 4187 + 75 = 4262 for an
// order. A return larger than the balance takes it below zero, 20 - 60 = -40, and is not cut off
// at 0. A stock-in return belongs to the warehouse group but still speaks of payables.
TEST(FooterHint, AReturnLowersTheBalanceAndAnOrderOrSaleRaisesIt) {
    FooterHintSettings balanceOnly;
    balanceOnly.lastNumber = false;
    balanceOnly.lastBalance = false;
    const struct {
        int group, type;
        const char* hung;
        double total;
        const char* hint;
    } cases[] = {
        {1, kCustomerReturn, "4187", 75, "应收账款累计余额为：4112元。"},
        {3, kStockInReturn, "2022", 60, "应付账款累计余额为：1962元。"},
        {3, kStockInReturn, "20", 60, "应付账款累计余额为：-40元。"},
        {1, kCustomerOrder, "4187", 75, "应收账款累计余额为：4262元。"},
        {2, kPurchaseOrder, "2022", 60, "应付账款累计余额为：2082元。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(billFooterHint(c.group, c.type, balanceOnly, "", c.hung, common::toFen(c.total)), c.hint) << c.type;
}

TEST(LineText, JoinsCellsAndRowsAndReadsBack) {
    BillLine a(kBillLineColumnCount), b(kBillLineColumnCount);
    a[kColGoodsName] = "衬衫";
    a[kColQuantity] = "2";
    b[kColGoodsName] = "裤子";
    const std::string text = linesToRowText({a, b});
    // The last row is closed by the row mark too. The mark takes several bytes in UTF-8, so its
    // length is measured and not assumed to be 1.
    EXPECT_EQ(text.substr(text.size() - std::string("￥").size()), "￥");
    // Empty cells have nothing between their separators, unlike the header's blank freight.
    EXPECT_EQ(text.find("$ "), std::string::npos);
    const auto back = rowTextToLines(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0], a);
    // The second line has just a name, so this also shows that its empty cells survive the reading
    // back.
    EXPECT_EQ(back[1], b);
    EXPECT_EQ(linesToRowText({}), "");
    EXPECT_TRUE(rowTextToLines("").empty());
}

// Eleven separators make the twelve fields. The space in the last one stands for no freight and
// gives way to the amount once there is one.
TEST(HeaderText, HasTwelveFieldsAndABlankForNoFreight) {
    BillHeaderText h;
    h.typePosition = "1";
    h.party = "默认";
    h.discount = "1";
    h.billDate = "2026年3月15日";
    const std::string text = billHeaderToText(h);
    EXPECT_EQ(text, "1$默认$$$$$$1$$2026年3月15日$$ ");
    EXPECT_EQ(headerTextFields(text).size(), 12u);
    h.freight = "5";
    EXPECT_EQ(billHeaderToText(h).substr(billHeaderToText(h).size() - 2), "$5");
}

// A typed "$" would split a cell in two and a typed "￥" would end the row early, so both are found
// wherever they stand in the value.
TEST(TextSeparators, AreRefusedInTypedValues) {
    EXPECT_TRUE(holdsTextSeparator("10$"));
    EXPECT_TRUE(holdsTextSeparator("￥5"));
    EXPECT_FALSE(holdsTextSeparator("五元"));
}

// The number before the text tells how to look: 1 with a type's name, 2 with its two-letter code.
// A blank name gives 0, which is no type, and a blank list of allowed types gives no numbers.
TEST(DocumentTypes, LookUpByNameAndCode) {
    const auto table = buildDocumentTypeTable();
    ASSERT_EQ(table.size(), 12u);
    EXPECT_EQ(billTypeNumber(table, 1, "商品批发"), 2);
    EXPECT_EQ(billTypeNumber(table, 2, "XT"), 4);
    EXPECT_EQ(billTypeNumber(table, 2, "BY"), 12);
    EXPECT_EQ(billTypeNumber(table, 1, ""), 0);
    EXPECT_EQ(allowedTypeNumbers("8/9/10/11/12"), (std::vector<int>{8, 9, 10, 11, 12}));
    EXPECT_TRUE(allowedTypeNumbers("").empty());
}

// Month and day are padded with a zero, as the bill number needs them; text that is no date gives
// no parts at all.
TEST(DocumentTypes, BillDatePartsHaveTwoDigitMonthAndDay) {
    const auto parts = billDateParts("2024年3月5日");
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->year, "2024");
    EXPECT_EQ(parts->month, "03");
    EXPECT_EQ(parts->day, "05");
    EXPECT_FALSE(billDateParts("明天"));
}

}  // namespace
