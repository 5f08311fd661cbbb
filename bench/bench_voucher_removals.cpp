// The changes that take lines out of the voucher store, in a store of one year and in one of ten
// years of the same lines each: a month's salary voucher (removeSourceVoucher), one voucher's
// lines by 年, 月 and 号 (what replacing or deleting a voucher removes), a day's cleanup by
// period and the cleanup by account of the vouchers that hold a line of one account
// (removeVoucherLines). Before each removal, outside the timing, the lines it takes are appended
// again. Beside each the raw SQLite floor on the same store: the same lines appended, then the
// same DELETE in one commit, prepared once with its values bound (as the program keeps its
// statements) and planned on the store's keys, which the bench checks with EXPLAIN QUERY PLAN
// before it runs. The account's floor first asks the key on 年 for the store's years, one search
// each, as the program does, then finds the account's lines of those years through the keys on
// (年, 总账科目) and (年, 核算科目), and deletes their vouchers' lines through (年, 月, 号), all in
// its one statement.
// After each removal, program's and floor's alike, outside the timing, the lines it was to take
// must be gone and every other line still there.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "accounting/accounting.h"
#include "bench_books.h"
#include "bench_raw.h"
#include "bench_shop.h"
#include "runtime/data/file_ops.h"

namespace {

using benchshop::kPassword;

// Lines of each year: 10,000, or 1,000 in a smoke run.
int linesPerYear() { return static_cast<int>(benchprogram::smokeSized(10'000, 1'000)); }
constexpr int kLastYear = 2026;
constexpr int kMonth = 6;
constexpr const char* kSet = "门店";
constexpr int kVoucher = 9999;
constexpr int kCleanupDay = 29;  // no sample line falls on it
constexpr int kCleanupLines = 20;
constexpr const char* kCleanedAccount = "应收账款";  // no sample line has it

std::string storeOf(int years) { return accounting::voucherLineTable().pathIn("hsk" + std::to_string(years)); }

void makeShop() {
    for (int years : {1, 10}) {
        rt::createFolder("hsk" + std::to_string(years));
        rt::TableSession s;
        benchshop::makeTable(s, storeOf(years), accounting::voucherLineTable().fields);
        rt::TableBatch batch = s.batch();
        const int lines = linesPerYear(), perMonth = lines / 12;
        for (int year = kLastYear - years + 1; year <= kLastYear; ++year)
            for (int i = 0; i < lines; ++i)
                s.append(common::RecordCodec<accounting::VoucherLine>::values(
                    benchbooks::sampleVoucherLine(i, perMonth, year)));
        batch.commit();
        s.closeAll();
    }
}

enum class Change { SalaryVoucher, Voucher, Cleanup, CleanupByAccount };

// The lines a removal takes, appended again before it.
std::vector<accounting::VoucherLine> linesOf(Change change) {
    std::vector<accounting::VoucherLine> out;
    if (change == Change::CleanupByAccount) {
        // Three vouchers of two lines, each with a line of the account: as 总账科目 and 核算科目,
        // or as 核算科目 alone under an empty 总账科目.
        for (int i = 0; i < 6; ++i) {
            accounting::VoucherLine l = benchbooks::sampleVoucherLine(i, 1, kLastYear);
            l.month = kMonth;
            l.number = kVoucher + 10 + i / 2;
            l.lineNo = 1 + i % 2;
            if (i % 2 == 0) {
                l.firstLevel = i == 4 ? "" : kCleanedAccount;
                l.posted = kCleanedAccount;
            }
            out.push_back(l);
        }
        return out;
    }
    const int count = change == Change::Cleanup ? kCleanupLines : change == Change::Voucher ? 4 : 2;
    for (int i = 0; i < count; ++i) {
        accounting::VoucherLine l = benchbooks::sampleVoucherLine(i, 1, kLastYear);
        l.month = kMonth;
        l.lineNo = i + 1;
        if (change == Change::SalaryVoucher) {
            l.number = kVoucher - 1;
            l.sourceTag = kSet;
            l.systemMade = true;
        } else if (change == Change::Voucher) {
            l.number = kVoucher;
        } else {
            l.number = kVoucher + 1 + i;
            l.day = kCleanupDay;
        }
        out.push_back(l);
    }
    return out;
}

// What the store holds after a removal, counted outside the timing on a connection of its own: a
// message when the removal left a line it was to take (every one of them is numbered from
// kVoucher - 1 up in the month, which no sample line is) or took another (the store holds fewer
// lines than before they were appended); empty when it took exactly those.
class StoreCheck {
public:
    explicit StoreCheck(const std::string& store, int years)
        : before_(static_cast<long long>(linesPerYear()) * years) {
        sqlite3_open_v2(rt::nativePath(store).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        const auto column = benchraw::fieldColumns(db_);
        if (column.count(accounting::kVoucherNumber) == 0) return;
        all_ = "SELECT count(*) FROM \"data\" WHERE \"__del\"=0";
        left_ = all_ + " AND " + column.at(accounting::kYear) + "=" + std::to_string(kLastYear) + " AND " +
                column.at(accounting::kMonth) + "=" + std::to_string(kMonth) + " AND " +
                column.at(accounting::kVoucherNumber) + ">=" + std::to_string(kVoucher - 1);
    }
    ~StoreCheck() { sqlite3_close_v2(db_); }
    StoreCheck(const StoreCheck&) = delete;
    StoreCheck& operator=(const StoreCheck&) = delete;

    std::string fault() const {
        if (all_.empty()) return "the store's fields cannot be read";
        const long long left = benchraw::countOf(db_, left_), all = benchraw::countOf(db_, all_);
        if (left != 0) return std::to_string(left) + " of the lines to remove are left";
        if (all != before_) return "the store holds " + std::to_string(all) + " lines, not " + std::to_string(before_);
        return {};
    }

private:
    sqlite3* db_ = nullptr;
    long long before_;
    std::string all_, left_;
};

// The program's timed work, a routine of its own for an instruction count as the floor's is: true
// when the removal took `count` lines (or, for the cleanups, succeeded).
[[gnu::noinline]] bool removeThroughProgram(rt::TableSession& s, const std::string& store, Change change, int count) {
    bool ok = false;
    if (change == Change::SalaryVoucher) {
        ok = accounting::removeSourceVoucher(s, store, kPassword, kLastYear, kMonth, kSet);
    } else if (change == Change::Voucher) {
        // What a replaced or deleted voucher's save removes.
        ok = s.select(store) &&
             s.removePassing(
                 accounting::voucherLineNarrowing(s, kLastYear, kMonth, kVoucher),
                 [](const rt::Row& r) {
                     return r.integer(accounting::kYear) == kLastYear && r.integer(accounting::kMonth) == kMonth &&
                            r.integer(accounting::kVoucherNumber) == kVoucher;
                 },
                 {accounting::kYear, accounting::kMonth, accounting::kVoucherNumber}) == count;
    } else {
        accounting::VoucherLineCleanup which;
        if (change == Change::CleanupByAccount) {
            which.kind = accounting::VoucherLineCleanup::Kind::ByAccount;
            which.firstLevel = kCleanedAccount;
        } else {
            which.kind = accounting::VoucherLineCleanup::Kind::ByPeriod;
            which.from = which.to = {kLastYear, kMonth, kCleanupDay, 0, 0, 0};
        }
        ok = s.select(store);
        rt::TableBatch batch = s.batch();
        ok = ok && accounting::removeVoucherLines(batch, s, which).ok && batch.commit();
    }
    return ok;
}

void BM_Removal(benchmark::State& state, Change change) {
    const std::string store = storeOf(static_cast<int>(state.range(0)));
    const std::vector<accounting::VoucherLine> lines = linesOf(change);
    const StoreCheck check(store, static_cast<int>(state.range(0)));
    // Every writer works on the store its save holds open, as the floor works on its connection.
    rt::TableSession s;
    if (!s.open(store, kPassword)) state.SkipWithError("the store does not open");
    for (auto _ : state) {
        state.PauseTiming();
        for (const accounting::VoucherLine& l : lines) accounting::appendVoucherLine(s, store, kPassword, l);
        state.ResumeTiming();
        const bool ok = removeThroughProgram(s, store, change, static_cast<int>(lines.size()));
        if (!ok) {
            state.SkipWithError("the removal failed");
            break;
        }
        if (!benchbooks::storeStillRight(state, [&] { return check.fault(); })) break;
    }
    s.closeAll();
}

// The statement that lists the years the store holds through the key on 年, one search each.
std::string storeYearsSql(const std::map<std::string, std::string>& column) {
    const std::string y = column.at(accounting::kYear);
    return "WITH RECURSIVE years(y) AS (SELECT min(" + y + ") FROM \"data\" UNION ALL SELECT (SELECT min(" + y +
           ") FROM \"data\" WHERE " + y + ">years.y) FROM years WHERE years.y IS NOT NULL) "
           "SELECT y FROM years WHERE y IS NOT NULL";
}

// The raw floor's DELETE, on the store's own columns, with its values as parameters: it is
// prepared once, as the program keeps its statements. The account's takes the account as ?1 and
// the store's `years` years after it.
std::string floorDelete(Change change, const std::map<std::string, std::string>& column, int years) {
    const std::string yearMonth = column.at(accounting::kYear) + "=?1 AND " + column.at(accounting::kMonth) + "=?2";
    if (change == Change::SalaryVoucher)
        return "DELETE FROM \"data\" WHERE " + yearMonth + " AND " + column.at(accounting::kSourceTag) + "=?3 AND " +
               column.at(accounting::kSystemMade) + "<>0";
    if (change == Change::Voucher)
        return "DELETE FROM \"data\" WHERE " + yearMonth + " AND " + column.at(accounting::kVoucherNumber) + "=?3";
    if (change == Change::CleanupByAccount) {
        const std::string y = column.at(accounting::kYear), m = column.at(accounting::kMonth),
                          n = column.at(accounting::kVoucherNumber);
        std::string list;
        for (int k = 0; k < years; ++k) list += (k ? ",?" : "?") + std::to_string(k + 2);
        const std::string in = " IN (" + list + ")";
        return "WITH held(y,m,n) AS (SELECT " + y + "," + m + "," + n + " FROM \"data\" WHERE " + y + in + " AND " +
               column.at(accounting::kFirstLevel) + "=?1 UNION SELECT " + y + "," + m + "," + n +
               " FROM \"data\" WHERE " + y + in + " AND " + column.at(accounting::kPostedAccount) +
               "=?1) DELETE FROM \"data\" WHERE \"__rid\" IN (SELECT d.\"__rid\" FROM held JOIN \"data\" d ON d." + y +
               "=held.y AND d." + m + "=held.m AND d." + n + "=held.n)";
    }
    return "DELETE FROM \"data\" WHERE " + yearMonth + " AND " + column.at(accounting::kDay) + "=?3";
}

// The floor's prepared statements: the DELETE with what the removal takes bound, and for the
// account's cleanup the list of the store's years, whose answers it binds before each removal.
struct FloorStatements {
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* years = nullptr;
    ~FloorStatements() {
        sqlite3_finalize(remove);
        sqlite3_finalize(years);
    }
};

// The floor's timed work, a routine of its own so that an instruction count (callgrind
// --toggle-collect) can take it alone: the lines removed, -1 when the commit fails. The account's
// cleanup first asks the store for its years, as the program does.
[[gnu::noinline]] int removeInOneCommit(sqlite3* db, const FloorStatements& st) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (st.years) {
        int at = 2;
        while (sqlite3_step(st.years) == SQLITE_ROW) sqlite3_bind_int(st.remove, at++, sqlite3_column_int(st.years, 0));
        sqlite3_reset(st.years);
    }
    sqlite3_step(st.remove);
    sqlite3_reset(st.remove);
    const int removed = sqlite3_changes(db);
    return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? removed : -1;
}

void BM_RawSqliteFloor(benchmark::State& state, Change change) {
    const std::string store = storeOf(static_cast<int>(state.range(0)));
    const std::vector<accounting::VoucherLine> lines = linesOf(change);
    const StoreCheck check(store, static_cast<int>(state.range(0)));
    sqlite3* db = nullptr;
    sqlite3_open_v2(rt::nativePath(store).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    const auto column = benchraw::fieldColumns(db);
    FloorStatements st;
    int years = 0;
    if (change == Change::CleanupByAccount) {
        sqlite3_prepare_v2(db, storeYearsSql(column).c_str(), -1, &st.years, nullptr);
        while (st.years && sqlite3_step(st.years) == SQLITE_ROW) ++years;
        sqlite3_reset(st.years);
    }
    const std::string removal = floorDelete(change, column, years);
    if (sqlite3_prepare_v2(db, removal.c_str(), -1, &st.remove, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        return;
    }
    if (change == Change::CleanupByAccount)
        sqlite3_bind_text(st.remove, 1, kCleanedAccount, -1, SQLITE_STATIC);
    else {
        sqlite3_bind_int(st.remove, 1, kLastYear);
        sqlite3_bind_int(st.remove, 2, kMonth);
        if (change == Change::SalaryVoucher)
            sqlite3_bind_text(st.remove, 3, kSet, -1, SQLITE_STATIC);
        else
            sqlite3_bind_int(st.remove, 3, change == Change::Voucher ? kVoucher : kCleanupDay);
    }
    // The plan the floor stands for: a search of the month through the key, never a scan.
    {
        const std::string steps = benchraw::queryPlan(db, removal);
        state.SetLabel(steps);
        if (steps.find("SEARCH") == std::string::npos || steps.find("INDEX key_") == std::string::npos ||
            steps.find("SCAN data") != std::string::npos || steps.find("SCAN d;") != std::string::npos ||
            steps.find("SCAN d ") != std::string::npos) {
            state.SkipWithError(("the floor is not planned on the key: " + steps).c_str());
            sqlite3_close_v2(db);
            return;
        }
    }
    const std::string insert = "INSERT INTO \"data\"(" + column.at(accounting::kYear) + "," +
                               column.at(accounting::kMonth) + "," + column.at(accounting::kDay) + "," +
                               column.at(accounting::kVoucherNumber) + "," + column.at(accounting::kVoucherLineNo) +
                               "," + column.at(accounting::kSourceTag) + "," + column.at(accounting::kSystemMade) +
                               "," + column.at(accounting::kFirstLevel) + "," + column.at(accounting::kPostedAccount) +
                               ") VALUES(?,?,?,?,?,?,?,?,?)";
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(db, insert.c_str(), -1, &ins, nullptr);
        for (const accounting::VoucherLine& l : lines) {
            sqlite3_bind_int(ins, 1, l.year);
            sqlite3_bind_int(ins, 2, l.month);
            sqlite3_bind_int(ins, 3, l.day);
            sqlite3_bind_int(ins, 4, l.number);
            sqlite3_bind_int(ins, 5, l.lineNo);
            sqlite3_bind_text(ins, 6, l.sourceTag.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(ins, 7, l.systemMade ? 1 : 0);
            sqlite3_bind_text(ins, 8, l.firstLevel.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 9, l.posted.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        const int removed = removeInOneCommit(db, st);
        if (removed != static_cast<int>(lines.size())) {
            state.SkipWithError(removed == -1 ? "commit failed" : "the floor removed other lines");
            break;
        }
        if (!benchbooks::storeStillRight(state, [&] { return check.fault(); })) break;
    }
    sqlite3_close_v2(db);
}

BENCHMARK_CAPTURE(BM_Removal, SalaryVoucher, Change::SalaryVoucher)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_RawSqliteFloor, SalaryVoucher, Change::SalaryVoucher)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_Removal, Voucher, Change::Voucher)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_RawSqliteFloor, Voucher, Change::Voucher)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_Removal, CleanupByPeriod, Change::Cleanup)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_RawSqliteFloor, CleanupByPeriod, Change::Cleanup)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_Removal, CleanupByAccount, Change::CleanupByAccount)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_RawSqliteFloor, CleanupByAccount, Change::CleanupByAccount)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    return benchshop::runInScratchShop("bench_voucher_removals", makeShop, [] {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    });
}
