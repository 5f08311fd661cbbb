// Kit compositions: the text format bill entry and posting read, the component rows that edit
// it, and the writes into the goods table.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bundle_fixture.h"
#include "support/unread_table.h"
#include "stock/core/bundle_composition.h"
#include "stock/core/bundle_matrix.h"

namespace {

using namespace stock;

// Fields run code, name, flags, header, content. The leading 0 of the flags means no range, so
// with header and content empty both levels of this goods can only be 综合.
const ComponentGoods kPlainH01{"H01", "帽子", "0|0|0|0|0|0|0|0", "", ""};
// The leading 2 of the flags marks a goods with a range. The header holds the level-1 titles
// before the & and the level-2 titles after it; the content holds one &-separated row per level-1
// value, so 绿, the second value, takes the second L!XL.
const ComponentGoods kMatrixH02{"H02", "衬衫", "2|0|0|0|0|0|0|0", "红!绿&L!XL", "L!XL&L!XL"};

// The lambda captures the vector by copy, so the lookup stays valid after the temporary list in
// the calling expression is gone. The first entry with an equal code wins, and an unknown code
// gives nullopt, which stands for a goods gone from the table.
GoodsLookup lookupOf(const std::vector<ComponentGoods>& goods) {
    return [goods](const std::string& code) -> std::optional<ComponentGoods> {
        for (const ComponentGoods& g : goods)
            if (g.code == code) return g;
        return std::nullopt;
    };
}

// The two rows a user builds for the plain kit: H01 as it comes, H02 with 绿 and L chosen.
std::vector<ComponentRow> plainKitRows() {
    // No pick is needed here: without a range both levels start as 综合, and that word also stands
    // in place of the two indexes in the stored text.
    ComponentRow h01 = componentRowOf(kPlainH01);
    h01[kComponentQuantity] = "3";
    ComponentRow h02 = componentRowOf(kMatrixH02);
    // Level 1 has to be picked before level 2 is offered, because the level-2 items come from the
    // content row of the chosen level-1 value.
    EXPECT_EQ(componentValueItems(h02, kComponentLevel1), (std::vector<std::string>{"红", "绿"}));
    // The index counts from 1 and is what gets stored, so 绿 is passed as 2 together with the text
    // to show.
    EXPECT_TRUE(pickComponentValue(h02, kComponentLevel1, 2, "绿"));
    EXPECT_EQ(componentValueItems(h02, kComponentLevel2), (std::vector<std::string>{"L", "XL"}));
    EXPECT_TRUE(pickComponentValue(h02, kComponentLevel2, 1, "L"));
    h02[kComponentQuantity] = "1";
    return {h01, h02};
}

TEST(BundleComposition, PlainKitRowsGiveTheStoredFormatAndReadBack) {
    const std::vector<ComponentRow> rows = plainKitRows();
    const BundleComposition built = buildComposition(rows, true);
    ASSERT_TRUE(built.complete);
    // Each component is code*level-1 index*level-2 index*quantity, and a plain kit adds the
    // level-2 list as a fifth field. H02 with 绿 (2), L (1) and quantity 1 becomes H02*2*1*1*L!XL,
    // and ^ joins it to H01.
    EXPECT_EQ(built.text, "H01*综合*综合*3*综合^H02*2*1*1*L!XL");
    // A cell of a matrix kit keeps four fields.
    EXPECT_EQ(buildComposition(rows, false).text, "H01*综合*综合*3^H02*2*1*1");

    // The text carries no name and no level-1 list, so loading has to take these from the lookup
    // and turn the indexes 2 and 1 back into 绿 and L.
    const std::vector<ComponentRow> loaded = loadComponentRows(built.text, lookupOf({kPlainH01, kMatrixH02}));
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0][kComponentName], "帽子");
    EXPECT_EQ(loaded[0][kComponentLevel1], "综合");
    EXPECT_EQ(loaded[0][kComponentLevel2], "综合");
    EXPECT_EQ(loaded[1][kComponentLevel1], "绿");
    EXPECT_EQ(loaded[1][kComponentLevel2], "L");
    EXPECT_EQ(loaded[1][kComponentLevel2List], "L!XL");
    EXPECT_EQ(loaded[1][kComponentRangeFlag], "2");
    // Building from loaded rows must give the stored text again, otherwise opening a kit and
    // saving it unchanged would alter the record.
    EXPECT_EQ(buildComposition(loaded, true).text, built.text);
}

