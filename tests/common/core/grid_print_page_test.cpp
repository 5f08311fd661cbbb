/*
 * Checks how a grid's print margins, title and font are read from a section of an ini file. Both
 * settings are comma lists that are cut up by position. A missing key takes the defaults, while a
 * key that is present but short is filled with zeros.
 */
#include <gtest/gtest.h>

#include <array>

#include "common/core/grid_print_page.h"
#include "runtime/data/ini_file.h"
#include "support/temp_dir.h"

namespace {

TEST(GridPrintPage, SectionKeysOrTheirDefaults) {
    struct Case {
        const char* margins;  // nullptr: key missing
        const char* titleItems;
        std::array<int, 7> expectedMargins;
        const char *title, *font;
        int size;
    };
    // Margins always come out as seven numbers: missing, blank or non-numeric items become 0, and
    // items past the seventh are dropped. In the last row the third title part is no number, so
    // the size is 0.
    const Case cases[] = {
        {nullptr, nullptr, {80, 30, 80, 20, 60, 60, 30}, "商品分类库存表", "黑体", 24},
        {"80,30", nullptr, {80, 30, 0, 0, 0, 0, 0}, "商品分类库存表", "黑体", 24},
        {"1,2,3,4,5,6,7,8,9", "表,宋体,12", {1, 2, 3, 4, 5, 6, 7}, "表", "宋体", 12},
        {"a,,3", "甲,乙,丙,丁", {0, 0, 3, 0, 0, 0, 0}, "甲", "乙", 0},
    };
    testsupport::TempDir dir;
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets its own file, so a key left out is really missing.
        const std::string ini = dir.file("p" + std::to_string(n++) + ".ini");
        if (c.margins) ASSERT_TRUE(rt::IniFile::write(ini, "库存总表", common::kPrintMarginsKey, c.margins));
        if (c.titleItems) ASSERT_TRUE(rt::IniFile::write(ini, "库存总表", common::kPrintTitleKey, c.titleItems));
        const common::GridPrintPage page = common::readGridPrintPage(ini, "库存总表", "商品分类库存表");
        EXPECT_EQ(page.margins, c.expectedMargins) << n;
        EXPECT_EQ(page.title, c.title) << n;
        EXPECT_EQ(page.font, c.font) << n;
        EXPECT_EQ(page.fontSize, c.size) << n;
    }
}

TEST(GridPrintPage, ATitleWithACommaIsCutThere) {
    testsupport::TempDir dir;
    const std::string ini = dir.file("p.ini");
    // The default title goes through the same comma split, so its second half lands in the font's
    // place and the default font in the size's, which reads as 0.
    const common::GridPrintPage page = common::readGridPrintPage(ini, "s", "春季,新款");
    EXPECT_EQ(page.title, "春季");
    EXPECT_EQ(page.font, "新款");
    EXPECT_EQ(page.fontSize, 0);
}

}  // namespace
