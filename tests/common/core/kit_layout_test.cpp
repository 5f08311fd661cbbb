#include <gtest/gtest.h>

#include <filesystem>

#include "common/core/kit_layout.h"
#include "runtime/data/ini_file.h"
#include "support/temp_dir.h"

namespace {

// A second window shows the picture after the main window's: 记录 n gives bk\<n + 1>.jpg, 5 wraps to 1.
TEST(KitLayout, SecondBackgroundFollowsTheMainOne) {
    testsupport::TempDir dir;
    const std::string run = dir.str();
    std::filesystem::create_directories(dir.path() / "skin");
    EXPECT_EQ(common::secondBackgroundPicturePath(run), run + "\\skin\\bk\\3.jpg");  // no setting: 2
    const std::pair<const char*, const char*> cases[] = {{"1", "2"}, {"5", "1"}, {"x", "1"}, {"4", "5"}};
    for (const auto& [stored, shown] : cases) {
        ASSERT_TRUE(rt::IniFile::write(run + "\\skin\\bl.ini", "底图路径", "记录", stored));
        EXPECT_EQ(common::secondBackgroundPicturePath(run), run + "\\skin\\bk\\" + shown + ".jpg") << stored;
    }
}

// A caption keeps its own colour where it reads, and turns black or white where it would not.
TEST(KitLayout, CaptionColourStandsOutFromItsBackdrop) {
    EXPECT_NEAR(common::contrastRatio(0x000000, 0xFFFFFF), 21.0, 1e-9);
    EXPECT_NEAR(common::contrastRatio(0x777777, 0x777777), 1.0, 1e-9);
    struct Case {
        unsigned preferred, backdrop, shown;
    } cases[] = {
        {0xFFFFFF, 0x1C3A60, 0xFFFFFF},  // white on the dark blue: kept
        {0xFFFFFF, 0xD6DEE8, 0x000000},  // white on the light band: black
        {0x000000, 0x0C1C34, 0xFFFFFF},  // black on the darkest blue: white
        {0xFFFF00, 0x000000, 0xFFFF00},  // a colour of its own that reads: kept
    };
    for (const Case& c : cases) {
        EXPECT_EQ(common::legibleCaptionColour(c.preferred, c.backdrop), c.shown) << std::hex << c.backdrop;
        EXPECT_GE(common::contrastRatio(common::legibleCaptionColour(c.preferred, c.backdrop), c.backdrop),
                  common::kLegibleContrast);
    }
}

}  // namespace
