// Bill line building on the three roads, the duplicate question and the kit expansion.

#include <gtest/gtest.h>

#include "bills/core/detail/detail_kits.h"
#include "bills/core/detail/detail_lines.h"
#include "common/core/text_items.h"
#include "bills/core/posting/stock_posting.h"
#include "detail_fixture.h"
#include "posting_bill_builder.h"
#include "runtime/data/text_helpers.h"

namespace {

using namespace bills;
using detailtest::DetailFixture;

// Builds bill lines from goods read out of the fixture tables and checks the text in their
// columns. A goods reaches a line by its item number, by a field lookup or from the navigator, and
// each road appends to the caller's vector or refuses with a message. context() supplies the
// bill's settings, the kit lookups and a confirm callback that records the question and answers
// with answer_. The kit tests add components and commission ratios on top of this, and the last
// test carries a built line on into stock posting.
class DetailLinesTest : public DetailFixture {
protected:
    // Defaults to a sales bill on warehouse 401. The callback holds this and reads answer_ when it
    // is called, so a test may change the answer between two lines, but a context must not outlive
    // its test.
    DetailLineContext context(int group = 1, int type = 2) {
        DetailLineContext c;
        c.group = group;
        c.type = type;
        c.warehouseCode = "401";
        c.billNumber = "PF0001";
        setKitLookups(c.kit, session_, tables(), commissionPath());
        c.confirm = [this](const common::Notice& q) {
            questions_.push_back(q);
            return answer_;
        };
        return c;
    }
    std::vector<common::Notice> questions_;
    bool answer_ = true;
};

// An item number fixes the cell, so the line is finished at once and the cursor can go straight to
// the quantity. B1 is row 2, column 1, and price, cost and picture all come from that cell: 21, 10
// over 3, and p21.
TEST_F(DetailLinesTest, ItemNumberOfAMatrixGoodsGivesOneCompleteLine) {
    addMatrix("M1", "衬衫");
    const GoodsLookup hit = lookupByItemNumber(session_, tables(), "B1", 1);
    std::vector<BillLine> lines;
    const LineBuild built = addLineByItemNumber(lines, hit, context());
    ASSERT_TRUE(built.result.ok) << built.result.message();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(built.complete);
    EXPECT_EQ(built.cursorColumn, kColQuantity);
    const BillLine& l = lines[0];
    EXPECT_EQ(l[kColColour], "蓝");
    EXPECT_EQ(l[kColSize], "S");
    EXPECT_EQ(l[kColMatrixRow], "2");
    EXPECT_EQ(l[kColMatrixCol], "1");
    // The goods code M1 joined with row 2 and column 1.
    EXPECT_EQ(l[kColActualCode], "M121");
    EXPECT_EQ(l[kColItemNumber], "B1");
    EXPECT_EQ(l[kColBasePrice], "21");
    EXPECT_EQ(l[kColUnitPrice], "21");
    EXPECT_EQ(l[kColBaseCost], "3.33");  // 10 over 3
    EXPECT_EQ(l[kColQuantity], "1");
    EXPECT_EQ(l[kColAmount], "21");
    EXPECT_EQ(l[kColDiscount], "1");
    EXPECT_EQ(l[kColWarehouse], "401");
    EXPECT_EQ(l[kColBillNumber], "PF0001");
    EXPECT_EQ(l[kColCellDetails], "p21");
    EXPECT_EQ(l[kColUnit], "件");
}

TEST_F(DetailLinesTest, APlainGoodsIsRowOneColumnOneUnderTheGeneralTitles) {
    addPlain("P1", "平底鞋");
    std::vector<BillLine> lines;
    DetailLineContext c = context();
    // The discount is the factor that stays payable: 20 × 0.9 gives 18. Without one, the line
    // above gets a discount of 1.
    c.billDiscount = "0.9";
    const LineBuild built = addLineByItemNumber(lines, lookupByItemNumber(session_, tables(), "69P1", 1), c);
    ASSERT_TRUE(built.complete);
    const BillLine& l = lines[0];
    EXPECT_EQ(l[kColColour], "综合");
    EXPECT_EQ(l[kColSize], "综合");
    EXPECT_EQ(l[kColMatrixRow], "1");
    EXPECT_EQ(l[kColMatrixCol], "1");
    EXPECT_EQ(l[kColActualCode], "P111");
    EXPECT_EQ(l[kColDiscount], "0.9");
    EXPECT_EQ(l[kColAmount], "18");
}

// A name says which goods but not which cell. The line is added all the same, with the header
// split into row and column titles to choose from, while colour and actual code stay empty and the
// cursor waits on the colour.
TEST_F(DetailLinesTest, ANameLookupOfAMatrixGoodsWaitsForItsColour) {
    addMatrix("M1", "衬衫");
    std::vector<BillLine> lines;
    const GoodsLookup hit = lookupByField(session_, tables(), "商品名称", "衬衫", 1);
    const LineBuild built = addLineByField(lines, *hit.goods, context());
    ASSERT_TRUE(built.result.ok);
    EXPECT_FALSE(built.complete);
    EXPECT_EQ(built.cursorColumn, kColColour);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0][kColRowTitle], "红!蓝");
    EXPECT_EQ(lines[0][kColColumnTitle], "S!M");
    EXPECT_EQ(lines[0][kColColour], "");
    EXPECT_EQ(lines[0][kColActualCode], "");
    // Its unit is known already, so the chosen cell is priced.
    EXPECT_EQ(lines[0][kColUnit], "件");
    EXPECT_EQ(lines[0][kColConversion], "1");
}

