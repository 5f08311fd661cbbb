// A child process runs one of the data cleanup's whole-data jobs over a small program folder (the
// blank database, the template database, or 清理库恢复 putting the cleanup backup qlk back) and is
// killed with SIGKILL: at a seeded random point (one of the job's progress steps, or after a random
// delay that may fall anywhere in its work), or right after each rename an undisturbed run makes.
// The program's start-up steps then run as they do when the folder opens next. After every kill
// the data is wholly as before the job or wholly as after it, every table opens, qlk is never a
// copy of a half-done state, nothing but cold journals is left beside the data, and where the
// next start put a killed job back, the job run again succeeds.
//
// The random trials of each job are split into batches, each a test of its own, so that each
// stays short on a small, busy machine. Set SHOPDESK_CRASH_SEED to repeat a failed batch: its
// first seed is printed with the failure.

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <tuple>

#include "common/core/guarded_replace.h"
#include "common/core/module_context.h"
#include "maintenance/core/data_cleanup.h"
#include "maintenance/maintenance.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "support/cheap_flushes.h"
#include "support/kill_trial.h"
#include "support/temp_dir.h"
#include "support/test_seed.h"

// Every rename the program makes goes through these two calls of the C library: this binary's
// own definitions count them, and a child armed to die after its n-th rename kills itself there.
namespace cleanupcrash {
namespace {
int renamesSeen = 0;
int killAfterRename = 0;

int afterRename(int rc) {
    if (rc == 0 && ++renamesSeen == killAfterRename) kill(getpid(), SIGKILL);
    return rc;
}
}  // namespace
}  // namespace cleanupcrash

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) noexcept {
    return cleanupcrash::afterRename(static_cast<int>(syscall(SYS_renameat2, fromDir, from, toDir, to, flags)));
}

extern "C" int rename(const char* from, const char* to) noexcept {
    return cleanupcrash::afterRename(static_cast<int>(syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0)));
}

namespace cleanupcrash {
namespace {

namespace fs = std::filesystem;

// Each batch runs until this many children were killed (a timed kill may come after the job
// ended): two batches make 100 kills of each job.
constexpr int kBatches = 2;
constexpr int kKillsPerBatch = 50;
constexpr int kMaxRunsPerBatch = 150;
constexpr const char* kPassword = "pw";

enum class Job { Restore, Blank, Template };

const char* jobName(Job job) {
    switch (job) {
    case Job::Restore: return "qlkrestore";
    case Job::Blank: return "blank";
    case Job::Template: return "template";
    }
    return "";
}

using Tree = std::map<std::string, std::string>;

void put(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

bool isCompanion(const std::string& name) {
    for (const char* c : {"-journal", "-wal", "-shm"})
        if (name.size() > std::string(c).size() && name.compare(name.size() - std::string(c).size(), std::string::npos, c) == 0)
            return true;
    return false;
}

// A small table of one text field with the given names.
void table(const fs::path& file, const std::vector<std::string>& names) {
    fs::create_directories(file.parent_path());
    rt::TableSession s;
    ASSERT_TRUE(s.createTable(file.string(), {{"名称", rt::FieldKind::Text, 40}})) << s.lastError();
    ASSERT_TRUE(s.open(file.string(), ""));
    ASSERT_TRUE(s.setPassword(kPassword));
    for (const std::string& n : names) {
        ASSERT_TRUE(s.appendBlank());
        ASSERT_TRUE(s.replace({{"名称", rt::Value(n)}}));
    }
    s.closeAll();
}

// A table's records as text, or a mark that it does not open.
std::string records(const fs::path& file) {
    rt::TableSession s;
    if (!s.open(file.string(), kPassword)) return "<unreadable>";
    std::string out = "table:";
    for (bool more = s.first(); more && !s.isPastEnd(); more = s.next())
        for (int i = 1; i <= s.fieldCount(); ++i) out += s.read(i).text() + "|";
    s.closeAll();
    return out;
}

// Every file below the folder by relative name with "/", a table by its records, anything else
// by its bytes; journals beside the tables are the table layer's own and left out.
Tree contents(const fs::path& folder) {
    Tree out;
    if (!fs::is_directory(folder)) return out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file() || isCompanion(e.path().filename().string())) continue;
        const std::string rel = e.path().lexically_relative(folder).generic_string();
        if (e.path().extension() == ".edb") {
            out[rel] = records(e.path());
        } else {
            std::ifstream in(e.path(), std::ios::binary);
            out[rel] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return out;
}

// The data folders of the program folder, as one tree.
Tree dataFiles(const fs::path& root) {
    Tree out;
    for (const std::string& folder : maintenance::dataFolders())
        for (auto& [rel, bytes] : contents(root / folder)) out[folder + "/" + rel] = bytes;
    return out;
}

// What a job leaves behind only when it never finished: a mark, a temporary file, the safety copy.
std::vector<std::string> leftovers(const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string name = e.path().filename().string();
        const bool top = e.path().parent_path() == root;
        const bool marker = top && e.path().extension() == ".unfinished";
        const bool temp = name.size() > 1 && name[0] == '.' && name.find(".tmp") != std::string::npos;
        const bool safety = top && name == maintenance::kRestoreSafetyFolder;
        if (marker || temp || safety) out.push_back(e.path().lexically_relative(root).generic_string());
    }
    return out;
}

class CleanupCrash : public ::testing::Test {
protected:
    void makeTemplate(Job kind) {
        job = kind;
        templ = dir.path() / "template";
        // Each data folder holds a note, and three of them a table; gzk a month's salary file,
        // which the blank database removes; the cleanup backup qlk an older state of every folder,
        // and a file the data lacks. Few tables keep each trial cheap.
        for (const std::string& folder : maintenance::dataFolders()) {
            put(templ / folder / "note.txt", "data " + folder);
            put(templ / "qlk" / folder / "note.txt", "qlk " + folder);
        }
        for (const char* folder : {"hsk", "khk", "spk"}) {
            table(templ / folder / "t.edb", {std::string(folder) + " 一", std::string(folder) + " 二"});
            table(templ / "qlk" / folder / "t.edb", {std::string("qlk ") + folder});
        }
        put(templ / "gzk" / "202601", "salaries of January");
        put(templ / "qlk" / "xsk" / "only_qlk.txt", "a file only the cleanup backup has");
        // The templates: a table and a file, the sales bills also becoming the purchase bills.
        table(templ / "ys" / "xsk" / "tpl.edb", {"模板单据"});
        put(templ / "ys" / "spk" / "tpl.txt", "template goods");
    }

