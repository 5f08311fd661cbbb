// A child process renames a first-level account (its two ledger files renamed, the statement
// formulas of bbbj.ini rewritten, and the chart tables and the voucher store rewritten in one
// transaction) or one of its detail accounts (the formulas, and the detail tables and the voucher
// store in one transaction) and is killed with SIGKILL at a seeded random point: right after one of the renames
// the job makes (every file copy and ini write ends in one), right before one of the files it
// removes (among them the journal whose removal commits the transaction, and the job's mark), or
// after a random delay that may fall anywhere in its work. The program's start-up steps then run as they do when the folder opens
// next, and after every kill the ledger files, bbbj.ini, the tables and the voucher store all
// name the account (or detail) as before or all as after, every table reads, nothing but cold journals is
// left, and the folder takes the next rename. Batch 0 first kills one run at each of those points
// of an undisturbed run in turn; it flushes to disk as the program does, the later batches skip
// the flushes (cheapflush).
//
// The trials are split into batches, each a test of its own. Set SHOPDESK_CRASH_SEED to repeat a
// failed batch: its first seed is printed with the failure.

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <tuple>
#include <vector>

#include "accounting/core/chart_rules.h"
#include "accounting/core/setup_books_fixture.h"
#include "accounting/statements/core/statement_template.h"
#include "accounting/crash/crash_books.h"
#include "common/core/guarded_replace.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "support/cheap_flushes.h"
#include "support/crash_checks.h"
#include "support/kill_batch.h"
#include "support/kill_trial.h"
#include "support/table_fixture.h"
#include "support/temp_dir.h"

// Every rename the program makes goes through these two calls of the C library, and every file
// it or SQLite removes (a journal, whose removal commits a transaction over several files, or a
// job's mark) through unlink: in this binary each rename that succeeded, and each removal about
// to be made, is a probe of the job running, where a child armed to die there dies.
namespace renamecrash {
namespace {
std::function<void()> onProbe;

int afterRename(int rc) {
    if (rc == 0 && onProbe) onProbe();
    return rc;
}
}  // namespace
}  // namespace renamecrash

extern "C" int unlink(const char* path) noexcept {
    if (renamecrash::onProbe) renamecrash::onProbe();
    return static_cast<int>(syscall(SYS_unlinkat, AT_FDCWD, path, 0));
}

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) noexcept {
    return renamecrash::afterRename(static_cast<int>(syscall(SYS_renameat2, fromDir, from, toDir, to, flags)));
}

extern "C" int rename(const char* from, const char* to) noexcept {
    return renamecrash::afterRename(static_cast<int>(syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0)));
}

