// Several files and folders replaced as one: a job marked begun and never finished goes back
// whole from the copies it kept, at the next start or before it runs again.

#include "common/core/guarded_replace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "common/core/data_folders.h"
#include "support/data_root_test.h"

namespace {

namespace fs = std::filesystem;

class GuardedReplaceTest : public testsupport::DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        put("spk/a.edb", "old a");
        put("spk/sub/b.edb", "old b");
        put("lykt.ini", "old settings");
        put("keep/lykt.ini", "old settings");
        ASSERT_TRUE(common::copyDirectory("spk", "keep\\spk"));
        // Before the job there was no khk and no new.ini.
        items = {{"spk", "keep\\spk", true, true},
                 {"lykt.ini", "keep\\lykt.ini", false, true},
                 {"khk", "keep\\khk", true, false},
                 {"new.ini", "keep\\new.ini", false, false}};
    }
    // Every file but the kept copies, by relative name.
    std::map<std::string, std::string> data() {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
            const std::string rel = e.path().lexically_relative(dir.path()).generic_string();
            if (!e.is_regular_file() || rel.rfind("keep/", 0) == 0) continue;
            std::ifstream in(e.path(), std::ios::binary);
            out[rel] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return out;
    }
    // Half of a job: some files new, one added, one folder and one file that were not there.
    void halfDone() {
        put("spk/a.edb", "new a");
        put("spk/extra.edb", "new extra");
        put("khk/t0.edb", "new t0");
        put("new.ini", "new");
    }
    std::vector<common::GuardedItem> items;
};

TEST_F(GuardedReplaceTest, AJobNeverFinishedGoesBackWholeAndIsNamed) {
    const auto before = data();
    const std::string marker = common::replacementMarker("restore");
    ASSERT_TRUE(common::markReplacementBegun(marker, "恢复", items));
    EXPECT_TRUE(rt::exists("restore.unfinished"));
    halfDone();
    EXPECT_EQ(common::putBackUnfinishedJobs(),
              std::vector<std::string>{"上次恢复没有完成，数据已还原为恢复之前的状态"});
    EXPECT_EQ(data(), before);
    EXPECT_FALSE(rt::exists(marker));
    EXPECT_TRUE(common::putBackUnfinishedJobs().empty());
}

TEST_F(GuardedReplaceTest, AFinishedJobIsLeftAsItEnded) {
    const std::string marker = common::replacementMarker("restore");
    ASSERT_TRUE(common::markReplacementBegun(marker, "恢复", items));
    halfDone();
    ASSERT_TRUE(common::clearReplacementMark(marker));
    const auto after = data();
    EXPECT_EQ(after.count("restore.unfinished"), 0u);
    EXPECT_TRUE(common::putBackUnfinishedJobs().empty());
    EXPECT_EQ(data(), after);
    // Before the next job runs, nothing is put back either.
    EXPECT_TRUE(common::putBackUnfinished(marker));
    EXPECT_EQ(data(), after);
}

// A job that changes no data marks only the work folder it makes: a kill leaves the folder, which
// the start removes without a word, the data as it was.
TEST_F(GuardedReplaceTest, AJobWithoutACaptionOnlyLosesItsWorkFolderSilently) {
    const auto before = data();
    const std::string marker = common::replacementMarker("manual_backup");
    ASSERT_TRUE(common::markReplacementBegun(marker, "", {{"out\\bf", "", true, false}}));
    put("out/bf/spk/a.edb", "a staged copy");
    put("out/main.zb", "the archive beside it");
    EXPECT_TRUE(common::putBackUnfinishedJobs().empty());
    EXPECT_FALSE(rt::exists("out\\bf"));
    EXPECT_TRUE(rt::exists("out\\main.zb"));
    EXPECT_FALSE(rt::exists(marker));
    auto after = data();
    after.erase("out/main.zb");
    EXPECT_EQ(after, before);
}

TEST_F(GuardedReplaceTest, AMarkWithoutItsCopiesIsRefusedOrKeptAndReported) {
    std::vector<common::GuardedItem> uncopied = items;
    uncopied[1].kept = "keep\\missing.ini";
    const std::string marker = common::replacementMarker("hr_design");
    // No mark is written for copies that are not there: nothing may be replaced then.
    EXPECT_FALSE(common::markReplacementBegun(marker, "保存", uncopied));
    EXPECT_FALSE(rt::exists(marker));

    ASSERT_TRUE(common::markReplacementBegun(marker, "保存", items));
    halfDone();
    ASSERT_TRUE(rt::deleteFolderTree("keep"));
    EXPECT_EQ(common::putBackUnfinishedJobs(),
              std::vector<std::string>{"上次保存没有完成，数据未能还原为保存之前的状态，请先从备份恢复数据"});
    // The mark stays, the only pointer to what went wrong, and a job that would take new copies
    // over it is refused.
    EXPECT_TRUE(rt::exists(marker));
    EXPECT_FALSE(common::putBackUnfinished(marker));
}

}  // namespace
