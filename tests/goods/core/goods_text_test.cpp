#include <gtest/gtest.h>

#include <array>
#include <tuple>

#include "goods/core/extension_flags.h"
#include "goods/core/goods_navigator_rules.h"
#include "goods/core/goods_records.h"

namespace {

TEST(CategoryMatch, TakesTheCategoryAndItsSubCategoriesOnly) {
    const struct {
        const char* goods;
        const char* chosen;
        bool in;
    } cases[] = {
        {"鞋", "鞋", true},
        {"鞋\\男鞋", "鞋", true},
        {"鞋帽", "鞋", false},  // a sibling that only begins with the same title
        {"服装\\男士服装2", "服装\\男士服装", false},
        {"服装\\男士服装\\衬衫", "服装\\男士服装", true},
        {"服", "服装", false},
        {"100%棉\\T恤", "100%棉", true},
        {"100_棉", "100%棉", false},  // titles with % and _ are plain text
        {"", "鞋", false},
    };
    for (const auto& c : cases) EXPECT_EQ(goods::categoryMatches(c.goods, c.chosen), c.in) << c.goods << " / " << c.chosen;
}

TEST(UnitLists, BaseUnitAndAllNames) {
    const struct {
        const char* list;
        const char* base;
        const char* all;
    } cases[] = {
        {"件!1&箱!12", "件", "件/箱"},
        {"件", "件", "件"},
        {"箱!12&件!1", "箱", "箱/件"},  // a unit name is no number, so the first entry qualifies
        {"", "", ""},
        {"2!3&5!1", "5", "2/5"},  // numeric names: the first entry holding a 1 or a 0
        {"2!3", "", "2"},
        {"&件!1", "", "/件"},      // an empty entry counts as holding a 0
        {"件!1&", "件", "件/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(goods::baseUnitOf(c.list, "&", "!"), c.base) << c.list;
        EXPECT_EQ(goods::allUnitNames(c.list, "&", "!"), c.all) << c.list;
    }
}

TEST(NavigatorRow, FlagsTickTheirColumns) {
    const auto row = goods::navigatorRowOf("1101", "衬衫", "CS", "2|1|0|0|0|1|1|0", "件!1&箱!12", "红!蓝&1!2");
    const bool expected[] = {false, false, false, true, true, false, false, false,
                             false, false, true, false, false, false, false};
    for (int c = 0; c < goods::kNavigatorColumns; ++c) EXPECT_EQ(row.isChecked(c), expected[c]) << "column " << c;
    EXPECT_EQ(row.texts[8], "件");
    EXPECT_EQ(row.texts[9], "件/箱");
    EXPECT_EQ(row.texts[13], "红!蓝");
    EXPECT_EQ(row.texts[14], "1!2");
    // Short flag texts count their missing items as "0".
    const auto shortFlags = goods::navigatorRowOf("1", "", "", "2|1", "", "");
    EXPECT_TRUE(shortFlags.isChecked(4));
    EXPECT_FALSE(shortFlags.isChecked(10));
}

TEST(GoodsCodes, NumericSuffixGoesUpAsText) {
    const struct {
        const char* code;
        const char* next;
    } cases[] = {
        {"12104", "12105"},
        {"0101104", "0101105"},  // leading zeros of the category code stay
        {"A099", "A100"},
        {"999", "1000"},
        {"12345678901234567899", "12345678901234567900"},  // beyond any integer type
        {"X", "X1"},
    };
    for (const auto& c : cases) EXPECT_EQ(goods::incrementCodeSuffix(c.code), c.next) << c.code;
}

TEST(ExtensionFlags, EightItemsWithManagedColumnsOnlyUnderQuantity) {
    const struct {
        goods::FlagChecks checks;
        const char* flags;
    } cases[] = {
        {{{true, true, false, false, true}, 2, false, false}, "2|1|0|0|1|1|0|0"},
        {{{false, true, true, true, true}, 1, true, false}, "0|0|0|0|0|0|1|0"},
        {{{true, false, false, false, false}, 1, false, true}, "2|0|0|0|0|0|0|1"},
    };
    for (const auto& c : cases) EXPECT_EQ(goods::buildExtensionFlags(c.checks), c.flags);
}

// Every reader takes the same meaning from a stored text: item 1 "0" is one figure and "1" or "2"
// per cell ("2" with the titles per row), items 2 to 8 count only as "1", a blank around an item
// is no part of it, a missing item is "0"; the text written back has eight items.
TEST(ExtensionFlags, EachItemReadsAsOneNamedFlag) {
    using goods::ExtensionFlags;
    const auto flagsOf = [](bool perCell, bool titles, bool known, std::array<bool, 7> rest, int items) {
        ExtensionFlags f;
        f.quantityPerCell = perCell;
        f.titlesPerRow = titles;
        f.quantityItemKnown = known;
        f.amountPerCell = rest[0];
        f.pricePerCell = rest[1];
        f.itemNumberPerCell = rest[2];
        f.detailPerCell = rest[3];
        f.unitList = rest[4];
        f.discontinued = rest[5];
        f.kit = rest[6];
        f.items = items;
        return f;
    };
    const struct {
        const char* text;
        ExtensionFlags flags;
        const char* written;
    } cases[] = {
        {"2|1|0|0|0|1|1|0", flagsOf(true, true, true, {1, 0, 0, 0, 1, 1, 0}, 8), "2|1|0|0|0|1|1|0"},
        {"1|0|1|1|1|0|0|0", flagsOf(true, false, true, {0, 1, 1, 1, 0, 0, 0}, 8), "1|0|1|1|1|0|0|0"},
        {"0|0|0|0|0|0|0|1", flagsOf(false, false, true, {0, 0, 0, 0, 0, 0, 1}, 8), "0|0|0|0|0|0|0|1"},
        {" 2 | 1 |0|0|0|0|0| 1", flagsOf(true, true, true, {1, 0, 0, 0, 0, 0, 1}, 8), "2|1|0|0|0|0|0|1"},
        {"2|2|2|0|0|2|2|2", flagsOf(true, true, true, {0, 0, 0, 0, 0, 0, 0}, 8), "2|0|0|0|0|0|0|0"},
        {"2|1", flagsOf(true, true, true, {1, 0, 0, 0, 0, 0, 0}, 2), "2|1|0|0|0|0|0|0"},
        {"7|0|0|0|0|0|0|0|1", flagsOf(true, false, false, {0, 0, 0, 0, 0, 0, 0}, 9), "1|0|0|0|0|0|0|0"},
        {"", flagsOf(false, false, false, {0, 0, 0, 0, 0, 0, 0}, 0), "0|0|0|0|0|0|0|0"},
    };
    for (const auto& c : cases) {
        const ExtensionFlags f = ExtensionFlags::of(c.text);
        EXPECT_EQ(f, c.flags) << c.text;
        EXPECT_EQ(f.text(), c.written) << c.text;
        EXPECT_EQ(f.hasAllItems(), c.flags.items == 8) << c.text;
    }
    // Item 1 as the modes that list a goods by it read it: an item none of "0", "1" and "2" is neither.
    for (const auto& [text, one, shared] : {std::tuple{"0|0", true, false}, {"1|0", false, true}, {"2|0", false, false},
                                            {"7|0", false, false}, {"", false, false}}) {
        EXPECT_EQ(ExtensionFlags::of(text).onePerGoods(), one) << text;
        EXPECT_EQ(ExtensionFlags::of(text).titlesShared(), shared) << text;
    }
}

// Stock is kept per parameter cell only when 数量 is ticked and the parameters give a combination;
// otherwise the goods keeps one figure.
TEST(ExtensionFlags, StockIsKeptPerCellOnlyWithQuantityTickedAndACombination) {
    const struct {
        const char *flags, *header;
        bool perCell;
    } cases[] = {
        {"1|0|0|0|0|0|0|0", "红!蓝&S!M", true},   {"2|1|0|0|0|0|0|0", "红&S", true},
        {"0|1|1|1|1|0|0|0", "红!蓝&S!M", false},  {"2|1|0|0|0|0|0|0", "&", false},
        {"2|1|0|0|0|0|0|0", "", false},            {"2|1|0|0|0|0|0|0", "红", false},
        {"2|1|0|0|0|0|0|0", "&S!M", false},        {"", "红&S", false},
        {"2 |1", "红&S", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.flags) + " / " + c.header);
        EXPECT_EQ(goods::keptPerParameterCell(c.flags, c.header), c.perCell);
    }
    EXPECT_TRUE(goods::keptPerParameterCell("1|0", 2, 3));
    EXPECT_FALSE(goods::keptPerParameterCell("1|0", 2, 0));
    EXPECT_FALSE(goods::keptPerParameterCell("1|0", 0, 3));
}

TEST(UnitListText, OneUnitAloneSeveralNeedAFactorOfOne) {
    std::string problem;
    EXPECT_EQ(goods::buildUnitListText({{"件", ""}}, &problem), "件");
    EXPECT_EQ(goods::buildUnitListText({{"件", "1"}, {"箱", "12"}, {"", "3"}}, &problem), "件!1&箱!12");
    EXPECT_EQ(problem, "");
    EXPECT_EQ(goods::buildUnitListText({{"盒", "12"}, {"箱", "24"}}, &problem), "");
    EXPECT_EQ(problem, "计量之间的换算数值必须有一个为1");
}

TEST(PinyinInitials, OneInitialPerDoubleBytePair) {
    EXPECT_EQ(goods::pinyinInitials(""), "");
    EXPECT_EQ(goods::pinyinInitials("张三"), "zs");
    // A single-byte character shifts the pairs; a last single byte is dropped.
    EXPECT_EQ(goods::pinyinInitials("a张"), "");
    EXPECT_EQ(goods::pinyinInitials("张三a"), "zs");
}

}  // namespace
