// A child process imports another unit's chart (its first-level accounts and detail accounts)
// over the current unit's and is killed with SIGKILL at a seeded random point: right after one of
// the import's file copies or after a random delay that may fall anywhere in its work. The
// program's start-up steps then run as they do when the folder opens next, and after every kill
// the two tables are both the unit's own or both the imported ones, readable, with no mark of a
// job begun, no staged or kept copy beside them and nothing else a killed job leaves; importing
// again then works. Batch 0 first kills one run right after each of its copies in turn.
//
// The trials are split into batches, each a test of its own. Set SHOPDESK_CRASH_SEED to repeat a
// failed batch: its first seed is printed with the failure.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "accounting/core/accounting_import.h"
#include "accounting/core/setup_books_fixture.h"
#include "common/core/guarded_replace.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "support/crash_checks.h"
#include "support/kill_trial.h"
#include "support/table_fixture.h"
#include "support/temp_dir.h"
#include "support/test_seed.h"

namespace {

namespace fs = std::filesystem;

// Each batch runs until this many children were killed (a timed kill may come after the job
// ended). Half the runs stop at a probe, which always kills, so the runs a batch needs stay far
// below its bound.
constexpr int kBatches = 3;
constexpr int kKillsPerBatch = 50;
constexpr int kMaxRunsPerBatch = 150;
constexpr const char* kPassword = "pw";
constexpr const char* kSourceUnit = "2";

// The unit's chart as a reader sees it: its first-level accounts and its detail accounts.
struct Chart {
    std::vector<testsupport::FieldTexts> accounts, details;
    bool operator==(const Chart&) const = default;
};

std::string unitFolder() { return rt::dataRoot() + "\\" + accounting::kAccountingFolder; }

Chart readChart(const std::string& folder) {
    return {testsupport::tableRecords(accounting::firstLevelAccountTable().pathIn(folder), kPassword),
            testsupport::tableRecords(accounting::detailAccountTable().pathIn(folder), kPassword)};
}

void addRecord(rt::TableSession& s, const std::string& path, const std::vector<std::pair<std::string, std::string>>& v) {
    ASSERT_TRUE(s.open(path, kPassword)) << path;
    ASSERT_TRUE(s.appendBlank());
    std::vector<std::pair<std::string, rt::Value>> values;
    for (const auto& [field, text] : v) values.emplace_back(field, rt::Value(text));
    ASSERT_TRUE(s.replace(values)) << s.lastError();
    s.close(path);
}

// The current unit in hsk and unit 2 in hsk\2, each with a chart of its own.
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
    s.closeAll();
    rt::setDataRoot("");
}

// The import over the unit opened as the settings window opens it: 0 when it succeeded.
int runImport() {
    accounting::AccountingModule module(accountingtest::booksContext(kPassword));
    module.ctx.acctFolder = unitFolder();
    const common::RuleResult r =
        accounting::importAccountingSettings(module, accounting::kImportChart, true, kSourceUnit);
    module.session.closeAll();
    return r.ok && r.message() == "导入成功" ? 0 : 2;
}

class ChartImportCrash : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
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

    // The import over the folder, each file it copies a probe.
    static killtrial::Job importAt(const std::string& root) {
        return [root](const killtrial::Probe& probe) {
            rt::setDataRoot(root);
            rt::FileCopyProgress copies([&](const std::string&) { probe(); });
            return runImport();
        };
    }

    void checkAfterKill(const std::string& root) {
        const std::vector<std::string> notices = crashcheck::startUp(root);
        for (const std::string& n : notices) EXPECT_EQ(n, common::putBackNotice("会计设置导入"));
        putBack += static_cast<int>(notices.size());
        const Chart now = readChart(unitFolder());
        EXPECT_TRUE(now == before || now == after) << "the chart is half the unit's, half imported";
        EXPECT_EQ(crashcheck::leftovers(root), std::vector<std::string>{});
        if (::testing::Test::HasFailure()) return;
        (now == before ? asBefore : asAfter) += 1;
        EXPECT_EQ(runImport(), 0) << "the import failed when tried again";
        EXPECT_EQ(readChart(unitFolder()), after);
        EXPECT_EQ(crashcheck::leftovers(root), std::vector<std::string>{});
        rt::setDataRoot("");
    }

    testsupport::TempDir dir;
    fs::path templ;
    Chart before, after;
    int asBefore = 0, asAfter = 0, putBack = 0;
};