TEST(BundleComposition, OneComponentHasNoSeparatorAndNoRowsGiveTheEmptyText) {
    std::vector<ComponentRow> rows = plainKitRows();
    rows.pop_back();
    EXPECT_EQ(buildComposition(rows, true).text, "H01*综合*综合*3*综合");
    EXPECT_EQ(loadComponentRows("H01*综合*综合*3*综合", lookupOf({kPlainH01})).size(), 1u);
    EXPECT_TRUE(loadComponentRows("", lookupOf({kPlainH01})).empty());
    const BundleComposition none = buildComposition({}, true);
    // An empty kit is complete, although its text equals that of an incomplete one. A caller has
    // to look at complete, not at the text, to tell the two apart.
    EXPECT_TRUE(none.complete);
    EXPECT_EQ(none.text, "");
}

TEST(BundleComposition, RowsMissingAValueOrAPositiveQuantityAreIncomplete) {
    struct Case {
        int column;
        std::string text;
        bool complete;
    };
    // Quantities such as 2*1 and 2^H09 are refused because the separator would add a field or a
    // whole component when the text is read back. Fractions above zero are allowed, and both index
    // columns must be filled.
    const std::vector<Case> cases = {
        {kComponentQuantity, "", false},     {kComponentQuantity, "0", false},
        {kComponentQuantity, "-1", false},   {kComponentQuantity, "abc", false},
        {kComponentQuantity, "2*1", false},  {kComponentQuantity, "2^H09", false},
        {kComponentQuantity, "0.5", true},   {kComponentQuantity, "12", true},
        {kComponentCode, "", false},         {kComponentCode, "H0^1", false},
        {kComponentLevel1Index, "", false},  {kComponentLevel2Index, "", false},
        {kComponentName, "", true},          // the name is not part of the text
    };
    for (const Case& c : cases) {
        // Fresh rows for each case keep one case's bad value from leaking into the next.
        std::vector<ComponentRow> rows = plainKitRows();
        // Only the H02 row is changed. H01 stays valid, so the empty text shows that one bad row
        // withholds the whole composition and not just its own part.
        rows[1][static_cast<size_t>(c.column)] = c.text;
        const BundleComposition built = buildComposition(rows, true);
        EXPECT_EQ(built.complete, c.complete) << "column " << c.column << " = '" << c.text << "'";
        if (!c.complete) {
            EXPECT_EQ(built.text, "");
        }
    }
}

// The marks ^ and * split a composition, while & and ! split the matrix text that holds
// compositions in its cells. A code with one of the four would be cut apart on reading, whichever
// kind of kit it sits in.
TEST(BundleComposition, CodesHoldingASeparatorAreRefused) {
    // The value_or makes a missing refusal show up as a wrong message instead of dereferencing an
    // empty optional.
    for (const std::string code : {"A^1", "A*1", "A&1", "A!1"})
        EXPECT_EQ(componentCodeRefusal(code).value_or(""), kBundleCodeSeparatorMessage) << code;
    EXPECT_FALSE(componentCodeRefusal("B07-1"));
    EXPECT_FALSE(componentCodeRefusal("编号1"));
}

