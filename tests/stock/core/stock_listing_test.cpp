// What the stock listings admit, the cells they show, the stock-level marks, and the level-1 save
// over real goods and work tables.

#include <gtest/gtest.h>

#include <functional>

#include "stock/core/basic_stock_rules.h"
#include "stock/core/stock_listing.h"
#include "stock_listing_fixture.h"

namespace stocktest {
namespace {

using namespace stock;

// Two warehouses (401 总仓, 402 分仓) and goods in 鞋, its child 鞋\男鞋 and the sibling 鞋帽.
class StockListingTest : public StockListingFixture {
protected:
    // The order matters: the shop has to come first because it builds the goods table with the
    // K402 pair that A1 fills. Goods go in as A1, A2, B1, K1, A3, and the expected code lists
    // below follow that record order.
    void SetUp() override {
        StockListingFixture::SetUp();
        makeShop({{"401", "总仓"}, {"402", "分仓"}});
        addCategory("鞋", 1, 1);
        addCategory("男鞋", 2, 1);
        // 鞋帽 begins with the same character as 鞋 without being its child, so a listing that
        // compared only the leading text would wrongly take in B1.
        addCategory("鞋帽", 1, 2);
        // The totals agree with the two warehouses: 4 + 3 = 7 pieces and 40 + 30 = 70. The tests
        // on the other warehouse's share and on the save's new totals rest on these numbers.
        addGoods({{goods::kGoodsCode, "A1"}, {goods::kGoodsCategory, "鞋"}, {goods::kGoodsFlags, "0|0|0|0|0|0|0|0"},
                  {goods::kGoodsUnits, "件"}, {"K401数量", "4"}, {"K401金额", "40"}, {"K402数量", "3"},
                  {"K402金额", "30"}, {goods::kGoodsTotalQuantity, "7"}, {goods::kGoodsTotalAmount, "70"},
                  {goods::kGoodsPrice, "12"}, {goods::kGoodsPicture, "图"}});
        // Kept per cell: each line ends in its sum and the last line holds the column sums, so the
        // grand total is the final 5. No K402 text is given, which lets a test see an unfilled
        // warehouse.
        addGoods({{goods::kGoodsCode, "A2"}, {goods::kGoodsCategory, "鞋\\男鞋"},
                  {goods::kGoodsFlags, "2|1|0|0|0|0|0|0"}, {"K401数量", "1!2!3&1!1!2&2!3!5"},
                  {goods::kGoodsTotalQuantity, "1!2!3&1!1!2&2!3!5"}});
        addGoods({{goods::kGoodsCode, "B1"}, {goods::kGoodsCategory, "鞋帽"}, {goods::kGoodsFlags, "0|0|0|0|0|0|0|0"},
                  {"K401数量", "9"}, {goods::kGoodsTotalQuantity, "9"}});
        // Sits in 鞋 itself, so the category cannot be what keeps it out of a listing; only its
        // flags, with a last item of 1, set it apart.
        addGoods({{goods::kGoodsCode, "K1"}, {goods::kGoodsCategory, "鞋"}, {goods::kGoodsFlags, "0|0|0|0|0|0|0|1"},
                  {goods::kGoodsTotalQuantity, "H01*综合*综合*3*综合"}});
        // Three flag items instead of eight, yet real stock and a price are stored. Blank cells in
        // its rows therefore come from the short flags and not from missing data.
        addGoods({{goods::kGoodsCode, "A3"}, {goods::kGoodsCategory, "鞋"}, {goods::kGoodsFlags, "0|0|0"},
                  {goods::kGoodsUpper, "5"}, {"K401数量", "8"}, {goods::kGoodsTotalQuantity, "8"},
                  {goods::kGoodsPrice, "15"}});
        ASSERT_TRUE(prepareModule());
    }
    // Refills the work table and returns its codes in record order. Several tests call it only for
    // the refill, since the row readers and the save work on whatever listing was filled last.
    std::vector<std::string> listed(NavigatorMode mode, bool all, const std::string& category = "") {
        EXPECT_TRUE(fillStockWorkTable(module().session, workPath(), module().state.goodsTablePath,
                                       {mode, all, category}));
        return codesOf(workPath());
    }
    WarehousePair pair(int index) { return warehousePairOf(module().state, index); }
};

// Basic takes goods whose first flag item is 0, including the short-flag A3, and Advanced takes A2
// with its 2. No goods here belongs to TwoClass, so that listing has to come out empty even with
// all categories asked for.
TEST_F(StockListingTest, ListingsKeepTheCategoryBoundaryAndNeverListKits) {
    struct Case {
        NavigatorMode mode;
        bool all;
        std::string category;
        std::vector<std::string> codes;
    } cases[] = {
        {NavigatorMode::AllGoods, false, "鞋", {"A1", "A2", "A3"}},
        {NavigatorMode::AllGoods, false, "鞋\\男鞋", {"A2"}},
        {NavigatorMode::AllGoods, false, "鞋帽", {"B1"}},
        {NavigatorMode::AllGoods, true, "", {"A1", "A2", "B1", "A3"}},
        {NavigatorMode::Basic, true, "", {"A1", "B1", "A3"}},
        {NavigatorMode::Basic, false, "鞋", {"A1", "A3"}},
        {NavigatorMode::Advanced, true, "", {"A2"}},
        {NavigatorMode::TwoClass, true, "", {}},
    };
    // Every pass fills the same work table, so the exact comparison also shows that a fill leaves
    // nothing behind from the case before.
    for (const Case& c : cases)
        EXPECT_EQ(listed(c.mode, c.all, c.category), c.codes) << static_cast<int>(c.mode) << " " << c.category;
}

// Item 1 reads the field by the quantity flag, item 2 by the amount flag. A per-cell field shows
// its grand total, here 5. The same text under a flag that says one figure is not a number and
// shows 0.
TEST(StockCellTest, ValuesAndMarks) {
    struct Cell {
        std::string field;
        int item;
        std::string flags, shown;
    } cells[] = {
        {"5", 1, "0|0|0|0|0|0|0|0", "5"},
        {"", 1, "0|0|0|0|0|0|0|0", "0"},
        {"1!2!3&1!1!2&2!3!5", 1, "2|1|0|0|0|0|0|0", "5"},
        {"1!2!3&1!1!2&2!3!5", 2, "2|0|0|0|0|0|0|0", "0"},
        {"12.50", 2, "2|1|0|0|0|0|0|0", "12.5"},
    };
    for (const Cell& c : cells) {
        const goods::ExtensionFlags f = goods::ExtensionFlags::of(c.flags);
        EXPECT_EQ(stockCellValue(c.field, c.item == 1 ? f.quantityPerCell : f.amountPerCell), c.shown) << c.field;
    }

    struct Mark {
        double q, u, l;
        StockMark mark;
    } marks[] = {
        // No limits set: nothing is marked, however much or little is in stock.
        {2, 0, 0, StockMark::Normal}, {-3, 0, 0, StockMark::Normal}, {0, 0, 0, StockMark::Normal},
        {5, 10, 2, StockMark::Normal}, {1, 10, 2, StockMark::Short}, {10, 10, 2, StockMark::Normal},
        {12, 10, 2, StockMark::Over},
        // Only one limit set: only that one marks.
        {50, 0, 5, StockMark::Normal}, {3, 0, 5, StockMark::Short}, {0, 10, 0, StockMark::Normal},
        {11, 10, 0, StockMark::Over},
    };
    // A limit is itself still allowed: 10 against an upper limit of 10 stays Normal and 12 is
    // Over. A limit of 0 means not set, so 50 with no upper limit is not marked.
    for (const Mark& m : marks) EXPECT_EQ(stockMarkOf(m.q, m.u, m.l), m.mark) << m.q << " " << m.u << " " << m.l;
    EXPECT_EQ(stockMarkColour(StockMark::Over), 0x808000);
    EXPECT_EQ(stockMarkColour(StockMark::Short), 0x000080);
    EXPECT_EQ(stockMarkColour(StockMark::Normal), 0);
}

// Reads the 鞋 listing through the second warehouse, so the rows are A1, A2, A3 with A2 coming from
// the child category. Columns 6 and 7 belong to the chosen warehouse, 8 and 10 to all warehouses
// together.
TEST_F(StockListingTest, NavigatorRowsShowTheChosenWarehouseAndTheTotals) {
    listed(NavigatorMode::AllGoods, false, "鞋");
    const auto rows = navigatorStockRows(module().session, workPath(), pair(1));
    // Fatal on purpose, because the lines below index the rows.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].texts[6], "3");
    EXPECT_EQ(rows[0].texts[7], "30");
    EXPECT_EQ(rows[0].texts[8], "7");
    EXPECT_EQ(rows[0].texts[9], "件");
    EXPECT_EQ(rows[0].texts[10], "70");
    // A matrix shows its grand total; a field the second warehouse never got shows 0.
    EXPECT_EQ(rows[1].texts[6], "0");
    EXPECT_EQ(rows[1].texts[8], "5");
    // Flags of fewer than eight items: code, name, flags and limits only.
    EXPECT_FALSE(rows[2].hasStock);
    // The upper limit still shows, while everything from column 5 on is blank although 8 pieces
    // and a price of 15 are stored.
    EXPECT_EQ(rows[2].texts[3], "5");
    for (int c = 5; c < kNavigatorColumns; ++c) EXPECT_EQ(rows[2].texts[c], "") << c;
}

// The other warehouses' share is not stored but is the total less the chosen warehouse: for A1, 7
// - 4 = 3 pieces and 70 - 40 = 30.
TEST_F(StockListingTest, BasicRowsCarryTheOtherWarehousesShare) {
    listed(NavigatorMode::Basic, false, "鞋");
    const auto first = basicStockRows(module().session, workPath(), pair(0));
    ASSERT_EQ(first.size(), 2u);
    const auto& t = first[0].texts;
    EXPECT_EQ(t[kBasicQuantity], "4");
    EXPECT_EQ(t[kBasicTotalQuantity], "7");
    EXPECT_EQ(t[kBasicOtherQuantity], "3");
    EXPECT_EQ(t[kBasicOtherAmount], "30");
    EXPECT_EQ(t[kBasicPrice], "12");
    EXPECT_EQ(t[kBasicPicture], "图");
    EXPECT_EQ(first[1].texts[kBasicPrice], "");  // the short-flag goods shows no stock cells

    // The same work table read through the second warehouse without another fill. The share turns
    // round: 402 holds 3 of the 7, which leaves 4 elsewhere.
    const auto second = warehouseCellsOf(module().session, workPath(), pair(1));
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].quantity, "3");
    EXPECT_EQ(second[0].totalQuantity, "7");
    EXPECT_EQ(differenceText(second[0].totalQuantity, second[0].quantity), "4");
    EXPECT_FALSE(second[1].hasStock);
    EXPECT_EQ(pair(0).quantityField, "K401数量");
    EXPECT_EQ(pair(1).amountField, "K402金额");
    // An index past the last warehouse gives empty field names.
    EXPECT_EQ(pair(2).quantityField, "");
}