namespace renamecrash {
namespace {

namespace fs = std::filesystem;
using accountingcrash::addRecord;
using accountingcrash::kPassword;
using accountingcrash::unitContext;
using accountingcrash::unitFolder;

// Batches of 50 random kills each (killtrial::Batch): three make 150 kills of the first-level
// rename, two 100 of the detail rename.
constexpr int kBatches = 3;
constexpr int kDetailBatches = 2;
constexpr const char* kOld = "管理费用";
constexpr const char* kNew = "行政费用";
constexpr const char* kOldDetail = "办公费";
constexpr const char* kNewDetail = "差旅费";

enum class Job { FirstLevel, Detail };
constexpr const char* kFormulaSection = "xjllb";
constexpr const char* kFormulaKey = "左项目科目";


// Every table the rename rewrites, the voucher store last.
std::vector<std::string> namingTables() {
    std::vector<std::string> out;
    for (const common::TableDef* t :
         {&accounting::firstLevelAccountTable(), &accounting::detailAccountTable(), &accounting::columnAccountTable(),
          &accounting::accountBalanceTable(), &accounting::detailBalanceTable(), &accounting::partnerUnitTable(),
          &accounting::allocationSchemeTable()})
        out.push_back(t->pathIn(accounting::kAccountingFolder));
    out.push_back(unitContext().voucherStorePath);
    return out;
}

// Under which name the account's ledger files, its formulas and its table rows are, as a reader
// sees them: each table's records, each ledger file's records under both names ("" for none),
// and the formula naming it.
struct Books {
    std::vector<std::vector<testsupport::FieldTexts>> tables;
    std::vector<std::vector<testsupport::FieldTexts>> ledgers;
    std::vector<bool> ledgerThere;
    std::string formula;
    bool operator==(const Books&) const = default;
};

Books readBooks() {
    Books b;
    for (const std::string& path : namingTables()) b.tables.push_back(testsupport::tableRecords(path, kPassword));
    for (const char* name : {kOld, kNew})
        for (const std::string& path :
             {accounting::ledgerRowsPath(unitFolder(), name), accounting::ledgerTemplatePath(unitFolder(), name)}) {
            b.ledgerThere.push_back(rt::exists(path));
            b.ledgers.push_back(rt::exists(path) ? testsupport::tableRecords(path, kPassword)
                                                 : std::vector<testsupport::FieldTexts>{});
        }
    b.formula = rt::IniFile::read(accounting::statementTemplatePath(unitFolder()), kFormulaSection, kFormulaKey);
    return b;
}

// The unit's chart with 管理费用 kept in columns, named by every table beside another account
// that stays, its two ledger tables with a row, and a statement formula naming both accounts.
void makeUnit(const std::string& root) {
    rt::setDataRoot(root);
    for (const char* f : {"lsk", accounting::kAccountingFolder}) ASSERT_TRUE(rt::createFolder(f));
    rt::TableSession s;
    const std::vector<std::string> tables = namingTables();
    const std::vector<const common::TableDef*> defs{
        &accounting::firstLevelAccountTable(), &accounting::detailAccountTable(), &accounting::columnAccountTable(),
        &accounting::accountBalanceTable(),    &accounting::detailBalanceTable(), &accounting::partnerUnitTable(),
        &accounting::allocationSchemeTable(),  &accounting::voucherLineTable()};
    for (size_t i = 0; i < tables.size(); ++i) {
        testsupport::makeLockedTable(s, tables[i], defs[i]->fields, kPassword);
        const bool detailed = defs[i] == &accounting::detailAccountTable() ||
                              defs[i] == &accounting::detailBalanceTable() || i + 1 == tables.size();
        for (const char* account : {kOld, "银行存款"}) {
            std::vector<std::pair<std::string, std::string>> v{{accounting::kFirstLevel, account}};
            if (i <= 1) v.emplace_back(accounting::kDirection, "真");
            if (i == 0) v.emplace_back(accounting::kShortcut, "x");
            if (detailed) v.emplace_back(accounting::kDetail, kOldDetail);
            if (i + 1 == tables.size()) v.emplace_back(accounting::kPostedAccount, account);
            addRecord(s, tables[i], v);
        }
    }
    // A continuation line names the account only where it is posted.
    addRecord(s, tables.back(), {{accounting::kPostedAccount, kOld}});
    for (const std::string& path :
         {accounting::ledgerRowsPath(unitFolder(), kOld), accounting::ledgerTemplatePath(unitFolder(), kOld)}) {
        testsupport::makeLockedTable(s, path, accounting::multiColumnLedgerFields({"工资"}), kPassword);
        addRecord(s, path, {{"摘要", "一月"}});
    }
    s.closeAll();
    ASSERT_TRUE(accounting::createDefaultStatementTemplate(unitFolder()));
    ASSERT_TRUE(rt::IniFile::write(accounting::statementTemplatePath(unitFolder()), kFormulaSection, kFormulaKey,
                                   std::string("$+") + kOld + "y，+" + kOld + "/" + kOldDetail + "j，-银行存款j"));
    rt::setDataRoot("");
}

// Renames the account, or its detail, from one name to the other over the unit opened as the
// settings window opens it: 0 when it succeeded.
int runRename(Job job, const std::string& from, const std::string& to) {
    accounting::AccountingModule module(unitContext());
    module.state.accountSetupRight = true;
    module.state.currentDirection = "真";
    const common::RuleResult r = job == Job::FirstLevel
                                     ? accounting::renameFirstLevelAccount(module, from, {to, "x", "真"})
                                     : accounting::renameDetailAccount(module, kOld, from, to);
    module.session.closeAll();
    return r.ok ? 0 : 2;
}

std::string oldName(Job job) { return job == Job::FirstLevel ? kOld : kOldDetail; }
std::string newName(Job job) { return job == Job::FirstLevel ? kNew : kNewDetail; }

class RenameCrash : public ::testing::TestWithParam<std::tuple<Job, int>> {
protected:
    // Batch 0 runs with real flushes, the later ones without (cheapflush).
    cheapflush::SkippedFlushes flushes{std::get<1>(GetParam()) > 0};
    void SetUp() override {
        job = std::get<0>(GetParam());
        templ = dir.path() / "template";
        makeUnit(templ.string());
    }
    void TearDown() override {
        onProbe = nullptr;
        rt::setDataRoot("");
    }

    std::string freshRoot(int run) {
        const fs::path root = dir.path() / ("run" + std::to_string(run));
        fs::remove_all(root);
        fs::copy(templ, root, fs::copy_options::recursive);
        return root.string();
    }

