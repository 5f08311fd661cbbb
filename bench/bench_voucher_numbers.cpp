// The next voucher number of a month in a voucher store of 1,000,000 lines (a year of twelve
// months, two lines a voucher), as every voucher writer asks it, and beside it the same answer
// read straight from the store's SQLite file: the floor the routine can be compared with.
// SHOPDESK_BENCH_VOUCHER_LINES sets another size for a quick run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <map>
#include <string>

#include "accounting/accounting.h"
#include "bench_books.h"
#include "bench_raw.h"
#include "bench_shop.h"
#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"

namespace {

using benchshop::kPassword;
using benchshop::makeTable;

int lineCount() {
    const char* env = std::getenv("SHOPDESK_BENCH_VOUCHER_LINES");
    const int n = env ? std::atoi(env) : 0;
    return static_cast<int>(benchprogram::smokeSized(n > 0 ? n : 1'000'000, 10'000));
}

constexpr int kYear = 2026, kMonth = 6;

std::string storePath() { return accounting::voucherLineTable().programPath(); }

// The highest 号 of June: the number every run must find one below.
int juneHighest = 0;

void makeStore() {
    rt::createFolder("hsk");
    rt::TableSession s;
    makeTable(s, accounting::voucherLineTable());
    const int lines = lineCount(), perMonth = lines / 12;
    rt::TableBatch batch = s.batch();
    for (int i = 0; i < lines; ++i) {
        const accounting::VoucherLine l = benchbooks::sampleVoucherLine(i, perMonth, kYear);
        if (l.month == kMonth) juneHighest = std::max(juneHighest, l.number);
        s.append(common::RecordCodec<accounting::VoucherLine>::values(l));
    }
    batch.commit();
    // The index is built once, as a writer's preparation does before its first transaction.
    accounting::prepareVoucherNumbers(s, storePath(), kPassword);
    s.closeAll();
}

// What a posting asks inside its transaction: the store is open, the number is one index probe.
void BM_NextVoucherNumber(benchmark::State& state) {
    rt::TableSession s;
    if (!s.open(storePath(), kPassword)) {
        state.SkipWithError("the voucher store did not open");
        return;
    }
    for (auto _ : state) {
        const auto next = accounting::nextVoucherNumber(s, storePath(), kPassword, kYear, kMonth);
        if (next != juneHighest + 1) {
            state.SkipWithError("wrong voucher number");
            break;
        }
        benchmark::DoNotOptimize(next);
    }
    state.counters["lines"] = lineCount();
}
BENCHMARK(BM_NextVoucherNumber)->Unit(benchmark::kMicrosecond);

// The same answer from the bare file on a connection held open: one prepared statement over the
// same index, stepped once per iteration.
void BM_RawSqliteNextVoucherNumber(benchmark::State& state) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(rt::nativePath(storePath()).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        state.SkipWithError("the voucher store did not open");
        sqlite3_close_v2(db);
        return;
    }
    const std::map<std::string, std::string> column = benchraw::fieldColumns(db);
    auto col = [&](const char* name) { return column.at(name); };
    const std::string sql = "SELECT max(" + col(accounting::kVoucherNumber) + ") FROM \"data\" WHERE " +
                            col(accounting::kYear) + "=? AND " + col(accounting::kMonth) + "=? AND \"__del\"=0";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    for (auto _ : state) {
        sqlite3_bind_int(st, 1, kYear);
        sqlite3_bind_int(st, 2, kMonth);
        const int next = st && sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) + 1 : 0;
        sqlite3_reset(st);
        if (next != juneHighest + 1) {
            state.SkipWithError("wrong voucher number");
            break;
        }
        benchmark::DoNotOptimize(next);
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
}
BENCHMARK(BM_RawSqliteNextVoucherNumber)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return benchshop::runInScratchShop("bench_voucher_numbers", makeStore, [&] {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    });
}
