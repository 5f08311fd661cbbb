// Parameter matrices as texts: the laid-out cells with their totals, and the parameters of a goods.

#include <gtest/gtest.h>

#include "goods/core/goods_matrix.h"

namespace {

using Row = std::vector<std::string>;

TEST(MatrixLayout, TotalsAreComputedOnTheTextsInEveryShape) {
    const struct {
        const char* what;
        std::string text, rowTitles, columnTitles;
        common::TextGrid expected;
    } cases[] = {
        {"2 × 2 with a total row",
         "3!4!&5!6!& ! ! ",
         "红色!蓝色",
         "1!2",
         {{"", "1", "2", "0"}, {"红色", "3", "4", "7"}, {"蓝色", "5", "6", "11"}, {"", "8", "10", "18"}}},
        // Stored totals are never trusted: they are computed again.
        {"wrong stored totals", "1.5!2!99&9!9!9", "甲", "1!2", {{"", "1", "2", "0"}, {"甲", "1.5", "2", "3.5"}, {"", "1.5", "2", "3.5"}}},
        {"no parameters", "", "", "", {{"", "0"}, {"", "0"}}},
        {"a single total without parameters", "12", "", "", {{"", "0"}, {"", "0"}}},
        {"short text padded", "3", "甲!乙", "1", {{"", "1", "0"}, {"甲", "3", "3"}, {"乙", "", "0"}, {"", "3", "3"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(goods::matrixLayout(c.text, "", goods::kMatrixTotalsMode, "&", "!", c.rowTitles, c.columnTitles, "!"),
                  c.expected);
    }
}

TEST(MatrixLayout, PlainModeKeepsTheStoredTextsAndACaptionNamesTheTotals) {
    const auto cells =
        goods::matrixLayout("3!4! &5!6! &!! ", "套餐组", goods::kMatrixPlainMode, "&", "!", "红色!蓝色", "1!2", "!");
    EXPECT_EQ(cells.front(), (Row{"套餐组", "1", "2", "合计"}));
    EXPECT_EQ(cells[1], (Row{"红色", "3", "4", " "}));
    EXPECT_EQ(cells.back(), (Row{"累计", "", "", " "}));
    // Rows and cells beyond the titles are cut.
    const auto cut = goods::matrixLayout("1!2!3&4!5!6&7&8&9", "", goods::kMatrixPlainMode, "&", "!", "甲", "1", "!");
    EXPECT_EQ(cut, (common::TextGrid{{"", "1", ""}, {"甲", "1", "2"}, {"", "4", "5"}}));
}

TEST(ParametersOf, ValuesKeepTheirStoredPositionsAcrossGaps) {
    const auto params = goods::parametersOf("颜色!尺码&1!2!3!4", "红!0!!蓝! &S!M!L!XL! &!!!! ");
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[0].name, "颜色");
    ASSERT_EQ(params[0].values.size(), 2u);
    EXPECT_EQ(params[0].values[1].name, "蓝");
    EXPECT_EQ(params[0].values[1].position, 4);
    EXPECT_EQ(params[1].values.size(), 4u);
    EXPECT_TRUE(goods::parametersOf("甲!乙!丙&1", "a&b& ").empty());  // 3 names need 4 rows
    EXPECT_TRUE(goods::parametersOf("&", "").empty());
}

TEST(ParameterContentOf, StoredPositionsStayAndNewValuesFollowTheLastOne) {
    // What is loaded is saved back in the same columns, gaps included.
    const auto loaded = goods::parametersOf("尺码&1!2!3", "S!!L! &!!! ");
    EXPECT_EQ(goods::parameterContentOf(loaded, 3, 5).content, "S!!L! &!!! ");
    // Without positions the values are packed from the left.
    std::vector<goods::Parameter> unplaced = {{"颜色", {{"红", 0}, {"蓝", 0}}}, {"尺码", {{"S", 0}}}};
    const auto pc = goods::parameterContentOf(unplaced, 4, 4);
    EXPECT_EQ(pc.kinds, "颜色!尺码");
    EXPECT_EQ(pc.content, "红!蓝! &S!! &!! ");
    // A parameter without values gets "综合" in a position column of its own.
    const auto bare = goods::parameterContentOf({{"规格", {}}}, 2, 2);
    EXPECT_EQ(bare.positionTitles, "1");
    EXPECT_TRUE(bare.forcedPosition);
    EXPECT_EQ(bare.content, "综合! ");
}

}  // namespace