    std::string freshRoot(int run) {
        const fs::path root = dir.path() / ("run" + std::to_string(run));
        fs::remove_all(root);
        fs::copy(templ, root, fs::copy_options::recursive);
        return root.string();
    }

    // The job over the program folder, in this process: 0 when it succeeded.
    static int runJob(Job kind, const std::string& root, const killtrial::Probe& probe) {
        rt::setDataRoot(root);
        const maintenance::CleanupPlaces places = maintenance::cleanupPlacesOf(common::ModuleContext{}, "");
        const maintenance::CleanupProgress progress = [&](int) { probe(); };
        common::RuleResult r;
        switch (kind) {
        case Job::Restore: r = maintenance::restoreCleanupBackup(places, progress); break;
        case Job::Blank: r = maintenance::makeBlankDatabase(places, kPassword, progress); break;
        case Job::Template: r = maintenance::loadTemplateDatabase(places, kPassword, progress); break;
        }
        rt::setDataRoot("");
        return r.ok ? 0 : 2;
    }

    // The job for a child, which dies at its probe or after its n-th rename.
    killtrial::Job jobAt(const std::string& root, int renameToDieAfter = 0) const {
        const Job kind = job;
        return [kind, root, renameToDieAfter](const killtrial::Probe& probe) {
            renamesSeen = 0;
            killAfterRename = renameToDieAfter;
            return runJob(kind, root, probe);
        };
    }

    // What the program does first when it opens the folder, in the order it does it.
    static void startUp(const std::string& root) {
        rt::setDataRoot(root);
        common::putBackUnfinishedJobs();
        maintenance::removeUnfinishedJobLeftovers();
        rt::removeStrayTempFiles(rt::nativePath(root));
        rt::setDataRoot("");
    }

    // The undisturbed job: the data and qlk after it, its probes and how long it takes.
    void measure() {
        before = dataFiles(templ);
        backupBefore = contents(templ / "qlk");
        const std::string first = freshRoot(0);
        renamesSeen = 0;
        ASSERT_EQ(runJob(job, first, [&] { ++probes; }), 0);
        renames = renamesSeen;
        startUp(first);
        after = dataFiles(first);
        backupAfter = contents(first / fs::path("qlk"));
        ASSERT_NE(after, before);
        ASSERT_NE(backupAfter, backupBefore);
        ASSERT_EQ(leftovers(first), std::vector<std::string>{});
        for (const auto& [rel, text] : after) ASSERT_NE(text, "<unreadable>") << rel;
        jobUs = killtrial::undisturbedMicroseconds(jobAt(freshRoot(0)));
        ASSERT_GT(jobUs, 0);
    }