TEST_F(DetailLinesTest, TheSameGoodsTwiceAsksAndNoRemovesOnlyTheNewLine) {
    addPlain("P1", "平底鞋");
    const DetailGoods g = *lookupByField(session_, tables(), "商品编号", "P1", 1).goods;
    std::vector<BillLine> lines;
    ASSERT_TRUE(addLineByField(lines, g, context()).result.ok);
    EXPECT_TRUE(questions_.empty());

    // A no makes the call fail and leaves the vector as it was before, with the first line and its
    // amount untouched.
    answer_ = false;
    const LineBuild second = addLineByField(lines, g, context());
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0].text, "单据存在，需要重复添加吗");
    EXPECT_EQ(questions_[0].title, "询问");
    EXPECT_FALSE(second.result.ok);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0][kColAmount], "20");

    // A yes keeps both lines, this time with the second one coming from the navigator.
    answer_ = true;
    EXPECT_TRUE(addLineFromNavigator(lines, g, context()).result.ok);
    EXPECT_EQ(lines.size(), 2u);
}

// The joined code is ambiguous, so it cannot serve as the key: A with 2 and 12 and A with 21 and 2
// both read A212, and A1 with 1 and 1 reads A111 just like A with 11 and 1. Comparing the three
// columns one by one keeps such lines apart.
TEST(DetailDuplicates, CompareCodeRowAndColumnAsThreeValues) {
    auto line = [](const std::string& code, const std::string& r, const std::string& c) {
        // The line needs its full width first, because the columns are then written by index.
        BillLine l(kBillLineColumnCount);
        l[kColGoodsCode] = code;
        l[kColMatrixRow] = r;
        l[kColMatrixCol] = c;
        l[kColActualCode] = actualCode(code, std::stoi(r), std::stoi(c));
        return l;
    };
    // Both cells join to A212, yet they are different lines.
    EXPECT_FALSE(hasDuplicateLine({line("A", "2", "12"), line("A", "21", "2")}, 1));
    EXPECT_FALSE(hasDuplicateLine({line("A1", "1", "1"), line("A", "11", "1")}, 1));
    EXPECT_TRUE(hasDuplicateLine({line("A", "2", "12"), line("A", "2", "12")}, 1));
    EXPECT_EQ(actualCode("A01", 3, 2), "A0132");
}

