// A child process imports another unit's chart (its first-level accounts and detail accounts)
// over the current unit's, or saves a multi-column account anew (its two ledger tables rebuilt
// with other columns, its column list and allocation schemes rewritten), and is killed with
// SIGKILL at a seeded random point: right after one of the job's file copies or after a random
// delay that may fall anywhere in its work. The program's start-up steps then run as they do when
// the folder opens next, and after every kill the job's tables are all as before it or all as
// after it, readable, with no mark of a job begun, no staged or kept copy beside them and nothing
// else a killed job leaves; the job run again then works. Batch 0 first kills one run right after
// each of its copies in turn.
//
// The trials are split into batches, each a test of its own. Set SHOPDESK_CRASH_SEED to repeat a
// failed batch: its first seed is printed with the failure.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <tuple>
#include <vector>

#include "accounting/core/accounting_import.h"
#include "accounting/core/column_accounts.h"
#include "accounting/core/setup_books_fixture.h"
#include "accounting/crash/crash_books.h"
#include "common/core/guarded_replace.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "support/cheap_flushes.h"
#include "support/crash_checks.h"
#include "support/kill_batch.h"
#include "support/kill_trial.h"
#include "support/table_fixture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using accountingcrash::addRecord;
using accountingcrash::kPassword;
using accountingcrash::unitContext;
using accountingcrash::unitFolder;

// Three batches of 50 random kills each (killtrial::Batch) make 150 kills of each job.
constexpr int kBatches = 3;
constexpr const char* kSourceUnit = "2";

enum class Job { Import, Columns };

// The job's tables as a reader sees them: each one's field names and records.
struct Tables {
    std::vector<std::vector<std::string>> fields;
    std::vector<std::vector<testsupport::FieldTexts>> records;
    bool operator==(const Tables&) const = default;
};

constexpr const char* kColumnAccount = "管理费用";

std::vector<std::string> tablesOf(Job job, const std::string& folder) {
    if (job == Job::Import)
        return {accounting::firstLevelAccountTable().pathIn(folder), accounting::detailAccountTable().pathIn(folder)};
    return {accounting::ledgerRowsPath(folder, kColumnAccount), accounting::ledgerTemplatePath(folder, kColumnAccount),
            accounting::columnAccountTable().pathIn(folder), accounting::allocationSchemeTable().pathIn(folder)};
}

Tables readTables(Job job, const std::string& folder) {
    Tables t;
    for (const std::string& path : tablesOf(job, folder)) {
        t.fields.push_back(testsupport::tableFieldNames(path, kPassword));
        t.records.push_back(testsupport::tableRecords(path, kPassword));
    }
    return t;
}

// The current unit in hsk and unit 2 in hsk\2, each with a chart of its own; the current unit's
// 管理费用 kept in columns 工资 and 房租, with two rows and an allocation scheme.
void makeUnits(const std::string& root) {
    rt::setDataRoot(root);
    const std::string source = accounting::unitFolderOf(kSourceUnit);
    for (const std::string& f : {std::string("lsk"), std::string(accounting::kAccountingFolder), source})
        ASSERT_TRUE(rt::createFolder(f));
    rt::TableSession s;
    const common::TableDef& chart = accounting::firstLevelAccountTable();
    const common::TableDef& details = accounting::detailAccountTable();
    for (const std::string& folder : {std::string(accounting::kAccountingFolder), source}) {
        testsupport::makeLockedTable(s, chart.pathIn(folder), chart.fields, kPassword);
        testsupport::makeLockedTable(s, details.pathIn(folder), details.fields, kPassword);
    }
    const struct {
        std::string folder;
        const char *account, *detail;
    } units[] = {{accounting::kAccountingFolder, "现金", "库存现金"}, {source, "分店现金", "零用现金"}};
    for (const auto& u : units) {
        for (const char* account : {u.account, "银行存款"})
            addRecord(s, chart.pathIn(u.folder),
                      {{accounting::kFirstLevel, account}, {accounting::kDirection, "真"}, {accounting::kShortcut, "x"}});
        addRecord(s, details.pathIn(u.folder),
                  {{accounting::kFirstLevel, u.account}, {accounting::kDetail, u.detail}, {accounting::kDirection, "真"}});
    }
    for (const common::TableDef* t : {&accounting::columnAccountTable(), &accounting::allocationSchemeTable()})
        testsupport::makeLockedTable(s, t->pathIn(accounting::kAccountingFolder), t->fields, kPassword);
    {
        accounting::AccountingModule module(unitContext());
        ASSERT_TRUE(accounting::createMultiColumnAccount(module, kColumnAccount, {"工资", "房租"}, "真").ok);
        module.session.closeAll();
    }
    const std::string rows = accounting::ledgerRowsPath(unitFolder(), kColumnAccount);
    addRecord(s, rows, {{"摘要", "一月"}, {"工资", "100"}, {"房租", "20"}});
    addRecord(s, rows, {{"摘要", "二月"}, {"工资", "200"}, {"房租", "40"}});
    addRecord(s, accounting::allocationSchemeTable().pathIn(accounting::kAccountingFolder),
              {{accounting::kFirstLevel, kColumnAccount}});
    s.closeAll();
    rt::setDataRoot("");
}

