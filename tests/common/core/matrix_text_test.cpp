#include <gtest/gtest.h>

#include "common/core/matrix_text.h"

namespace {

using common::TextGrid;

TEST(MatrixText, TrailingEmptyCellsAndRowsKeepASpace) {
    struct Case { TextGrid rows; std::string expected; };
    const Case cases[] = {
        {{{"a", "b", ""}, {"c", "", "d"}}, "a!b! &c!!d"},
        {{{"a", "b", ""}, {"", "", ""}}, "a!b! &!! "},
        {{{""}, {""}}, "& "},
        {{}, ""},
        {{{"x"}, {"y"}}, "x&y"},
    };
    for (const auto& c : cases) EXPECT_EQ(common::rowsToMatrixText(c.rows, "&", "!"), c.expected) << c.expected;
}

TEST(MatrixText, Grid2DToTextOfAnEmptyArrayIsOneSpace) {
    EXPECT_EQ(common::grid2DToText({}, "&", "!"), " ");
    EXPECT_EQ(common::grid2DToText({{"", "", ""}, {"", "", ""}}, "&", "!"), "!! &!! ");
}

TEST(MatrixText, TextToGrid2DFillsAFixedShape) {
    const TextGrid g = common::textToGrid2D("a!b! &c!!d&e", "&", "!", 1, 2);
    ASSERT_EQ(g.size(), 2u);  // rows + 1
    ASSERT_EQ(g[0].size(), 3u);
    EXPECT_EQ(g[0], (std::vector<std::string>{"a", "b", " "}));
    EXPECT_EQ(g[1], (std::vector<std::string>{"c", "", "d"}));  // row "e" is beyond the shape

    const TextGrid short2 = common::textToGrid2D("x", "&", "!", 2, 1);
    EXPECT_EQ(short2, (TextGrid{{"x", ""}, {"", ""}, {"", ""}}));
}

TEST(MatrixText, WrittenTextReadsBackCellForCell) {
    const TextGrid rows = {{"1", "", "3"}, {"", "5", ""}};
    const std::string text = common::rowsToMatrixText(rows, "&", "!");
    const TextGrid back = common::textToGrid2D(text, "&", "!", 1, 2);
    EXPECT_EQ(back[0], rows[0]);
    EXPECT_EQ(back[1][1], "5");
    EXPECT_EQ(back[1][2], " ");  // the appended space stands for the empty last cell
}

}  // namespace