TEST_F(DetailLinesTest, AnUnusableUnitListRefusesTheLookupRoadsOnly) {
    addGoods({{goods::kGoodsCode, "U1"},
              {goods::kGoodsName, "多单位"},
              {goods::kGoodsFlags, "0|0|0|0|0|1|0|0"},
              {goods::kGoodsUnits, "12!12&6!6"},  // no entry with a factor of 1
              {goods::kGoodsPrice, "5"}});
    const DetailGoods g = *lookupByField(session_, tables(), "商品编号", "U1", 1).goods;
    std::vector<BillLine> lines;
    // The lookup road refuses before it leaves anything in the vector. The navigator accepts the
    // same goods with an empty unit, so code that works on lines cannot count on a unit being
    // there.
    const LineBuild refused = addLineByField(lines, g, context());
    EXPECT_EQ(refused.result.message(), kBaseUnitMessage);
    EXPECT_TRUE(lines.empty());
    const LineBuild picked = addLineFromNavigator(lines, g, context());
    EXPECT_TRUE(picked.result.ok);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0][kColUnit], "");
}

TEST_F(DetailLinesTest, KitsAreSalesOnlyOnTheNavigatorToo) {
    addPlain("KIT", "套装", "鞋", detailtest::kKitFlags);
    // Looked up for group 1, which may take kits, to get hold of the goods. The purchase context
    // below then refuses it, so the rule holds when the line is built and not just in the lookup.
    const DetailGoods kit = *lookupByField(session_, tables(), "商品编号", "KIT", 1).goods;
    std::vector<BillLine> lines;
    EXPECT_EQ(addLineFromNavigator(lines, kit, context(2, 5)).result.message(), kKitSalesOnlyMessage);
    EXPECT_TRUE(lines.empty());
}

// The goods is filled by hand, so its warehouse stock is empty. The kit flag is the eighth item
// and the text has two, which has to count as not set instead of being read past the end.
TEST_F(DetailLinesTest, AShortFlagTextIsNoKitOnTheNavigator) {
    DetailGoods g;
    g.code = "S1";
    g.flags = "1|0";  // a matrix goods whose flags end before the kit flag
    g.header = "红!蓝&S!M";
    g.units = "件";
    g.totalQuantity = "1!2!3&3!0!3&4!2!6";
    std::vector<BillLine> lines;
    const LineBuild built = addLineFromNavigator(lines, g, context());
    ASSERT_TRUE(built.result.ok) << built.result.message();
    ASSERT_EQ(lines.size(), 1u);
    // Its empty warehouse stock takes the shape of the total stock, every cell empty.
    EXPECT_EQ(lines[0][kColStockQuantity], "!! &!! &!! ");
}

// Type 10 takes the cost as its price: 10 over 3 gives 3.33 in the base price, the unit price and
// the amount, and the selling price of 20 is not used.
TEST_F(DetailLinesTest, CostPricedTypesMoveAtCost) {
    addPlain("P1", "平底鞋");
    const DetailGoods g = *lookupByField(session_, tables(), "商品编号", "P1", 3).goods;
    std::vector<BillLine> lines;
    ASSERT_TRUE(addLineFromNavigator(lines, g, context(3, 10)).result.ok);
    EXPECT_EQ(lines[0][kColBaseCost], "3.33");
    EXPECT_EQ(lines[0][kColBasePrice], "3.33");
    EXPECT_EQ(lines[0][kColUnitPrice], "3.33");
    EXPECT_EQ(lines[0][kColAmount], "3.33");
}

// ---- kits ---------------------------------------------------------------------------------------

class DetailKitTest : public DetailLinesTest {
protected:
    // The base set-up has to run first, since it creates the data root and the tables that
    // addGoods opens. Component A has total figures but none for warehouse 401, and B the reverse,
    // yet both get a cost: 10 over 3 is 3.33 for A, and cell 1, 2 of B gives 4 over 1.
    void SetUp() override {
        DetailLinesTest::SetUp();
        using namespace goods;
        addGoods({{kGoodsCode, "A"}, {kGoodsName, "甲"}, {kGoodsFlags, detailtest::kPlainFlags}, {kGoodsUnits, "个"},
                  {kGoodsPrice, "5"}, {kGoodsBarcode, "690A"}, {kGoodsTotalQuantity, "3"},
                  {kGoodsTotalAmount, "10"}});
        addGoods({{kGoodsCode, "B"}, {kGoodsName, "乙"}, {kGoodsFlags, detailtest::kMatrixFlags}, {kGoodsUnits, "件"},
                  {kGoodsHeader, "红!蓝&S!M"}, {kGoodsPrice, "1!8!0&0!0!0&0!0!0"},
                  {kGoodsBarcode, "B11!B12! &B21!B22! & ! ! "}, {stockQuantityField("401"), "2!1!3&0!0!0&2!1!3"},
                  {stockAmountField("401"), "8!4!12&0!0!0&8!4!12"}});
        // Ratios are taken from the commission record of each goods, and the customer's region is
        // the single region named.
        kit_.commissionByGoods = true;
        kit_.commission.regionNames = {"东区"};
        kit_.commission.customerRegion = "东区";
        setKitLookups(kit_, session_, tables(), commissionPath());
    }
    KitContext kit_;
};

