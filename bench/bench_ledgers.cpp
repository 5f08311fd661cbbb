// The ledgers of a year of voucher lines: the first-level ledger of one account for one month and
// the detail ledger of one of its detail accounts, as a ledger window opens them (the year's
// books as the window gets them, then the ledger), on an unchanged store and after a change;
// the read of a whole year of lines; and beside them the floors: the same ledgers read straight
// from the store's SQLite file in one scan, the store and the balance tables opened each time as
// the window opens them, on the unchanged store and right after the same change. Sizes: 10,000, 100,000 and 1,000,000 lines in the year. Beside the
// one-year store of 100,000 lines, the same ledgers of its year in a store that keeps ten years
// of 100,000 lines each, the year asked for the last of them: what a shop that keeps its books
// waits for in its tenth year, against what it waited for in its first.
// Repetitions come from --benchmark_repetitions; the summary gives medians.
//
//   bench_ledgers [--benchmark_filter=...]

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "accounting/core/accounting_context.h"
#include "accounting/core/tables.h"
#include "accounting/ledgers/core/detail_ledger.h"
#include "accounting/ledgers/core/first_level_ledger.h"
#include "accounting/ledgers/core/ledger_books.h"
#include "bench_books.h"
#include "bench_medians.h"
#include "bench_raw.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"

