// Editing detail lines: cell locks, the goods checks at an edit start, the column choices, what a
// finished edit recomputes, the wheel, the details text and the save into the held bill.

#include <gtest/gtest.h>

#include "bills/core/detail/detail_editing.h"
#include "detail_fixture.h"
#include "support/query_plans.h"

namespace {

using namespace bills;
using detailtest::DetailFixture;

BillLine filledLine(const std::string& flags = detailtest::kPlainFlags) {
    BillLine l(kBillLineColumnCount);
    l[kColGoodsCode] = "P1";
    l[kColFlags] = flags;
    // A colour-and-size line carries the titles of its goods' matrix, as the detail gives them.
    if (flags != detailtest::kPlainFlags) {
        l[kColRowTitle] = "红!蓝";
        l[kColColumnTitle] = "S!M!L";
    }
    l[kColStockQuantity] = "3";
    l[kColStockAmount] = "10";
    l[kColPrice] = "20";
    l[kColUnits] = "双";
    l[kColTotalQuantity] = "3";
    l[kColTotalAmount] = "10";
    l[kColQuantity] = "1";
    l[kColConversion] = "1";
    l[kColBasePrice] = "20";
    l[kColDiscount] = "1";
    return l;
}

TEST(DetailCellLocks, PriceAndDiscountFollowTheRights) {
    struct Case {
        int group, type;
        bool priceEditable, discountEditable, canChange;
        CellLock price, discount;
    } cases[] = {
        {1, 2, false, false, false, CellLock::Locked, CellLock::Locked},
        {1, 2, false, true, true, CellLock::Locked, CellLock::Unlocked},
        {1, 2, true, true, false, CellLock::Unlocked, CellLock::Unlocked},
        // A customer return opens both only for an operator who may change them.
        {1, 4, false, false, false, CellLock::Locked, CellLock::Locked},
        {1, 4, false, false, true, CellLock::Unlocked, CellLock::Unlocked},
        {2, 5, false, false, false, CellLock::Unlocked, CellLock::Locked},
        {3, 10, true, true, true, CellLock::Locked, CellLock::Locked},
        {3, 8, false, false, false, CellLock::Unlocked, CellLock::Locked},
    };
    for (const Case& c : cases) {
        const LineEditRights rights{c.group, c.type, c.priceEditable, c.discountEditable, c.canChange};
        EXPECT_EQ(cellLockFor(kColUnitPrice, rights), c.price) << c.group << "/" << c.type;
        EXPECT_EQ(cellLockFor(kColDiscount, rights), c.discount) << c.group << "/" << c.type;
        EXPECT_EQ(cellLockFor(kColAmount, rights), CellLock::Locked);
        EXPECT_EQ(cellLockFor(kColQuantity, rights), CellLock::Keep);
    }
}

TEST(DetailLineChecks, OneNoticeAndOnlyMissingUnitsOrCompositionsRemoveTheLine) {
    struct Case {
        std::string flags;
        std::vector<int> emptied;
        std::string message;
        bool remove;
    } cases[] = {
        {detailtest::kPlainFlags, {}, "", false},
        {"", {}, kIncompleteGoodsMessage, false},
        {detailtest::kPlainFlags, {kColUnits}, kNoUnitMessage, true},
        // An earlier empty cell is the one reported; the line stays.
        {detailtest::kPlainFlags, {kColPrice, kColUnits}, "没有设置单库销售价格，继续操作将使销售为0", false},
        {detailtest::kPlainFlags, {kColTotalAmount}, "没有设置总库库存金额，继续操作将使仓库库存金额付增", false},
        {detailtest::kKitFlags, {kColTotalQuantity, kColUnits}, kNoKitContentMessage, true},
        {detailtest::kKitFlags, {kColPrice}, "", false},
    };
    for (const Case& c : cases) {
        BillLine l = filledLine(c.flags);
        for (int col : c.emptied) l[col].clear();
        const LineCheck check = checkLineGoods(l);
        EXPECT_EQ(check.result.message(), c.message) << c.flags;
        EXPECT_LE(check.result.notices.size(), 1u);
        EXPECT_EQ(check.removeLine, c.remove) << c.message;
    }
}

TEST(DetailCellChoices, ColumnsOfferTheirLists) {
    BillLine matrix = filledLine("2|0|0|0|0|1|0|0");
    matrix[kColRowTitle] = "红!蓝";
    matrix[kColLevel2Name] = "S!M! &L!XL! & ";
    matrix[kColUnits] = "件!1&箱!12";
    EXPECT_EQ(cellChoicesFor(matrix, kColColour, {}, true).items, (std::vector<std::string>{"红", "蓝"}));
    // The sizes of a colour-dependent goods wait for the colour.
    EXPECT_TRUE(cellChoicesFor(matrix, kColSize, {}, true).skip);
    matrix[kColMatrixRow] = "2";
    const CellChoices sizes = cellChoicesFor(matrix, kColSize, {}, true);
    EXPECT_EQ(sizes.items, (std::vector<std::string>{"L", "XL"}));
    EXPECT_TRUE(sizes.dropDown);
    EXPECT_EQ(cellChoicesFor(matrix, kColUnit, {}, true).items, (std::vector<std::string>{"件", "箱"}));
    EXPECT_EQ(cellChoicesFor(matrix, kColQuantity, {}, true).items.size(), 100u);
    EXPECT_EQ(cellChoicesFor(matrix, kColDiscount, {{"九折", "0.9"}, {"八折", "0.8"}}, true).items,
              (std::vector<std::string>{"0.9", "0.8"}));
    EXPECT_TRUE(cellChoicesFor(matrix, kColDiscount, {{"九折", "0.9"}}, false).items.empty());

    // One unit only: the line takes it at once and the column is free text.
    BillLine plain = filledLine();
    plain[kColUnit] = "";
    const CellChoices unit = cellChoicesFor(plain, kColUnit, {}, true);
    EXPECT_FALSE(unit.dropDown);
    EXPECT_EQ(plain[kColUnit], "双");
    EXPECT_EQ(plain[kColBaseUnit], "双");
    EXPECT_EQ(plain[kColConversion], "1");
    EXPECT_FALSE(cellChoicesFor(plain, kColColour, {}, true).dropDown);
}

// Colour, size and unit pick the stock cell and the base quantity a line moves: the goods detail's
// rules re-derive those, so the bill window's grid may only show them, whatever the bill. The
// other columns lock alike in both grids.
TEST(DetailCellLocks, ColourSizeAndUnitAreChosenInTheGoodsDetailOnly) {
    const std::pair<int, int> bills[] = {{1, 1}, {1, 2}, {1, 4}, {2, 5}, {3, 8}, {3, 10}};
    for (const auto& [group, type] : bills) {
        LineEditRights detail{group, type, true, true, true};
        LineEditRights billGrid = detail;
        billGrid.billWindowGrid = true;
        for (int column : {int(kColColour), int(kColSize), int(kColUnit)}) {
            EXPECT_TRUE(chosenInGoodsDetail(column));
            EXPECT_EQ(cellLockFor(column, billGrid), CellLock::Locked) << type << " column " << column;
            EXPECT_EQ(cellLockFor(column, detail), CellLock::Keep) << type << " column " << column;
        }
        for (int column : {int(kColQuantity), int(kColUnitPrice), int(kColDiscount), int(kColAmount)}) {
            EXPECT_FALSE(chosenInGoodsDetail(column));
            EXPECT_EQ(cellLockFor(column, billGrid), cellLockFor(column, detail)) << type << " column " << column;
        }
    }
}

class DetailEditTest : public DetailFixture {
protected:
    DetailLineContext context(int type = 2) {
        DetailLineContext c;
        c.type = type;
        c.confirm = [this](const common::Notice&) { return answer_; };
        return c;
    }
    bool answer_ = true;
};

TEST_F(DetailEditTest, DiscountsAboveOneBecomeOne) {
    for (const auto& [typed, kept] : std::vector<std::pair<std::string, std::string>>{
             {"1.5", "1"}, {"0.5", "0.5"}, {"1", "1"}}) {
        std::vector<BillLine> lines{filledLine()};
        lines[0][kColDiscount] = typed;
        finishCellEdit(lines, 0, kColDiscount, context());
        EXPECT_EQ(lines[0][kColDiscount], kept) << typed;
    }
}

TEST_F(DetailEditTest, ColourThenSizeCompletesAMatrixLine) {
    addMatrix("M1", "衬衫");
    DetailLineContext c = context();
    std::vector<BillLine> lines;
    ASSERT_TRUE(addLineByField(lines, *lookupByField(session_, tables(), "商品编号", "M1", 1).goods, c).result.ok);
    lines[0][kColColour] = "蓝";
    finishCellEdit(lines, 0, kColColour, c);
    EXPECT_EQ(lines[0][kColMatrixRow], "2");
    EXPECT_EQ(lines[0][kColActualCode], "");
    lines[0][kColSize] = "S";
    const CellEditResult done = finishCellEdit(lines, 0, kColSize, c);
    ASSERT_EQ(done.build.row, 0);
    EXPECT_EQ(lines[0][kColActualCode], "M121");
    EXPECT_EQ(lines[0][kColItemNumber], "B1");
    EXPECT_EQ(lines[0][kColBasePrice], "21");
    EXPECT_EQ(lines[0][kColBaseCost], "3.33");
    EXPECT_EQ(done.details, std::optional<std::string>("p21"));

    // A new colour empties the size and waits for it again.
    colourChanging(lines[0], "红");
    EXPECT_EQ(lines[0][kColSize], "");
    EXPECT_EQ(lines[0][kColMatrixCol], "");
    EXPECT_EQ(lines[0][kColBasePrice], "");
    colourChanging(lines[0], "红");  // unchanged text: nothing more happens
    EXPECT_EQ(lines[0][kColMatrixRow], "2");

    // A second line of the same cell asks; No removes it.
    ASSERT_TRUE(addLineByField(lines, *lookupByField(session_, tables(), "商品编号", "M1", 1).goods, c).result.ok);
    lines[1][kColColour] = "红";
    finishCellEdit(lines, 1, kColColour, c);
    lines[0][kColSize] = "S";
    lines[0][kColColour] = "红";
    finishCellEdit(lines, 0, kColColour, c);
    finishCellEdit(lines, 0, kColSize, c);
    answer_ = false;
    lines[1][kColSize] = "S";
    EXPECT_EQ(finishCellEdit(lines, 1, kColSize, c).build.row, -1);
    EXPECT_EQ(lines.size(), 1u);
}

// A colour-and-size goods sells a cell at that cell's price when it keeps one per cell, and at
// its one 标价 when it has only that.
TEST(DetailCellPrice, TheCellsPriceOrTheGoodsOnePrice) {
    const struct {
        const char* flags;
        const char* price;
        int r, c;
        const char* expected;
    } cases[] = {
        {"2|1|1|1|1|0|0|0", "11!12&21!22", 2, 1, "21"},
        {"2|1|1|1|1|0|0|0", "88", 2, 2, "88"},       // one price for every cell
        {"2|1|0|1|1|0|0|0", "11!12&21!22", 2, 1, "11!12&21!22"},  // not kept per cell: the text as it is
        {"2|1|1|1|1|0|0|0", "11!12&21!", 2, 2, ""},  // a cell without a price stays empty
        {"2|1|1", "88", 1, 2, "88"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(cellPrice(k.flags, k.price, k.r, k.c), k.expected) << k.flags << " " << k.price;
}

// A colour-and-size goods sells a chosen cell at its one price when it has only that, else at the
// cell's own price; a cell of a real price matrix left empty still comes in, with the warning a
// goods without any price gets, so it never sells at 0 unseen.
TEST_F(DetailEditTest, AChosenCellTakesItsPriceOrWarnsThatItHasNone) {
    const struct {
        const char *code, *price, *colour, *size, *basePrice;
        bool warned;
    } cases[] = {
        {"M2", "88", "蓝", "M", "88", false},
        {"M3", "11!!11&21!22!43&32!22!54", "红", "M", "", true},
        {"M4", "11!!11&21!22!43&32!22!54", "蓝", "M", "22", false},
    };
    // A coat by two colours and two sizes, its stock and prices kept per cell.
    auto addCoat = [&](const char* code, const char* price, const char* itemNumbers) {
        addGoods({{goods::kGoodsCode, code},
                  {goods::kGoodsName, "外套"},
                  {goods::kGoodsCategory, "鞋"},
                  {goods::kGoodsFlags, "2|1|1|1|1|0|0|0"},
                  {goods::kGoodsUnits, "件"},
                  {goods::kGoodsHeader, "红!蓝&S!M"},
                  {goods::kGoodsContent, "S!M! &S!M! & "},
                  {goods::kGoodsPrice, price},
                  {goods::kGoodsBarcode, itemNumbers},
                  {goods::kGoodsTotalQuantity, "1!2!3&3!0!3&4!2!6"},
                  {goods::kGoodsTotalAmount, "5!6!11&10!0!10&15!6!21"},
                  {goods::stockQuantityField("401"), "1!2!3&3!0!3&4!2!6"},
                  {goods::stockAmountField("401"), "5!6!11&10!0!10&15!6!21"}});
    };
    DetailLineContext c = context();
    for (const auto& k : cases) {
        addCoat(k.code, k.price, "");
        std::vector<BillLine> lines;
        ASSERT_TRUE(addLineByField(lines, *lookupByField(session_, tables(), "商品编号", k.code, 1).goods, c).result.ok);
        lines[0][kColColour] = k.colour;
        finishCellEdit(lines, 0, kColColour, c);
        lines[0][kColSize] = k.size;
        const CellEditResult done = finishCellEdit(lines, 0, kColSize, c);
        ASSERT_EQ(done.build.row, 0) << k.code;
        EXPECT_EQ(lines[0][kColBasePrice], k.basePrice) << k.code;
        EXPECT_EQ(done.build.result.message(), k.warned ? kNoCellPriceMessage : "") << k.code;
        if (k.warned) EXPECT_EQ(done.build.result.notices.front().icon, common::NoticeIcon::Warning);
    }
    // Found by the item number of that empty cell, the line comes in complete and warned too.
    addCoat("M5", "11!!11&21!22!43&32!22!54", "P1!P2! &Q1!Q2! & ! ! ");
    std::vector<BillLine> lines;
    const LineBuild built = addLineByItemNumber(lines, lookupByItemNumber(session_, tables(), "P2", 1), c);
    ASSERT_EQ(built.row, 0);
    EXPECT_EQ(lines[0][kColSize], "M");
    EXPECT_EQ(built.result.message(), kNoCellPriceMessage);
}

TEST_F(DetailEditTest, UnitQuantityWheelAndSeparators) {
    std::vector<BillLine> lines{filledLine()};
    lines[0][kColUnits] = "双!1&箱!12";
    lines[0][kColUnit] = "箱";
    finishCellEdit(lines, 0, kColUnit, context());
    EXPECT_EQ(lines[0][kColConversion], "12");
    EXPECT_EQ(lines[0][kColAmount], "240");

    // A unit listed without its factor is the base one: a goods of one unit lists only its name, and
    // opening and leaving its 单位 cell must not take the line's base quantity away, which would
    // post its amount with no stock moved.
    for (const char* units : {"pcs", "pcs!", "pcs!0", "双!1&pcs"}) {
        SCOPED_TRACE(units);
        std::vector<BillLine> one{filledLine()};
        one[0][kColUnits] = units;
        one[0][kColUnit] = "pcs";
        one[0][kColQuantity] = "2";
        finishCellEdit(one, 0, kColUnit, context());
        EXPECT_EQ(one[0][kColConversion], "1");
        EXPECT_EQ(one[0][kColBaseQuantity], "2");
    }

    lines[0][kColQuantity] = "0";
    wheelQuantity(lines[0], -1, context());
    EXPECT_EQ(lines[0][kColQuantity], "-1");
    wheelQuantity(lines[0], 1, context());
    wheelQuantity(lines[0], 3, context());
    EXPECT_EQ(lines[0][kColQuantity], "1");

    // A separator of the line text is refused in any typed cell.
    lines[0][kColSize] = "a￥b";
    EXPECT_EQ(finishCellEdit(lines, 0, kColSize, context()).build.result.message(), "填写有误：尺码不能含“￥”");
    EXPECT_EQ(lines[0][kColSize], "综合");  // a goods without sizes keeps the general one

}

// A colour-and-size line without its cell cannot go into the bill; the warning names the line
// and the column it waits in. Plain lines never wait.
TEST(DetailWaitingCells, TheFirstMatrixLineWithoutItsCellIsNamed) {
    BillLine plain = filledLine();
    BillLine chosen = filledLine(detailtest::kMatrixFlags);
    chosen[kColColour] = "红";
    chosen[kColSize] = "L";
    BillLine noSize = chosen;
    noSize[kColSize].clear();
    noSize[kColGoodsName] = "衬衫";
    BillLine nothing = filledLine(detailtest::kMatrixFlags);
    struct Case { const char* name; std::vector<BillLine> lines; int index, column; } cases[] = {
        {"no lines", {}, -1, -1},
        {"plain and complete", {plain, chosen}, -1, -1},
        {"size missing", {plain, chosen, noSize, nothing}, 2, kColSize},
        {"nothing chosen", {nothing, noSize}, 0, kColColour},
    };
    for (const auto& c : cases) {
        const WaitingCell w = firstLineWithoutCell(c.lines);
        EXPECT_EQ(w.index, c.index) << c.name;
        EXPECT_EQ(w.column, c.column) << c.name;
        EXPECT_EQ(w.result.ok, c.index < 0) << c.name;
    }
    const WaitingCell w = firstLineWithoutCell({plain, noSize});
    ASSERT_EQ(w.result.notices.size(), 1u);
    EXPECT_EQ(w.result.notices[0].text, std::string("第2行 衬衫 ") + kNoCellChosenMessage);
    EXPECT_EQ(w.result.notices[0].icon, common::NoticeIcon::Warning);
}

TEST(DetailLineDetailsText, NeedsExactlySixItems) {
    const auto d = parseLineDetails("pic.jpg※一※二※三※四※甲|乙|丙");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->picturePath, "pic.jpg");
    EXPECT_EQ(d->texts, (std::vector<std::string>{"一", "二", "三", "四"}));
    EXPECT_EQ(d->tabCaptions, (std::vector<std::string>{"甲", "乙", "丙"}));
    EXPECT_FALSE(parseLineDetails("a※b※c※d※e"));
    EXPECT_FALSE(parseLineDetails("a※b※c※d※e※f※g"));
    EXPECT_TRUE(parseLineDetails("a※b※c※d※e※甲|乙")->tabCaptions.empty());
}

TEST_F(DetailEditTest, SavingWritesTheHeldBillsContentOrFails) {
    addRecord(heldPath(), {{kHeldNumber, "PF0001"}, {kHeldContent, "old"}});
    addRecord(heldPath(), {{kHeldNumber, "PF0002"}, {kHeldContent, "other"}});
    EXPECT_TRUE(saveDetailLines(session_, heldPath(), password_, "PF0001", "a￥b$c").ok);
    const auto held = records(heldPath());
    EXPECT_EQ(held[0].at(kHeldContent), "a￥b$c");
    EXPECT_EQ(held[1].at(kHeldContent), "other");

    const common::RuleResult missing = saveDetailLines(session_, heldPath(), password_, "PF0009", "x");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.message(), kSaveFailedMessage);
    EXPECT_FALSE(saveDetailLines(session_, heldPath(), password_, "", "x").ok);
    EXPECT_EQ(records(heldPath())[1].at(kHeldContent), "other");
}

// A save of the lines among many held bills finds its bill through the held bills' number key.
TEST_F(DetailEditTest, SavingFindsTheHeldBillThroughTheNumberKey) {
    ASSERT_TRUE(fx_.open(heldPath(), password_));
    {
        rt::TableBatch batch = fx_.batch();
        for (int i = 0; i < 200; ++i) {
            ASSERT_TRUE(fx_.appendBlank());
            ASSERT_TRUE(fx_.replace({{kHeldNumber, rt::Value("PF" + std::to_string(i))}}));
        }
        ASSERT_TRUE(batch.commit());
    }
    fx_.close(heldPath());
    bool saved = false, missing = true;
    const std::vector<rt::QueryPlan> plans = testsupport::queryPlansOf([&] {
        saved = saveDetailLines(session_, heldPath(), password_, "PF150", "lines").ok;
        missing = saveDetailLines(session_, heldPath(), password_, "PF1500", "x").ok;
    }, heldPath());
    EXPECT_TRUE(saved);
    EXPECT_FALSE(missing);
    EXPECT_EQ(records(heldPath())[150].at(kHeldContent), "lines");
    ASSERT_EQ(plans.size(), 2u) << testsupport::shownPlans(plans);
    EXPECT_TRUE(testsupport::everyPlanSearches(plans, "key_")) << testsupport::shownPlans(plans);
}

}  // namespace

