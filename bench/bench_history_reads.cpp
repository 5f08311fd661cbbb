// Reads of a month out of tables that keep the whole history, as their windows make them: the
// account summary's count of a month's vouchers and its lines of a range of them (voucher store,
// every year in one file), and the fund document statistics' month (one file a year, copied into
// its work table and listed). Each at 20,000 and 200,000 records a year (1x and 10x a busy
// shop's year) and in a store of ten years of 20,000. Beside each, its floor: the same answer
// read by raw SQLite from the same files through the same keys, on a connection held open with
// its statements prepared once (the work table, made anew each time as the program makes it,
// prepares its insert once per file). Each program case's label is what SQLite planned; a case
// stops when a statement reads the whole table.
//
//   bench_history_reads [--benchmark_filter=...]
//
// A case's arguments: records a year, years kept.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "accounting/accounting.h"
#include "accounting/ledgers/core/account_summary.h"
#include "bench_books.h"
#include "bench_raw.h"
#include "bench_shop.h"
#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "statistics/core/fund_doc_query.h"
#include "vouchers/vouchers.h"

namespace {

constexpr int kThisYear = 2026, kMonth = 6;
// The summary's range of voucher numbers.
constexpr int kFirst = 10, kLast = 60;

long long recordsOf(long long perYear) { return benchprogram::smokeSized(perYear, 1200); }

// One data folder per size: the voucher store with every year's lines, and each year's financial
// documents in that year's file. What the reads must find is counted as the records are made.
struct Books {
    accounting::AccountingContext ctx;
    std::string docs;  // this year's documents
    int highest = 0;   // the highest voucher number of the month
    int summaryLines = 0;
    int monthDocs = 0;
};

vouchers::FinanceDocRecord docOf(long long i, int year) {
    const rt::DateTime d{year, 1 + static_cast<int>(i % 12), 1 + static_cast<int>(i % 28)};
    return {d, "SH" + std::to_string(year) + "t" + std::to_string(i), i % 7 ? "甲公司" : "乙公司", 100.0 + i % 50,
            "收到货款", "李四$王五$备注$0"};
}

Books& booksOf(long long perYear, int years) {
    static std::map<std::pair<long long, int>, Books> made;
    auto [it, fresh] = made.try_emplace({perYear, years});
    Books& b = it->second;
    if (!fresh) return b;
    const std::string folder = "hsk" + std::to_string(perYear) + "x" + std::to_string(years);
    const std::string docFolder = "cwk" + std::to_string(perYear) + "x" + std::to_string(years);
    rt::createFolder(folder);
    rt::createFolder(docFolder);
    rt::TableSession s;
    const long long lines = recordsOf(perYear);
    const int perMonth = static_cast<int>(std::max<long long>(lines / 12, 2));
    b.ctx.acctFolder = folder;
    b.ctx.voucherStorePath = accounting::voucherLineTable().pathIn(folder);
    benchshop::makeTable(s, b.ctx.voucherStorePath, accounting::voucherLineTable().fields);
    s.setPassword("");
    {
        rt::TableBatch batch = s.batch();
        for (int y = kThisYear - years + 1; y <= kThisYear; ++y)
            for (long long i = 0; i < lines; ++i) {
                const accounting::VoucherLine l = benchbooks::sampleVoucherLine(static_cast<int>(i), perMonth, y);
                if (y == kThisYear && l.month == kMonth) {
                    b.highest = std::max(b.highest, l.number);
                    b.summaryLines += l.number >= kFirst && l.number <= kLast;
                }
                s.append(common::RecordCodec<accounting::VoucherLine>::values(l));
            }
        batch.commit();
    }
    s.close(b.ctx.voucherStorePath);
    for (int y = kThisYear - years + 1; y <= kThisYear; ++y) {
        const std::string path = vouchers::financeDocTablePath(docFolder, std::to_string(y));
        benchshop::makeTable(s, path, vouchers::financeDocTable().fields);
        rt::TableBatch batch = s.batch();
        for (long long i = 0; i < lines; ++i) {
            const vouchers::FinanceDocRecord d = docOf(i, y);
            if (y == kThisYear && d.date.month == kMonth) ++b.monthDocs;
            s.append(common::RecordCodec<vouchers::FinanceDocRecord>::values(d));
        }
        batch.commit();
        s.close(path);
        if (y == kThisYear) b.docs = path;
    }
    // The first opens make the declared keys, as a shop's first window after an update does.
    for (const std::string& path : {b.ctx.voucherStorePath, b.docs}) {
        rt::TableReading first(path, path == b.docs ? benchshop::kPassword : "");
    }
    return b;
}

Books& booksFor(const benchmark::State& state) { return booksOf(state.range(0), static_cast<int>(state.range(1))); }

// Stops the case when a statement of the call on `file` reads the whole table; else labels it
// with what SQLite planned there.
bool searchesKeys(benchmark::State& state, const std::string& file, const std::function<void()>& call) {
    rt::recordQueryPlans(true);
    call();
    std::string out;
    for (const rt::QueryPlan& plan : rt::recordedQueryPlans()) {
        if (plan.file != rt::nativePath(file)) continue;
        std::string steps = plan.steps;
        std::replace(steps.begin(), steps.end(), '\n', ';');
        out += (out.empty() ? "" : " | ") + steps;
    }
    rt::recordQueryPlans(false);
    if (out.empty() || out.find("SCAN") != std::string::npos) {
        state.SkipWithError(("a read walks the table: " + out).c_str());
        return false;
    }
    state.SetLabel(out);
    return true;
}

// A read-only connection on a table file with one prepared statement, its fields named by
// "{name}" in `sql`.
struct RawRead {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    std::string plan;
    RawRead(const std::string& path, std::string sql) {
        sqlite3_open_v2(rt::nativePath(path).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_exec(db, "PRAGMA mmap_size=268435456", nullptr, nullptr, nullptr);
        for (const auto& [name, column] : benchraw::fieldColumns(db)) {
            const std::string named = "{" + name + "}";
            for (size_t at = sql.find(named); at != std::string::npos; at = sql.find(named))
                sql.replace(at, named.size(), column);
        }
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        plan = benchraw::queryPlan(db, sql);
    }
    ~RawRead() {
        sqlite3_finalize(st);
        sqlite3_close_v2(db);
    }
};

// ---- The account summary ----------------------------------------------------------------------

void BM_MonthVoucherCount(benchmark::State& state) {
    Books& b = booksFor(state);
    rt::TableSession s;
    if (!searchesKeys(state, b.ctx.voucherStorePath, [&] { accounting::monthVoucherCount(s, b.ctx, kThisYear, kMonth); }))
        return;
    for (auto _ : state) {
        const auto count = accounting::monthVoucherCount(s, b.ctx, kThisYear, kMonth);
        if (count != b.highest) {
            state.SkipWithError("wrong count of the month's vouchers");
            break;
        }
        benchmark::DoNotOptimize(count);
    }
}

void BM_RawSqliteMonthVoucherCount(benchmark::State& state) {
    Books& b = booksFor(state);
    RawRead raw(b.ctx.voucherStorePath, std::string("SELECT max({") + accounting::kVoucherNumber +
                                            "}) FROM \"data\" WHERE \"__del\"=0 AND {" + accounting::kYear +
                                            "}=? AND {" + accounting::kMonth + "}=?");
    state.SetLabel(raw.plan);
    for (auto _ : state) {
        sqlite3_bind_int(raw.st, 1, kThisYear);
        sqlite3_bind_int(raw.st, 2, kMonth);
        const int count = sqlite3_step(raw.st) == SQLITE_ROW ? sqlite3_column_int(raw.st, 0) : -1;
        sqlite3_reset(raw.st);
        if (count != b.highest) {
            state.SkipWithError("wrong count of the month's vouchers");
            break;
        }
        benchmark::DoNotOptimize(count);
    }
}

void BM_AccountSummaryLines(benchmark::State& state) {
    Books& b = booksFor(state);
    rt::TableSession s;
    if (!searchesKeys(state, b.ctx.voucherStorePath,
                      [&] { accounting::summaryLines(s, b.ctx, kThisYear, kMonth, kFirst, kLast); }))
        return;
    for (auto _ : state) {
        const auto lines = accounting::summaryLines(s, b.ctx, kThisYear, kMonth, kFirst, kLast);
        if (static_cast<int>(lines.size()) != b.summaryLines) {
            state.SkipWithError("wrong lines of the summary");
            break;
        }
        benchmark::DoNotOptimize(lines);
    }
}

void BM_RawSqliteAccountSummaryLines(benchmark::State& state) {
    Books& b = booksFor(state);
    namespace a = accounting;
    RawRead raw(b.ctx.voucherStorePath, std::string("SELECT {") + a::kFirstLevel + "},{" + a::kDebit + "},{" +
                                            a::kCredit + "} FROM \"data\" WHERE \"__del\"=0 AND {" + a::kYear +
                                            "}=? AND {" + a::kMonth + "}=? AND {" + a::kVoucherNumber +
                                            "} BETWEEN ? AND ? ORDER BY \"__rid\"");
    state.SetLabel(raw.plan);
    for (auto _ : state) {
        std::vector<accounting::AccountSummaryRow> lines;
        sqlite3_bind_int(raw.st, 1, kThisYear);
        sqlite3_bind_int(raw.st, 2, kMonth);
        sqlite3_bind_int(raw.st, 3, kFirst);
        sqlite3_bind_int(raw.st, 4, kLast);
        while (sqlite3_step(raw.st) == SQLITE_ROW) {
            std::string account(reinterpret_cast<const char*>(sqlite3_column_text(raw.st, 0)));
            if (!account.empty())
                lines.push_back({std::move(account), sqlite3_column_double(raw.st, 1), sqlite3_column_double(raw.st, 2)});
        }
        sqlite3_reset(raw.st);
        if (static_cast<int>(lines.size()) != b.summaryLines) {
            state.SkipWithError("wrong lines of the summary");
            break;
        }
        benchmark::DoNotOptimize(lines);
    }
}

// ---- The fund document statistics' month ----------------------------------------------------------

void BM_FundDocMonth(benchmark::State& state) {
    Books& b = booksFor(state);
    rt::TableSession s;
    if (!searchesKeys(state, b.docs,
                      [&] { statistics::queryFundDocMonth(s, b.docs, benchshop::kPassword, kMonth, ""); }))
        return;
    for (auto _ : state) {
        const statistics::FundDocList list = statistics::queryFundDocMonth(s, b.docs, benchshop::kPassword, kMonth, "");
        if (static_cast<int>(list.rows.size()) != b.monthDocs) {
            state.SkipWithError("wrong documents of the month");
            break;
        }
        benchmark::DoNotOptimize(list);
    }
}

// The month's documents read through the date key, written to a work file made anew, and listed
// from it as the grid shows them.
void BM_RawSqliteFundDocMonth(benchmark::State& state) {
    Books& b = booksFor(state);
    const std::string fields = "{日期},{单据号},{单位名},{金额},{内容},{综合}";
    RawRead raw(b.docs, "SELECT " + fields + " FROM \"data\" WHERE \"__del\"=0 AND {日期}>=? AND {日期}<? ORDER BY \"__rid\"");
    state.SetLabel(raw.plan);
    const std::string work = rt::nativePath(statistics::monthResultTable().programPath());
    rt::createFolder(common::kWorkTableFolder);
    const std::string from = "2026-06-01", to = "2026-07-01";
    for (auto _ : state) {
        sqlite3* out = benchraw::newWorkFileLike(work, rt::nativePath(b.docs));
        if (!out) {
            state.SkipWithError("the work file could not be made");
            break;
        }
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(out, "INSERT INTO \"data\"(\"f1\",\"f2\",\"f3\",\"f4\",\"f5\",\"f6\") VALUES(?,?,?,?,?,?)", -1,
                           &insert, nullptr);
        sqlite3_exec(out, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_bind_text(raw.st, 1, from.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(raw.st, 2, to.c_str(), -1, SQLITE_STATIC);
        while (sqlite3_step(raw.st) == SQLITE_ROW) {
            for (int c = 0; c < 6; ++c) sqlite3_bind_value(insert, c + 1, sqlite3_column_value(raw.st, c));
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_reset(raw.st);
        sqlite3_exec(out, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(insert);
        std::vector<std::vector<std::string>> rows;
        sqlite3_stmt* list = nullptr;
        sqlite3_prepare_v2(out, "SELECT \"f1\",\"f2\",\"f3\",\"f4\",\"f5\",\"f6\" FROM \"data\" ORDER BY \"__rid\"", -1,
                           &list, nullptr);
        while (sqlite3_step(list) == SQLITE_ROW) {
            std::vector<std::string> cells;
            for (int c = 0; c < 6; ++c) {
                const unsigned char* t = sqlite3_column_text(list, c);
                cells.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
            }
            rows.push_back(std::move(cells));
        }
        sqlite3_finalize(list);
        sqlite3_close_v2(out);
        if (static_cast<int>(rows.size()) != b.monthDocs) {
            state.SkipWithError("wrong documents of the month");
            break;
        }
        benchmark::DoNotOptimize(rows);
    }
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Args({20'000, 1})->Args({200'000, 1})->Args({20'000, 10});
    b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_MonthVoucherCount)->Apply(sizes);
BENCHMARK(BM_RawSqliteMonthVoucherCount)->Apply(sizes);
BENCHMARK(BM_AccountSummaryLines)->Apply(sizes);
BENCHMARK(BM_RawSqliteAccountSummaryLines)->Apply(sizes);
BENCHMARK(BM_FundDocMonth)->Apply(sizes);
BENCHMARK(BM_RawSqliteFundDocMonth)->Apply(sizes);

}  // namespace

int main(int argc, char** argv) {
    // The work tables are scratch files, as the program declares them as it starts.
    return benchshop::runInScratchShop("bench_history_reads", [] { rt::setScratchFolders({common::kWorkTableFolder}); }, [&] {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    });
}
