/*
 * Runs manual and automatic backups over the small data tree that the fixture builds, then unpacks
 * each archive into a fresh folder and compares names and bytes. The outcome is checked in three
 * places: the archive, the time and path keys in the settings file, and the bf folder, which must
 * be gone after a run. Tests that compare a recorded time fix the clock first. Failure cases put a
 * folder where a file has to be written, so a real file error stops the run.
 */
#include "backup_fixture.h"

namespace {

using namespace maintenancetest;
using maintenance::BackupKind;

TEST_F(BackupTest, ManualBackupHoldsTheDataFoldersTheSettingsAndTheOperatorsOnly) {
    rt::setClockForTests([] { return rt::DateTime{2026, 4, 5, 9, 30, 0}; });
    std::vector<int> seen;
    const auto done = maintenance::runManualBackup(place, target.str(), [&](int p) { seen.push_back(p); });
    ASSERT_TRUE(done.result) << done.result.message();
    EXPECT_EQ(done.result.message(), maintenance::kBackupDone);

    // The expected list is sorted because topNames sorts what it finds. Full equality also catches
    // an extra name, and requires data folders in which the fixture put no file.
    std::vector<std::string> top = sortedDataFolders();
    top.push_back("lykt");
    top.push_back("lykt.ini");
    std::sort(top.begin(), top.end());
    const std::string archive = target.file("main.zb");
    EXPECT_EQ(archiveTop(archive), top);
    const auto inside = archiveFiles(archive);
    EXPECT_EQ(inside.at("rsk/hmc.edb"), "roster v1");
    EXPECT_EQ(inside.at("spk/sub/deep.txt"), "deep");
    EXPECT_EQ(inside.at("hsk/001/pz.edb"), "vouchers");
    EXPECT_EQ(inside.at("lykt/pswd.edb"), "operators");
    EXPECT_TRUE(inside.count("lykt.ini"));
    // rfind with position 0 finds the text only at the very start, so this reads as "does not
    // begin with".
    for (const auto& [name, bytes] : inside)
        EXPECT_TRUE(name.rfind("lsk/", 0) != 0 && name.rfind("skin/", 0) != 0) << name;

    EXPECT_FALSE(fs::exists(target.path() / "bf"));
    EXPECT_EQ(setting("备份目录", "路径"), target.str());
    // Month, day and hour carry no leading zero, while minutes and seconds have two digits.
    EXPECT_EQ(done.time, "2026年4月5日 9:30:00");
    EXPECT_EQ(setting("备份目录", "备份时间"), done.time);

    // The bar moves with every file copied and every entry packed, never back, and ends full.
    EXPECT_GE(seen.size(), 2 * inside.size());
    // Equal neighbours count as sorted, so the same percentage may be reported twice, but a lower
    // one after a higher one fails.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 100);
}

TEST_F(BackupTest, AFolderThatCannotTakeABackupGetsNothingWrittenOrDeleted) {
    fs::create_directories(target.path() / "bf");
    put("zdbf/old.txt", "old");
    const struct {
        std::string folder;
        const char* message;
    } cases[] = {
        {"", maintenance::kNoBackupFolder},
        {at("spk"), maintenance::kWrongFolder},
        {at("spk/sub"), maintenance::kWrongFolder},
        {at("hsk/001"), maintenance::kWrongFolder},
        {at("lykt"), maintenance::kWrongFolder},
        {at("zdbf"), maintenance::kWrongFolder},
        {target.str(), maintenance::kWrongFolder},  // already holds a bf
    };
    // The first snapshot covers the settings file as well, since lykt.ini lies in the data root.
    const auto before = files(dir.path());
    const auto targetBefore = files(target.path());
    for (const auto& c : cases) {
        const auto done = maintenance::runManualBackup(place, c.folder);
        EXPECT_FALSE(done.result) << c.folder;
        EXPECT_EQ(done.result.message(), c.message) << c.folder;
    }
    EXPECT_EQ(files(dir.path()), before);
    EXPECT_EQ(files(target.path()), targetBefore);
    // files() lists regular files only, so the empty bf would be missed by the snapshots and needs
    // its own check.
    EXPECT_TRUE(fs::is_directory(target.path() / "bf"));
    EXPECT_EQ(setting("备份目录", "路径"), "");
}

TEST_F(BackupTest, AFailedCompressionKeepsTheOldArchiveAndWritesNoTime) {
    // A folder where the archive should go cannot be replaced by it.
    fs::create_directories(target.path() / "main.zb");
    const auto done = maintenance::runManualBackup(place, target.str());
    EXPECT_FALSE(done.result);
    EXPECT_NE(done.result.message(), maintenance::kBackupDone);
    ASSERT_FALSE(done.result.notices.empty());
    EXPECT_EQ(done.result.notices[0].icon, common::NoticeIcon::Error);
    EXPECT_EQ(setting("备份目录", "备份时间"), "");
    EXPECT_FALSE(fs::exists(target.path() / "bf"));

    // The start-up backup writes zdbf/main1.zb, so a folder of that name blocks it in the same
    // way.
    fs::create_directories(dir.path() / "zdbf" / "main1.zb");
    EXPECT_FALSE(maintenance::runAutoBackup(place, BackupKind::Startup));
    EXPECT_EQ(setting("自动备份", "备份时间1"), "");
    EXPECT_FALSE(fs::exists(dir.path() / "zdbf" / "bf"));
}

TEST_F(BackupTest, ASettingsFileThatCannotBeWrittenFailsTheManualBackup) {
    fs::remove(dir.file("lykt.ini"));
    // A folder named lykt.ini cannot be written as a file. The run must then leave no archive
    // behind either.
    fs::create_directories(dir.path() / "lykt.ini");
    const auto done = maintenance::runManualBackup(place, target.str());
    EXPECT_FALSE(done.result);
    EXPECT_FALSE(fs::exists(target.path() / "main.zb"));
    EXPECT_FALSE(fs::exists(target.path() / "bf"));
}

TEST_F(BackupTest, AutomaticBackupsHoldTheDataFoldersOnlyAndRecordTheirTimeAfterwards) {
    rt::setClockForTests([] { return rt::DateTime{2026, 4, 5, 8, 0, 0}; });
    // If the leftover bf were reused, stale.txt would show up at the top of the first archive and
    // break the comparison with the data folders.
    put("zdbf/bf/stale.txt", "left by a broken run");
    struct {
        BackupKind kind;
        const char* archive;
        const char* key;
    } kinds[] = {{BackupKind::Startup, "zdbf/main1.zb", "备份时间1"}, {BackupKind::Exit, "zdbf/main2.zb", "备份时间2"}};
    for (const auto& k : kinds) {
        int calls = 0;
        EXPECT_TRUE(maintenance::runAutoBackup(place, k.kind, [&](int) { ++calls; })) << k.archive;
        EXPECT_EQ(archiveTop(at(k.archive)), sortedDataFolders()) << k.archive;
        EXPECT_EQ(archiveFiles(at(k.archive)).at("rsk/hmc.edb"), "roster v1");
        EXPECT_EQ(setting("自动备份", k.key), "2026年4月5日 8:00:00");
        EXPECT_FALSE(fs::exists(dir.path() / "zdbf" / "bf"));
        // The fixture puts four files in the data folders: hmc.edb, spkc.edb, deep.txt and pz.edb.
        // Four copied and four packed give at least 8 calls.
        EXPECT_GE(calls, 8);
    }
    EXPECT_FALSE(fs::exists(dir.path() / "main.zb"));
}

TEST_F(BackupTest, TheStartUpBackupIsDueOncePerDayWhenSwitchedOn) {
    const rt::DateTime today{2024, 5, 10};
    const struct {
        std::string setting, last;
        bool due;
    } cases[] = {
        {"0", "2024年5月9日 18:00:00", true},
        {"0", "2024年5月10日 8:00:00", false},
        {"0", "2024年4月28日", true},  // a higher day number in an earlier month is still older
        {"0", "2023年5月10日", true},
        {"0", "2024年6月1日", false},
        {"0", "", true},               // never backed up
        {"0", "not a date", true},     // unreadable counts as never
        {"1", "2024年4月28日", false},  // switched off
    };
    // Only the calendar date counts: 8:00 on the same day is not due, and neither is a date in the
    // future.
    for (const auto& c : cases) EXPECT_EQ(maintenance::startupBackupDue(c.setting, c.last, today), c.due) << c.last;

    // Through the settings: missing keys mean off, for both kinds.
    EXPECT_FALSE(maintenance::startupBackupDueIn(place, today));
    EXPECT_FALSE(maintenance::exitBackupWanted(place));
    const auto shown = maintenance::readBackupSettings(place);
    EXPECT_EQ(shown.startupChoice, 1);
    EXPECT_EQ(shown.exitChoice, 1);

    ASSERT_TRUE(maintenance::writeAutoBackupChoice(place, BackupKind::Startup, 0));
    ASSERT_TRUE(maintenance::writeAutoBackupChoice(place, BackupKind::Exit, 0));
    EXPECT_TRUE(maintenance::exitBackupWanted(place));
    // Day 20 is higher than day 5, yet March comes before April, so the backup is due.
    ASSERT_TRUE(setting("自动备份", "备份时间1", "2026年3月20日 9:00:00"));
    const rt::DateTime april5{2026, 4, 5, 10, 0, 0};
    EXPECT_TRUE(maintenance::startupBackupDueIn(place, april5));
    // The run records the time of this clock, and the last check below reads that record back.
    // With the real clock the result would depend on the day of the test.
    rt::setClockForTests([&] { return april5; });
    ASSERT_TRUE(maintenance::runAutoBackup(place, BackupKind::Startup));
    EXPECT_TRUE(fs::exists(dir.path() / "zdbf" / "main1.zb"));
    EXPECT_FALSE(maintenance::startupBackupDueIn(place, april5));  // a second start that day
}

}  // namespace
