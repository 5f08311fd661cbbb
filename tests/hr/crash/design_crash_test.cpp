// A child process saves a new roster design (the table rebuilt in it, then the design written) and
// is killed with SIGKILL at a seeded random point: at a file copy of the save or after a random
// delay that may fall anywhere in its work. The program's start-up steps then run as they do when
// the folder opens next, and after every kill the roster table and the design in rsk\dycc.ini
// are in step, both old or both new, with every employee kept and nothing of the save left over.
//
// The trials are split into batches, each a test of its own. Set SHOPDESK_CRASH_SEED to repeat a
// failed batch: its first seed is printed with the failure.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "common/core/guarded_replace.h"
#include "hr/hr.h"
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

hr::HrContext context() {
    hr::HrContext ctx;
    ctx.hrDataFolder = hr::kHrFolder;
    ctx.hrDbPassword = kPassword;
    ctx.designSettingsPath = hr::kDesignSettingsPath;
    return ctx;
}

// The default design less 岗位 and 身高, plus 转正日期 and the clause 离职记录.
hr::FieldDesign newDesign() {
    hr::FieldDesign d = hr::defaultFieldDesign();
    std::vector<hr::TableField> fields;
    for (const auto& f : d.tableFields) {
        if (f.name == "岗位" || f.name == "身高") continue;
        fields.push_back(f);
    }
    fields.push_back({"转正日期", hr::kDateTypeCode, "18"});
    d.tableFields = fields;
    d.clauses.push_back("离职记录");
    return d;
}

std::vector<std::string> namesOf(const std::vector<rt::FieldDef>& fields) {
    std::vector<std::string> out;
    for (const auto& f : fields) out.push_back(f.name);
    return out;
}

// The roster's field names and its employees' numbers and names, as a reader sees them.
struct Roster {
    std::vector<std::string> fields;
    std::vector<std::string> people;
};

Roster readRoster() {
    rt::TableSession s;
    Roster r;
    hr::EmployeeStore store(s, context().rosterPath(), kPassword);
    r.fields = namesOf(store.fields());
    for (const hr::Employee& e : store.list()) r.people.push_back(e.text("档案编号") + " " + e.text("姓名"));
    s.closeAll();
    return r;
}

// Files a save leaves behind only when it never finished: its mark, and temporary files.
std::vector<std::string> leftovers(const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string name = e.path().filename().string();
        const bool marker = e.path().parent_path() == root && e.path().extension() == ".unfinished";
        const bool temp = name.size() > 1 && name[0] == '.' && name.find(".tmp") != std::string::npos;
        if (marker || temp) out.push_back(e.path().lexically_relative(root).generic_string());
    }
    return out;
}

class DesignCrash : public ::testing::TestWithParam<int> {
protected:
    // Batch 0 runs with real flushes, the later ones without (cheapflush).
    cheapflush::SkippedFlushes flushes{GetParam() > 0};
    void SetUp() override {
        templ = dir.path() / "template";
        fs::create_directories(templ / hr::kHrFolder);
        rt::setDataRoot(templ.string());
        rt::TableSession s;
        const hr::HrContext ctx = context();
        ASSERT_TRUE(s.createTable(ctx.rosterPath(), hr::recordFields(hr::defaultFieldDesign())));
        ASSERT_TRUE(s.open(ctx.rosterPath(), ""));
        ASSERT_TRUE(s.setPassword(kPassword));
        s.closeAll();
        hr::EmployeeStore store(s, ctx.rosterPath(), kPassword);
        const std::vector<std::pair<std::string, std::string>> people{{"1", "张三"}, {"2", "李四"}, {"3", "王五"}};
        for (const auto& [number, name] : people) {
            hr::Employee e;
            e.values = {{"档案编号", rt::Value(number)}, {"姓名", rt::Value(name)}, {"身高", rt::Value("175")}};
            ASSERT_TRUE(store.append(e)) << store.lastError();
        }
        s.closeAll();
        ASSERT_TRUE(hr::writeFieldDesign(hr::defaultFieldDesign()));
        rt::setDataRoot("");
    }

    std::string freshRoot(int run) {
        const fs::path root = dir.path() / ("run" + std::to_string(run));
        fs::remove_all(root);
        fs::copy(templ, root, fs::copy_options::recursive);
        return root.string();
    }

