#include <gtest/gtest.h>

#include "goods/ui/goods_matrix.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/tree.h"

namespace {

std::vector<std::string> rowTexts(const rt::Grid& g, int r) {
    std::vector<std::string> out;
    for (int c = 0; c < g.colCount(); ++c) out.push_back(g.text(r, c));
    return out;
}

using Row = std::vector<std::string>;

TEST(MatrixGrid, TotalsModeSumsRowsAndColumns) {
    rt::Grid g;
    goods::buildMatrixGrid(g, "3!4!&5!6!& ! ! ", "", goods::kMatrixTotalsMode, "&", "!", "红色!蓝色", "1!2", "!");
    ASSERT_EQ(g.rowCount(), 4);
    ASSERT_EQ(g.colCount(), 4);
    EXPECT_EQ(rowTexts(g, 0), (Row{"", "1", "2", "0"}));
    EXPECT_EQ(rowTexts(g, 1), (Row{"红色", "3", "4", "7"}));
    EXPECT_EQ(rowTexts(g, 2), (Row{"蓝色", "5", "6", "11"}));
    EXPECT_EQ(rowTexts(g, 3), (Row{"", "8", "10", "18"}));

    // Rebuilding with fewer rows drops the old totals; empty titles give the bare 2 × 2 grid.
    goods::buildMatrixGrid(g, "", "", goods::kMatrixTotalsMode, "&", "!", "", "", "!");
    ASSERT_EQ(g.rowCount(), 2);
    ASSERT_EQ(g.colCount(), 2);
    EXPECT_EQ(rowTexts(g, 0), (Row{"", "0"}));
    EXPECT_EQ(rowTexts(g, 1), (Row{"", "0"}));
}

TEST(MatrixGrid, PlainModeWithCaptionKeepsStoredTextsAndCutsOrPads) {
    rt::Grid g;
    goods::buildMatrixGrid(g, "3!4! &5!6! &!! ", "套餐组", goods::kMatrixPlainMode, "&", "!", "红色!蓝色", "1!2", "!");
    EXPECT_EQ(rowTexts(g, 0), (Row{"套餐组", "1", "2", "合计"}));
    EXPECT_EQ(rowTexts(g, 1), (Row{"红色", "3", "4", " "}));
    EXPECT_EQ(rowTexts(g, 3), (Row{"累计", "", "", " "}));

    goods::buildMatrixGrid(g, "1!2!3&4!5!6&7&8&9", "", goods::kMatrixPlainMode, "&", "!", "甲", "1", "!");
    ASSERT_EQ(g.rowCount(), 3);
    EXPECT_EQ(rowTexts(g, 1), (Row{"甲", "1", "2"}));
    EXPECT_EQ(rowTexts(g, 2), (Row{"", "4", "5"}));
}

TEST(ParameterTree, ValuesKeepTheirPositionsAndMismatchesLeaveItEmpty) {
    rt::Tree tree;
    std::vector<int> positions;
    goods::fillParameterTree(tree, positions, "颜色!尺码&1!2!3!4", "红!0!!蓝! &S!M!L!XL! &!!!! ");
    ASSERT_EQ(tree.itemCount(), 8);
    EXPECT_EQ(tree.title(0), "颜色");
    EXPECT_EQ(tree.title(1), "红");
    EXPECT_EQ(tree.title(2), "蓝");
    EXPECT_EQ(positions[2], 4);  // 蓝 stays in position 4 across the gap
    EXPECT_EQ(tree.title(3), "尺码");
    EXPECT_EQ(positions[3], 2);

    goods::fillParameterTree(tree, positions, "甲!乙!丙&1", "a&b& ");  // 3 names need 4 rows: no tree
    EXPECT_EQ(tree.itemCount(), 0);
    EXPECT_TRUE(positions.empty());
}

TEST(ParameterTree, ContentListsEachParametersValues) {
    rt::Tree tree;
    const int colour = tree.addItem(-1, "颜色");
    tree.addItem(colour, "红");
    tree.addItem(colour, "蓝");
    tree.addItem(-1, "尺码");
    tree.addItem(3, "S");
    const auto pc = goods::buildParameterContent(tree, 4, 4);
    EXPECT_EQ(pc.kinds, "颜色!尺码");
    EXPECT_EQ(pc.content, "红!蓝! &S!! &!! ");
    EXPECT_FALSE(pc.forcedPosition);

    // A parameter without values gets "综合" in a position column of its own.
    rt::Tree bare;
    bare.addItem(-1, "规格");
    const auto one = goods::buildParameterContent(bare, 2, 2);
    EXPECT_EQ(one.kinds, "规格");
    EXPECT_EQ(one.positionTitles, "1");
    EXPECT_EQ(one.content, "综合! ");
}

// Stock matrices are stored by column: a value loaded from column 3 must be saved back in
// column 3, or its quantities would be read under another value.
TEST(ParameterTree, SavingKeepsTheColumnsValuesWereLoadedFrom) {
    rt::Tree tree;
    std::vector<int> positions;
    goods::fillParameterTree(tree, positions, "尺码&1!2!3", "S!!L! &!!! ");
    ASSERT_EQ(tree.itemCount(), 3);
    const auto kept = goods::buildParameterContent(tree, 3, 5, &positions);
    EXPECT_EQ(kept.content, "S!!L! &!!! ");
    // Without the positions the names are packed from the left.
    EXPECT_EQ(goods::buildParameterContent(tree, 3, 5).content, "S!L!! &!!! ");
}

}  // namespace