// Stored indexes may no longer fit the goods, whose header and content can change after the kit
// was saved. Loading then still gives a row: a level-1 index that does not apply shows 综合 with
// level 2 blank, and a bad level-2 index blanks only level 2.
TEST(BundleComposition, LoadingShowsGeneralValuesWhereNoIndexApplies) {
    struct Case {
        std::string text;
        std::string level1, level2, level1List, level2List;
    };
    // In H02*2*5*1 the index 2 still finds 绿 and its row L!XL, but 5 is past the two entries, so
    // level 2 is blank while its list stays on offer. H01 has no range, so its stored 1 and 1 are
    // not looked up and every value and list is 综合.
    const std::vector<Case> cases = {
        {"H02*0*1*1", "综合", "", "红!绿", ""},
        {"H02*综合*综合*1", "综合", "", "红!绿", ""},
        {"H02*3*1*1", "综合", "", "红!绿", ""},   // past the level-1 list and the content rows
        {"H02*2*5*1", "绿", "", "红!绿", "L!XL"},  // a level-2 index past the row
        {"H01*1*1*1", "综合", "综合", "综合", "综合"},
    };
    for (const Case& c : cases) {
        const std::vector<ComponentRow> rows = loadComponentRows(c.text, lookupOf({kPlainH01, kMatrixH02}));
        // The checks below index rows[0], so a wrong count has to end the test here.
        ASSERT_EQ(rows.size(), 1u) << c.text;
        EXPECT_EQ(rows[0][kComponentLevel1], c.level1) << c.text;
        EXPECT_EQ(rows[0][kComponentLevel2], c.level2) << c.text;
        EXPECT_EQ(rows[0][kComponentLevel1List], c.level1List) << c.text;
        EXPECT_EQ(rows[0][kComponentLevel2List], c.level2List) << c.text;
    }
}

TEST(BundleComposition, AComponentGoneFromTheGoodsTableKeepsItsStoredValues) {
    // The empty lookup finds nothing for X9. The name stays blank, but the indexes 2 and 1 and the
    // quantity 4 are kept in the row, so rebuilding loses nothing of a component that can no
    // longer be shown.
    const std::vector<ComponentRow> rows = loadComponentRows("X9*2*1*4", lookupOf({}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][kComponentName], "");
    EXPECT_EQ(buildComposition(rows, false).text, "X9*2*1*4");
}

TEST(BundleComposition, PickingValues) {
    // Another level-1 value clears the level-2 choice.
    ComponentRow row = plainKitRows()[1];
    // The row starts as 绿 with L. The old level-2 index refers to a position in 绿's content row
    // and could mean another value under 红, so it is cleared; with that index blank the row counts
    // as incomplete until level 2 is picked again.
    EXPECT_TRUE(pickComponentValue(row, kComponentLevel1, 1, "红"));
    EXPECT_EQ(row[kComponentLevel1Index], "1");
    EXPECT_EQ(row[kComponentLevel2], "");
    EXPECT_EQ(row[kComponentLevel2Index], "");
    // The list is the one for 红 now. It reads the same only because both content rows of H02 are
    // L!XL.
    EXPECT_EQ(row[kComponentLevel2List], "L!XL");

    // Picking the value already shown keeps the level-2 choice.
    row = plainKitRows()[1];
    EXPECT_TRUE(pickComponentValue(row, kComponentLevel1, 2, "绿"));
    EXPECT_EQ(row[kComponentLevel2], "L");

    // A gap of the content, where the combination does not exist, cannot be chosen.
    ComponentRow gap = componentRowOf({"H03", "裤", "2|0|0|0|0|0|0|0", "蓝&S!M", "!M"});
    // The content !M gives 蓝 an empty first entry, so S does not exist for it and only M, at index
    // 2, can be picked.
    ASSERT_TRUE(pickComponentValue(gap, kComponentLevel1, 1, "蓝"));
    // The copy proves that a refused pick leaves every column as it was, not just the one being
    // picked.
    const ComponentRow before = gap;
    EXPECT_FALSE(pickComponentValue(gap, kComponentLevel2, 1, ""));
    EXPECT_EQ(gap, before);

    // A component stored without a range is general whatever its header offers.
    ComponentRow flat = componentRowOf({"H04", "袜", "0|0|0|0|0|0|0|0", "白!黑&均码", "均码&均码"});
    // The header offers 黑 as second value, yet the leading 0 of the flags overrides it: level 2
    // turns to 综合 and both indexes become 1, not the 2 passed in.
    ASSERT_TRUE(pickComponentValue(flat, kComponentLevel1, 2, "黑"));
    EXPECT_EQ(flat[kComponentLevel2], "综合");
    EXPECT_EQ(flat[kComponentLevel1Index], "1");
    EXPECT_EQ(flat[kComponentLevel2Index], "1");

    // A list with nothing to offer makes the value general with index 0.
    ComponentRow empty = componentRowOf({"H05", "带", "2|0|0|0|0|0|0|0", "&", ""});
    // A header of just & has no titles on either side, so no item could ever be picked and the
    // level would stay blank without the call below.
    EXPECT_TRUE(componentValueItems(empty, kComponentLevel2).empty());
    markComponentValueGeneral(empty, kComponentLevel2);
    EXPECT_EQ(empty[kComponentLevel2], "综合");
    EXPECT_EQ(empty[kComponentLevel2Index], "0");
}

