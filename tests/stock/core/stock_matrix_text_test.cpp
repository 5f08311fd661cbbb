// Stock fields kept per parameter cell: the matrix a save writes, the all-warehouse totals and
// the item codes of a sheet.

#include <gtest/gtest.h>

#include <set>

#include "stock/core/stock_matrix_text.h"

namespace {

using Texts = std::vector<std::string>;

// Cells come row by row, b to each level-1 value. Each line gains its sum, and a last line holds
// the column sums and the grand total. In the first case 5+0+1=6 and 2+3=5, then 7, 0, 4 and 11.
// An empty cell stays empty in its place but adds 0.
TEST(StockMatrixText, DataCellsStayAsTypedAndTheSumsFollow) {
    const struct {
        const char* what;
        Texts cells;
        int a, b;
        std::string expected;
    } cases[] = {
        {"two colours, three sizes", {"5", "0", "1", "2", "", "3"}, 2, 3, "5!0!1!6&2!!3!5&7!0!4!11"},
        {"an empty last cell of a row", {"4", "1", "", "0", "2", "6"}, 2, 3, "4!1!!5&0!2!6!8&4!3!6!13"},
        {"words count as 0", {"A0111", "2.5"}, 1, 2, "A0111!2.5!2.5&0!2.5!2.5"},
        {"a cleared sheet", {"", "", "", ""}, 2, 2, "!!0&!!0&0!0!0"},
        {"fewer cells than the matrix", {"7"}, 1, 2, "7!!7&7!0!7"},
        {"no parameter values", {}, 0, 0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(stock::stockMatrixText(c.cells, c.a, c.b), c.expected);
    }
}

TEST(StockMatrixText, CellsOfAStoredTextAreCutOrPaddedToTheMatrix) {
    EXPECT_EQ(stock::stockMatrixCells("5!0!1!6&2!!3!5&7!0!4!11", 2, 3), (Texts{"5", "0", "1", "2", "", "3"}));
    EXPECT_EQ(stock::stockMatrixCells("1!2!3!4&5", 2, 2), (Texts{"1", "2", "5", ""}));
    EXPECT_EQ(stock::stockMatrixCells("", 1, 2), (Texts{"", ""}));
    // With no level-1 value there are no cells, whatever text is stored.
    EXPECT_TRUE(stock::stockMatrixCells("1!2", 0, 2).empty());
}

TEST(ParameterAxes, TheHeaderGivesBothValueLists) {
    const struct {
        std::string header;
        Texts one, two;
    } cases[] = {
        {"黑!白!灰&38!39", {"黑", "白", "灰"}, {"38", "39"}},
        {"红!蓝&S!M!L", {"红", "蓝"}, {"S", "M", "L"}},
        {"红!蓝", {"红", "蓝"}, {}},
        {"&S", {}, {"S"}},
        {"", {}, {}},
        {"红!&S!", {"红"}, {"S"}},  // a trailing separator adds no empty value
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        const stock::ParameterAxes axes = stock::parameterAxesOf(c.header);
        EXPECT_EQ(axes.levelOne, c.one);
        EXPECT_EQ(axes.levelTwo, c.two);
    }
}

TEST(SumWarehouseMatrices, AddsTheWarehousesCellByCell) {
    // 4, 3 and 1 of the first combination in three warehouses; the second warehouse's text is short.
    const Texts warehouses = {"4!1!5&4!1!5", "3&3!0!3", "1!2!3&1!2!3"};
    // First cell 4+3+1=8, second 1+0+2=3, row sum 11. The stored sums are not needed to be right,
    // only the cells.
    EXPECT_EQ(stock::sumWarehouseMatrices(warehouses, 1, 2), "8!3!11&8!3!11");
    // Unlike a cleared sheet, which keeps its empty cells, a sum over no warehouses is written out
    // as zeros.
    EXPECT_EQ(stock::sumWarehouseMatrices({}, 1, 1), "0!0&0!0");
    EXPECT_EQ(stock::sumWarehouseMatrices({"", "x!y"}, 1, 1), "0!0&0!0");
}

// A code is the goods code followed by the two positions, counted from 1. Swapping changes only
// the order of the digits, not of the cells: the second cell is still level-1 value 1 with level-2
// value 2, written B0721.
TEST(GenerateItemCodes, FillsEmptyCodesAndKeepsTheOthers) {
    const struct {
        const char* what;
        Texts codes;
        int a, b;
        bool swapped;
        Texts expected;
    } cases[] = {
        {"default order", {"", "", "", "", "", ""}, 2, 3, false, {"B0711", "B0712", "B0713", "B0721", "B0722", "B0723"}},
        {"swapped order leads with the level-2 position", {"", "", "", "", "", ""}, 2, 3, true,
         {"B0711", "B0721", "B0731", "B0712", "B0722", "B0732"}},
        {"codes already there stay", {"X1", "", "", "", "Y2", ""}, 2, 3, false, {"X1", "B0712", "B0713", "B0721", "Y2", "B0723"}},
        {"blanks count as empty in the default order only", {"  ", "  "}, 1, 2, false, {"B0711", "B0712"}},
        {"blanks are a code when swapped", {"  ", ""}, 1, 2, true, {"  ", "B0721"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(stock::generateItemCodes(c.codes, "B07", c.a, c.b, c.swapped), c.expected);
    }
}

// Only level 2 reaches ten values here, yet both positions take two digits. Index 10 is (1, 11),
// giving 0111, and index 12 starts the second level-1 value with 0201.
TEST(GenerateItemCodes, TenOrMoreValuesPadBothPositionsSoCodesStayUnique) {
    const Texts codes = stock::generateItemCodes(Texts(24), "B07", 2, 12, false);
    ASSERT_EQ(codes.size(), 24u);
    EXPECT_EQ(codes.front(), "B070101");
    EXPECT_EQ(codes[10], "B070111");
    EXPECT_EQ(codes[12], "B070201");
    EXPECT_EQ(codes.back(), "B070212");
    // Plain numbers would give B07111 to both (1, 11) and (11, 1).
    const Texts square = stock::generateItemCodes(Texts(144), "C", 12, 12, false);
    // A set drops duplicates, so a size of 144 means that no two cells share a code.
    EXPECT_EQ(std::set<std::string>(square.begin(), square.end()).size(), 144u);
    EXPECT_EQ(square[10], "C0111");
    // Index 120 is 10 × 12, the first cell of the eleventh level-1 value.
    EXPECT_EQ(square[120], "C1101");
}

}  // namespace