// A caret separates the components, and asterisks separate code, row, column and quantity within
// one. So A counts twice at 5, and B once at its cell 1, 2, where the price is 8 and the ratio
// 0.05.
TEST_F(DetailKitTest, PriceCostAndRatioOfAKit) {
    addCommission("A", "0.1", "真");
    addCommission("B", "0!0.05!0&0!0!0&0!0!0", "真");
    const KitResult r = expandBundle("A*1*1*2*综合^B*1*2*1*S!M", kit_);
    ASSERT_EQ(r.status, KitResult::Status::Expanded);
    EXPECT_EQ(r.expansion.price, "18");   // 5 × 2 + 8 × 1
    EXPECT_EQ(r.expansion.cost, "10.66"); // 3.33 × 2 + 4 × 1
    // Each ratio is weighted by what its component sells for: 1 plus 0.4 is 1.4, and 1.4 over 18
    // is 0.078, rounded to 0.08.
    EXPECT_EQ(r.expansion.ratio, "0.08"); // (10 × 0.1 + 8 × 0.05) / 18

    const auto rows = common::splitItems(r.expansion.stockRows, "^");
    const auto lineRows = common::splitItems(r.expansion.lineRows, "^");
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(lineRows.size(), 2u);
    const auto s = common::splitItems(rows[1], "*");
    const auto l = common::splitItems(lineRows[1], "*");
    // The widths are asserted before any field is indexed. A stock row has 12 fields and a line
    // row 16.
    ASSERT_EQ(s.size(), 12u);
    ASSERT_EQ(l.size(), 16u);
    // Field (1-based) → text, for component B.
    const std::vector<std::pair<int, std::string>> stockFields{
        {1, "B"}, {2, "1|1|1|1|0|0|0|0"}, {3, "1"}, {4, "4"}, {5, "红"}, {6, "M"}, {7, "1"}, {8, "2"}, {9, "8"},
        {10, ""}, {11, ""}, {12, " "}};
    for (const auto& [f, text] : stockFields) EXPECT_EQ(s[static_cast<size_t>(f - 1)], text) << "stock field " << f;
    const std::vector<std::pair<int, std::string>> lineFields{
        {1, "B"}, {2, "B12"}, {3, "乙"}, {4, "红"}, {5, "M"}, {6, "1"}, {7, "件"}, {8, "8"}, {9, "4"}, {10, ""},
        {13, "0.05"}, {14, ""}, {16, "B12"}};
    // B12 is both the code B joined with row 1 and column 2 and the item number stored in that
    // cell.
    for (const auto& [f, text] : lineFields) EXPECT_EQ(l[static_cast<size_t>(f - 1)], text) << "line field " << f;
    EXPECT_EQ(common::splitItems(lineRows[0], "*")[12], "0.1");
}

// A quantity of 0.5 must not be rounded to a whole number, which would make the price 8 or 13
// instead of 10.5. A component without a commission record still counts in the price, so it lowers
// the ratio of the kit: 0.4 over 10.5 is 0.04.
TEST_F(DetailKitTest, QuantitiesStayExactAndMissingRecordsEarnNothing) {
    // No commission record for A: its ratio is 0 and the kit still expands.
    addCommission("B", "0!0.05!0&0!0!0&0!0!0", "真");
    const KitResult r = expandBundle("A*1*1*0.5*综合^B*1*2*1*S!M", kit_);
    ASSERT_EQ(r.status, KitResult::Status::Expanded);
    EXPECT_EQ(r.expansion.price, "10.5");  // 5 × 0.5 + 8
    EXPECT_EQ(r.expansion.cost, "5.67");   // 3.33 × 0.5 + 4, rounded at the end
    EXPECT_EQ(common::splitItems(common::splitItems(r.expansion.stockRows, "^")[0], "*")[2], "0.5");
    EXPECT_EQ(common::splitItems(common::splitItems(r.expansion.lineRows, "^")[0], "*")[12], "0");
    EXPECT_EQ(r.expansion.ratio, "0.04");  // 8 × 0.05 / 10.5
}