TEST(BundleComposition, TheSameGoodsWithTheSameValuesIsADuplicate) {
    std::vector<ComponentRow> rows = plainKitRows();
    // The copy becomes row 2, and checking it has to name row 1, the earlier twin. Rows count from
    // 0 here, and -1 means there is no other row like it.
    rows.push_back(rows[1]);
    EXPECT_EQ(duplicateComponentRow(rows, 2), 1);
    // Only the shown value changes and the index column still equals that of row 1, so the
    // comparison must take the shown level-2 text into account.
    rows[2][kComponentLevel2] = "XL";
    EXPECT_EQ(duplicateComponentRow(rows, 2), -1);
    EXPECT_EQ(duplicateComponentRow(rows, 0), -1);
}

// A step works on the whole part of the quantity: 2.5 goes up to 3 and down to 1, an empty text
// counts as 0, and the result stops at 0. In the kit list a positive delta moves up, and the
// cursor stops at row 1 and at the last row because row 0 holds the titles; with no kit row the
// answer is -1.
TEST(BundleComposition, WheelSteps) {
    struct Case {
        std::string text;
        int delta;
        std::string result;
    };
    for (const Case& c : std::vector<Case>{{"2.5", 120, "3"}, {"2.5", -120, "1"}, {"0", -120, "0"},
                                           {"", 120, "1"},    {"0.5", -120, "0"}, {"9", 120, "10"}})
        EXPECT_EQ(wheelQuantity(c.text, c.delta), c.result) << c.text << " " << c.delta;

    struct Move {
        int cursor, rows, delta, result;
    };
    for (const Move& m : std::vector<Move>{{1, 4, -120, 2}, {3, 4, 120, 2}, {3, 4, -120, 3}, {1, 4, 120, 1},
                                           {-1, 4, 120, -1}, {1, 1, 120, -1}})
        EXPECT_EQ(wheelKitRow(m.cursor, m.rows, m.delta), m.result) << m.cursor << " " << m.delta;
}

// The last row and last column hold totals, row 0 and column 0 hold titles, and neither takes a
// composition. Row 4 lies outside a matrix of four rows, so both checks are false for it. In a 2
// by 2 matrix the cell 1,1 is in the last row and column but still counts as data.
TEST(BundleMatrix, CompositionsGoIntoDataCellsOnly) {
    // A kit of two colours and three sizes: rows 0 … 3 (titles, 红, 绿, 累计), columns 0 … 4.
    struct Case {
        int row, col;
        bool totals, composition;
    };
    for (const Case& c : std::vector<Case>{{1, 1, false, true},
                                           {2, 3, false, true},
                                           {3, 1, true, false},
                                           {1, 4, true, false},
                                           {0, 1, false, false},
                                           {1, 0, false, false},
                                           {4, 1, false, false}}) {
        EXPECT_EQ(isBundleTotalsCell(4, 5, c.row, c.col), c.totals) << c.row << "," << c.col;
        EXPECT_EQ(isBundleCompositionCell(4, 5, c.row, c.col), c.composition) << c.row << "," << c.col;
    }
    // A matrix too small to have totals keeps its only data cell.
    EXPECT_TRUE(isBundleCompositionCell(2, 2, 1, 1));
}

