// A child process makes a backup of a small program folder, the manual one into a folder that
// already holds a main.zb or the start-up one into zdbf beside an older main1.zb, or an export
// into a folder that already holds an out.zb, and is killed
// with SIGKILL: right after each of its progress steps in turn, then at seeded random points (a
// step, or a delay that may fall anywhere in its work). After every kill the archive is the old
// one or a whole new one, the program's start-up steps (or, for the manual backup, the next
// backup's or export's check) leave no staging and no partial archive of the killed run (the
// start-up backup's staging goes at the start, before any later backup), and the
// next run into the same place succeeds; a bf or zc the user made in another folder is refused all
// along and never removed.
//
// Set SHOPDESK_CRASH_SEED to repeat a failed batch: its first seed is printed with the failure.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <tuple>

#include "common/core/guarded_replace.h"
#include "common/core/ini_keys.h"
#include "maintenance/core/backup_fixture.h"
#include "maintenance/maintenance.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/zip_archive.h"
#include "support/cheap_flushes.h"
#include "support/kill_batch.h"
#include "support/temp_dir.h"

// Named, since the crash tests of this folder are compiled together.
namespace backupcrash {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPassword = "pw";

enum class Kind { Manual, Startup, Export };

using Tree = std::map<std::string, std::string>;

void put(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// The partial archives a killed compression leaves beside the archive: ours
// (".main.zb.tmpXXXXXX") and the one libzip writes beside it (".main.zb.tmpXXXXXX.YYYYYY"), by name.
std::vector<std::string> partialArchives(const fs::path& archive) {
    std::vector<std::string> out;
    if (!fs::is_directory(archive.parent_path())) return out;
    const std::string prefix = "." + archive.filename().string() + ".tmp";
    for (const auto& e : fs::directory_iterator(archive.parent_path())) {
        const std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0) out.push_back(name);
    }
    return out;
}

bool libzipShaped(const fs::path& archive, const std::string& name) {
    const size_t tail = archive.filename().string().size() + 5;
    return name.size() == tail + 13 && name[tail + 6] == '.';
}

maintenance::BackupPlace placeAt(const std::string& root) {
    maintenance::BackupPlace place;
    place.dataRoot = root;
    place.settingsPassword = kPassword;
    return place;
}

class BackupCrash : public ::testing::TestWithParam<std::tuple<Kind, int>> {
protected:
    // Batch 0 runs with real flushes, the later ones without (cheapflush).
    cheapflush::SkippedFlushes flushes{std::get<1>(GetParam()) > 0};

    void SetUp() override {
        kind = std::get<0>(GetParam());
        // Each run's folder holds the program folder "data", the backup folder "out" beside it
        // and the user's folder "mine".
        templ = dir.path() / "template";
        const fs::path data = templ / "data";
        for (const char* folder : {"rsk", "spk", "hsk"})
            for (const char* table : {"a.edb", "sub/c.edb"})
                put(data / folder / table, std::string(folder) + "/" + table + std::string(2000, 'x'));
        put(data / "lykt" / "pswd.edb", "operators");
        rt::setDataRoot(data.string());
        const maintenance::BackupPlace place = placeAt(data.string());
        ASSERT_TRUE(common::writeIniKey(place.settingsPath(), kPassword, "测试", "键", "值"));
        // The archive from before, of older data.
        fs::create_directories(templ / "out");
        ASSERT_EQ(jobAt(templ.string())([] {}), 0);
        oldArchive = unpack(archiveIn(templ));
        put(data / "spk" / "a.edb", "changed since the last backup");
        // A folder holding a bf and a zc the user made, which no backup or export may take or remove.
        put(templ / "mine" / maintenance::kStagingFolderName / "note.txt", "the user's own");
        put(templ / "mine" / maintenance::kTransferStaging / "note.txt", "the user's own");
        rt::setDataRoot("");
    }

