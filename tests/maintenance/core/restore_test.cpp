#include "backup_fixture.h"
#include "common/core/guarded_replace.h"
#include "runtime/data/table_database.h"
#include "support/kill_trial.h"
#include "support/raw_table_file.h"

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

// An archive made by an older program holds its tables in the layout of untyped columns: the
// restore puts them back byte for byte, and the first open converts each to the typed layout with
// every record, mark and value as the older program read it.
TEST_F(RestoreTest, TablesOfAnOlderArchiveAreConvertedWhenFirstOpenedAfterTheRestore) {
    const std::string roster = at("rsk/hmc.edb");
    const auto records = [&] {
        std::vector<std::string> out;
        rt::TableSession s;
        if (!s.open(roster, kPassword)) return std::vector<std::string>{"error: " + s.lastError()};
        s.countWhere([&](const rt::Row& row) {
            out.push_back(row.get(1).text() + "|" + row.get(2).text() + "|" + row.get(3).text() + "|" +
                          row.get(4).text());
            return false;
        });
        return out;
    };
    {
        rt::TableSession s;
        ASSERT_TRUE(s.createTable(roster, {{"姓名", rt::FieldKind::Text, 10},
                                           {"工号", rt::FieldKind::Int32},
                                           {"工资", rt::FieldKind::Double},
                                           {"入职", rt::FieldKind::DateTime}}));
        ASSERT_TRUE(s.open(roster, ""));
        ASSERT_TRUE(s.append({"张三", 1, 1234.5, rt::DateTime{2020, 3, 1, 0, 0, 0}}));
        ASSERT_TRUE(s.append({"李四", 2, 0.0, rt::DateTime{}}));
        ASSERT_TRUE(s.append({"王五", 3, -8.25, rt::DateTime{2021, 12, 31, 0, 0, 0}}));
        ASSERT_TRUE(s.gotoRecord(2) && s.deleteCurrent());
        ASSERT_TRUE(s.setPassword(kPassword));
    }
    const std::vector<std::string> expected = records();
    ASSERT_EQ(expected.size(), 2u);
    testsupport::rawUntypedLayout(roster);
    const std::string older = files(dir.path()).at("rsk/hmc.edb");
    backUp();
    put("rsk/hmc.edb", "roster v2");
    ASSERT_TRUE(maintenance::restoreArchive(place, manualArchive(), true));
    EXPECT_TRUE(files(dir.path()).at("rsk/hmc.edb") == older);
    EXPECT_EQ(records(), expected);
    EXPECT_EQ(testsupport::rawTableLayout(roster), "typed");
    EXPECT_EQ(records(), expected);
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

// The data folders, the settings and lykt as a file tree: all but the backups in zdbf.
std::map<std::string, std::string> dataOf(const fs::path& root) {
    auto all = files(root);
    std::erase_if(all, [](const auto& f) { return f.first.rfind("zdbf/", 0) == 0; });
    return all;
}

// A restore of the manual archive in a child killed at its first progress step that falls
// strictly inside [from, to] percent: 30 to 60 is the safety copy, 60 to 100 the data.
int restoreKilledWithin(const maintenance::BackupPlace& place, const std::string& archive, int from, int to) {
    return killtrial::runInChild(
        [&](const killtrial::Probe& probe) {
            const auto done = maintenance::restoreArchive(place, archive, true, [&](int p) {
                if (p > from && p < to) probe();
            });
            return done.ok ? 0 : 2;
        },
        {.killAt = 1});
}

TEST_F(RestoreTest, ARestoreKilledHalfWayGoesBackWholeAtTheNextStartOrBeforeTheNextRestore) {
    backUp();
    put("rsk/hmc.edb", "roster v2");
    put("spk/spkc.edb", "goods v2");
    put("hsk/001/pz.edb", "vouchers v2");
    put("xsk/2027.edb", "a new year's table");
    const auto before = dataOf(dir.path());
    for (const bool atStart : {true, false}) {
        SCOPED_TRACE(atStart ? "the next start" : "the next restore");
        ASSERT_TRUE(killtrial::killed(restoreKilledWithin(place, manualArchive(), 60, 100)));
        // Half old, half new, marked as begun.
        ASSERT_NE(dataOf(dir.path()), before);
        ASSERT_TRUE(fs::exists(dir.path() / "restore.unfinished"));
        if (atStart) {
            EXPECT_EQ(common::putBackUnfinishedJobs(),
                      std::vector<std::string>{"上次恢复没有完成，数据已还原为恢复之前的状态"});
            EXPECT_EQ(dataOf(dir.path()), before);
        } else {
            // The kept copy is the data before the killed restore, not the half-way mix, which a
            // new copy taken first would have kept instead.
            ASSERT_TRUE(maintenance::restoreArchive(place, manualArchive(), true));
            EXPECT_EQ(dataOf(dir.path() / "zdbf" / "restore_safety").at("rsk/hmc.edb"), "roster v2");
            EXPECT_EQ(dataOf(dir.path() / "zdbf" / "restore_safety").at("hsk/001/pz.edb"), "vouchers v2");
            EXPECT_EQ(dataOf(dir.path()).at("rsk/hmc.edb"), "roster v1");
            EXPECT_EQ(dataOf(dir.path()).at("hsk/001/pz.edb"), "vouchers");
            EXPECT_EQ(dataOf(dir.path()).at("xsk/2027.edb"), "a new year's table");
        }
        EXPECT_FALSE(fs::exists(dir.path() / "restore.unfinished"));
    }
}

TEST_F(RestoreTest, ARestoreKilledWhileCopyingKeepsTheLastSafetyCopyWhole) {
    backUp();
    put("rsk/hmc.edb", "roster v2");
    ASSERT_TRUE(maintenance::restoreArchive(place, manualArchive(), true));
    const auto kept = files(dir.path() / "zdbf" / "restore_safety");
    ASSERT_EQ(kept.at("rsk/hmc.edb"), "roster v2");
    put("rsk/hmc.edb", "roster v3");
    const auto before = dataOf(dir.path());
    ASSERT_TRUE(killtrial::killed(restoreKilledWithin(place, manualArchive(), 30, 60)));
    EXPECT_EQ(files(dir.path() / "zdbf" / "restore_safety"), kept);
    EXPECT_EQ(dataOf(dir.path()), before);
    EXPECT_TRUE(common::putBackUnfinishedJobs().empty());
    EXPECT_EQ(dataOf(dir.path()), before);
    // The next restore takes its copy anew and goes through.
    ASSERT_TRUE(maintenance::restoreArchive(place, manualArchive(), true));
    EXPECT_EQ(files(dir.path() / "zdbf" / "restore_safety").at("rsk/hmc.edb"), "roster v3");
    EXPECT_EQ(topNames(dir.path() / "zdbf"), (std::vector<std::string>{"restore_safety"}));
}

// What a restore or import killed at each of its steps leaves in zdbf, and what the next start
// makes of it: the unpacked archive and a half-made copy go, and the last whole safety copy stays
// where the next restore looks for it, even when it had just been taken aside.
TEST_F(RestoreTest, TheNextStartRemovesWhatAKilledRestoreLeftAndKeepsTheLastWholeSafetyCopy) {
    const struct {
        const char* killed;
        std::vector<std::pair<std::string, std::string>> left;
        std::string safety;  // the safety copy's file after the start
    } cases[] = {
        {"while unpacking", {{"restore/.unpack1/rsk/hmc.edb", "part"}, {"restore_safety/rsk/hmc.edb", "last"}}, "last"},
        {"while copying the data aside",
         {{"restore/rsk/hmc.edb", "incoming"}, {"restore_safety.new/rsk/hmc.edb", "half"},
          {"restore_safety/rsk/hmc.edb", "last"}},
         "last"},
        {"between taking the last copy aside and putting the new one in place",
         {{"restore/rsk/hmc.edb", "incoming"}, {"restore_safety.new/rsk/hmc.edb", "new"},
          {"restore_safety.old/rsk/hmc.edb", "last"}},
         "last"},
        {"before the last copy went", {{"restore/rsk/hmc.edb", "incoming"}, {"restore_safety/rsk/hmc.edb", "new"},
                                       {"restore_safety.old/rsk/hmc.edb", "last"}},
         "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.killed);
        fs::remove_all(dir.path() / "zdbf");
        for (const auto& [rel, bytes] : c.left) put("zdbf/" + rel, bytes);
        EXPECT_TRUE(maintenance::removeUnfinishedJobLeftovers());
        EXPECT_EQ(topNames(dir.path() / "zdbf"), (std::vector<std::string>{"restore_safety"}));
        EXPECT_EQ(files(dir.path() / "zdbf" / "restore_safety"),
                  (std::map<std::string, std::string>{{"rsk/hmc.edb", c.safety}}));
    }
    // A job still marked, which the start could not put back, keeps all it left.
    put("restore.unfinished", "恢复\nF\t1\tunreadable\tgone\n");
    put("zdbf/restore/rsk/hmc.edb", "incoming");
    EXPECT_FALSE(maintenance::removeUnfinishedJobLeftovers());
    EXPECT_TRUE(fs::exists(dir.path() / "zdbf" / "restore" / "rsk" / "hmc.edb"));
}

}  // namespace
