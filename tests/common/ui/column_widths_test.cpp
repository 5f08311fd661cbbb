#include <gtest/gtest.h>

#include <filesystem>

#include "common/ui/column_widths.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/grid.h"
#include "support/temp_dir.h"

namespace {

using Widths = std::vector<std::string>;

TEST(ColumnWidths, RestoredListsAreFittedToTheGrid) {
    testsupport::TempDir dir;
    const std::string ini = dir.file("dycc.ini");
    auto [saved, defaults] = common::restoreColumnWidths(ini, "库存", common::kColumnWidthKey, "87,123,0", 4);
    EXPECT_EQ(saved, (Widths{"87", "123", "0", ""}));  // no key: the default text
    EXPECT_EQ(defaults, (Widths{"87", "123", "0", ""}));

    ASSERT_TRUE(rt::IniFile::write(ini, "库存", common::kColumnWidthKey, "1,2,3,4,5"));
    std::tie(saved, defaults) = common::restoreColumnWidths(ini, "库存", common::kColumnWidthKey, "87,123,0", 2);
    EXPECT_EQ(saved, (Widths{"1", "2"}));
    EXPECT_EQ(defaults, (Widths{"87", "123"}));
}

// Widths reach the file only after a column was resized, and then as the list the window keeps.
TEST(ColumnWidths, OnlyAResizedColumnIsWrittenBack) {
    testsupport::TempDir dir;
    const std::string ini = dir.file("dycc.ini");
    rt::Grid grid;
    grid.setColCount(3);
    Widths widths{"87", "123", ""};
    bool changed = false;

    EXPECT_TRUE(common::saveColumnWidthsOnClose(ini, "库存", widths, changed));
    EXPECT_FALSE(std::filesystem::exists(ini));

    grid.setColumnWidth(1, 140);
    common::recordColumnWidth(grid, -1, widths, changed);  // no column: nothing
    common::recordColumnWidth(grid, 7, widths, changed);   // beyond the list: nothing
    EXPECT_FALSE(changed);
    common::recordColumnWidth(grid, 1, widths, changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(widths, (Widths{"87", "140", ""}));

    rt::TableSession session;
    EXPECT_TRUE(common::closeAndSaveColumnWidths(session, ini, "库存", widths, changed));
    // The list ends with an empty entry, so the text gets the space that keeps it.
    EXPECT_EQ(rt::IniFile::read(ini, "库存", common::kColumnWidthKey, "none"), "87,140, ");
}

}  // namespace