    // Whether the job writes into a folder the user chose, outside the program folder.
    bool outside() const { return kind != Kind::Startup; }
    fs::path archiveIn(const fs::path& run) const {
        if (kind == Kind::Startup) return run / "data" / maintenance::kAutoBackupFolder / maintenance::kStartupArchive;
        return run / "out" / (kind == Kind::Manual ? maintenance::kManualArchive : maintenance::kTransferArchive);
    }
    fs::path archiveFolder(const fs::path& run) const { return archiveIn(run).parent_path(); }
    fs::path stagingOf(const fs::path& run) const {
        return archiveFolder(run) / (kind == Kind::Export ? maintenance::kTransferStaging : maintenance::kStagingFolderName);
    }

    Tree unpack(const fs::path& archive) {
        const fs::path to = dir.path() / ("unpacked" + std::to_string(++unpackCount));
        if (rt::ZipArchive::extract(archive.string(), to.string()) != 1) return {{"unreadable", archive.string()}};
        Tree tree = maintenancetest::files(to);
        fs::remove_all(to);
        // The settings the manual archive carries name the run's own backup folder.
        tree.erase(std::string(maintenance::kSettingsFileName));
        return tree;
    }

    std::string freshRoot(int run) {
        const fs::path root = dir.path() / ("run" + std::to_string(run));
        fs::remove_all(root);
        fs::copy(templ, root, fs::copy_options::recursive);
        return root.string();
    }

    // The backup of the run's program folder, each progress step a probe: 0 when it succeeded.
    killtrial::Job jobAt(const std::string& run) const {
        const Kind k = kind;
        return [k, run](const killtrial::Probe& probe) {
            const std::string root = run + "/data";
            rt::setDataRoot(root);
            const maintenance::Progress progress = [&](int) { probe(); };
            if (k == Kind::Manual)
                return maintenance::runManualBackup(placeAt(root), run + "\\out", progress).result.ok ? 0 : 2;
            if (k == Kind::Export) return maintenance::exportData(placeAt(root), run + "\\out", progress).ok ? 0 : 2;
            return maintenance::runAutoBackup(placeAt(root), maintenance::BackupKind::Startup, progress).ok ? 0 : 2;
        };
    }

    // What the program does first when it opens the run's program folder, in the order it does it.
    std::vector<std::string> startUp(const std::string& run) {
        rt::setDataRoot(run + "/data");
        std::vector<std::string> notices = common::putBackUnfinishedJobs();
        maintenance::removeUnfinishedJobLeftovers();
        rt::removeStrayTempFiles(rt::nativePath(run + "/data"));
        return notices;
    }

    // The user's bf or zc is refused, and stays.
    void expectTheUsersFolderRefused(const std::string& run) {
        rt::setDataRoot(run + "/data");
        const maintenance::BackupPlace place = placeAt(run + "/data");
        const common::RuleResult refused = kind == Kind::Manual ? maintenance::runManualBackup(place, run + "\\mine").result
                                                                : maintenance::exportData(place, run + "\\mine");
        EXPECT_EQ(refused.message(), maintenance::kWrongFolder);
        expectTheUsersStagingsThere(run);
    }
    void expectTheUsersStagingsThere(const fs::path& run) {
        for (const char* staging : {maintenance::kStagingFolderName, maintenance::kTransferStaging})
            EXPECT_TRUE(fs::exists(run / "mine" / staging / "note.txt")) << staging;
    }
    const char* jobName() const {
        return kind == Kind::Manual ? "manual backup" : kind == Kind::Export ? "export" : "start-up backup";
    }

