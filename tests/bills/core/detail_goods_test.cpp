// Finding goods for bill lines: the category listing, the shortcut prefix, the item-number, name and
// code lookups, the barcode box and the cell search in an item-number matrix.

#include <gtest/gtest.h>

#include <functional>

#include "bills/core/detail/detail_goods.h"
#include "common/core/table_store.h"
#include "detail_fixture.h"
#include "support/table_fixture.h"

namespace {

using namespace bills;
using detailtest::DetailFixture;
using Codes = std::vector<std::string>;

// Writes small goods tables into a temporary data root and checks which goods the listing and
// lookup functions find there, and with which message they refuse. Each test first adds records
// through the fixture's writing session, which closes the table after each write, and then hands
// session_ and tables() to the function under test. Listings return a vector of goods and lookups
// at most one, both with a result that holds the outcome and its message. The group number passed
// along decides whether discontinued goods and kits may be taken.
class DetailGoodsTest : public DetailFixture {};

// A category takes its own goods and those below a further backslash: A\B brings in A\B\C, while
// A\BC merely starts with the same letters and stays out. The code vectors are compared in order,
// so the order of the listing counts too.
TEST_F(DetailGoodsTest, CategoryListingKeepsThePathBoundaryAndTheGroupsGoods) {
    addPlain("B1", "鞋B", "A\\B");
    addPlain("B2", "鞋B下", "A\\B\\C");
    addPlain("BC", "鞋BC", "A\\BC");
    addPlain("OFF", "停售", "A\\B", detailtest::kDiscontinuedFlags);
    addPlain("KIT", "套件", "A\\B", detailtest::kKitFlags);
    // A flag text too short to hold the kit flag is no kit.
    addPlain("SHORT", "短", "A\\B", "0|0");

    struct Case {
        int group;
        Codes expected;
    } cases[] = {
        {1, {"B1", "B2", "KIT", "SHORT"}},  // sales: no discontinued goods
        {2, {"B1", "B2", "OFF", "SHORT"}},  // purchases: no kits
        {3, {"B1", "B2", "OFF", "SHORT"}},
    };
    // All three rounds write to the same work table, so each listing has to replace the one
    // before. Goods left over from group 1 would make the count for group 2 eight instead of four.
    for (const Case& c : cases) {
        const GoodsListing listed = listCategoryGoods(session_, tables(), "A\\B", c.group, workPath());
        ASSERT_TRUE(listed.result.ok) << listed.result.message();
        EXPECT_EQ(codesOf(listed.goods), c.expected) << "group " << c.group;
        // The work table holds the same goods with the 14 navigation fields.
        const auto work = records(workPath());
        // Ends the test on a wrong count, because front() on an empty vector is undefined.
        ASSERT_EQ(work.size(), c.expected.size());
        EXPECT_EQ(work.front().size(), 14u);
        EXPECT_EQ(work.front().at("K401数量"), "3");
    }
}

TEST_F(DetailGoodsTest, AWarehouseWithoutStockFieldsListsNothing) {
    addPlain("B1", "鞋B", "A\\B");
    // A code that would name other fields is refused like a missing warehouse.
    for (const std::string code : {"402", "", "401数量,商品编号", "4 01"}) {
        // B1 lies in the category asked for and has stock in 401, so it is the warehouse code
        // alone that empties the list.
        const GoodsListing listed = listCategoryGoods(session_, tables(code), "A\\B", 1, workPath());
        EXPECT_FALSE(listed.result.ok) << code;
        EXPECT_EQ(listed.result.message(), kNoStockFieldsMessage);
        EXPECT_EQ(listed.result.notices.front().icon, common::NoticeIcon::Error);
        EXPECT_TRUE(listed.goods.empty());
    }
}

// An ampersand ends a row and an exclamation mark a cell, and the last row and last column hold
// totals, which leaves a 2 by 2 block to search here. Cells count from 1, so the pair 0, 0 is free
// to mean no match.
TEST(DetailMatrixCell, ComparesTrimmedDataCellsOnly) {
    const std::string text = "A1!A2!T1&B1! A1 !T2&X!Y!T";
    struct Case {
        std::string wanted;
        std::pair<int, int> cell;
    } cases[] = {
        {"A2", {1, 2}},
        {"A1", {2, 2}},  // the last row with a match counts, trimmed
        {"B1", {2, 1}},
        {"T1", {0, 0}},  // a row total is no item number
        {"X", {0, 0}},   // nor is the total row
        {"", {0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(findMatrixCell(text, c.wanted), c.cell) << c.wanted;
    EXPECT_EQ(findMatrixCell("", "A"), std::make_pair(0, 0));
}

TEST_F(DetailGoodsTest, ItemNumberLookupNamesTheCellAndItsTitles) {
    addPlain("P1", "平底鞋");
    addMatrix("M1", "衬衫");

    // B1 is the first cell of the second row in the matrix addMatrix writes. Row 2 of the header
    // gives the title 蓝 and column 1 gives S.
    const GoodsLookup matrix = lookupByItemNumber(session_, tables(), "B1", 1);
    ASSERT_TRUE(matrix.result.ok) << matrix.result.message();
    ASSERT_TRUE(matrix.goods);
    EXPECT_EQ(matrix.goods->code, "M1");
    EXPECT_EQ(std::make_pair(matrix.row, matrix.column), std::make_pair(2, 1));
    EXPECT_EQ(matrix.rowTitle, "蓝");
    EXPECT_EQ(matrix.columnTitle, "S");

    // A goods without a matrix still reports a cell, row 1 and column 1 under the general title,
    // so callers can treat both kinds alike.
    const GoodsLookup plain = lookupByItemNumber(session_, tables(), "69P1", 1);
    ASSERT_TRUE(plain.goods);
    EXPECT_EQ(plain.goods->code, "P1");
    EXPECT_EQ(std::make_pair(plain.row, plain.column), std::make_pair(1, 1));
    EXPECT_EQ(plain.rowTitle, "综合");
    EXPECT_EQ(plain.columnTitle, "综合");
    EXPECT_EQ(plain.goods->stockQuantity, "3");
}

// Being found and being allowed are separate steps: OFF exists for group 1 but is refused with its
// own message, and group 2 gets it. Names must match whole, so 套 does not find 套装. XKIT is stored
// as a shortcut, yet this lookup misses it, because it does not serve that field.
TEST_F(DetailGoodsTest, LookupsRefuseWhatTheGroupMayNotTake) {
    addPlain("OFF", "停售鞋", "鞋", detailtest::kDiscontinuedFlags);
    addPlain("KIT", "套装", "鞋", detailtest::kKitFlags);
    struct Case {
        std::string field, value;
        int group;
        std::string message;  // "" when found
    } cases[] = {
        {"商品编号", "OFF", 1, kDiscontinuedMessage}, {"商品编号", "OFF", 2, ""},
        {"商品名称", "套装", 2, kKitSalesOnlyMessage}, {"商品名称", "套装", 3, kKitSalesOnlyMessage},
        {"商品名称", "套装", 1, ""},                   {"商品名称", "套", 1, kLookupMissMessage},
        {"商品编号", "of", 1, kLookupMissMessage},     {"助记码", "XKIT", 1, kLookupMissMessage},
    };
    for (const Case& c : cases) {
        const GoodsLookup hit = lookupByField(session_, tables(), c.field, c.value, c.group);
        EXPECT_EQ(hit.result.message(), c.message) << c.field << " " << c.value;
        EXPECT_EQ(hit.goods.has_value(), c.message.empty());
        // The notice is read for refusals alone, as front() needs at least one. These refusals
        // carry the question icon, unlike the error icon of a missing warehouse.
        if (!c.message.empty()) {
            EXPECT_EQ(hit.result.notices.front().icon, common::NoticeIcon::Question);
        }
    }
    // The item-number road applies the same group rules, using the 69 plus code that addPlain
    // stores.
    EXPECT_EQ(lookupByItemNumber(session_, tables(), "69OFF", 1).result.message(), kDiscontinuedMessage);
    EXPECT_EQ(lookupByItemNumber(session_, tables(), "69KIT", 2).result.message(), kKitSalesOnlyMessage);
    EXPECT_EQ(lookupByItemNumber(session_, tables(), "nothing", 1).result.message(), kLookupMissMessage);
}

// The stored shortcuts are XA1, XA2 and XA3. XA is a prefix of all three and loses A2 as
// discontinued, while the kit A3 stays, since no group is passed. Case counts, and a query longer
// than the shortcut finds nothing.
TEST_F(DetailGoodsTest, ShortcutMatchesArePrefixesWithoutDiscontinuedGoods) {
    addPlain("A1", "一");
    addPlain("A2", "二", "鞋", detailtest::kDiscontinuedFlags);
    addPlain("A3", "三", "鞋", detailtest::kKitFlags);
    addGoods({{goods::kGoodsCode, "E"}, {goods::kGoodsFlags, detailtest::kPlainFlags}});  // no shortcut
    EXPECT_EQ(codesOf(listShortcutMatches(session_, tables(), "XA").goods), (Codes{"A1", "A3"}));
    EXPECT_EQ(codesOf(listShortcutMatches(session_, tables(), "XA3").goods), (Codes{"A3"}));
    EXPECT_EQ(codesOf(listShortcutMatches(session_, tables(), "XA33").goods), Codes{});
    EXPECT_EQ(codesOf(listShortcutMatches(session_, tables(), "xa").goods), Codes{});
    // An empty text is a prefix of any shortcut, yet it must list nothing rather than the whole
    // table.
    EXPECT_TRUE(listShortcutMatches(session_, tables(), "").goods.empty());
}

// A goods table that is there but cannot be read is a failure the window shows, with the file
// named, not a category or a shortcut without goods.
TEST_F(DetailGoodsTest, AnUnreadableGoodsTableIsAFailureNotAnEmptyListing) {
    addPlain("A1", "一", "A\\B");
    const struct {
        const char* what;
        std::function<GoodsListing()> list;
    } listings[] = {
        {"the shortcut matches", [&] { return listShortcutMatches(session_, tables(), "XA"); }},
        {"the category", [&] { return listCategoryGoods(session_, tables(), "A\\B", 1, workPath()); }},
        {"the category without a work table", [&] { return listCategoryGoods(session_, tables(), "A\\B", 1, ""); }},
    };
    for (const auto& l : listings) {
        SCOPED_TRACE(l.what);
        // Reading the intact table first shows that the later empty results come from the damage
        // and not from the query.
        const GoodsListing whole = l.list();
        EXPECT_TRUE(whole.result.ok);
        EXPECT_EQ(whole.goods.size(), 1u);
        for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
            SCOPED_TRACE(testsupport::tableDamageName(damage));
            // The earlier read may have left the table open in the session, and the file is about
            // to be changed underneath it.
            session_.closeAll();
            const testsupport::DamagedTableFile damaged(goodsPath(), damage, password_);
            const GoodsListing listed = l.list();
            EXPECT_FALSE(listed.result.ok);
            EXPECT_TRUE(listed.goods.empty());
            // A valid table of other fields has no stock fields of the warehouse, and is told so.
            EXPECT_EQ(listed.result.message(), damage == testsupport::TableDamage::OtherFields
                                                   ? std::string(kNoStockFieldsMessage)
                                                   : common::damagedTableMessage(goodsPath()));
            // Runs before damaged goes out of scope. The next listing expects its one goods again,
            // so the file must be whole by then.
            session_.closeAll();
        }
    }
}

// An empty query has its own message, apart from a miss. Codes must match whole, so M does not
// find M1. The per-cell mark is set for M1, whose flags keep an item number for each cell, and
// stays off for P1 and for misses.
TEST_F(DetailGoodsTest, BarcodeBoxSearchesOnlyItsThreeFields) {
    addMatrix("M1", "衬衫");
    addPlain("P1", "平底鞋");
    struct Case {
        std::string field, query, message, code;
        bool perCell;
    } cases[] = {
        {"商品编号", "M1", "", "M1", true},
        {"商品名称", "平底鞋", "", "P1", false},
        {"助记码", "XP1", "", "P1", false},
        {"助记码", "", kBarcodeEmptyMessage, "", false},
        {"商品编号", "M", kBarcodeMissMessage, "", false},
        // A text that names another field finds nothing, whatever that field holds.
        {"总条码", "69P1", kBarcodeMissMessage, "", false},
        {"商品编号='P1' or 1=1", "P1", kBarcodeMissMessage, "", false},
    };
    for (const Case& c : cases) {
        const BarcodeLookup hit = lookupBarcode(session_, tables(), c.field, c.query);
        EXPECT_EQ(hit.result.message(), c.message) << c.field;
        // A miss holds no goods, so it is compared as an empty code instead of being dereferenced.
        EXPECT_EQ(hit.goods ? hit.goods->code : "", c.code) << c.field;
        EXPECT_EQ(hit.perCellNumbers, c.perCell) << c.field;
    }
}

}  // namespace