    // The save over the folder, each file copy a probe: 0 when it succeeded.
    static killtrial::Job saveAt(const std::string& root) {
        return [root](const killtrial::Probe& probe) {
            rt::setDataRoot(root);
            rt::TableSession session;
            rt::FileCopyProgress copies([&](const std::string&) { probe(); });
            const hr::TableFileCopy copy = [&](const std::string& from, const std::string& to) {
                probe();
                const bool ok = rt::copyTableFiles(from, to);
                probe();
                return ok;
            };
            const bool ok = hr::rebuildRosterTable(session, context(), newDesign(), hr::kRebuildWorkTable, copy).ok;
            session.closeAll();
            return ok ? 0 : 2;
        };
    }

    static std::vector<std::string> startUp(const std::string& root) {
        rt::setDataRoot(root);
        std::vector<std::string> notices = common::putBackUnfinishedJobs();
        rt::removeStrayTempFiles(rt::nativePath(root));
        return notices;
    }

    testsupport::TempDir dir;
    fs::path templ;
};

TEST_P(DesignCrash, AKilledSaveLeavesTheRosterAndItsDesignInStep) {
    const std::vector<std::string> oldFields = namesOf(hr::recordFields(hr::defaultFieldDesign()));
    const std::vector<std::string> newFields = namesOf(hr::recordFields(newDesign()));
    const std::vector<std::string> people{"1 张三", "2 李四", "3 王五"};

    const std::string first = freshRoot(0);
    int probes = 0;
    ASSERT_EQ(saveAt(first)([&] { ++probes; }), 0);
    EXPECT_TRUE(startUp(first).empty());
    ASSERT_EQ(readRoster().fields, newFields);
    ASSERT_EQ(namesOf(hr::recordFields(hr::readFieldDesign())), newFields);
    rt::setDataRoot("");
    const long saveUs = killtrial::undisturbedMicroseconds(saveAt(freshRoot(0)));
    ASSERT_GT(saveUs, 0);

    const int batch = GetParam();
    // The batch's first seed; the variable replaces it, so a failed batch runs again as it ran.
    const unsigned base =
        testsupport::testSeed(20261218u + static_cast<unsigned>(batch * kMaxRunsPerBatch), "SHOPDESK_CRASH_SEED");
    int asBefore = 0, asAfter = 0, killed = 0, putBack = 0;
    int run = 1;
    const killtrial::TrialServer server(
        [&](const std::string& root, killtrial::KillPoint point) { return killtrial::runInChild(saveAt(root), point); });
    for (; killed < kKillsPerBatch && run <= kMaxRunsPerBatch; ++run) {
        const unsigned seed = base + static_cast<unsigned>(run);
        SCOPED_TRACE("run " + std::to_string(run) + " of " + testsupport::seedTrace(base, "SHOPDESK_CRASH_SEED"));
        std::mt19937 rng(seed);
        const std::string root = freshRoot(run);
        const int status = server(root, killtrial::drawKillPoint(rng, probes, saveUs));
        ASSERT_TRUE(killtrial::killed(status) || killtrial::finished(status)) << "status " << status;
        if (killtrial::killed(status)) ++killed;
        putBack += static_cast<int>(startUp(root).size());
        const Roster roster = readRoster();
        const std::vector<std::string> designed = namesOf(hr::recordFields(hr::readFieldDesign()));
        EXPECT_EQ(roster.fields, designed) << "the table and its design are out of step";
        EXPECT_TRUE(designed == oldFields || designed == newFields);
        EXPECT_EQ(roster.people, people);
        EXPECT_EQ(leftovers(root), std::vector<std::string>{});
        rt::setDataRoot("");
        if (::testing::Test::HasFailure()) return;
        (designed == oldFields ? asBefore : asAfter) += 1;
        fs::remove_all(root);
    }
    EXPECT_EQ(killed, kKillsPerBatch);
    std::cout << "[          ] design batch " << batch << " (the save " << saveUs / 1000 << " ms, " << probes
              << " copies): " << run - 1 << " runs, " << killed << " killed, "
              << putBack << " put back at start-up; " << asBefore << " both old, " << asAfter
              << " both new, 0 out of step\n";
}

INSTANTIATE_TEST_SUITE_P(Trials, DesignCrash, ::testing::Range(0, kBatches),
                         [](const auto& info) { return "design" + std::to_string(info.param); });

}  // namespace
