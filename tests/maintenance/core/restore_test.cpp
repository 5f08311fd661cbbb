#include "backup_fixture.h"

namespace {

using namespace maintenancetest;
using maintenance::BackupKind;

class RestoreTest : public BackupTest {
protected:
    std::string manualArchive() { return target.file("main.zb"); }
    void backUp() {
        const auto done = maintenance::runManualBackup(place, target.str());
        ASSERT_TRUE(done.result) << done.result.message();
    }
};

TEST_F(RestoreTest, TheTickedRowNamesTheArchiveAndTheTime) {
    const struct {
        int row;
        std::string shown;
        const char* message;
        common::NoticeIcon icon;
    } refused[] = {
        {0, "", maintenance::kNoRowTicked, common::NoticeIcon::Question},
        {1, "", maintenance::kNoBackupData, common::NoticeIcon::Question},  // no folder in the settings
        {2, "", maintenance::kNoBackupData, common::NoticeIcon::None},
        {3, "", maintenance::kNoBackupData, common::NoticeIcon::Question},
    };
    for (const auto& c : refused) {
        const auto choice = maintenance::chooseRestore(place, c.row, c.shown);
        EXPECT_FALSE(choice.result) << c.row;
        EXPECT_EQ(choice.result.message(), c.message) << c.row;
        ASSERT_FALSE(choice.result.notices.empty());
        EXPECT_EQ(choice.result.notices[0].icon, c.icon) << c.row;
    }
    ASSERT_TRUE(setting("备份目录", "路径", target.str()));
    ASSERT_TRUE(setting("备份目录", "备份时间", "2026年4月1日 8:00:00"));
    const auto manual = maintenance::chooseRestore(place, 1, "typed since");
    EXPECT_TRUE(manual.result);
    EXPECT_EQ(manual.archive, target.str() + "\\main.zb");
    EXPECT_EQ(manual.time, "2026年4月1日 8:00:00");
    EXPECT_TRUE(manual.manualArchive);
    const auto exit = maintenance::chooseRestore(place, 3, "2026年4月2日");
    EXPECT_EQ(exit.archive, dir.str() + "\\zdbf\\main2.zb");
    EXPECT_FALSE(exit.manualArchive);
    EXPECT_EQ(maintenance::restoreQuestion("2026年4月2日"), "数据将要还原到2026年4月2日，恢复后将不可还原，确定吗");
}

TEST_F(RestoreTest, TheManualArchiveBringsBackTablesAndSettingsAndLeavesNewerFilesAlone) {
    backUp();
    put("rsk/hmc.edb", "roster v2");
    ASSERT_TRUE(setting("测试", "键", "改过"));
    put("xsk/2027.edb", "a new year's table");
    std::vector<int> seen;
    const auto done = maintenance::restoreArchive(place, manualArchive(), true, [&](int p) { seen.push_back(p); });
    ASSERT_TRUE(done) << done.message();
    EXPECT_EQ(done.message(), maintenance::kRestoreDone);
    EXPECT_EQ(files(dir.path()).at("rsk/hmc.edb"), "roster v1");
    EXPECT_EQ(setting("测试", "键"), "值");
    EXPECT_EQ(files(dir.path()).at("xsk/2027.edb"), "a new year's table");
    EXPECT_FALSE(fs::exists(dir.path() / "zdbf" / "restore"));
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 100);
    // The archive is read where it lies and keeps its name.
    EXPECT_TRUE(fs::exists(manualArchive()));
    EXPECT_FALSE(fs::exists(target.path() / "main.zip"));
    // What the restore replaced is kept aside until the next one.
    EXPECT_EQ(files(dir.path() / "zdbf" / "restore_safety").at("rsk/hmc.edb"), "roster v2");
}

TEST_F(RestoreTest, AnAutomaticArchiveLeavesTheSettingsAlone) {
    ASSERT_TRUE(maintenance::runAutoBackup(place, BackupKind::Startup));
    put("rsk/hmc.edb", "roster v2");
    ASSERT_TRUE(setting("测试", "键", "改过"));
    ASSERT_TRUE(maintenance::restoreArchive(place, at("zdbf/main1.zb"), false));
    EXPECT_EQ(files(dir.path()).at("rsk/hmc.edb"), "roster v1");
    EXPECT_EQ(setting("测试", "键"), "改过");
}

TEST_F(RestoreTest, AnArchiveWithAnythingElseIsRefusedWhole) {
    ASSERT_TRUE(rt::createFolder(at("zdbf")));
    const struct {
        const char* label;
        std::vector<Entry> entries;
        bool manual;
    } cases[] = {
        {"parent entry", {{"rsk/hmc.edb", "bad"}, {"../x", "escape"}}, true},
        {"skin entry", {{"rsk/hmc.edb", "bad"}, {"skin/bk/3.jpg", "bad"}}, true},
        {"lsk entry", {{"lsk/work.edb", "bad"}}, false},
        {"settings in an automatic archive", {{"rsk/hmc.edb", "bad"}, {"lykt.ini", "bad"}}, false},
        {"operators in an automatic archive", {{"lykt/pswd.edb", "bad"}}, false},
        {"a data folder as a file", {{"spk", "bad"}}, true},
        {"loose file", {{"readme.txt", "bad"}}, true},
    };
    for (const auto& c : cases) {
        const std::string archive = at("zdbf/main1.zb");
        makeArchive(archive, c.entries);
        const auto before = files(dir.path());
        const auto done = maintenance::restoreArchive(place, archive, c.manual);
        EXPECT_FALSE(done) << c.label;
        EXPECT_EQ(done.message(), maintenance::kRestoreFailed) << c.label;
        EXPECT_EQ(files(dir.path()), before) << c.label;
        EXPECT_FALSE(fs::exists(dir.path() / "x")) << c.label;
    }
    EXPECT_FALSE(maintenance::restoreArchive(place, at("zdbf/missing.zb"), false));
}

TEST_F(RestoreTest, ACopyFailingHalfWayPutsTheDataBack) {
    ASSERT_TRUE(rt::createFolder(at("zdbf")));
    // dzk goes back first; spk then fails, since the archive's folder spk/sub/deep.txt/x cannot
    // go where the data holds a file.
    put("dzk/dz.edb", "reconciliation");
    const std::string archive = at("zdbf/main2.zb");
    makeArchive(archive, {{"dzk/dz.edb", "old reconciliation"},
                          {"dzk/gone.edb", "only in the archive"},
                          {"spk/spkc.edb", "old goods"},
                          {"spk/sub/deep.txt/x", "cannot land"}});
    const auto before = files(dir.path());
    const auto done = maintenance::restoreArchive(place, archive, false);
    EXPECT_FALSE(done);
    EXPECT_EQ(done.message(), maintenance::kRestoreFailed);
    // Only the safety copy is new.
    auto after = files(dir.path());
    std::erase_if(after, [](const auto& f) { return f.first.rfind("zdbf/restore_safety/", 0) == 0; });
    EXPECT_EQ(after, before);
}

}  // namespace
