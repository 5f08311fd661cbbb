// The column choice works on the width list: "0" hides, a hidden column shown again takes its
// re-show width, the others keep theirs.

#include <gtest/gtest.h>

#include "partners/core/column_choice.h"

namespace {

using Items = std::vector<std::string>;

TEST(ColumnChoice, CheckedHiddenColumnsTakeTheirReshowWidthAndUncheckedOnesBecomeZero) {
    const Items current = {"75", "0", "0", "60"};
    const Items reshow = {"60", "65", "59", "68"};
    EXPECT_EQ(partners::chosenWidths({true, true, false, false}, current, reshow), (Items{"75", "65", "0", "0"}));
    EXPECT_EQ(partners::chosenWidths({true, true, true, true}, current, reshow), (Items{"75", "65", "59", "60"}));
    // A short current list counts its missing items as shown.
    EXPECT_EQ(partners::chosenWidths({true, false, true}, {"75"}, reshow), (Items{"75", "0", ""}));
}

TEST(ColumnChoice, OnlyAZeroItemHidesAndListsAreFittedToTheColumnCount) {
    EXPECT_EQ(partners::shownColumns({"75", "0", "", "00"}), (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(partners::fittedItems({"1", "2", "3"}, 2), (Items{"1", "2"}));
    EXPECT_EQ(partners::fittedItems({"1"}, 3), (Items{"1", "", ""}));
}

}  // namespace
