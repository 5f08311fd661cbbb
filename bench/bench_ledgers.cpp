// The first-level ledger of one account for one month, built from a year of voucher lines, beside
// the same lines read straight from the store's SQLite file; the read of a whole year of lines;
// and the opening of a ledger window (the year's books as the window gets them and its first
// ledger, which reads the account's lines of the store), on an unchanged store and after a change.
// Sizes: 100,000 and 1,000,000 lines in the year.
//
//   bench_ledgers [--benchmark_filter=...]

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "accounting/core/accounting_context.h"
#include "accounting/core/tables.h"
#include "accounting/ledgers/core/first_level_ledger.h"
#include "accounting/ledgers/core/ledger_books.h"
#include "bench_raw.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"

namespace {

constexpr int kYear = 2025;
constexpr int kAccounts = 20;

// One data root per size, built once: 20 accounts, the lines spread over the months and the
// accounts, and a December row of last year per account.
// The data roots go when the program ends.
struct MadeRoots {
    std::map<int, accounting::AccountingContext> byLines;
    std::vector<std::filesystem::path> dirs;
    ~MadeRoots() {
        for (const auto& d : dirs) std::filesystem::remove_all(d);
    }
};

const accounting::AccountingContext& booksOf(int lines) {
    static MadeRoots roots;
    auto& made = roots.byLines;
    auto found = made.find(lines);
    if (found != made.end()) return found->second;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("bench_ledgers_" + std::to_string(::getpid()) + "_" + std::to_string(lines));
    std::filesystem::create_directories(dir);
    roots.dirs.push_back(dir);
    rt::setDataRoot(dir.string());
    rt::createFolder(accounting::kAccountingFolder);
    rt::createFolder("lsk");
    const std::string folder = rt::dataRoot() + "\\" + accounting::kAccountingFolder;
    rt::TableSession s;
    for (const common::TableDef* t : {&accounting::firstLevelAccountTable(), &accounting::voucherLineTable(),
                                      &accounting::accountBalanceTable(), &accounting::detailBalanceTable()})
        s.createTable(t->pathIn(folder), t->fields);
    const std::string balances = accounting::accountBalanceTable().pathIn(folder);
    s.open(balances, "");
    for (int a = 0; a < kAccounts; ++a) {
        accounting::AccountBalanceRow r;
        r.year = kYear - 1;
        r.month = 12;
        r.firstLevel = "科目" + std::to_string(a);
        r.debit = 1000;
        r.credit = 400;
        r.direction = a % 2 ? "假" : "真";
        s.append(common::RecordCodec<accounting::AccountBalanceRow>::values(r));
    }
    s.close(balances);
    const std::string vouchers = accounting::voucherLineTable().pathIn(folder);
    s.open(vouchers, "");
    {
        rt::TableBatch batch = s.batch();
        for (int i = 0; i < lines; ++i) {
            accounting::VoucherLine l;
            l.year = kYear;
            l.month = 1 + i % 12;
            l.day = 1 + i % 28;
            l.number = i / 4;
            l.lineNo = i % 4 + 1;
            l.firstLevel = l.posted = "科目" + std::to_string(i % kAccounts);
            l.summary = "摘要";
            l.debit = i % 2 ? 10.5 : 0;
            l.credit = i % 2 ? 0 : 10.5;
            l.direction = "真";
            s.append(common::RecordCodec<accounting::VoucherLine>::values(l));
        }
        batch.commit();
    }
    s.close(vouchers);
    accounting::AccountingContext ctx;
    ctx.acctFolder = folder;
    ctx.voucherStorePath = vouchers;
    return made.emplace(lines, ctx).first->second;
}

void BM_LedgerYearLoad(benchmark::State& state) {
    const accounting::AccountingContext& ctx = booksOf(static_cast<int>(state.range(0)));
    rt::TableSession session;
    size_t lines = 0;
    // The whole year read into one list, as the year-end carry and the trial balances read it.
    for (auto _ : state) {
        lines = accounting::readYearLines(session, ctx, kYear).size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_LedgerYearLoad)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FirstLevelLedgerBuild(benchmark::State& state) {
    const accounting::AccountingContext& ctx = booksOf(static_cast<int>(state.range(0)));
    rt::TableSession session;
    const accounting::LedgerBooks books = accounting::loadLedgerBooks(session, ctx, kYear);
    size_t rows = 0;
    for (auto _ : state) {
        const accounting::FirstLevelLedger ledger = accounting::buildFirstLevelLedger(books, "科目3", "假", 4);
        rows = ledger.rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_FirstLevelLedgerBuild)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The floor: the month's lines of the account in voucher-number order and the earlier months'
// sums, read by SQL from the store file itself (no index, as the store has none on these fields).
void BM_RawSqliteLedger(benchmark::State& state) {
    const accounting::AccountingContext& ctx = booksOf(static_cast<int>(state.range(0)));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(rt::nativePath(ctx.voucherStorePath).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        state.SkipWithError("store not readable");
        sqlite3_close_v2(db);
        return;
    }
    auto col = benchraw::fieldColumns(db);
    const std::string table = "\"data\"";
    const std::string lines = "SELECT " + col["月"] + "," + col["日"] + "," + col["号"] + "," + col["摘要"] + "," +
                              col["借方金额"] + "," + col["贷方金额"] + " FROM " + table + " WHERE " + col["年"] +
                              "=?1 AND " + col["月"] + "=?2 AND " + col["总账科目"] + "=?3 AND \"__del\"=0 ORDER BY " + col["号"];
    const std::string before = "SELECT SUM(" + col["借方金额"] + "),SUM(" + col["贷方金额"] + ") FROM " + table +
                               " WHERE " + col["年"] + "=?1 AND " + col["月"] + "<?2 AND " + col["总账科目"] + "=?3 AND \"__del\"=0";
    sqlite3_stmt *a = nullptr, *b = nullptr;
    if (sqlite3_prepare_v2(db, lines.c_str(), -1, &a, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, before.c_str(), -1, &b, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_finalize(a);
        sqlite3_close_v2(db);
        return;
    }
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (sqlite3_stmt* st : {a, b}) {
            sqlite3_bind_int(st, 1, kYear);
            sqlite3_bind_int(st, 2, 4);
            sqlite3_bind_text(st, 3, "科目3", -1, SQLITE_STATIC);
            while (sqlite3_step(st) == SQLITE_ROW) ++rows;
            sqlite3_reset(st);
        }
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
    sqlite3_finalize(a);
    sqlite3_finalize(b);
    sqlite3_close_v2(db);
}
BENCHMARK(BM_RawSqliteLedger)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Opening a ledger window on an unchanged store, as when one window opens after another: the
// year's books as the window gets them and the month's first-level ledger it shows first. The
// floor is BM_RawSqliteLedger, the raw read of what the ledger shows.
void BM_OpenLedgerUnchangedStore(benchmark::State& state) {
    const accounting::AccountingContext& ctx = booksOf(static_cast<int>(state.range(0)));
    rt::TableSession session;
    accounting::loadLedgerBooks(session, ctx, kYear);
    size_t rows = 0;
    for (auto _ : state) {
        const accounting::LedgerBooks books = accounting::loadLedgerBooks(session, ctx, kYear);
        const accounting::FirstLevelLedger ledger = accounting::buildFirstLevelLedger(books, "科目3", "假", 4);
        rows = ledger.rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_OpenLedgerUnchangedStore)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The first opening after the store changed (a voucher of another year saved in between): nothing
// read before the change is used.
void BM_OpenLedgerAfterAChange(benchmark::State& state) {
    const accounting::AccountingContext& ctx = booksOf(static_cast<int>(state.range(0)));
    rt::TableSession session;
    size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        accounting::VoucherLine l;
        l.year = kYear - 5;
        l.month = 1;
        l.firstLevel = l.posted = "科目0";
        session.open(ctx.voucherStorePath, "");
        session.append(common::RecordCodec<accounting::VoucherLine>::values(l));
        session.close(ctx.voucherStorePath);
        state.ResumeTiming();
        const accounting::LedgerBooks books = accounting::loadLedgerBooks(session, ctx, kYear);
        const accounting::FirstLevelLedger ledger = accounting::buildFirstLevelLedger(books, "科目3", "假", 4);
        rows = ledger.rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_OpenLedgerAfterAChange)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