    // After the child's end and the next start: wholly before or wholly after, qlk wholly one of
    // the two it may be beside that, nothing left over, and the job run again from before succeeds.
    // True when the data was as before.
    bool check(const std::string& root) {
        // A retry is tried wherever the next start had a killed job to put back.
        const bool begun = fs::exists(fs::path(root) / "cleanup.unfinished");
        startUp(root);
        const Tree now = dataFiles(root);
        const Tree backup = contents(fs::path(root) / "qlk");
        const bool asBefore = now == before;
        EXPECT_TRUE(asBefore || now == after) << "the data is half old, half new";
        for (const auto& [rel, text] : now) EXPECT_NE(text, "<unreadable>") << rel;
        if (asBefore)
            EXPECT_TRUE(backup == backupBefore) << "the cleanup backup changed while the data did not";
        else
            EXPECT_TRUE(backup == backupAfter) << "the data was replaced but the cleanup backup is not whole";
        EXPECT_EQ(leftovers(root), std::vector<std::string>{});
        if (begun && asBefore && !::testing::Test::HasFailure()) {
            ++retries;
            EXPECT_EQ(runJob(job, root, [] {}), 0) << "the job run again failed";
            EXPECT_TRUE(dataFiles(root) == after) << "the job run again left other data";
            EXPECT_TRUE(contents(fs::path(root) / "qlk") == backupAfter) << "the job run again left another backup";
        }
        return asBefore;
    }

    Job job = Job::Restore;
    testsupport::TempDir dir;
    fs::path templ;
    Tree before, after, backupBefore, backupAfter;
    int probes = 0, renames = 0, retries = 0;
    long jobUs = 0;
};

// Batch 0 runs with real flushes, the later ones without (cheapflush).
class CleanupKillTrials : public CleanupCrash, public ::testing::WithParamInterface<std::tuple<Job, int>> {
protected:
    cheapflush::SkippedFlushes flushes{std::get<1>(GetParam()) > 0};
};

TEST_P(CleanupKillTrials, AKilledJobLeavesTheDataWhollyAsBeforeOrWhollyAsAfter) {
    makeTemplate(std::get<0>(GetParam()));
    measure();
    if (HasFatalFailure()) return;

    const int batch = std::get<1>(GetParam());
    // The batch's first seed; the variable replaces it, so a failed batch runs again as it ran.
    const unsigned base = testsupport::testSeed(
        20261219u + static_cast<unsigned>(job) * 1000u + static_cast<unsigned>(batch * kMaxRunsPerBatch),
        "SHOPDESK_CRASH_SEED");
    int asBefore = 0, asAfter = 0, killed = 0;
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
        (check(root) ? asBefore : asAfter) += 1;
        if (HasFailure()) return;
        fs::remove_all(root);
    }
    EXPECT_EQ(killed, kKillsPerBatch);
    std::cout << "[          ] " << jobName(job) << " batch " << batch << " (the job " << jobUs / 1000 << " ms, "
              << probes << " steps): " << run - 1 << " runs, " << killed << " killed; " << asBefore
              << " as before, " << asAfter << " as after, 0 mixed; " << retries << " retried\n";
}

INSTANTIATE_TEST_SUITE_P(Trials, CleanupKillTrials,
                         ::testing::Combine(::testing::Values(Job::Restore, Job::Blank, Job::Template),
                                            ::testing::Range(0, kBatches)),
                         [](const auto& info) {
                             return jobName(std::get<0>(info.param)) + std::to_string(std::get<1>(info.param));
                         });

// Without real flushes: the first batch of random kills of each job has them.
class CleanupRenameKills : public CleanupCrash, public ::testing::WithParamInterface<Job> {
protected:
    cheapflush::SkippedFlushes flushes{true};
};

TEST_P(CleanupRenameKills, AKillRightAfterEachRenameLeavesTheDataWhollyAsBeforeOrWhollyAsAfter) {
    makeTemplate(GetParam());
    measure();
    if (HasFatalFailure()) return;
    ASSERT_GT(renames, 0);
    int asBefore = 0, asAfter = 0;
    for (int n = 1; n <= renames; ++n) {
        SCOPED_TRACE("killed after rename " + std::to_string(n) + " of " + std::to_string(renames));
        const std::string root = freshRoot(n);
        ASSERT_TRUE(killtrial::killed(killtrial::runInChild(jobAt(root, n), {})));
        (check(root) ? asBefore : asAfter) += 1;
        if (HasFailure()) return;
        fs::remove_all(root);
    }
    std::cout << "[          ] " << jobName(job) << ": a kill after each of " << renames << " renames; " << asBefore
              << " as before, " << asAfter << " as after, 0 mixed; " << retries << " retried\n";
}

INSTANTIATE_TEST_SUITE_P(Renames, CleanupRenameKills, ::testing::Values(Job::Restore, Job::Blank, Job::Template),
                         [](const auto& info) { return std::string(jobName(info.param)) + "renames"; });

}  // namespace
}  // namespace cleanupcrash