TEST_P(ChartImportCrash, AKilledImportLeavesBothChartTablesOldOrBothNew) {
    rt::setDataRoot(templ.string());
    before = readChart(unitFolder());
    after = readChart(accounting::unitFolderOf(kSourceUnit));
    rt::setDataRoot("");
    ASSERT_EQ(before.accounts.size(), 2u);
    ASSERT_NE(before, after);

    // One undisturbed run gives how many copies the import makes, one more in a child how long
    // it takes, so the kills spread over the whole of it.
    const std::string first = freshRoot(0);
    int probes = 0;
    ASSERT_EQ(importAt(first)([&] { ++probes; }), 0);
    EXPECT_TRUE(crashcheck::startUp(first).empty());
    ASSERT_EQ(readChart(unitFolder()), after);
    rt::setDataRoot("");
    const long importUs = killtrial::undisturbedMicroseconds(importAt(freshRoot(0)));
    ASSERT_GT(importUs, 0);

    const int batch = GetParam();
    int run = 1, killed = 0;
    if (batch == 0) {
        // A kill right after each copy of an undisturbed run, in turn.
        for (int at = 1; at <= probes; ++at, ++run) {
            SCOPED_TRACE("killed after copy " + std::to_string(at) + " of " + std::to_string(probes));
            const std::string root = freshRoot(run);
            const int status = killtrial::runInChild(importAt(root), {at, -1});
            ASSERT_TRUE(killtrial::killed(status)) << "status " << status;
            ++killed;
            checkAfterKill(root);
            if (::testing::Test::HasFailure()) return;
            fs::remove_all(root);
        }
    }
    const int afterEach = killed;
    // The batch's first seed; the variable replaces it, so a failed batch runs again as it ran.
    const unsigned base =
        testsupport::testSeed(20261221u + static_cast<unsigned>(batch * kMaxRunsPerBatch), "SHOPDESK_CRASH_SEED");
    for (int trial = 1; killed - afterEach < kKillsPerBatch && trial <= kMaxRunsPerBatch; ++trial, ++run) {
        SCOPED_TRACE("trial " + std::to_string(trial) + " of " + testsupport::seedTrace(base, "SHOPDESK_CRASH_SEED"));
        std::mt19937 rng(base + static_cast<unsigned>(trial));
        const std::string root = freshRoot(run);
        const int status = killtrial::runInChild(importAt(root), killtrial::drawKillPoint(rng, probes, importUs));
        ASSERT_TRUE(killtrial::killed(status) || killtrial::finished(status)) << "status " << status;
        if (killtrial::killed(status)) ++killed;
        checkAfterKill(root);
        if (::testing::Test::HasFailure()) return;
        fs::remove_all(root);
    }
    EXPECT_EQ(killed - afterEach, kKillsPerBatch);
    std::cout << "[          ] chart import batch " << batch << " (the import " << importUs / 1000 << " ms, " << probes
              << " copies): " << run - 1 << " runs, " << killed << " killed (" << afterEach << " after each copy), "
              << putBack << " put back at start-up; " << asBefore << " both old, " << asAfter
              << " both imported, 0 mixed\n";
}

INSTANTIATE_TEST_SUITE_P(Trials, ChartImportCrash, ::testing::Range(0, kBatches),
                         [](const auto& info) { return "import" + std::to_string(info.param); });

}  // namespace