// The level-1 save over the listing of 鞋 in mode Basic: A1 and the short-flag A3.
class BasicStockSaveTest : public StockListingTest {
protected:
    void SetUp() override {
        StockListingTest::SetUp();
        listed(NavigatorMode::Basic, false, "鞋");
    }
    // Has to name the same mode and category as the listing made in SetUp, because a save whose
    // listing no longer matches its scope is refused.
    ListingScope scope() const { return {NavigatorMode::Basic, false, "鞋"}; }
    // One edit per listed row, in listing order: code, quantity, amount, price, picture. The x
    // texts for A3 must never reach the table.
    std::vector<BasicStockEdit> edits() {
        return {{"A1", "10", "100", "20", "新图"}, {"A3", "x", "x", "x", "x"}};
    }
    Fields goodsRecord(const std::string& code) {
        for (const auto& r : records(goodsPath()))
            if (r.at(goods::kGoodsCode) == code) return r;
        return {};
    }
};

TEST_F(BasicStockSaveTest, SaveWritesTheWarehousePairTotalsPriceCodeAndPictureAndMovesTheGoodsToTheEnd) {
    // Read before the save, as the untouched fields are compared with it afterwards.
    const Fields before = goodsRecord("A1");
    const common::RuleResult r = saveBasicStock(module(), scope(), pair(0), edits());
    ASSERT_TRUE(r.ok) << r.message();
    EXPECT_EQ(r.message(), "保存成功！");
    EXPECT_EQ(r.notices.front().icon, common::NoticeIcon::Information);
    // The listed goods are deleted and then appended from the work table. A2, B1 and K1 close up
    // in their old order, and A1 and A3 follow at the end.
    EXPECT_EQ(codesOf(goodsPath()), (std::vector<std::string>{"A2", "B1", "K1", "A1", "A3"}));
    Fields after = goodsRecord("A1");
    EXPECT_EQ(after.at("K401数量"), "10");
    EXPECT_EQ(after.at("K401金额"), "100");
    // The total is the new figure plus what the other warehouses hold: 10 + 3 = 13 pieces, and the
    // amount 100 + 30 = 130.
    EXPECT_EQ(after.at(goods::kGoodsTotalQuantity), "13");
    EXPECT_EQ(after.at(goods::kGoodsTotalAmount), "130");
    EXPECT_EQ(after.at(goods::kGoodsPrice), "20");
    // No edit carries a barcode; the save fills in the goods' own code.
    EXPECT_EQ(after.at(goods::kGoodsBarcode), "A1");
    EXPECT_EQ(after.at(goods::kGoodsPicture), "新图");
    // The other warehouse and every field the save does not own stay.
    for (const char* f : {"K402数量", "K402金额", goods::kGoodsCategory, goods::kGoodsUnits, goods::kGoodsFlags})
        EXPECT_EQ(after.at(f), before.at(f)) << f;
    // A goods whose flags are not eight items long keeps every stored value.
    const Fields a3 = goodsRecord("A3");
    // A3 moved to the end with the rest of the listing, but none of its x texts was taken, and its
    // barcode stays empty too.
    EXPECT_EQ(a3.at("K401数量"), "8");
    EXPECT_EQ(a3.at(goods::kGoodsPrice), "15");
    EXPECT_EQ(a3.at(goods::kGoodsBarcode), "");
}