// ---- The goods table ----------------------------------------------------------------------

using BundleTables = stocktest::BundleFixture;

// A kit is known by the last flag being 1, which addKit sets and addPlain does not, so H01 is left
// out. The range comes from the first flag, and the header is cut at & into the two title lists.
TEST_F(BundleTables, KitListHoldsOnlyKitsWithTheirRangeAndTitles) {
    addPlain("H01", "帽子");
    addKit("T01", "夏装套餐", true, "x!y!&a!b! & ", "红!绿&L!XL");
    addKit("T02", "帽袜套餐", false, "H01*综合*综合*3*综合");
    openModuleTables();
    const std::vector<KitRow> kits = listBundleKits(module_, nullptr);
    ASSERT_EQ(kits.size(), 2u);
    EXPECT_EQ(kits[0].code, "T01");
    EXPECT_TRUE(kits[0].ranged);
    EXPECT_EQ(kits[0].level1Titles, "红!绿");
    EXPECT_EQ(kits[0].level2Titles, "L!XL");
    EXPECT_EQ(kits[0].data, "x!y!&a!b! & ");
    EXPECT_EQ(kits[1].code, "T02");
    EXPECT_FALSE(kits[1].ranged);
    EXPECT_EQ(kits[1].data, "H01*综合*综合*3*综合");
    // The kit list is a listing of the shared work table.
    EXPECT_EQ(records(workPath_).size(), 2u);
}

TEST_F(BundleTables, ComponentGoodsAreTheCategorysGoodsWithoutKitsOrSiblings) {
    addPlain("H01", "帽子", "鞋");
    addPlain("H02", "男靴", "鞋\\男鞋");
    addPlain("H03", "礼帽", "鞋帽");
    addKit("T01", "鞋套餐", false, "");
    // T02 sits in 鞋 itself, so only its kit flag can keep it out. T01 would already be missing by
    // category, since addKit files each kit under 套餐.
    addGoods({{goods::kGoodsCode, "T02"}, {goods::kGoodsCategory, "鞋"}, {goods::kGoodsFlags, "0|0|0|0|0|0|0|1"}});
    openModuleTables();
    // The subcategory 鞋\男鞋 belongs to 鞋, but 鞋帽 merely starts with the same character. A bare
    // prefix match would wrongly bring in H03.
    const auto rows = listComponentGoods(module_, "鞋", nullptr);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].size(), static_cast<size_t>(kComponentGoodsColumns));
    EXPECT_EQ(rows[0][2], "H01");
    EXPECT_EQ(rows[0][3], "帽子");
    EXPECT_EQ(rows[1][2], "H02");

    // Rows of the listing count from 1. The code is passed along as a check that the record at
    // that place is still the one the user saw.
    const std::optional<ComponentGoods> second = componentGoodsAt(module_, 2, "H02");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->name, "男靴");
    // Once another listing has refilled the work table the row no longer names its record.
    listBundleKits(module_, nullptr);
    // Row 1 of the work table now holds a kit, so its code differs from H01 and nothing is
    // returned; row 9 is past the end.
    EXPECT_FALSE(componentGoodsAt(module_, 1, "H01"));
    EXPECT_FALSE(componentGoodsAt(module_, 9, "H01"));
}

// A goods table that is there but cannot be read is a failure the window is told, with the file
// named, not a shop without kits or a category without goods.
TEST_F(BundleTables, AnUnreadableGoodsTableIsAFailureNotAnEmptyList) {
    // One goods in 鞋 and one kit exist, so each reader would list something if the table could be
    // read.
    addPlain("H01", "帽子", "鞋");
    addKit("T01", "鞋套餐", false, "");
    const struct {
        const char* what;
        std::function<bool(std::string*)> read;  // true when it listed something
    } readers[] = {
        {"the kits", [&](std::string* e) { return !listBundleKits(module_, e).empty(); }},
        {"the component goods", [&](std::string* e) { return !listComponentGoods(module_, "鞋", e).empty(); }},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.what);
        openModuleTables();
        testsupport::expectUnreadTableReported(module_.session, goodsPath_, password_, r.read);
    }
}

