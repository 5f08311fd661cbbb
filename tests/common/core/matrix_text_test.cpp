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

namespace {

// Both directions of the two-level text over the shapes the readers rely on: a count of 0 is not
// given, an empty text yields no piece, a trailing separator no empty last piece.
TEST(MatrixText, TextToGrid2DShapes) {
    struct Case {
        const char* text;
        int rows, cells;
        TextGrid expected;
    };
    const Case cases[] = {
        {"", 2, 3, TextGrid(3, std::vector<std::string>(4))},
        {"", 0, 0, TextGrid{{""}}},
        {"1!2!3&4!5!9&5!7!12", 2, 2, {{"1", "2", "3"}, {"4", "5", "9"}, {"5", "7", "12"}}},
        {"1!2&3", 2, 2, {{"1", "2", ""}, {"3", "", ""}, {"", "", ""}}},
        {"1!2!3!4&5", 1, 1, {{"1", "2"}, {"5", ""}}},
        {"a!b&c", 0, 0, {{"a", "b"}, {"c", ""}}},
        {"a!b&c!d!e", 0, 1, {{"a", "b"}, {"c", "d"}}},
        {"&x", 0, 0, {{}, {}}},
        {"a!b!&c", 0, 0, {{"a", "b"}, {"c", ""}}},     // "a!b!" splits into two cells
        {"a!b&c&", 0, 0, {{"a", "b"}, {"c", ""}}},     // no empty last row
        {"a!b&c!d&e!f", 1, 0, {{"a", "b"}, {"c", "d"}}},  // rows fitted, cells from the first row
        {"!x", 0, 0, {{"", "x"}}},                     // a leading separator counts
        {"a! &b!c", 1, 1, {{"a", " "}, {"b", "c"}}},   // the protected empty cell reads as a space
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::textToGrid2D(c.text, "&", "!", c.rows, c.cells), c.expected)
            << '"' << c.text << "\" " << c.rows << ' ' << c.cells;
}

TEST(MatrixText, Grid2DToTextShapes) {
    struct Case {
        TextGrid grid;
        const char* expected;
    };
    const Case cases[] = {
        {{{"a", ""}, {"b", "c"}}, "a! &b!c"},
        {{}, " "},
        {{{}, {}}, " "},
        {{{""}}, ""},
        {{{"x"}, {""}}, "x& "},
        {{{"1", "2", "3"}, {"4", "5", "9"}}, "1!2!3&4!5!9"},
    };
    for (const auto& c : cases) EXPECT_EQ(common::grid2DToText(c.grid, "&", "!"), c.expected) << c.expected;
}

}  // namespace