namespace {

TEST_F(DetailEditTest, PicturesComeOnlyFromRegularFilesUnderTheDataFolder) {
    ASSERT_TRUE(rt::createFolder("pic"));
    ASSERT_TRUE(rt::writeAll("pic\\a.jpg", "JPEGDATA"));
    testsupport::TempDir outside;
    const std::string elsewhere = outside.file("b.jpg");
    ASSERT_TRUE(rt::writeAll(elsewhere, "JPEGDATA"));
    struct Case {
        std::string path;
        bool read;
    } cases[] = {
        {"pic\\a.jpg", true},
        {rt::dataRoot() + "\\pic\\a.jpg", true},
        {"pic", false},                  // a folder
        {"pic\\missing.jpg", false},
        {"pic\\..\\..\\b.jpg", false},   // climbs out of the data folder
        {elsewhere, false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(readDetailPicture(c.path).has_value(), c.read) << c.path;
}

}  // namespace

namespace {

// What a line reads is what its posting moves: the stock cell (行, 列, 实际编号) of its colour and
// size, and 基本数量 = 数量 × the factor of its unit. A colour, size or unit the goods lacks is
// refused and the line keeps what it had.
TEST_F(DetailEditTest, WhatALineReadsIsWhatItsPostingMoves) {
    addMatrix("M1", "衬衫");
    const struct {
        const char* name;
        int group, type;
        bool matrix;
        int column;
        const char* typed;
        const char *colour, *size, *unit;
        const char *row, *col, *actual, *conversion, *baseQuantity;
    } cases[] = {
        {"stock-in 红S becomes 红M", 3, 8, true, kColSize, "M", "红", "M", "件", "1", "2", "M112", "1", "5"},
        {"stock-in 红S becomes 蓝S", 3, 8, true, kColColour, "蓝", "蓝", "S", "件", "2", "1", "M121", "1", "5"},
        {"a size the goods lacks", 3, 8, true, kColSize, "XL", "红", "S", "件", "1", "1", "M111", "1", "5"},
        {"a colour the goods lacks", 3, 8, true, kColColour, "绿", "红", "S", "件", "1", "1", "M111", "1", "5"},
        {"retail 箱 becomes 个", 1, 1, false, kColUnit, "个", "", "", "个", "", "", "", "1", "5"},
        {"a unit the goods lacks", 1, 1, false, kColUnit, "桶", "", "", "箱", "", "", "", "10", "50"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        DetailLineContext c = context(k.type);
        c.group = k.group;
        std::vector<BillLine> lines;
        if (k.matrix) {
            // 红S of five, as the goods detail leaves it.
            ASSERT_TRUE(addLineByField(lines, *lookupByField(session_, tables(), "商品编号", "M1", 1).goods, c).result.ok);
            lines[0][kColColour] = "红";
            finishCellEdit(lines, 0, kColColour, c);
            lines[0][kColSize] = "S";
            finishCellEdit(lines, 0, kColSize, c);
            lines[0][kColQuantity] = "5";
            finishCellEdit(lines, 0, kColQuantity, c);
            ASSERT_EQ(lines[0][kColActualCode], "M111");
        } else {
            // Five 箱 of cups, ten to a 箱.
            lines = {filledLine()};
            lines[0][kColUnits] = "个!1&箱!10";
            lines[0][kColUnit] = "箱";
            lines[0][kColQuantity] = "5";
            finishCellEdit(lines, 0, kColUnit, c);
            ASSERT_EQ(lines[0][kColBaseQuantity], "50");
        }
        lines[0][k.column] = k.typed;
        ASSERT_EQ(finishCellEdit(lines, 0, k.column, c).build.row, 0);
        const BillLine& l = lines[0];
        if (k.matrix) {
            EXPECT_EQ(l[kColColour], k.colour);
            EXPECT_EQ(l[kColSize], k.size);
            EXPECT_EQ(l[kColMatrixRow], k.row);
            EXPECT_EQ(l[kColMatrixCol], k.col);
            EXPECT_EQ(l[kColActualCode], k.actual);
        }
        EXPECT_EQ(l[kColUnit], k.unit);
        EXPECT_EQ(l[kColConversion], k.conversion);
        EXPECT_EQ(l[kColBaseQuantity], k.baseQuantity);
    }
}

}  // namespace
