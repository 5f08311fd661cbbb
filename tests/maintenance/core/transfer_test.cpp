// Export into out.zb and import from it, over a program folder of the fixture's.

#include "backup_fixture.h"

namespace {

using namespace maintenancetest;

// exportAll, or makeArchive on archive(), has to fill target before import runs, as import looks
// for out.zb in that same folder.
class TransferTest : public BackupTest {
protected:
    std::string archive() { return target.file("out.zb"); }
    // A failed ASSERT returns only from this helper, so the calling test goes on after it.
    void exportAll() {
        const auto done = maintenance::exportData(place, target.str());
        ASSERT_TRUE(done) << done.message();
    }
    // The whole import, with or without the user data when the archive holds them.
    common::RuleResult import(bool withUserData) {
        maintenance::StagedArchive staged = maintenance::stageImport(place, target.str());
        // A refused staging never reaches applyImport. The caller gets one result from either
        // stage and can't tell which of them refused.
        if (!staged.result) return staged.result;
        return maintenance::applyImport(place, staged, withUserData);
    }
};

// Sorted so that the comparison doesn't depend on the order in which transferFolders lists the
// names.
std::vector<std::string> sortedTransferFolders(const maintenance::BackupPlace& place) {
    auto names = maintenance::transferFolders(place);
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(TransferTest, TheExportHoldsTheTwelveFoldersAndNothingElse) {
    // Neither dzk nor zdbf may travel. For zdbf only the comparison of the archive's top names
    // shows it.
    put("dzk/dz.edb", "reconciliation");
    put("zdbf/main1.zb", "a backup");
    std::vector<int> seen;
    const auto done = maintenance::exportData(place, target.str(), [&](int p) { seen.push_back(p); });
    ASSERT_TRUE(done) << done.message();
    EXPECT_EQ(done.message(), "数据导出到" + target.str() + "成功");
    // Equality catches a missing folder as well as an extra one. It includes jgk, which holds no
    // file and so needs an entry of its own in the archive.
    EXPECT_EQ(archiveTop(archive()), sortedTransferFolders(place));
    const auto inside = archiveFiles(archive());
    EXPECT_EQ(inside.at("rsk/hmc.edb"), "roster v1");
    EXPECT_EQ(inside.at("spk/sub/deep.txt"), "deep");
    EXPECT_EQ(inside.at("lykt/pswd.edb"), "operators");
    for (const auto& [name, bytes] : inside) {
        // With a start position of 0, rfind returns 0 only for a name that begins with the prefix;
        // spk/jgk/x would pass.
        EXPECT_NE(name.rfind("jgk/", 0), 0u) << "jgk is absent here, so it is staged empty: " << name;
        EXPECT_NE(name.rfind("dzk/", 0), 0u) << name;
    }
    EXPECT_EQ(inside.count("lykt.ini"), 0u);
    // The staging folder goes; only the archive is left.
    EXPECT_EQ(topNames(target.path()), std::vector<std::string>{"out.zb"});
    // Calling back() on an empty vector is undefined, so the test stops here if no progress was
    // reported. Repeated values such as 40, 40, 100 pass; 40, 30 would not.
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 100);
}

TEST_F(TransferTest, FoldersInsideTheDataOrHoldingZcAreRefused) {
    ASSERT_TRUE(rt::createFolder(target.file("zc")));
    ASSERT_TRUE(rt::createFolder(at("jgk/sub")));
    // With an archive in spk, the import row for spk can't be refused merely for finding no
    // out.zb.
    put("spk/out.zb", "an archive inside the goods");
    const struct {
        std::string folder;
        bool exporting;
        const char* message;
    } cases[] = {
        {"", true, maintenance::kNoExportFolder},
        {"", false, maintenance::kNoImportFolder},
        {at("spk"), true, maintenance::kWrongFolder},
        {at("spk"), false, maintenance::kWrongFolder},
        {at("jgk/sub"), true, maintenance::kWrongFolder},
        {at("lykt"), true, maintenance::kWrongFolder},
        {at("dzk"), true, maintenance::kWrongFolder},
        {at("zdbf"), false, maintenance::kWrongFolder},
        {target.str(), true, maintenance::kWrongFolder},    // holds zc
        {target.str(), false, maintenance::kWrongFolder},   // holds no out.zb
    };
    // Taken once the folders and the archive above are in place, and compared after the last row,
    // so a write by any refused call shows, though not which row made it.
    const auto before = files(dir.path());
    for (const auto& c : cases) {
        const auto r = c.exporting ? maintenance::exportData(place, c.folder)
                                   : maintenance::stageImport(place, c.folder).result;
        EXPECT_FALSE(r) << c.folder << " " << c.exporting;
        EXPECT_EQ(r.message(), c.message) << c.folder << " " << c.exporting;
    }
    EXPECT_EQ(files(dir.path()), before);
    EXPECT_EQ(topNames(target.path()), std::vector<std::string>{"zc"});
}

TEST_F(TransferTest, TheImportBringsTheDataAndTheOperatorsOnlyWhenAsked) {
    exportAll();
    // Three cases after the export: a file the archive also holds, the operators' file, and a file
    // the archive lacks, which must survive because the import doesn't empty the folder.
    put("rsk/hmc.edb", "roster v2");
    put("lykt/pswd.edb", "this installation's operators");
    put("xsk/2027.edb", "a new year's table");
    {
        maintenance::StagedArchive staged = maintenance::stageImport(place, target.str());
        ASSERT_TRUE(staged.result) << staged.result.message();
        EXPECT_TRUE(staged.holds("lykt"));
        // The capitals check that the lookup ignores case, and jgk that a folder archived empty
        // still counts as held. The import then creates it in the data.
        EXPECT_TRUE(staged.holds("JGK"));
        const auto done = maintenance::applyImport(place, staged, false);
        ASSERT_TRUE(done) << done.message();
        EXPECT_EQ(done.message(), maintenance::kImportDone);
        EXPECT_TRUE(staged.folder.empty());
    }
    auto now = files(dir.path());
    EXPECT_EQ(now.at("rsk/hmc.edb"), "roster v1");
    EXPECT_EQ(now.at("lykt/pswd.edb"), "this installation's operators");
    EXPECT_EQ(now.at("xsk/2027.edb"), "a new year's table");
    EXPECT_TRUE(fs::is_directory(dir.path() / "jgk"));
    EXPECT_FALSE(fs::exists(dir.path() / "zdbf" / "restore"));
    // What the import replaced is kept aside, as a restore keeps it.
    EXPECT_EQ(files(dir.path() / "zdbf" / "restore_safety").at("rsk/hmc.edb"), "roster v2");
    // The archive stays where it was, under its own name.
    EXPECT_EQ(topNames(target.path()), std::vector<std::string>{"out.zb"});

    // The same archive serves a second time, now with the user data, so only this run replaces the
    // operators.
    ASSERT_TRUE(import(true));
    EXPECT_EQ(files(dir.path()).at("lykt/pswd.edb"), "operators");
}

TEST_F(TransferTest, AnArchiveWithAnEscapingOrForeignEntryWritesNothing) {
    // The first two rows pair an acceptable entry with a bad one: the whole archive must be
    // refused, not just the bad entry skipped.
    const struct {
        const char* label;
        std::vector<Entry> entries;
    } cases[] = {
        {"parent entry", {{"rsk/hmc.edb", "bad"}, {"../x", "escape"}}},
        {"settings file", {{"rsk/hmc.edb", "bad"}, {"lykt.ini", "bad"}}},
        {"reconciliation folder", {{"dzk/dz.edb", "bad"}}},
        {"a transfer folder as a file", {{"spk", "bad"}}},
        {"no data folder at all", {{"./", ""}}},
    };
    for (const auto& c : cases) {
        makeArchive(archive(), c.entries);
        const auto before = files(dir.path());
        const auto done = import(true);
        EXPECT_FALSE(done) << c.label;
        EXPECT_EQ(done.message(), maintenance::kImportFailed) << c.label;
        EXPECT_EQ(files(dir.path()), before) << c.label;
        // Unpacked in a folder directly under zdbf, ../x would land here.
        EXPECT_FALSE(fs::exists(dir.path() / "zdbf" / "x")) << c.label;
    }

    // A staging that holds none of the allowed folders is no import, whatever unpacked it.
    maintenance::StagedArchive empty;
    // Filled by hand without stageImport, so the refusal has to come from applyImport itself.
    empty.folder = target.file("empty_staging");
    ASSERT_TRUE(fs::create_directories(rt::nativePath(empty.folder)));
    const auto before = files(dir.path());
    const auto done = maintenance::applyImport(place, empty, true);
    EXPECT_FALSE(done);
    EXPECT_EQ(done.message(), maintenance::kImportFailed);
    EXPECT_EQ(files(dir.path()), before);
}

TEST_F(TransferTest, AStagedImportThatIsNotAppliedLeavesNothingBehind) {
    exportAll();
    put("rsk/hmc.edb", "roster v2");
    {
        maintenance::StagedArchive staged = maintenance::stageImport(place, target.str());
        ASSERT_TRUE(staged.result);
        // Checked while staged is alive, since leaving the block destroys it with no applyImport
        // called. Without this, the check after the block could pass with nothing ever staged.
        EXPECT_TRUE(fs::is_directory(rt::nativePath(staged.folder)));
    }
    EXPECT_FALSE(fs::exists(dir.path() / "zdbf" / "restore"));
    // The archive holds roster v1, so v2 here shows that staging alone changes no data.
    EXPECT_EQ(files(dir.path()).at("rsk/hmc.edb"), "roster v2");
}

}  // namespace
