/*
 * Runs sets of three titles through the refusal check: a ※ or | in one of them is refused with the
 * exact message, while empty titles, spaces and the marks !&^* pass.
 */
#include <gtest/gtest.h>

#include "stock/core/sheet_titles.h"

namespace {

TEST(SheetTitles, SeparatorsOfTheDetailTextAreRefused) {
    struct Case {
        stock::SheetTitles titles;
        bool refused;
    };
    const Case cases[] = {
        {{"描述1", "描述2", "描述3"}, false},
        {{"", "", ""}, false},
        {{"材质 ", "!&^*", "  "}, false},
        {{"材质|产地", "", ""}, true},
        {{"", "", "尺码※"}, true},
    };
    for (const auto& c : cases) {
        const auto refusal = stock::sheetTitleRefusal(c.titles);
        EXPECT_EQ(refusal.has_value(), c.refused) << c.titles[0] << c.titles[2];
        if (refusal) EXPECT_EQ(*refusal, "标题中不能含有“※”或“|”");
    }
}

}  // namespace