// The ratio of 0.1 is halved to 0.05 for the component, and the kit takes over that reduced
// figure. Applying the reduction again for the kit would give 0.025. With a single component there
// is no caret to split on.
TEST_F(DetailKitTest, TheAddOnReductionAppliesOnce) {
    addCommission("A", "0.1", "假");
    kit_.commission.hasAssociate = true;
    kit_.commission.addOnReduction = "0.5";
    const KitResult r = expandBundle("A*1*1*2*综合", kit_);
    EXPECT_EQ(common::splitItems(r.expansion.lineRows, "*")[12], "0.05");
    EXPECT_EQ(r.expansion.ratio, "0.05");
}

TEST_F(DetailKitTest, AKitOfAMissingComponentIsRefusedWhenItsLineIsBuilt) {
    // One missing component fails the whole kit, even though A could be priced. A component text
    // that is too short, or no text at all, is told apart from that as nothing to expand.
    EXPECT_EQ(expandBundle("A*1*1*2*综合^GONE*1*1*1*综合", kit_).status, KitResult::Status::MissingComponent);
    EXPECT_EQ(expandBundle("A*1*1", kit_).status, KitResult::Status::Nothing);
    EXPECT_EQ(expandBundle("", kit_).status, KitResult::Status::Nothing);

    // A kit keeps its component text in the total quantity field, where other goods keep a figure.
    addGoods({{goods::kGoodsCode, "K"}, {goods::kGoodsName, "套"}, {goods::kGoodsFlags, detailtest::kKitFlags},
              {goods::kGoodsUnits, "套"}, {goods::kGoodsTotalQuantity, "A*1*1*2*综合^GONE*1*1*1*综合"}});
    // The lookup succeeds, as it does not check the components. The gap shows when the line is
    // built, and then both roads give the same message and add nothing.
    const DetailGoods kit = *lookupByField(session_, tables(), "商品编号", "K", 1).goods;
    for (int road = 0; road < 2; ++road) {
        std::vector<BillLine> lines;
        const LineBuild built = road == 0 ? addLineFromNavigator(lines, kit, context()) : addLineByField(lines, kit, context());
        EXPECT_EQ(built.result.message(), kKitNotBuiltMessage) << road;
        EXPECT_TRUE(lines.empty());
    }
}

// The stock and amount columns of a kit line hold texts, not figures: the component text as
// stored, then one row for each component. The 16 fields show that the total amount column carries
// the line rows. Code that reads these columns as numbers must rule out kits first.
TEST_F(DetailKitTest, AKitLineCarriesItsComponentTexts) {
    addGoods({{goods::kGoodsCode, "K"}, {goods::kGoodsName, "套"}, {goods::kGoodsFlags, detailtest::kKitFlags},
              {goods::kGoodsUnits, "套"}, {goods::kGoodsTotalQuantity, "A*1*1*2*综合^B*1*2*1*S!M"}});
    const DetailGoods kit = *lookupByField(session_, tables(), "商品编号", "K", 1).goods;
    std::vector<BillLine> lines;
    ASSERT_TRUE(addLineFromNavigator(lines, kit, context()).complete);
    EXPECT_EQ(lines[0][kColStockQuantity], "A*1*1*2*综合^B*1*2*1*S!M");
    EXPECT_EQ(lines[0][kColBasePrice], "18");
    EXPECT_EQ(lines[0][kColAmount], "18");
    EXPECT_EQ(common::splitItems(lines[0][kColStockAmount], "^").size(), 2u);
    EXPECT_EQ(common::splitItems(common::splitItems(lines[0][kColTotalAmount], "^")[1], "*").size(), 16u);
}

}  // namespace