namespace {

constexpr int kYear = 2025;
constexpr int kAccounts = 20;
constexpr int kDetails = 4;
constexpr int kMonth = 4;
const std::string kAccount = "科目3";
const std::string kDetailName = "明细1";

// Line i of the year: the accounts in turn, the months in turn, and each account's lines over
// its detail accounts in turn.
accounting::VoucherLine lineOf(int i) { return benchbooks::spreadVoucherLine(i, kAccounts, kDetails, kYear); }

// How many of the year's lines pass the test, counted from the lines as they were written: what
// every ledger and floor must show.
int linesWhere(int lines, const std::function<bool(const accounting::VoucherLine&)>& test) {
    int n = 0;
    for (int i = 0; i < lines; ++i) n += test(lineOf(i));
    return n;
}
int firstLevelMonthLines(int lines) {
    return linesWhere(lines, [](const accounting::VoucherLine& l) { return l.firstLevel == kAccount && l.month == kMonth; });
}
int detailMonthLines(int lines) {
    return linesWhere(lines, [](const accounting::VoucherLine& l) {
        return l.posted == kAccount && l.detail == kDetailName && l.month == kMonth;
    });
}

// One data root per size, built once: 20 accounts of 4 detail accounts each, the lines spread
// over the months and the accounts, and a December row of last year per account and per detail
// account. The data roots go when the program ends.
struct MadeRoots {
    std::map<int, accounting::AccountingContext> byLines;
    std::vector<std::filesystem::path> dirs;
    ~MadeRoots() {
        for (const auto& d : dirs) std::filesystem::remove_all(d);
    }
};

// `years`: how many years of `lines` lines each the store keeps, the year of the ledgers last.
const accounting::AccountingContext& booksOf(int lines, int years = 1) {
    static MadeRoots roots;
    auto& made = roots.byLines;
    const int key = lines * 100 + years;
    auto found = made.find(key);
    if (found != made.end()) return found->second;
    const auto dir = std::filesystem::temp_directory_path() / ("bench_ledgers_" + std::to_string(::getpid()) + "_" +
                                                               std::to_string(lines) + "x" + std::to_string(years));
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
    const std::string details = accounting::detailBalanceTable().pathIn(folder);
    s.open(balances, "");
    s.open(details, "");
    for (int a = 0; a < kAccounts; ++a) {
        const std::string name = "科目" + std::to_string(a), direction = a % 2 ? "假" : "真";
        s.select(balances);
        s.append(common::RecordCodec<accounting::AccountBalanceRow>::values({kYear - 1, 12, name, 1000, 400, 0, direction, 0}));
        s.select(details);
        for (int d = 0; d < kDetails; ++d)
            s.append(common::RecordCodec<accounting::DetailBalanceRow>::values(
                {kYear - 1, 12, name, "明细" + std::to_string(d), 250, 100, 0, direction, 0}));
    }
    s.close(balances);
    s.close(details);
    const std::string vouchers = accounting::voucherLineTable().pathIn(folder);
    s.open(vouchers, "");
    {
        rt::TableBatch batch = s.batch();
        for (int y = kYear - years + 1; y <= kYear; ++y)
            for (int i = 0; i < lines; ++i) {
                accounting::VoucherLine l = lineOf(i);
                l.year = y;
                s.append(common::RecordCodec<accounting::VoucherLine>::values(l));
            }
        batch.commit();
    }
    s.close(vouchers);
    accounting::AccountingContext ctx;
    ctx.acctFolder = folder;
    ctx.voucherStorePath = vouchers;
    return made.emplace(key, ctx).first->second;
}

// The lines of the year a case reads: its size, a thousand at most in a smoke run.
int linesOf(const benchmark::State& state) { return static_cast<int>(benchprogram::smokeSized(state.range(0), 1'000)); }

void sizes(benchmark::internal::Benchmark* b) {
    for (int n : {10'000, 100'000, 1'000'000}) b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

// The lines of the first-level ledger: every row but the brought-forward and the two totals.
size_t ledgerLines(const accounting::FirstLevelLedger& ledger) {
    size_t n = 0;
    for (const auto& r : ledger.rows) n += r.kind == accounting::LedgerRowKind::Line;
    return n;
}

void checkRows(benchmark::State& state, size_t rows, int expected) {
    if (rows != static_cast<size_t>(expected)) state.SkipWithError("the ledger's rows are not the month's lines");
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_LedgerYearLoad(benchmark::State& state) {
    const int lines = linesOf(state);
    const accounting::AccountingContext& ctx = booksOf(lines);
    rt::TableSession session;
    size_t read = 0;
    // The whole year read into one list, as the year-end carry and the trial balances read it.
    for (auto _ : state) {
        read = accounting::readYearLines(session, ctx, kYear).size();
        benchmark::DoNotOptimize(read);
    }
    if (read != static_cast<size_t>(lines)) state.SkipWithError("the year's lines are not the lines written");
    state.counters["lines"] = static_cast<double>(read);
}
BENCHMARK(BM_LedgerYearLoad)->Apply(sizes)->Iterations(3);

// The ledger built again from books already read, as when the window's month changes back.
void BM_FirstLevelLedgerBuild(benchmark::State& state) {
    const int lines = linesOf(state);
    const accounting::AccountingContext& ctx = booksOf(lines);
    rt::TableSession session;
    const accounting::LedgerBooks books = accounting::loadFirstLevelBooks(session, ctx, kYear);
    size_t rows = 0;
    for (auto _ : state) {
        const accounting::FirstLevelLedger ledger = accounting::buildFirstLevelLedger(books, kAccount, "假", kMonth);
        rows = ledgerLines(ledger);
        benchmark::DoNotOptimize(rows);
    }
    checkRows(state, rows, firstLevelMonthLines(lines));
}
BENCHMARK(BM_FirstLevelLedgerBuild)->Apply(sizes);

// Opening a ledger window on an unchanged store, as when one window opens after another: the
// year's books as the window gets them and the month's first-level ledger it shows first.
void BM_OpenLedgerUnchangedStore(benchmark::State& state) {
    const int lines = linesOf(state);
    const accounting::AccountingContext& ctx = booksOf(lines);
    rt::TableSession session;
    accounting::loadFirstLevelBooks(session, ctx, kYear);
    size_t rows = 0;
    for (auto _ : state) {
        const accounting::LedgerBooks books = accounting::loadFirstLevelBooks(session, ctx, kYear);
        const accounting::FirstLevelLedger ledger = accounting::buildFirstLevelLedger(books, kAccount, "假", kMonth);
        rows = ledgerLines(ledger);
        benchmark::DoNotOptimize(rows);
    }
    checkRows(state, rows, firstLevelMonthLines(lines));
}
BENCHMARK(BM_OpenLedgerUnchangedStore)->Apply(sizes);

// A voucher of another year saved in between, as another window would: the store has changed,
// so nothing read before is used.
void changeTheStore(benchmark::State& state, rt::TableSession& session, const accounting::AccountingContext& ctx) {
    state.PauseTiming();
    accounting::VoucherLine l;
    l.year = kYear - 5;
    l.month = 1;
    l.firstLevel = l.posted = "科目0";
    session.open(ctx.voucherStorePath, "");
    session.append(common::RecordCodec<accounting::VoucherLine>::values(l));
    session.close(ctx.voucherStorePath);
    state.ResumeTiming();
}

// The first opening of the first-level ledger after the store changed.
void openLedgerAfterAChange(benchmark::State& state, int years) {
    const int lines = linesOf(state);
    const accounting::AccountingContext& ctx = booksOf(lines, years);
    rt::TableSession session;
    size_t rows = 0;
    for (auto _ : state) {
        changeTheStore(state, session, ctx);
        const accounting::LedgerBooks books = accounting::loadFirstLevelBooks(session, ctx, kYear);
        const accounting::FirstLevelLedger ledger = accounting::buildFirstLevelLedger(books, kAccount, "假", kMonth);
        rows = ledgerLines(ledger);
        benchmark::DoNotOptimize(rows);
    }
    checkRows(state, rows, firstLevelMonthLines(lines));
}
void BM_OpenLedgerAfterAChange(benchmark::State& state) { openLedgerAfterAChange(state, 1); }
BENCHMARK(BM_OpenLedgerAfterAChange)->Apply(sizes)->Iterations(5);
void BM_OpenLedgerTenYears(benchmark::State& state) { openLedgerAfterAChange(state, 10); }
BENCHMARK(BM_OpenLedgerTenYears)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The first opening of the detail ledger after the store changed: the books, the detail
// account's lines and the rows the window puts in its grid.
void openDetailLedgerAfterAChange(benchmark::State& state, int years) {
    const int lines = linesOf(state);
    const accounting::AccountingContext& ctx = booksOf(lines, years);
    rt::TableSession session;
    accounting::DetailLedgerQuery q;
    q.year = kYear;
    q.month = kMonth;
    q.account = kAccount;
    q.detail = kDetailName;
    q.direction = "假";
    size_t rows = 0;
    for (auto _ : state) {
        changeTheStore(state, session, ctx);
        const accounting::LedgerBooks books = accounting::loadDetailLedgerBooks(session, ctx, kYear);
        const accounting::DetailLedger ledger = accounting::buildDetailLedger(
            books.lines.ofDetailUpTo(q.account, q.detail, q.month), books.openingDetail, q);
        const std::vector<accounting::LedgerGridRow> grid = accounting::detailLedgerRows(ledger);
        rows = ledger.lines.size();
        if (grid.size() != rows + 3) state.SkipWithError("the grid's rows are not the ledger's");
        benchmark::DoNotOptimize(grid.back().cells[6]);
    }
    checkRows(state, rows, detailMonthLines(lines));
}
void BM_OpenDetailLedgerAfterAChange(benchmark::State& state) { openDetailLedgerAfterAChange(state, 1); }
BENCHMARK(BM_OpenDetailLedgerAfterAChange)->Apply(sizes)->Iterations(5);
void BM_OpenDetailLedgerTenYears(benchmark::State& state) { openDetailLedgerAfterAChange(state, 10); }
BENCHMARK(BM_OpenDetailLedgerTenYears)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- The floors ------------------------------------------------------------------------------------

// A table file opened read-only in one read transaction, as the window reads it, with its
// fields' columns from its structure table; nullptr with the benchmark stopped when it fails.
sqlite3* openReading(benchmark::State& state, const std::string& path, std::map<std::string, std::string>& columns) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(rt::nativePath(path).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError("table not readable");
        sqlite3_close_v2(db);
        return nullptr;
    }
    columns = benchraw::fieldColumns(db);
    return db;
}

void closeReading(sqlite3* db) {
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
}

std::string textAt(sqlite3_stmt* st, int c) {
    const unsigned char* t = sqlite3_column_text(st, c);
    return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, c)) : std::string();
}

// Last year's December debit and credit of the account (and of its detail account, when one is
// named) from the balance table, opened for the one read.
std::pair<double, double> openingOf(benchmark::State& state, const common::TableDef& table,
                                    const accounting::AccountingContext& ctx, const std::string& detail) {
    std::map<std::string, std::string> col;
    sqlite3* db = openReading(state, table.pathIn(ctx.acctFolder), col);
    if (!db) return {};
    const std::string sql = "SELECT " + col[accounting::kFirstLevel] + "," + (detail.empty() ? "''" : col[accounting::kDetail]) +
                            "," + col[accounting::kDebit] + "," + col[accounting::kCredit] + " FROM \"data\" WHERE " +
                            col[accounting::kYear] + "=?1 AND " + col[accounting::kMonth] + "=12 AND \"__del\"=0";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    sqlite3_bind_int(st, 1, kYear - 1);
    double debit = 0, credit = 0;
    while (st && sqlite3_step(st) == SQLITE_ROW)
        if (textAt(st, 0) == kAccount && textAt(st, 1) == detail) {
            debit += sqlite3_column_double(st, 2);
            credit += sqlite3_column_double(st, 3);
        }
    sqlite3_finalize(st);
    closeReading(db);
    return {debit, credit};
}

// What a ledger shows, read by one scan of the store opened for it: the month's lines of the
// account (and detail account) in voucher-number order, as grid texts, and the earlier months'
// debit and credit summed; the opening balance from the balance table beside.
void rawLedger(benchmark::State& state, const common::TableDef& balances, const char* accountField,
               const std::string& detail, int expected, bool afterAChange) {
    const accounting::AccountingContext& ctx = booksOf(linesOf(state));
    struct Line {
        int number;
        std::array<std::string, 6> cells;
    };
    size_t rows = 0;
    rt::TableSession session;
    std::string plan;
    for (auto _ : state) {
        if (afterAChange) changeTheStore(state, session, ctx);
        const auto [openDebit, openCredit] = openingOf(state, balances, ctx, detail);
        std::map<std::string, std::string> col;
        sqlite3* db = openReading(state, ctx.voucherStorePath, col);
        if (!db) break;
        const std::string sql = "SELECT " + col[accounting::kMonth] + "," + col[accounting::kDay] + "," +
                                col[accounting::kVoucherNumber] + "," + col[accounting::kVoucherSummary] + "," +
                                col[accounting::kDebit] + "," + col[accounting::kCredit] + " FROM \"data\" WHERE \"__del\"=0 AND " +
                                col[accountField] + "=?1 AND " + (detail.empty() ? "1" : col[accounting::kDetail] + "=?2") +
                                " AND " + col[accounting::kYear] + "=?3 AND " + (detail.empty() ? "" : "+") +
                                col[accounting::kMonth] + "<=?4 ORDER BY \"__rid\"";
        // The plan the floor stands for: a search of the account's (and detail account's) lines
        // of the year on the key that begins with them. The detail ledger's month term is kept
        // off the index (+), or SQLite plans it on (年, 月, 号) and reads every account's lines of
        // months 1 to M.
        if (plan.empty()) {
            const auto at = [&](const char* field) { return std::to_string(std::stoi(col[field].substr(2)) - 1); };
            const std::string key = "key_" + at(accounting::kYear) + "_" + at(accountField) + "_" +
                                    at(detail.empty() ? accounting::kMonth : accounting::kDetail);
            plan = benchraw::queryPlan(db, sql);
            state.SetLabel(plan);
            if (plan.find("SEARCH") == std::string::npos || plan.find("INDEX " + key + " ") == std::string::npos) {
                state.SkipWithError(("the floor is not planned on " + key + ": " + plan).c_str());
                closeReading(db);
                break;
            }
        }
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            closeReading(db);
            break;
        }
        sqlite3_bind_text(st, 1, kAccount.c_str(), -1, SQLITE_STATIC);
        if (!detail.empty()) sqlite3_bind_text(st, 2, detail.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int(st, 3, kYear);
        sqlite3_bind_int(st, 4, kMonth);
        std::vector<Line> month;
        double debitBefore = 0, creditBefore = 0, monthDebit = 0, monthCredit = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const double debit = sqlite3_column_double(st, 4), credit = sqlite3_column_double(st, 5);
            if (sqlite3_column_int(st, 0) < kMonth) {
                debitBefore += debit;
                creditBefore += credit;
                continue;
            }
            monthDebit += debit;
            monthCredit += credit;
            month.push_back({sqlite3_column_int(st, 2),
                             {textAt(st, 0), textAt(st, 1), textAt(st, 2), textAt(st, 3), accounting::amountCell(debit),
                              accounting::amountCell(credit)}});
        }
        sqlite3_finalize(st);
        closeReading(db);
        std::stable_sort(month.begin(), month.end(), [](const Line& a, const Line& b) { return a.number < b.number; });
        const double closing = openCredit - openDebit + creditBefore - debitBefore + monthCredit - monthDebit;
        benchmark::DoNotOptimize(closing);
        rows = month.size();
        benchmark::DoNotOptimize(month.data());
    }
    checkRows(state, rows, expected);
}

void BM_RawSqliteLedger(benchmark::State& state) {
    rawLedger(state, accounting::accountBalanceTable(), accounting::kFirstLevel, "",
              firstLevelMonthLines(linesOf(state)), false);
}
BENCHMARK(BM_RawSqliteLedger)->Apply(sizes);

// The same read right after the same change the window reads after: the commit's flush leaves
// the caches as it leaves them for the window.
void BM_RawSqliteLedgerAfterAChange(benchmark::State& state) {
    rawLedger(state, accounting::accountBalanceTable(), accounting::kFirstLevel, "",
              firstLevelMonthLines(linesOf(state)), true);
}
BENCHMARK(BM_RawSqliteLedgerAfterAChange)->Apply(sizes);

void BM_RawSqliteDetailLedgerAfterAChange(benchmark::State& state) {
    rawLedger(state, accounting::detailBalanceTable(), accounting::kPostedAccount, kDetailName,
              detailMonthLines(linesOf(state)), true);
}
BENCHMARK(BM_RawSqliteDetailLedgerAfterAChange)->Apply(sizes);

void BM_RawSqliteDetailLedger(benchmark::State& state) {
    rawLedger(state, accounting::detailBalanceTable(), accounting::kPostedAccount, kDetailName,
              detailMonthLines(linesOf(state)), false);
}
BENCHMARK(BM_RawSqliteDetailLedger)->Apply(sizes);

}  // namespace

int main(int argc, char** argv) {
    return benchmedians::runBesideFloors(
        &argc, argv,
        {{{{"first-level ledger, after a change", "BM_OpenLedgerAfterAChange", "BM_RawSqliteLedgerAfterAChange"},
           {"first-level ledger, unchanged", "BM_OpenLedgerUnchangedStore", "BM_RawSqliteLedger"},
           {"detail ledger, after a change", "BM_OpenDetailLedgerAfterAChange", "BM_RawSqliteDetailLedgerAfterAChange"},
           // The same windows beside the floor that reads the unchanged store.
           {"first-level ledger, after a change / unchanged floor", "BM_OpenLedgerAfterAChange", "BM_RawSqliteLedger"},
           {"detail ledger, after a change / unchanged floor", "BM_OpenDetailLedgerAfterAChange", "BM_RawSqliteDetailLedger"}},
          {10'000, 100'000, 1'000'000}},
         // The ten-year store beside the store of its year alone.
         {{{"first-level ledger, 10 years", "BM_OpenLedgerTenYears", "BM_OpenLedgerAfterAChange"},
           {"detail ledger, 10 years", "BM_OpenDetailLedgerTenYears", "BM_OpenDetailLedgerAfterAChange"}},
          {100'000}}});
}
