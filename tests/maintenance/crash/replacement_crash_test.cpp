// A child process restores main.zb, or imports out.zb, over a small program folder and is killed
// with SIGKILL at a seeded random point: at one of the job's progress steps or after a random
// delay that may fall anywhere in its work. The program's start-up steps then run as they do when
// the folder opens next, and after every kill the data is wholly as before the job or wholly as
// after it, with no mark of a job begun and no temporary file left anywhere, no unpacked archive
// nor half-made safety copy in zdbf, and a whole safety copy there: the one from the restore
// before, or the job's own.
//
// The trials of each job are split into batches, each a test of its own, so that each stays
// short on a small, busy machine. Set SHOPDESK_CRASH_SEED to repeat a failed batch: its first
// seed is printed with the failure.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <tuple>

#include "common/core/guarded_replace.h"
#include "common/core/ini_keys.h"
#include "maintenance/maintenance.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "support/cheap_flushes.h"
#include "support/kill_trial.h"
#include "support/temp_dir.h"
#include "support/test_seed.h"

namespace {

namespace fs = std::filesystem;

// Each batch runs until this many children were killed (a timed kill may come after the job
// ended): four batches make 200 kills of each job. Half the runs stop at a probe, which always
// kills, so the runs a batch needs stay far below its bound.
constexpr int kBatches = 4;
constexpr int kKillsPerBatch = 50;
constexpr int kMaxRunsPerBatch = 150;
constexpr const char* kPassword = "pw";

enum class Job { Restore, Import };

using Tree = std::map<std::string, std::string>;

void put(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Every file of a folder but the backup folder zdbf at its top, by relative name with "/".
Tree dataFiles(const fs::path& root) {
    Tree out;
    if (!fs::is_directory(root)) return out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = it->path().lexically_relative(root).generic_string();
        if (rel == maintenance::kAutoBackupFolder) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file()) continue;
        std::ifstream in(it->path(), std::ios::binary);
        out[rel] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

// Files a job leaves behind only when it never finished: its mark, temporary files, the unpacked
// archive and a safety copy being made or taken aside.
std::vector<std::string> leftovers(const fs::path& root) {
    std::vector<std::string> out;
    const fs::path zdbf = root / maintenance::kAutoBackupFolder;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& path = it->path();
        const std::string name = path.filename().string();
        const bool marker = path.parent_path() == root && path.extension() == ".unfinished";
        const bool temp = name.size() > 1 && name[0] == '.' && name.find(".tmp") != std::string::npos;
        const bool work = path.parent_path() == zdbf &&
                          (name == "restore" || name == "restore_safety.new" || name == "restore_safety.old");
        if (marker || temp || work) out.push_back(path.lexically_relative(root).generic_string());
        if (work) it.disable_recursion_pending();
    }
    return out;
}

fs::path safetyCopy(const fs::path& root) { return root / maintenance::kAutoBackupFolder / "restore_safety"; }

maintenance::BackupPlace placeAt(const std::string& root) {
    maintenance::BackupPlace place;
    place.dataRoot = root;
    place.settingsPassword = kPassword;
    return place;
}

class ReplacementCrash : public ::testing::TestWithParam<std::tuple<Job, int>> {
protected:
    // Batch 0 runs with real flushes, the later ones without (cheapflush).
    cheapflush::SkippedFlushes flushes{std::get<1>(GetParam()) > 0};
    void SetUp() override {
        job = std::get<0>(GetParam());
        templ = dir.path() / "template";
        archives = dir.path() / "archives";
        fs::create_directories(archives);
        // What the archive brings: three small tables in each data folder, two in some
        // subfolders, the operators and the settings.
        for (const auto& folder : maintenance::transferFolders(placeAt(""))) {
            for (const char* table : {"a.edb", "b.edb", "sub/c.edb"})
                put(templ / folder / table, "new " + folder + "/" + table + std::string(300, 'n'));
        }
        put(templ / "dzk" / "dz.edb", "new reconciliation");
        put(templ / "cgk" / "only_new.edb", "a table the archive adds");
        rt::setDataRoot(templ.string());
        const maintenance::BackupPlace place = placeAt(templ.string());
        ASSERT_TRUE(common::writeIniKey(place.settingsPath(), kPassword, "测试", "键", "新"));
        if (job == Job::Restore)
            ASSERT_TRUE(maintenance::runManualBackup(place, archives.string()).result);
        else
            ASSERT_TRUE(maintenance::exportData(place, archives.string()));
        // The data before the job: every file changed, one gone that the archive brings back,
        // one the archive lacks (which stays).
        for (auto& [rel, bytes] : dataFiles(templ)) {
            if (rel == maintenance::kSettingsFileName) continue;
            put(templ / rel, "old" + bytes.substr(3));
        }
        fs::remove(templ / "cgk" / "only_new.edb");
        put(templ / "khk" / "only_old.edb", "a table the archive lacks");
        ASSERT_TRUE(common::writeIniKey(place.settingsPath(), kPassword, "测试", "键", "旧"));
        fs::remove_all(templ / maintenance::kAutoBackupFolder);
        // The safety copy an earlier restore left, which a job replaces only by a whole new one.
        put(safetyCopy(templ) / "khk" / "a.edb", "an earlier restore's safety copy");
        rt::setDataRoot("");
    }

