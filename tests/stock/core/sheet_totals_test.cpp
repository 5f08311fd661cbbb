// The totals and averages the stock sheets show, on the texts of their cells.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "stock/core/sheet_totals.h"
#include "stock/core/stock_listing.h"

namespace {

TEST(SheetTotals, TotalAndOthersFollowTheTypedFigure) {
    struct Case {
        const char *here, *others, *total;
    };
    for (const Case& c : {Case{"3", "4", "7"}, Case{"", "4", "4"}, Case{"2.5", "0.25", "2.75"}, Case{"-1", "1", "0"},
                          Case{"", "", "0"}}) {
        EXPECT_EQ(stock::totalText(c.here, c.others), c.total) << c.here << " + " << c.others;
        // 其他 is the total less this warehouse's, so the two are inverse.
        EXPECT_EQ(stock::totalText(c.here, stock::differenceText(c.total, c.here)), c.total);
    }
}

TEST(SheetTotals, AveragePriceIsRoundedAndAbsentWithoutQuantity) {
    struct Case {
        const char *amount, *quantity;
        std::optional<std::string> average;
    };
    for (const Case& c : {Case{"100", "3", "33.33"}, Case{"10", "4", "2.5"}, Case{"-9", "2", "-4.5"},
                          Case{"50", "0", std::nullopt}, Case{"50", "", std::nullopt}, Case{"", "5", "0"}})
        EXPECT_EQ(stock::averagePriceText(c.amount, c.quantity), c.average) << c.amount << " / " << c.quantity;
}

}  // namespace
