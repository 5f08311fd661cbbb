// The level-2 sheet's layout of a goods and the values a save takes from its columns.

#include <gtest/gtest.h>

#include "stock/core/stock_sheet_layout.h"

namespace {

using Texts = std::vector<std::string>;

TEST(StockSheetLayout, OneRowPerCombinationLevelOneMajor) {
    const auto layout = stock::stockSheetLayoutOf("2|1|1|1|1|0|0|0", "黑!白!灰&38!39", "38!39&38!39&38!39", false);
    ASSERT_TRUE(layout.matrix);
    EXPECT_EQ(layout.a, 3);
    EXPECT_EQ(layout.b, 2);
    ASSERT_EQ(layout.rows.size(), 6u);
    Texts first, second;
    for (const auto& r : layout.rows) {
        first.push_back(r.first);
        second.push_back(r.second);
        EXPECT_FALSE(r.hidden);
    }
    // Grid rows 2 … 7: each colour only on the first row of its sizes.
    EXPECT_EQ(first, (Texts{"黑", "", "白", "", "灰", ""}));
    EXPECT_EQ(second, (Texts{"38", "39", "38", "39", "38", "39"}));
    EXPECT_EQ(layout.firstWidth, 50);
    EXPECT_EQ(layout.secondWidth, 50);
}

TEST(StockSheetLayout, SwappingTradesTheColumnsButKeepsTheRowOrder) {
    const auto layout = stock::stockSheetLayoutOf("2|1|1|1|1|0|0|0", "红!蓝&S!M!L", "S!M!L&S!!L", true);
    ASSERT_EQ(layout.rows.size(), 6u);
    EXPECT_EQ(layout.rows[0].first, "S");
    EXPECT_EQ(layout.rows[0].second, "红");
    EXPECT_EQ(layout.rows[3].second, "蓝");
    EXPECT_EQ(layout.rows[3].levelOne, 2);
    EXPECT_EQ(layout.rows[3].levelTwo, 1);
    // A combination without a label is hidden.
    EXPECT_TRUE(layout.rows[4].hidden);
    EXPECT_FALSE(layout.rows[5].hidden);
}

TEST(StockSheetLayout, EmptyLabelsAndValuesHideRowsAndWidthsFollowTheLongestText) {
    // The first level-1 value is empty: its first row hides, the label of its second row stays.
    const auto layout =
        stock::stockSheetLayoutOf("2|0|0|0|0|0|0|0", "!超长颜色名称&S!M", "S!M&!M", false);
    ASSERT_EQ(layout.rows.size(), 4u);
    EXPECT_TRUE(layout.rows[0].hidden);
    EXPECT_FALSE(layout.rows[1].hidden);
    EXPECT_TRUE(layout.rows[2].hidden);
    EXPECT_EQ(layout.firstWidth, 8 * 12);  // 6 double-byte characters
    EXPECT_EQ(layout.secondWidth, 50);
    const auto swapped = stock::stockSheetLayoutOf("2|0|0|0|0|0|0|0", "!超长颜色名称&S!M", "S!M&!M", true);
    EXPECT_EQ(swapped.firstWidth, 50);
    EXPECT_EQ(swapped.secondWidth, 90);  // 7.5 × 12
}

// A goods of one figure, and one kept per cell whose parameters give no combination (saved with
// 数量 ticked and no parameter, or with a parameter but no value), get one row to type into.
TEST(StockSheetLayout, OneFigureGoodsAndGoodsWithoutCombinationsGetASingleRow) {
    struct Case {
        const char *name, *flags, *header, *content;
    } cases[] = {
        {"one figure", "0|0|0|0|0|0|0|0", "红&S", "S"},
        {"no parameter", "2|1|0|0|0|0|0|0", "&", ""},
        {"a parameter without values", "2|1|0|0|0|0|0|0", "红", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layout = stock::stockSheetLayoutOf(c.flags, c.header, c.content, false);
        EXPECT_FALSE(layout.matrix);
        ASSERT_EQ(layout.rows.size(), 1u);
        EXPECT_EQ(layout.rows[0].first, "综合");
        EXPECT_FALSE(layout.rows[0].hidden);
    }
}

TEST(StockSheetLayout, ColumnCellsLeaveHiddenRowsEmpty) {
    const auto layout = stock::stockSheetLayoutOf("2|1|0|0|0|0|0|0", "红!蓝&S!M!L", "S!M!L&S!!L", false);
    EXPECT_EQ(stock::columnCellsOf(layout, "5!0!1!6&2!9!3!14&7!9!4!20"), (Texts{"5", "0", "1", "2", "", "3"}));
}

TEST(StockSheetValues, FlagsChooseMatricesOrTheFirstRow) {
    stock::SheetColumns c;
    c.quantity = {"5", "0", "1", "2", "", "3"};
    c.totalQuantity = {"5", "0", "1", "2", "", "3"};
    c.amount = {"50", "", "", "", "", ""};
    c.totalAmount = {"50", "", "", "", "", ""};
    c.price = {"9.9", "", "", "", "", ""};
    c.itemCode = {"A0111", "A0112", "A0113", "A0121", "A0122", "A0123"};
    c.detail = {"p※※※※※描述1|描述2|描述3  ", "", "", "", "", ""};

    const auto merged = stock::stockSheetValuesOf("2|0|0|0|0|0|0|0", 2, 3, c);
    EXPECT_EQ(merged.quantity, "5!0!1!6&2!!3!5&7!0!4!11");
    EXPECT_EQ(merged.totalQuantity, "5!0!1!6&2!!3!5&7!0!4!11");
    EXPECT_EQ(merged.amount, "50");
    EXPECT_EQ(merged.totalAmount, "50");
    EXPECT_EQ(merged.price, "9.9");
    EXPECT_EQ(merged.itemCode, "A0111");
    EXPECT_EQ(merged.detail, c.detail[0]);

    const auto perCell = stock::stockSheetValuesOf("2|1|1|1|1|0|0|0", 2, 3, c);
    EXPECT_EQ(perCell.amount, "50!!!50&!!!0&50!0!0!50");
    EXPECT_EQ(perCell.itemCode, "A0111!A0112!A0113!0&A0121!A0122!A0123!0&0!0!0!0");

    // One figure: the first row's texts, whatever the other items say.
    stock::SheetColumns one;
    one.quantity = {"3"};
    one.amount = {"30"};
    one.itemCode = {"X"};
    const auto single = stock::stockSheetValuesOf("0|1|1|1|1|0|0|0", 2, 3, one);
    EXPECT_EQ(single.quantity, "3");
    EXPECT_EQ(single.amount, "30");
    EXPECT_EQ(single.itemCode, "X");
    EXPECT_EQ(single.detail, "");

    // Kept per cell but with no combination: the typed figures themselves, not a matrix of none.
    const auto none = stock::stockSheetValuesOf("2|1|0|0|0|0|0|0", 0, 0, one);
    EXPECT_EQ(none.quantity, "3");
    EXPECT_EQ(none.amount, "30");
}

}  // namespace
