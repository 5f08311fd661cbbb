// Renaming a first-level account through the books: zzkm, slkm, the voucher store and the
// ledger tables, over a voucher store of 100,000 lines of which a tenth name the account.
//
//   bench_accounting [--benchmark_filter=...]

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "accounting/core/accounting_module.h"
#include "accounting/core/chart_rules.h"
#include "accounting/core/tables.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"

namespace {

// Ten thousand lines in a smoke run.
int voucherLineCount() { return static_cast<int>(benchprogram::smokeSized(100000, 10000)); }

// Builds a fresh data root in the temp directory, named after the process id so that two runs at
// once don't share files, and returns the full path of its accounting folder. The data root is set
// before the folders and tables are made, because their paths build on it.
std::string prepareDataRoot() {
    const auto dir = std::filesystem::temp_directory_path() / ("bench_accounting_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    rt::setDataRoot(dir.string());
    rt::createFolder(accounting::kAccountingFolder);
    rt::createFolder("lsk");
    rt::TableSession s;
    const std::string folder = rt::dataRoot() + "\\" + accounting::kAccountingFolder;
    // Eight tables are created, but only the first-level accounts and the voucher lines get rows
    // below; the other six stay empty.
    for (const common::TableDef* t :
         {&accounting::firstLevelAccountTable(), &accounting::detailAccountTable(), &accounting::columnAccountTable(),
          &accounting::partnerUnitTable(), &accounting::voucherLineTable(), &accounting::accountBalanceTable(),
          &accounting::detailBalanceTable(), &accounting::allocationSchemeTable()})
        s.createTable(t->pathIn(folder), t->fields);
    const std::string accounts = accounting::firstLevelAccountTable().pathIn(folder);
    s.open(accounts, "");
    for (int i = 0; i < 20; ++i) s.append(common::RecordCodec<accounting::FirstLevelAccount>::values({"科目" + std::to_string(i), "真", "k"}));
    s.close(accounts);
    const std::string vouchers = accounting::voucherLineTable().pathIn(folder);
    s.open(vouchers, "");
    {
        // One batch holds all the appends and is committed once. The inner block ends it before
        // the table is closed.
        rt::TableBatch batch = s.batch();
        for (int i = 0, lines = voucherLineCount(); i < lines; ++i) {
            accounting::VoucherLine l;
            l.year = 2025;
            l.month = 1 + i % 12;
            l.number = i / 4;
            l.lineNo = i % 4 + 1;
            l.firstLevel = l.posted = "科目" + std::to_string(i % 10 == 0 ? 0 : i % 20);
            l.summary = "摘要";
            l.debit = i % 2 ? 10.5 : 0;
            l.credit = i % 2 ? 0 : 10.5;
            s.append(common::RecordCodec<accounting::VoucherLine>::values(l));
        }
        batch.commit();
    }
    s.close(vouchers);
    return folder;
}

void BM_RenameFirstLevelAccount(benchmark::State& state) {
    const std::string folder = prepareDataRoot();
    accounting::AccountingContext ctx;
    ctx.acctFolder = folder;
    ctx.voucherStorePath = accounting::voucherLineTable().pathIn(folder);
    ctx.acctRightsMode = accounting::kRightsFull;
    accounting::AccountingModule module(ctx);
    // Flips after each pass, so the next one renames the account back. Every successful pass thus
    // finds an existing old name, an unused new name and the same tenth of the lines to rewrite.
    bool forth = true;
    for (auto _ : state) {
        const auto r = forth ? accounting::renameFirstLevelAccount(module, "科目0", {"新科目", "x", "真"})
                             : accounting::renameFirstLevelAccount(module, "新科目", {"科目0", "k", "真"});
        if (!r.ok) state.SkipWithError(r.message().c_str());
        forth = !forth;
    }
    std::filesystem::remove_all(std::filesystem::path(rt::nativePath(rt::dataRoot())));
}
// An even count gives two renames each way and leaves the account under its first name.
BENCHMARK(BM_RenameFirstLevelAccount)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace

BENCHMARK_MAIN();