TEST_F(BasicStockSaveTest, ASaveListedInAChildLeavesTheParentAndTheSiblingAlone) {
    // Replaces the listing SetUp made; the scope handed to the save has to follow it.
    listed(NavigatorMode::Basic, false, "鞋帽");
    ASSERT_TRUE(saveBasicStock(module(), {NavigatorMode::Basic, false, "鞋帽"}, pair(0),
                               {{"B1", "1", "", "", ""}}).ok);
    EXPECT_EQ(codesOf(goodsPath()), (std::vector<std::string>{"A1", "A2", "K1", "A3", "B1"}));
    EXPECT_EQ(goodsRecord("A1").at("K401数量"), "4");
}

TEST_F(BasicStockSaveTest, RefusedSavesChangeNeitherTable) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::vector<BasicStockEdit> rows;
    };
    // The listing holds A1 and A3, so a single row for A1 does not match it row by row.
    const std::vector<BasicStockEdit> one = {{"A1", "10", "", "", ""}};
    // Each refusal leaves the tables as they were, so the cases run one after the other.
    const Case cases[] = {
        {"no row", [] {}, {}},
        {"rows of another listing", [] {}, one},
        {"a goods of the scope added since the listing", [&] { addBasicGoods("A9", "鞋"); }, edits()},
        {"work table refilled by another window", [&] { listed(NavigatorMode::Basic, false, "鞋帽"); }, edits()},
    };
    // What a case arranges is not undone: A9 is still in the goods table when the last case
    // refills the work table.
    for (const Case& c : cases) {
        c.arrange();
        // Taken after the arrangement, which changes the files itself. Comparing bytes also
        // catches records rewritten with equal values, which a comparison by fields would miss.
        const std::string goodsBefore = fileBytes(goodsPath()), workBefore = fileBytes(workPath());
        const common::RuleResult r = saveBasicStock(module(), scope(), pair(0), c.rows);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.message(), "保存失败！") << c.what;
        EXPECT_EQ(fileBytes(goodsPath()), goodsBefore) << c.what;
        EXPECT_EQ(fileBytes(workPath()), workBefore) << c.what;
    }
}