    Kind kind = Kind::Manual;
    testsupport::TempDir dir;
    fs::path templ;
    Tree oldArchive;
    int unpackCount = 0;
};

TEST_P(BackupCrash, AKilledBackupLeavesTheOldArchiveOrAWholeNewOneAndNothingInTheWay) {
    const std::string first = freshRoot(0);
    int probes = 0;
    ASSERT_EQ(jobAt(first)([&] { ++probes; }), 0);
    rt::setDataRoot("");
    const Tree newArchive = unpack(archiveIn(first));
    ASSERT_NE(newArchive, oldArchive);
    ASSERT_EQ(newArchive.at("spk/a.edb"), "changed since the last backup");
    const long jobUs = killtrial::undisturbedMicroseconds(jobAt(freshRoot(0)));
    ASSERT_GT(jobUs, 0);

    const int batch = std::get<1>(GetParam());
    killtrial::Batch b;
    b.batch = batch;
    b.probes = probes;
    b.jobUs = jobUs;
    b.firstSeed = 20261218u + 1000u * static_cast<unsigned>(kind) + static_cast<unsigned>(batch * 200);
    // Batch 0 kills after each step first, with real flushes, so a few random kills more suffice.
    b.kills = batch == 0 ? 10 : 30;
    b.maxRuns = 3 * b.kills;
    int stagingsLeft = 0, partialsLeft = 0, libzipPartials = 0, asOld = 0, asNew = 0;
    int runs = 0;
    const auto check = [&](const std::string& runText) {
        // What the killed job left is read and cleared as the program would; the flushes of that
        // are no part of the trial.
        const cheapflush::SkippedFlushes noFlushes(true);
        const fs::path run(runText);
        const Tree archive = unpack(archiveIn(run));
        EXPECT_TRUE(archive == oldArchive || archive == newArchive) << "the archive is neither the old nor a whole new one";
        (archive == oldArchive ? asOld : asNew) += 1;
        const std::vector<std::string> partials = partialArchives(archiveIn(run));
        partialsLeft += !partials.empty();
        for (const std::string& name : partials) libzipPartials += libzipShaped(archiveIn(run), name);
        const fs::path staging = stagingOf(run);
        stagingsLeft += fs::exists(staging);

        // The staging in the user's folder goes at the next start, or at the next run's check, of
        // any folder, whichever comes first; the user's own bf or zc never does.
        if (outside() && ++runs % 2 == 0) {
            expectTheUsersFolderRefused(runText);
            EXPECT_FALSE(fs::exists(staging)) << "the next backup's check left the staging";
        }
        EXPECT_TRUE(startUp(runText).empty()) << "a backup changes no data, so the start has nothing to say";
        expectTheUsersStagingsThere(run);
        for (const auto& e : fs::directory_iterator(run / "data"))
            EXPECT_NE(e.path().extension(), ".unfinished") << e.path();
        // The staging, a whole copy of the data, goes at the next start, with automatic backups
        // off as well.
        EXPECT_FALSE(fs::exists(staging)) << "the start left the staging";
        if (outside()) {
            expectTheUsersFolderRefused(runText);
        } else {
            // Inside the program folder, the start clears the partial archives.
            EXPECT_EQ(partialArchives(archiveIn(run)), std::vector<std::string>{});
        }

        // The next backup into the same place goes through and leaves nothing beside its archive.
        ASSERT_EQ(jobAt(runText)([] {}), 0) << "the next backup failed";
        EXPECT_EQ(unpack(archiveIn(run)), newArchive);
        EXPECT_EQ(partialArchives(archiveIn(run)), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(staging));
        struct stat st {};
        ASSERT_EQ(::stat(archiveIn(run).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        rt::setDataRoot("");
    };
    const killtrial::BatchTally t = killtrial::runBatch(
        b, [&](int run) { return freshRoot(run); },
        [&](const std::string& root, killtrial::KillPoint point) { return killtrial::runInChild(jobAt(root), point); },
        check);
    rt::setDataRoot("");
    if (batch == 0) {
        // Killed after each step in turn, some runs die while the archive is packed and some
        // while the staging stands: what these trials are about.
        EXPECT_GT(libzipPartials, 0);
        EXPECT_GT(stagingsLeft, 0);
    }
    std::cout << "[          ] " << jobName() << " batch " << batch
              << " (the job " << jobUs / 1000 << " ms, " << probes << " steps): " << t.runs << " runs, " << t.killed
              << " killed; " << stagingsLeft << " left a staging, " << partialsLeft << " partial archives ("
              << libzipPartials << " libzip's); " << asOld << " old archive, " << asNew << " new\n";
}

INSTANTIATE_TEST_SUITE_P(Trials, BackupCrash,
                         ::testing::Combine(::testing::Values(Kind::Manual, Kind::Startup, Kind::Export),
                                            ::testing::Range(0, 2)),
                         [](const auto& info) {
                             const Kind k = std::get<0>(info.param);
                             return std::string(k == Kind::Manual ? "manualbackup" : k == Kind::Export ? "export" : "autobackup") +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace backupcrash