// The job over the unit opened as the settings window opens it: 0 when it succeeded.
int runJob(Job job) {
    accounting::AccountingModule module(unitContext());
    const common::RuleResult r =
        job == Job::Import
            ? accounting::importAccountingSettings(module, accounting::kImportChart, true, kSourceUnit)
            : accounting::createMultiColumnAccount(module, kColumnAccount, {"房租", "工资", "电话"}, "真");
    module.session.closeAll();
    const std::string done = job == Job::Import ? "导入成功" : std::string(kColumnAccount) + "账户创建成功";
    return r.ok && r.message() == done ? 0 : 2;
}

class ChartCrash : public ::testing::TestWithParam<std::tuple<Job, int>> {
protected:
    // Batch 0 runs with real flushes, the later ones without (cheapflush).
    cheapflush::SkippedFlushes flushes{std::get<1>(GetParam()) > 0};
    void SetUp() override {
        job = std::get<0>(GetParam());
        templ = dir.path() / "template";
        makeUnits(templ.string());
    }
    void TearDown() override { rt::setDataRoot(""); }

    std::string freshRoot(int run) {
        const fs::path root = dir.path() / ("run" + std::to_string(run));
        fs::remove_all(root);
        fs::copy(templ, root, fs::copy_options::recursive);
        return root.string();
    }

    // The job over the folder, each file it copies a probe.
    killtrial::Job jobAt(const std::string& root) const {
        const Job kind = job;
        return [kind, root](const killtrial::Probe& probe) {
            rt::setDataRoot(root);
            rt::FileCopyProgress copies([&](const std::string&) { probe(); });
            return runJob(kind);
        };
    }

    void checkAfterKill(const std::string& root) {
        const std::vector<std::string> notices = crashcheck::startUp(root);
        const std::string caption = job == Job::Import ? "会计设置导入" : "多栏账户的创建";
        for (const std::string& n : notices) EXPECT_EQ(n, common::putBackNotice(caption));
        putBack += static_cast<int>(notices.size());
        const Tables now = readTables(job, unitFolder());
        EXPECT_TRUE(now == before || now == after) << "the tables are half old, half new";
        EXPECT_EQ(crashcheck::leftovers(root), std::vector<std::string>{});
        if (::testing::Test::HasFailure()) return;
        (now == before ? asBefore : asAfter) += 1;
        EXPECT_EQ(runJob(job), 0) << "the job failed when tried again";
        EXPECT_EQ(readTables(job, unitFolder()), after);
        EXPECT_EQ(crashcheck::leftovers(root), std::vector<std::string>{});
        rt::setDataRoot("");
    }

    Job job = Job::Import;
    testsupport::TempDir dir;
    fs::path templ;
    Tables before, after;
    int asBefore = 0, asAfter = 0, putBack = 0;
};

TEST_P(ChartCrash, AKilledJobLeavesItsTablesAllOldOrAllNew) {
    rt::setDataRoot(templ.string());
    before = readTables(job, unitFolder());
    rt::setDataRoot("");
    ASSERT_FALSE(before.records.front().empty());

    // One undisturbed run gives the tables after the job and how many copies it makes, one more
    // in a child how long it takes, so the kills spread over the whole of it.
    const std::string first = freshRoot(0);
    int probes = 0;
    ASSERT_EQ(jobAt(first)([&] { ++probes; }), 0);
    EXPECT_TRUE(crashcheck::startUp(first).empty());
    after = readTables(job, unitFolder());
    if (job == Job::Import) ASSERT_EQ(after, readTables(job, accounting::unitFolderOf(kSourceUnit)));
    rt::setDataRoot("");
    ASSERT_NE(after, before);
    const long jobUs = killtrial::undisturbedMicroseconds(jobAt(freshRoot(0)));
    ASSERT_GT(jobUs, 0);

    killtrial::Batch b;
    b.batch = std::get<1>(GetParam());
    b.probes = probes;
    b.jobUs = jobUs;
    b.firstSeed = (job == Job::Import ? 20261221u : 20261222u) + static_cast<unsigned>(b.batch * b.maxRuns);
    const killtrial::BatchTally t = killtrial::runBatch(
        b, [&](int run) { return freshRoot(run); },
        [&](const std::string& root, killtrial::KillPoint point) { return killtrial::runInChild(jobAt(root), point); },
        [&](const std::string& root) { checkAfterKill(root); });
    std::cout << "[          ] " << (job == Job::Import ? "chart import" : "column save") << " batch " << b.batch
              << " (the job " << jobUs / 1000 << " ms, " << probes << " copies): " << t.runs << " runs, " << t.killed
              << " killed (" << t.afterEachProbe << " right after each copy), " << putBack << " put back at start-up; "
              << asBefore << " all old, " << asAfter << " all new, 0 mixed\n";
}

INSTANTIATE_TEST_SUITE_P(Trials, ChartCrash,
                         ::testing::Combine(::testing::Values(Job::Import, Job::Columns), ::testing::Range(0, kBatches)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Job::Import ? "import" : "columns") +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