// The goods table refuses the work table's records (another password), so the append fails after
// the work-table replaces and the delete went through: both tables stay as they were.
TEST_F(BasicStockSaveTest, AFailingAppendLeavesBothTablesAsTheyWere) {
    rt::TableSession& s = module().session;
    // The session lets go of the table first, so that the fixture's own session can open it under
    // the old password and set the new one. The module then reopens it with "other" and can go on
    // reading it.
    s.close(workPath());
    ASSERT_TRUE(fx_.open(workPath(), password_));
    ASSERT_TRUE(fx_.setPassword("other"));
    fx_.close(workPath());
    ASSERT_TRUE(s.open(workPath(), "other"));
    const std::string goodsBefore = fileBytes(goodsPath()), workBefore = fileBytes(workPath());
    const common::RuleResult r = saveBasicStock(module(), scope(), pair(0), edits());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message(), "保存失败！");
    EXPECT_EQ(r.notices.front().icon, common::NoticeIcon::Error);
    EXPECT_EQ(fileBytes(goodsPath()), goodsBefore);
    EXPECT_EQ(fileBytes(workPath()), workBefore);
    // The original order shows that the delete was undone as well; goods put back by an append
    // would stand at the end.
    EXPECT_EQ(codesOf(goodsPath()), (std::vector<std::string>{"A1", "A2", "B1", "K1", "A3"}));
}

}  // namespace
}  // namespace stocktest