// The kit has two records with another goods between them, so the save must go on past the first
// match and past a record that does not match.
TEST_F(BundleTables, MatrixSaveWritesEveryRecordOfTheKit) {
    addKit("T01", "夏装套餐", true, "", "红&L");
    addPlain("H01", "帽子");
    addKit("T01", "夏装套餐", true, "", "红&L");
    openModuleTables();
    const common::RuleResult saved = saveBundleMatrix(module_, "T01", "H01*综合*综合*1! &  ! ");
    EXPECT_TRUE(saved.ok);
    EXPECT_EQ(saved.message(), kBundleMatrixSavedMessage);
    EXPECT_EQ(saved.notices.front().icon, common::NoticeIcon::Question);
    const auto rows = records(goodsPath_);
    // The comparison includes the closing space: the blanks in the matrix text are part of the
    // stored value and must survive the write.
    EXPECT_EQ(rows[0].at(goods::kGoodsTotalQuantity), "H01*综合*综合*1! &  ! ");
    EXPECT_EQ(rows[1].at(goods::kGoodsTotalQuantity), "");
    EXPECT_EQ(rows[2].at(goods::kGoodsTotalQuantity), "H01*综合*综合*1! &  ! ");
}

// Unlike the matrix save, this one stops at the first record with the code, so the second keeps
// its old text.
TEST_F(BundleTables, PlainSaveWritesTheFirstRecordOfTheKit) {
    addKit("T02", "帽袜套餐", false, "old");
    addKit("T02", "帽袜套餐", false, "old");
    openModuleTables();
    const common::RuleResult saved = saveBundleComposition(module_, "T02", "H01*综合*综合*3*综合");
    EXPECT_TRUE(saved.ok);
    EXPECT_EQ(saved.message(), kBundleSavedMessage);
    const auto rows = records(goodsPath_);
    EXPECT_EQ(rows[0].at(goods::kGoodsTotalQuantity), "H01*综合*综合*3*综合");
    EXPECT_EQ(rows[1].at(goods::kGoodsTotalQuantity), "old");
}

TEST_F(BundleTables, SavingAKitThatIsNotThereFailsAndWritesNothing) {
    addKit("T01", "夏装套餐", true, "keep", "红&L");
    openModuleTables();
    // Taken after the tables are opened, so that any difference found later comes from the saves
    // themselves.
    const std::string before = fileBytes(goodsPath_);
    // T0 is the beginning of T01 and must not match it, and an empty code must not match any
    // record.
    for (const std::string code : {"T09", "", "T0"}) {
        const common::RuleResult matrix = saveBundleMatrix(module_, code, "x");
        EXPECT_FALSE(matrix.ok) << code;
        EXPECT_EQ(matrix.message(), kBundleSaveFailedMessage);
        EXPECT_EQ(matrix.notices.front().icon, common::NoticeIcon::Error);
        const common::RuleResult plain = saveBundleComposition(module_, code, "x");
        EXPECT_FALSE(plain.ok) << code;
        ASSERT_EQ(plain.notices.size(), 1u);
        EXPECT_EQ(plain.message(), kBundleSaveFailedMessage);
    }
    EXPECT_EQ(records(goodsPath_)[0].at(goods::kGoodsTotalQuantity), "keep");
    EXPECT_EQ(fileBytes(goodsPath_), before);
}

// The code is compared as it stands: neither a closing space nor a different letter case finds
// H02.
TEST_F(BundleTables, ComponentGoodsAreFoundByTheExactCode) {
    addMatrixGoods("H02", "衬衫", "红!绿&L!XL", "L!XL&L!XL");
    openModuleTables();
    const std::optional<ComponentGoods> g = findComponentGoods(module_, "H02");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->header, "红!绿&L!XL");
    EXPECT_EQ(g->flags, "2|0|0|0|0|0|0|0");
    EXPECT_FALSE(findComponentGoods(module_, "H02 "));
    EXPECT_FALSE(findComponentGoods(module_, "h02"));
}

}  // namespace
