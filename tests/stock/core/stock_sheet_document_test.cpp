// The level-2 sheet's document: what it holds for a goods in a warehouse, how an edit moves its
// totals, and that its save writes the goods it was loaded for and no other.

#include <gtest/gtest.h>

#include "../../goods/core/goods_tables_fixture.h"
#include "goods/goods.h"
#include "stock/core/stock_sheet_document.h"
#include "stock/core/stock_sheet_rules.h"

namespace {

using goodstest::Fields;
using stock::SheetField;
using stock::SheetGoods;
using Texts = std::vector<std::string>;

// Two warehouses. B07: 2 colours × 2 sizes, quantities per cell, one amount and one price for the
// goods. C09: the same cells with amounts per cell. H01: one figure.
class StockSheetDocumentTest : public goodstest::GoodsTablesFixture {
protected:
    void SetUp() override {
        GoodsTablesFixture::SetUp();
        makeGoodsTable({"402"});
        addWarehouse(401, "总仓");
        addWarehouse(402, "东仓");
        addGoods({{goods::kGoodsCode, "B07"}, {goods::kGoodsCategory, "服装"}, {goods::kGoodsFlags, "2|0|0|1|0|0|0|0"},
                  {goods::kGoodsHeader, "红!蓝&S!M"}, {goods::kGoodsContent, "S!M&S!"},
                  {"K401数量", "1!2!3&4!!4&5!2!7"}, {"K402数量", "1!1!2&0!!0&1!1!2"}, {"K401金额", "30"},
                  {goods::kGoodsTotalAmount, "50"}, {goods::kGoodsPrice, "9.5"}});
        addGoods({{goods::kGoodsCode, "C09"}, {goods::kGoodsCategory, "服装"}, {goods::kGoodsFlags, "2|1|0|0|0|0|0|0"},
                  {goods::kGoodsHeader, "红&S!M"}, {goods::kGoodsContent, "S!M"}, {"K401金额", "10!20!30&10!20!30"},
                  {"K402金额", "1!2!3&1!2!3"}});
        addGoods({{goods::kGoodsCode, "H01"}, {goods::kGoodsCategory, "服装"}, {goods::kGoodsFlags, "0|0|0|0|0|0|0|0"},
                  {"K401数量", "7"}, {goods::kGoodsTotalQuantity, "10"}});
        ASSERT_TRUE(prepareModule());
        goods::GoodsModuleState& st = moduleState();
        ASSERT_TRUE(goods::fillGoodsWorkTable(moduleSession(), st.goodsWorkTablePath, st.goodsTablePath, "服装"));
    }
    stock::StockSheetDocument load(const SheetGoods& g, int warehouse = 0) {
        auto doc = stock::loadStockSheetDocument(module(), moduleState().goodsWorkTablePath, g, warehouse, false);
        EXPECT_TRUE(doc.has_value()) << g.code;
        return doc.value_or(stock::StockSheetDocument{});
    }
    Fields goodsRecord(const std::string& code) {
        for (const Fields& r : records(goodsPath()))
            if (r.at(goods::kGoodsCode) == code) return r;
        return {};
    }
};

TEST_F(StockSheetDocumentTest, HoldsEachRowsCellsAndTheFiguresKeptOnceOnTheFirstRow) {
    const stock::StockSheetDocument b = load({1, "B07"});
    EXPECT_EQ(b.rowCount(), 4);
    EXPECT_EQ(b.columns.quantity, (Texts{"1", "2", "4", ""}));  // 蓝 M is no combination: hidden, empty
    EXPECT_EQ(b.columns.totalQuantity, (Texts{"2", "3", "4", ""}));
    EXPECT_EQ(b.otherQuantity[0], "1");
    EXPECT_FALSE(b.keptPerRow(SheetField::Amount));
    EXPECT_EQ(b.columns.amount, (Texts{"30", "", "", ""}));
    EXPECT_EQ(b.columns.totalAmount, (Texts{"50", "", "", ""}));
    EXPECT_EQ(b.otherAmount.front(), "20");
    EXPECT_EQ(b.columns.price, (Texts{"9.5", "", "", ""}));

    // The second warehouse, and a goods with amounts per cell.
    EXPECT_EQ(load({1, "B07"}, 1).columns.quantity, (Texts{"1", "1", "0", ""}));
    const stock::StockSheetDocument c = load({2, "C09"});
    EXPECT_TRUE(c.keptPerRow(SheetField::Amount));
    EXPECT_EQ(c.columns.amount, (Texts{"10", "20"}));
    EXPECT_EQ(c.columns.totalAmount, (Texts{"11", "22"}));

    const stock::StockSheetDocument h = load({3, "H01"});
    EXPECT_EQ(h.rowCount(), 1);
    EXPECT_EQ(h.columns.quantity, (Texts{"7"}));
    EXPECT_EQ(h.otherQuantity, (Texts{"3"}));

    // A listing row whose record now holds another goods gives no document.
    EXPECT_FALSE(stock::loadStockSheetDocument(module(), moduleState().goodsWorkTablePath, {1, "C09"}, 0, false));
    EXPECT_FALSE(stock::loadStockSheetDocument(module(), moduleState().goodsWorkTablePath, {0, ""}, 0, false));
}

TEST_F(StockSheetDocumentTest, AnEditMovesItsTotalAndAFigureKeptOnceIsEditedOnItsFirstRowOnly) {
    stock::StockSheetDocument b = load({1, "B07"});
    stock::setSheetText(b, SheetField::Quantity, 0, "6");
    EXPECT_EQ(b.columns.totalQuantity[0], "7");  // 6 here and 1 in 东仓
    stock::setSheetText(b, SheetField::Amount, 2, "99");  // the amount is one figure: no row 2
    stock::setSheetText(b, SheetField::Amount, 0, "40");
    EXPECT_EQ(b.columns.amount, (Texts{"40", "", "", ""}));
    EXPECT_EQ(b.columns.totalAmount[0], "60");
    stock::setSheetText(b, SheetField::Quantity, 9, "1");  // no such row
    EXPECT_EQ(stock::sheetText(b, SheetField::Quantity, 0), "6");

    stock::clearSheetTexts(b);
    for (const Texts* column : {&b.columns.quantity, &b.columns.totalQuantity, &b.columns.amount, &b.otherQuantity})
        EXPECT_EQ(*column, (Texts{"", "", "", ""}));
}

TEST_F(StockSheetDocumentTest, SavingWritesTheGoodsTheDocumentWasLoadedFor) {
    stock::StockSheetDocument b = load({1, "B07"});
    stock::StockSheetDocument h = load({3, "H01"});
    stock::setSheetText(b, SheetField::Quantity, 1, "5");
    stock::setSheetText(h, SheetField::Quantity, 0, "8");
    // H01 is saved first: B07's edit waits in its own document and goes to B07 alone.
    EXPECT_TRUE(stock::saveStockSheetDocument(module(), h).ok);
    EXPECT_TRUE(stock::saveStockSheetDocument(module(), b).ok);
    EXPECT_EQ(goodsRecord("B07").at("K401数量"), "1!5!6&4!!4&5!5!10");
    EXPECT_EQ(goodsRecord("B07").at(goods::kGoodsTotalQuantity), "2!6!8&4!!4&6!6!12");
    EXPECT_EQ(goodsRecord("H01").at("K401数量"), "8");
    EXPECT_EQ(goodsRecord("H01").at(goods::kGoodsTotalQuantity), "11");
    EXPECT_EQ(goodsRecord("C09").at("K401金额"), "10!20!30&10!20!30");
}

}  // namespace