    std::string freshRoot(int run) {
        const fs::path root = dir.path() / ("run" + std::to_string(run));
        fs::remove_all(root);
        fs::copy(templ, root, fs::copy_options::recursive);
        return root.string();
    }

    // The job over the folder, each progress step a probe: 0 when it succeeded.
    killtrial::Job jobAt(const std::string& root) const {
        const Job kind = job;
        const std::string from = archives.string();
        return [kind, root, from](const killtrial::Probe& probe) {
            rt::setDataRoot(root);
            const maintenance::BackupPlace place = placeAt(root);
            const maintenance::Progress progress = [&](int) { probe(); };
            if (kind == Job::Restore)
                return maintenance::restoreArchive(place, from + "\\" + maintenance::kManualArchive, true, progress).ok
                           ? 0 : 2;
            maintenance::StagedArchive staged = maintenance::stageImport(place, from, progress);
            if (!staged.result) return 2;
            return maintenance::applyImport(place, staged, true, progress).ok ? 0 : 2;
        };
    }

    // What the program does first when it opens the folder, in the order it does it.
    std::vector<std::string> startUp(const std::string& root) {
        rt::setDataRoot(root);
        std::vector<std::string> notices = common::putBackUnfinishedJobs();
        maintenance::removeUnfinishedJobLeftovers();
        rt::removeStrayTempFiles(rt::nativePath(root));
        rt::setDataRoot("");
        return notices;
    }

    Job job = Job::Restore;
    testsupport::TempDir dir;
    fs::path templ, archives;
};

TEST_P(ReplacementCrash, AKilledJobLeavesTheDataWhollyAsBeforeOrWhollyAsAfter) {
    const Tree before = dataFiles(templ);

    // One undisturbed run gives the data after the job, how many probes it passes and how long it
    // takes, so the kills spread over the whole of it.
    const std::string first = freshRoot(0);
    int probes = 0;
    ASSERT_EQ(jobAt(first)([&] { ++probes; }), 0);
    EXPECT_TRUE(startUp(first).empty());
    const Tree after = dataFiles(first);
    ASSERT_NE(after, before);
    ASSERT_EQ(after.at("khk/only_old.edb"), "a table the archive lacks");
    ASSERT_EQ(after.count("cgk/only_new.edb"), 1u);
    ASSERT_EQ(after.at("rsk/a.edb").substr(0, 3), "new");
    const Tree safetyBefore = dataFiles(safetyCopy(templ));
    const Tree safetyAfter = dataFiles(safetyCopy(first));
    ASSERT_NE(safetyAfter, safetyBefore);
    ASSERT_EQ(leftovers(first), std::vector<std::string>{});
    const long jobUs = killtrial::undisturbedMicroseconds(jobAt(freshRoot(0)));
    ASSERT_GT(jobUs, 0);

    const int batch = std::get<1>(GetParam());
    // The batch's first seed; the variable replaces it, so a failed batch runs again as it ran.
    const unsigned base = testsupport::testSeed(
        (job == Job::Restore ? 20261216u : 20261217u) + static_cast<unsigned>(batch * kMaxRunsPerBatch),
        "SHOPDESK_CRASH_SEED");
    int asBefore = 0, asAfter = 0, killed = 0, putBack = 0;
    int run = 1;
    const killtrial::TrialServer server(
        [&](const std::string& root, killtrial::KillPoint point) { return killtrial::runInChild(jobAt(root), point); });
    for (; killed < kKillsPerBatch && run <= kMaxRunsPerBatch; ++run) {
        const unsigned seed = base + static_cast<unsigned>(run);
        SCOPED_TRACE("run " + std::to_string(run) + " of " + testsupport::seedTrace(base, "SHOPDESK_CRASH_SEED"));
        std::mt19937 rng(seed);
        const std::string root = freshRoot(run);
        const int status = server(root, killtrial::drawKillPoint(rng, probes, jobUs));
        ASSERT_TRUE(killtrial::killed(status) || killtrial::finished(status)) << "status " << status;
        if (killtrial::killed(status)) ++killed;
        putBack += static_cast<int>(startUp(root).size());
        const Tree now = dataFiles(root);
        EXPECT_TRUE(now == before || now == after) << "the data is half old, half new";
        EXPECT_EQ(leftovers(root), std::vector<std::string>{});
        const Tree safety = dataFiles(safetyCopy(root));
        if (now == after)
            EXPECT_TRUE(safety == safetyAfter) << "the data was replaced without its whole safety copy";
        else
            EXPECT_TRUE(safety == safetyBefore || safety == safetyAfter) << "no whole safety copy";
        if (::testing::Test::HasFailure()) return;
        (now == before ? asBefore : asAfter) += 1;
        fs::remove_all(root);
    }
    EXPECT_EQ(killed, kKillsPerBatch);
    std::cout << "[          ] " << (job == Job::Restore ? "restore" : "import") << " batch " << batch << " (the job "
              << jobUs / 1000 << " ms, " << probes << " steps): " << run - 1 << " runs, " << killed << " killed, "
              << putBack << " put back at start-up; " << asBefore << " as before, " << asAfter << " as after, 0 mixed\n";
}

INSTANTIATE_TEST_SUITE_P(Trials, ReplacementCrash,
                         ::testing::Combine(::testing::Values(Job::Restore, Job::Import),
                                            ::testing::Range(0, kBatches)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Job::Restore ? "restore" : "import") +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