// A goods saved with 数量 and 金额 ticked but no parameter keeps one figure: the detail puts it on
// a bill as a plain goods, at the cost its figures give, and posting moves that figure.
TEST_F(DetailLinesTest, AGoodsWithoutCombinationsGoesOnABillAndPostsAsAPlainGoods) {
    using namespace goods;
    addGoods({{kGoodsCode, "D1"}, {kGoodsName, "帆布包"}, {kGoodsCategory, "鞋"}, {kGoodsFlags, "2|1|0|0|0|0|0|0"},
              {kGoodsUnits, "个"}, {kGoodsHeader, "&"}, {kGoodsPrice, "30"}, {kGoodsTotalQuantity, "12"},
              {kGoodsTotalAmount, "240"}, {stockQuantityField("401"), "12"}, {stockAmountField("401"), "240"}});
    // The fixture tables are made without an index, so the one posting uses for goods codes is
    // created here, while the table is open.
    ASSERT_TRUE(fx_.open(goodsPath(), password_));
    ASSERT_TRUE(fx_.createIndex(std::string(kGoodsFolder) + "\\" + posting::kGoodsCodeIndex, kGoodsCode));
    fx_.close(goodsPath());
    // Read once, before any posting, so both lines are built from 12 pieces worth 240.
    const DetailGoods g = *lookupByField(session_, tables(), "商品编号", "D1", 1).goods;
    struct Road {
        const char* name;
        int group, type;
        const char* quantity;
        const char *stock, *amount;
    } roads[] = {{"a retail sale of 2", 1, 1, "2", "10", "200"}, {"a purchase of 3 at 30", 2, 5, "3", "13", "290"}};
    // Each round builds a fresh line but posts to the stock the round before left behind.
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        std::vector<BillLine> lines;
        const LineBuild built = addLineByField(lines, g, context(road.group, road.type));
        ASSERT_TRUE(built.result.ok) << built.result.message();
        ASSERT_EQ(lines.size(), 1u);
        const BillLine& l = lines[0];
        // The first flag is 2, yet the line must count as plain, because the header has no titles
        // and the stock is a single figure.
        EXPECT_FALSE(isMatrixLine(l));
        EXPECT_EQ(l[kColColour], "综合");
        EXPECT_EQ(l[kColSize], "综合");
        EXPECT_EQ(l[kColMatrixRow], "1");
        EXPECT_EQ(l[kColMatrixCol], "1");
        if (road.group == 1) EXPECT_EQ(l[kColBaseCost], "20");  // 240 over 12
        posting::PostingBill b = postingtest::bill(road.type);
        posting::BillLine p{};
        // Posting has its own line type with the same column order, so the texts are copied by
        // position up to the shorter of the two.
        for (size_t k = 0; k < p.size() && k < l.size(); ++k) p[k] = l[k];
        // Set after the copy, which would otherwise put back the built line's quantity of 1. The
        // amount is the quantity at 30: 60 for the sale and 90 for the purchase. The sale still
        // lowers the stock value by its cost of 40, not by 60.
        p[kColBaseQuantity] = road.quantity;
        p[kColAmount] = rt::numberText(rt::textToNumber(road.quantity) * 30);
        b.lines = {p};
        b.warehouseCode = "401";
        rt::TableSession s;
        {
            // The inner block ends the transaction's life before the session is closed. The
            // posting runs inside it and is committed before the figures are read back through
            // session_.
            rt::TableTransaction tx = s.transaction({goodsPath()}, password_);
            ASSERT_TRUE(tx.active()) << tx.lastError();
            ASSERT_TRUE(posting::postStock(tx, s, goodsPath(), password_, b).ok);
            ASSERT_TRUE(tx.commit());
        }
        s.closeAll();
        const DetailGoods after = *lookupByField(session_, tables(), "商品编号", "D1", 1).goods;
        EXPECT_EQ(after.stockQuantity, road.stock);
        EXPECT_EQ(after.stockAmount, road.amount);
        // 401 is the one warehouse in this goods table, so the totals must move in step with its
        // stock.
        EXPECT_EQ(after.totalQuantity, road.stock);
        EXPECT_EQ(after.totalAmount, road.amount);
    }
}
