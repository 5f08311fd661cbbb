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

}  // namespace
