/*
 * Checks how a grid's cells become one separated text and how lists of width texts are put on its
 * columns. The text cases build a fresh grid each, while the width case applies two lists in turn
 * to the same grid, so its second half starts from the widths the first left.
 */
#include <gtest/gtest.h>

#include "common/ui/column_widths.h"
#include "common/core/matrix_text.h"
#include "common/ui/matrix_text_grid.h"
#include "runtime/ui/grid.h"

namespace {

// A grid with a title row and a title column around the given data cells.
void fill(rt::Grid& g, const common::TextGrid& data, int titleRows = 1) {
    // Empty data leaves only the title rows, so there is nothing to write and "" is expected.
    g.setRowCount(static_cast<int>(data.size()) + titleRows);
    g.setColCount(data.empty() ? 2 : static_cast<int>(data[0].size()) + 1);
    for (size_t r = 0; r < data.size(); ++r)
        for (size_t c = 0; c < data[r].size(); ++c)
            g.setText(static_cast<int>(r) + titleRows, static_cast<int>(c) + 1, data[r][c]);
}

TEST(GridToText, WritesOnlyTheDataArea) {
    struct Case { common::TextGrid data; bool skip; int titleRows; std::string expected; };
    // A row or whole text that ends in its separator gains a space: "a", "b", "" gives "a!b! ".
    const Case cases[] = {
        {{{"a", "b", ""}, {"c", "", "d"}}, false, 1, "a!b! &c!!d"},
        {{{"a", "b", ""}, {"", "", ""}}, false, 1, "a!b! &!! "},
        {{{""}, {""}}, false, 1, "& "},
        {{}, false, 1, ""},
        {{{"x", "y"}, {"z", "w"}}, true, 2, "x!y&z!w"},  // row 1 is a second title row
    };
    for (const auto& c : cases) {
        rt::Grid g;
        fill(g, c.data, c.titleRows);
        // Corner text that must not turn up in any expected result.
        g.setText(0, 0, "title");
        EXPECT_EQ(common::gridToText(g, "&", "!", c.skip), c.expected) << c.expected;
    }
}

TEST(ColumnWidths, StoredOrDefaultWidthsPerColumn) {
    rt::Grid g;
    g.setRowCount(2);
    g.setColCount(4);
    g.setColumnWidth(3, 33);
    // The fraction is dropped, so "60.9" sets 60.
    EXPECT_EQ(common::applyColumnWidths(g, {"50", "60.9", "70"}, {"10", "20", "30"}, false), 3);
    EXPECT_EQ(g.columnWidth(0), 50);
    EXPECT_EQ(g.columnWidth(1), 60);
    EXPECT_EQ(g.columnWidth(2), 70);
    EXPECT_EQ(g.columnWidth(3), 33);  // no entry: untouched
    // With true the second list supplies the widths, yet the result is still 3, not that list's 2.
    EXPECT_EQ(common::applyColumnWidths(g, {"50", "60", "70"}, {"10", "20"}, true), 3);
    EXPECT_EQ(g.columnWidth(0), 10);
    EXPECT_EQ(g.columnWidth(1), 20);
    EXPECT_EQ(g.columnWidth(2), 70);  // a short default list leaves the rest alone
}

}  // namespace
