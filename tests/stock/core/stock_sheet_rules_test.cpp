// The level-2 sheet's save: the work table and the goods table take the seven values together or
// not at all, and a work-table record that no longer holds the listed goods is never written.

#include <gtest/gtest.h>

#include "../../goods/core/goods_tables_fixture.h"
#include "goods/goods.h"
#include "stock/core/stock_sheet_rules.h"

namespace {

using goodstest::Fields;

// Goods B07 (2 colours × 3 sizes, per-cell quantities) and H01 (one figure) in category 服装,
// listed into the work table as the navigators list them.
class StockSheetSaveTest : public goodstest::GoodsTablesFixture {
protected:
    void SetUp() override {
        GoodsTablesFixture::SetUp();
        addWarehouse(401, "总仓");
        addGoods({{goods::kGoodsCode, "H01"}, {goods::kGoodsCategory, "服装"}, {goods::kGoodsFlags, "0|0|0|0|0|0|0|0"},
                  {"K401数量", "7"}});
        addGoods({{goods::kGoodsCode, "B07"}, {goods::kGoodsCategory, "服装"}, {goods::kGoodsFlags, "2|0|0|1|0|0|0|0"},
                  {goods::kGoodsHeader, "红!蓝&S!M!L"}, {goods::kGoodsContent, "S!M!L&S!M!L"},
                  {goods::kGoodsPicture, "旧"}});
    }
    // Opens the module and lists the category; with extraWorkPair the work table gets the pair of
    // a warehouse 402 that the goods table lacks (and with extraGoodsPair the other way round).
    void openAndList(bool extraWorkPair = false, bool extraGoodsPair = false) {
        if (extraGoodsPair) makeGoodsTableWith402();
        ASSERT_TRUE(prepareModule());
        goods::GoodsModuleState& st = moduleState();
        if (extraWorkPair || extraGoodsPair) {
            // The module made the work table like the goods table; give it its own structure.
            moduleSession().close(st.goodsWorkTablePath);
            std::vector<rt::FieldDef> fields = goods::goodsTable().fields;
            if (extraWorkPair) {
                fields.push_back({"K402数量", rt::FieldKind::Memo, 0});
                fields.push_back({"K402金额", rt::FieldKind::Memo, 0});
            }
            makeTable(st.goodsWorkTablePath, fields);
            ASSERT_TRUE(moduleSession().open(st.goodsWorkTablePath, password_));
        }
        if (extraWorkPair || extraGoodsPair) st.warehouseCodes.push_back({"402", "分仓"});
        ASSERT_TRUE(goods::fillGoodsWorkTable(moduleSession(), st.goodsWorkTablePath, st.goodsTablePath, "服装"));
    }
    void makeGoodsTableWith402() {
        const auto goodsRows = records(goodsPath());
        makeGoodsTable({"402"});
        for (const Fields& r : goodsRows) {
            Fields kept;
            for (const char* f : {goods::kGoodsCode, goods::kGoodsCategory, goods::kGoodsFlags, goods::kGoodsHeader,
                                  goods::kGoodsContent, goods::kGoodsPicture, "K401数量"})
                kept[f] = r.at(f);
            addGoods(kept);
        }
    }
    std::string workPath() { return moduleState().goodsWorkTablePath; }
    Fields goodsRecord(const std::string& path, const std::string& code) {
        for (const Fields& r : records(path))
            if (r.at(goods::kGoodsCode) == code) return r;
        return {};
    }
    stock::StockSheetValues matrixValues() {
        stock::SheetColumns c;
        c.quantity = {"4", "1", "", "0", "2", "6"};
        c.totalQuantity = c.quantity;
        c.amount = {"30", "", "", "", "", ""};
        c.totalAmount = c.amount;
        c.price = {"99", "", "", "", "", ""};
        c.itemCode = {"B0711", "B0712", "B0713", "B0721", "B0722", "B0723"};
        c.detail = {"d:\\b.png※麻※※※※描述1|描述2|描述3  ", "", "", "", "", ""};
        return stock::stockSheetValuesOf("2|0|0|1|0|0|0|0", 2, 3, c);
    }
    // Record 2 of the listing is B07, laid out as it stands.
    stock::StockSheetTarget b07(int warehouse = 0) {
        return {workPath(), 2, "B07", warehouse, "2|0|0|1|0|0|0|0", "红!蓝&S!M!L", "S!M!L&S!M!L"};
    }
};

TEST_F(StockSheetSaveTest, WritesTheSevenFieldsIntoBothTables) {
    openAndList();
    const common::RuleResult r = stock::saveStockSheet(module(), b07(), matrixValues());
    ASSERT_TRUE(r.ok) << r.message();
    EXPECT_EQ(r.message(), stock::kSheetSaved);
    EXPECT_EQ(r.notices.front().icon, common::NoticeIcon::Question);
    for (const std::string& path : {goodsPath(), workPath()}) {
        SCOPED_TRACE(path);
        const Fields g = goodsRecord(path, "B07");
        EXPECT_EQ(g.at("K401数量"), "4!1!!5&0!2!6!8&4!3!6!13");
        // The total is the sum of the warehouses: 红/L, left empty in 总仓, counts as 0.
        EXPECT_EQ(g.at(goods::kGoodsTotalQuantity), "4!1!0!5&0!2!6!8&4!3!6!13");
        EXPECT_EQ(g.at("K401金额"), "30");
        EXPECT_EQ(g.at(goods::kGoodsTotalAmount), "30");
        EXPECT_EQ(g.at(goods::kGoodsPrice), "99");
        EXPECT_EQ(g.at(goods::kGoodsBarcode), "B0711!B0712!B0713!0&B0721!B0722!B0723!0&0!0!0!0");
        EXPECT_EQ(g.at(goods::kGoodsPicture), "d:\\b.png※麻※※※※描述1|描述2|描述3  ");
        EXPECT_EQ(goodsRecord(path, "H01").at("K401数量"), "7");  // the other goods stays
    }
}

TEST_F(StockSheetSaveTest, EveryFailureLeavesBothTablesAsTheyWere) {
    struct Case {
        const char* what;
        bool extraWorkPair, extraGoodsPair;
        int warehouse;
        std::string code;  // the code the sheet shows
        bool removeFromGoods;
        std::vector<std::string> messages;
        const char* shownHeader = nullptr;  // the 表头 the sheet was laid out by, when not the stored one
    };
    const Case cases[] = {
        {"the work record now holds another goods", false, false, 0, "H01", false,
         {stock::kRecordMissing}},
        {"the goods is gone from the goods table", false, false, 0, "B07", true,
         {stock::kRecordMissing}},
        {"the goods table cannot take the warehouse", true, false, 1, "B07", false,
         {stock::kGoodsTableSaveFailed}},
        {"the work table cannot take the warehouse", false, true, 1, "B07", false,
         {stock::kWorkTableSaveFailed}},
        // Its cells no longer say which colour and size they belong to.
        {"the goods editor changed the colours since the sheet was laid out", false, false, 0, "B07", false,
         {stock::kSheetShapeChanged}, "红&S!M!L"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        openAndList(c.extraWorkPair, c.extraGoodsPair);
        if (c.removeFromGoods) {
            ASSERT_TRUE(moduleSession().select(moduleState().goodsTablePath));
            ASSERT_EQ(moduleSession().deleteWhere(goods::goodsCodeIs("B07")), 1);
            ASSERT_TRUE(moduleSession().pack());
        }
        const auto goodsBefore = records(goodsPath());
        const auto workBefore = records(workPath());
        stock::StockSheetTarget target = b07(c.warehouse);
        target.goodsCode = c.code;
        if (c.shownHeader) target.shownHeader = c.shownHeader;
        const common::RuleResult r = stock::saveStockSheet(module(), target, matrixValues());
        EXPECT_FALSE(r.ok);
        ASSERT_FALSE(r.notices.empty());
        EXPECT_EQ(r.notices.back().text, c.messages.back());
        EXPECT_EQ(records(goodsPath()), goodsBefore);
        EXPECT_EQ(records(workPath()), workBefore);
    }
}

TEST_F(StockSheetSaveTest, ASheetShowsOnlyTheGoodsItsRowNames) {
    openAndList();
    const auto b07 = stock::sheetGoodsAt(module(), workPath(), 2, "B07");
    ASSERT_TRUE(b07);
    EXPECT_EQ(b07->header, "红!蓝&S!M!L");
    EXPECT_FALSE(stock::sheetGoodsAt(module(), workPath(), 1, "B07"));
    EXPECT_FALSE(stock::sheetGoodsAt(module(), workPath(), 3, "B07"));
    EXPECT_FALSE(stock::sheetGoodsAt(module(), workPath(), 0, ""));
}

TEST(WarehouseFields, TheFirstWarehouseAlwaysOwnsK401) {
    goods::GoodsModuleState st;
    st.warehouseCodes = {{"405", "总仓"}, {"402", "分仓"}};
    EXPECT_EQ(stock::warehouseFieldsAt(st, 0), (std::pair<std::string, std::string>{"K401数量", "K401金额"}));
    EXPECT_EQ(stock::warehouseFieldsAt(st, 1), (std::pair<std::string, std::string>{"K402数量", "K402金额"}));
    EXPECT_EQ(stock::warehouseFieldsAt(st, 2).first, "");
    EXPECT_EQ(stock::warehouseFieldsAt(st, -1).first, "");
}

}  // namespace