    // The rename over the folder, each rename and removal of a file a probe.
    killtrial::Job jobAt(const std::string& root) const {
        const Job kind = job;
        return [kind, root](const killtrial::Probe& probe) {
            rt::setDataRoot(root);
            onProbe = probe;
            const int rc = runRename(kind, oldName(kind), newName(kind));
            onProbe = nullptr;
            return rc;
        };
    }

    void checkAfterKill(const std::string& root) {
        const bool marked = fs::exists(fs::path(root) / "account_rename.unfinished");
        const std::vector<std::string> notices = crashcheck::startUp(root);
        const std::string caption = job == Job::FirstLevel ? "总账科目的修改" : "明细科目的修改";
        for (const std::string& n : notices) EXPECT_EQ(n, common::putBackNotice(caption));
        putBack += static_cast<int>(notices.size());
        const Books now = readBooks();
        EXPECT_TRUE(now == before || now == after) << "the account is half renamed";
        EXPECT_EQ(crashcheck::leftovers(root), std::vector<std::string>{});
        if (::testing::Test::HasFailure()) return;
        // The folder takes the next rename: the killed one again, or back to the old name.
        const bool old = now == before;
        (old ? asBefore : asAfter) += 1;
        if (marked && !old) ++carriedForward;
        EXPECT_EQ(old ? runRename(job, oldName(job), newName(job)) : runRename(job, newName(job), oldName(job)), 0)
            << "the rename failed when tried again";
        EXPECT_EQ(readBooks(), old ? after : before);
        EXPECT_EQ(crashcheck::leftovers(root), std::vector<std::string>{});
        rt::setDataRoot("");
    }

    Job job = Job::FirstLevel;
    testsupport::TempDir dir;
    fs::path templ;
    Books before, after;
    int asBefore = 0, asAfter = 0, putBack = 0, carriedForward = 0;
};

TEST_P(RenameCrash, AKilledRenameLeavesTheAccountWhollyUnderOneName) {
    rt::setDataRoot(templ.string());
    before = readBooks();
    rt::setDataRoot("");
    ASSERT_EQ(before.ledgerThere, (std::vector<bool>{true, true, false, false}));

    // One undisturbed run gives the books after the rename and how many probes it passes, one
    // more in a child how long it takes, so the kills spread over the whole of it.
    const std::string firstRoot = freshRoot(0);
    int probes = 0;
    ASSERT_EQ(jobAt(firstRoot)([&] { ++probes; }), 0);
    EXPECT_TRUE(crashcheck::startUp(firstRoot).empty());
    after = readBooks();
    rt::setDataRoot("");
    const bool first = job == Job::FirstLevel;
    ASSERT_EQ(after.ledgerThere, first ? (std::vector<bool>{false, false, true, true}) : before.ledgerThere);
    ASSERT_EQ(after.formula, std::string("$+") + (first ? kNew : kOld) + "y，+" + (first ? kNew : kOld) + "/" +
                                 (first ? kOldDetail : kNewDetail) + "j，-银行存款j");
    ASSERT_NE(after.tables, before.tables);
    const long jobUs = killtrial::undisturbedMicroseconds(jobAt(freshRoot(0)));
    ASSERT_GT(jobUs, 0);

    killtrial::Batch b;
    b.batch = std::get<1>(GetParam());
    b.probes = probes;
    b.jobUs = jobUs;
    b.firstSeed = (first ? 20261223u : 20261224u) + static_cast<unsigned>(b.batch * b.maxRuns);
    const killtrial::BatchTally t = killtrial::runBatch(
        b, [&](int run) { return freshRoot(run); },
        [&](const std::string& root, killtrial::KillPoint point) { return killtrial::runInChild(jobAt(root), point); },
        [&](const std::string& root) { checkAfterKill(root); });
    std::cout << "[          ] " << (first ? "account" : "detail") << " rename batch " << b.batch << " (the job " << jobUs / 1000 << " ms, " << probes
              << " renames and removals): " << t.runs << " runs, " << t.killed << " killed (" << t.afterEachProbe
              << " at each of them), " << putBack << " put back at start-up; " << asBefore << " all old, "
              << asAfter << " all new (" << carriedForward << " carried forward at start-up), 0 mixed\n";
}

std::string trialName(const ::testing::TestParamInfo<std::tuple<Job, int>>& info) {
    return std::string(std::get<0>(info.param) == Job::FirstLevel ? "rename" : "detailrename") +
           std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Trials, RenameCrash, ::testing::Combine(::testing::Values(Job::FirstLevel),
                                                                 ::testing::Range(0, kBatches)), trialName);
INSTANTIATE_TEST_SUITE_P(DetailTrials, RenameCrash, ::testing::Combine(::testing::Values(Job::Detail),
                                                                       ::testing::Range(0, kDetailBatches)), trialName);

}  // namespace
}  // namespace renamecrash
