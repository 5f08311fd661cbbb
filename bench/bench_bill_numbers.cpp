// Bill numbering as a bill window asks it for every new bill: the next sequence of a day and the
// test that a typed number is free, over the held bills (300) and this year's kept bill headers,
// at 20,000, 200,000 and 2,000,000 bills a year (1x, 10x and 100x a busy shop's year), and in a
// store of ten such years of 20,000 (one file a year; the window reads this year's). Beside each,
// its floor: the same answer read by raw SQLite from the same files through the same keys, on a
// connection held open with its statements prepared once. Each case's label is what SQLite
// planned; a case of the program stops when a statement reads the whole table.
//
//   bench_bill_numbers [--benchmark_filter=...]
//
// A case's arguments: bills a year, years kept.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench_raw.h"
#include "bench_shop.h"
#include "bills/core/entry/bill_numbering.h"
#include "bills/core/tables.h"
#include "common/core/year_letters.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"

namespace {

using benchshop::kPassword;

constexpr int kHeld = 300;
constexpr int kThisYear = 2026;
const rt::DateTime kDay{kThisYear, 3, 15};
// A number the test looks for that no bill has, so every table is searched.
constexpr const char* kFreeNumber = "CG0007";

long long billsOf(long long perYear) { return benchprogram::smokeSized(perYear, 2000); }

// A shop's bill folder for one size: the held bills and its years' kept headers.
struct Store {
    std::string held, kept;  // kept: this year's header file
    long long highest = 0;   // the highest sequence of kDay, held and kept alike
};

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Bills spread evenly over the year's days, numbered as the window numbers them.
void fill(rt::TableSession& s, const std::string& path, const common::TableDef& def, long long count, int year,
          long long& highest) {
    benchshop::makeTable(s, path, def.fields);
    size_t dateAt = 0, numberAt = 0;
    for (size_t f = 0; f < def.fields.size(); ++f) {
        if (def.fields[f].name == bills::kKeptDate) dateAt = f;
        if (def.fields[f].name == bills::kKeptNumber) numberAt = f;
    }
    std::map<int, long long> perDay;
    rt::TableBatch batch = s.batch();
    for (long long i = 0; i < count; ++i) {
        const int day = static_cast<int>(i % 336);
        const rt::DateTime d{year, 1 + day / 28, 1 + day % 28};
        const long long seq = ++perDay[day];
        std::vector<rt::Value> v(def.fields.size());
        v[dateAt] = rt::Value(d);
        v[numberAt] = rt::Value(bills::composeBillNumber(i % 3 ? "LS" : "PF", std::to_string(year),
                                                         twoDigits(d.month), twoDigits(d.day), seq));
        s.append(v);
        if (d.year == kDay.year && d.month == kDay.month && d.day == kDay.day) highest = std::max(highest, seq);
    }
    batch.commit();
    s.close(path);
}

Store& storeOf(long long perYear, int years) {
    static std::map<std::pair<long long, int>, Store> made;
    auto [it, fresh] = made.try_emplace({perYear, years});
    Store& st = it->second;
    if (!fresh) return st;
    const std::string folder = "xsk" + std::to_string(perYear) + "x" + std::to_string(years);
    rt::createFolder(folder);
    rt::TableSession s;
    st.held = folder + "\\" + bills::kHeldBillFile;
    long long ignored = 0;
    fill(s, st.held, bills::heldBillTable(), kHeld, kThisYear, st.highest);
    for (int y = kThisYear - years + 1; y <= kThisYear; ++y) {
        const std::string path = bills::keptHeaderPath(folder, common::yearToLetters(y));
        fill(s, path, bills::keptHeaderTable(), billsOf(perYear), y, y == kThisYear ? st.highest : ignored);
        if (y == kThisYear) st.kept = path;
    }
    // The first opens make the declared keys, as a shop's first bill window after an update does.
    for (const std::string& path : {st.held, st.kept}) {
        s.open(path, kPassword);
        s.close(path);
    }
    return st;
}

Store& storeFor(const benchmark::State& state) { return storeOf(state.range(0), static_cast<int>(state.range(1))); }

// What SQLite planned for the statements of one call, each plan's steps joined by "; ", the
// plans by " | ": a read that walks the table shows as a SCAN.
std::string plannedSteps(const std::function<void()>& call) {
    rt::recordQueryPlans(true);
    call();
    std::string out;
    for (const rt::QueryPlan& plan : rt::recordedQueryPlans()) {
        std::string steps = plan.steps;
        std::replace(steps.begin(), steps.end(), '\n', ';');
        out += (out.empty() ? "" : " | ") + steps;
    }
    rt::recordQueryPlans(false);
    return out;
}

// Stops the case when a statement of the call reads the whole table instead of searching a key.
bool searchesKeys(benchmark::State& state, const std::function<void()>& call) {
    const std::string steps = plannedSteps(call);
    if (steps.empty() || steps.find("SCAN") != std::string::npos) {
        state.SkipWithError(("a read walks the table: " + steps).c_str());
        return false;
    }
    state.SetLabel(steps);
    return true;
}

void BM_NextBillSequence(benchmark::State& state) {
    Store& st = storeFor(state);
    rt::TableSession s;
    if (!searchesKeys(state, [&] { bills::nextBillSequence(s, {st.held, st.kept}, kPassword, kDay); })) return;
    for (auto _ : state) {
        auto next = bills::nextBillSequence(s, {st.held, st.kept}, kPassword, kDay);
        if (next != std::to_string(st.highest + 1)) {
            state.SkipWithError("wrong next sequence");
            break;
        }
        benchmark::DoNotOptimize(next);
    }
}

void BM_BillNumberTaken(benchmark::State& state) {
    Store& st = storeFor(state);
    rt::TableSession s;
    if (!searchesKeys(state, [&] { bills::billNumberTaken(s, {st.held, st.kept}, kPassword, kFreeNumber); })) return;
    for (auto _ : state) {
        auto taken = bills::billNumberTaken(s, {st.held, st.kept}, kPassword, kFreeNumber);
        if (taken != false) {
            state.SkipWithError("a free number read as taken");
            break;
        }
        benchmark::DoNotOptimize(taken);
    }
}

// The two files on connections of their own, with one prepared statement each.
struct RawFiles {
    std::vector<sqlite3*> dbs;
    std::vector<sqlite3_stmt*> statements;
    std::string plans;
    RawFiles(const Store& st, const std::string& where, const std::string& what) {
        for (const std::string& path : {st.held, st.kept}) {
            sqlite3* db = nullptr;
            sqlite3_open_v2(rt::nativePath(path).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
            // Mapped as the table layer maps a file it reads much of (a day of a large year).
            sqlite3_exec(db, "PRAGMA mmap_size=268435456", nullptr, nullptr, nullptr);
            const std::map<std::string, std::string> column = benchraw::fieldColumns(db);
            std::string sql = "SELECT " + what + " FROM \"data\" WHERE \"__del\"=0 AND " + where;
            for (const char* name : {bills::kKeptDate, bills::kKeptNumber}) {
                const std::string named = std::string("{") + name + "}";
                for (size_t at = sql.find(named); at != std::string::npos; at = sql.find(named))
                    sql.replace(at, named.size(), column.at(name));
            }
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
            plans += (plans.empty() ? "" : " | ") + benchraw::queryPlan(db, sql);
            dbs.push_back(db);
            statements.push_back(st);
        }
    }
    ~RawFiles() {
        for (sqlite3_stmt* st : statements) sqlite3_finalize(st);
        for (sqlite3* db : dbs) sqlite3_close_v2(db);
    }
};

void BM_RawSqliteNextBillSequence(benchmark::State& state) {
    Store& st = storeFor(state);
    RawFiles raw(st, std::string("{") + bills::kKeptDate + "}>=? AND {" + bills::kKeptDate + "}<?",
                 std::string("{") + bills::kKeptNumber + "}");
    state.SetLabel(raw.plans);
    for (auto _ : state) {
        long long highest = 0;
        for (sqlite3_stmt* q : raw.statements) {
            sqlite3_bind_text(q, 1, "2026-03-15", -1, SQLITE_STATIC);
            sqlite3_bind_text(q, 2, "2026-03-16", -1, SQLITE_STATIC);
            while (sqlite3_step(q) == SQLITE_ROW) {
                const auto seq = bills::billNumberSequence(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
                if (seq) highest = std::max(highest, *seq);
            }
            sqlite3_reset(q);
        }
        if (highest != st.highest) {
            state.SkipWithError("wrong next sequence");
            break;
        }
        benchmark::DoNotOptimize(highest);
    }
}

void BM_RawSqliteBillNumberTaken(benchmark::State& state) {
    Store& st = storeFor(state);
    RawFiles raw(st, std::string("{") + bills::kKeptNumber + "}=?", "1");
    state.SetLabel(raw.plans);
    for (auto _ : state) {
        bool taken = false;
        for (sqlite3_stmt* q : raw.statements) {
            sqlite3_bind_text(q, 1, kFreeNumber, -1, SQLITE_STATIC);
            taken = taken || sqlite3_step(q) == SQLITE_ROW;
            sqlite3_reset(q);
        }
        if (taken) {
            state.SkipWithError("a free number read as taken");
            break;
        }
        benchmark::DoNotOptimize(taken);
    }
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Args({20'000, 1})->Args({200'000, 1})->Args({2'000'000, 1})->Args({20'000, 10});
    b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_NextBillSequence)->Apply(sizes);
BENCHMARK(BM_RawSqliteNextBillSequence)->Apply(sizes);
BENCHMARK(BM_BillNumberTaken)->Apply(sizes);
BENCHMARK(BM_RawSqliteBillNumberTaken)->Apply(sizes);

}  // namespace

int main(int argc, char** argv) {
    return benchshop::runInScratchShop("bench_bill_numbers", [] {}, [&] {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    });
}
