// The balance sheet and the income statement of December, computed from the default templates
// over a year of 10,000, 100,000 or 1,000,000 voucher lines on 300 accounts (a third of them with
// a detail account), with last year's December balance rows of every account and detail; beside
// the floor of the same sums read by SQL straight from the table files, opened each time as the
// computation opens them, and the computation alone on books already in memory. Beside the
// one-year store of 100,000 lines, the balance sheet of its year in a store that keeps ten years of
// 100,000 lines each, the year asked for the last of them, entered year by year, and with the
// years entered in turn, a thousand lines at a time and line by line (each year's lines then lie
// among all the others).
// Repetitions come from --benchmark_repetitions; the summary gives medians.
//
//   bench_statements [--benchmark_filter=...]

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/core/accounting_context.h"
#include "accounting/core/tables.h"
#include "accounting/statements/core/statement_computation.h"
#include "bench_medians.h"
#include "bench_raw.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"

namespace {

constexpr int kYear = 2025;
constexpr int kMonth = 12;
constexpr int kAccounts = 300;
constexpr double kAmount = 10.5;  // every line's debit or credit

struct Books {
    accounting::AccountingContext ctx;
    std::vector<std::string> names;  // the accounts, in the order the lines take them
    std::filesystem::path dir;
    ~Books() { std::filesystem::remove_all(dir); }
};

// The accounts the default templates name, then numbered ones up to kAccounts.
std::vector<std::string> accountNames(const std::string& iniPath) {
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (auto kind : {accounting::StatementKind::BalanceSheet, accounting::StatementKind::Income}) {
        const auto t = accounting::readStatementTemplate(iniPath, kind);
        for (const auto* side : {&t.left, &t.right})
            for (const std::string& f : side->formulas)
                for (const auto& term : accounting::parseStatementFormula(f).accountTerms)
                    if (term.counts() && seen.insert(term.account).second) names.push_back(term.account);
    }
    for (int i = 0; static_cast<int>(names.size()) < kAccounts; ++i) names.push_back("科目" + std::to_string(i));
    return names;
}

// One data root per size of the year and number of years kept (the year of the statements last),
// the years entered one after the other or, with `turn` lines, in turn that many lines at a time;
// made on first use.
const Books& booksOf(int lines, int years = 1, int turn = 0) {
    static std::map<long long, Books> made;
    const long long key = (lines * 100LL + years) * 10'000 + turn;
    auto found = made.find(key);
    if (found != made.end()) return found->second;
    Books& b = made[key];
    {
        b.dir = std::filesystem::temp_directory_path() / ("bench_statements_" + std::to_string(::getpid()) + "_" +
                                                          std::to_string(lines) + "x" + std::to_string(years) + "t" + std::to_string(turn));
        std::filesystem::create_directories(b.dir);
        rt::setDataRoot(b.dir.string());
        rt::createFolder(accounting::kAccountingFolder);
        rt::createFolder("lsk");
        const std::string folder = rt::dataRoot() + "\\" + accounting::kAccountingFolder;
        accounting::createDefaultStatementTemplate(folder);
        const std::vector<std::string> names = b.names = accountNames(accounting::statementTemplatePath(folder));
        auto direction = [](int a) { return a % 2 ? accounting::kCreditSide : accounting::kDebitSide; };

        rt::TableSession s;
        for (const common::TableDef* t : {&accounting::firstLevelAccountTable(), &accounting::voucherLineTable(),
                                          &accounting::accountBalanceTable(), &accounting::detailBalanceTable()})
            s.createTable(t->pathIn(folder), t->fields);
        const std::string general = accounting::accountBalanceTable().pathIn(folder);
        const std::string detail = accounting::detailBalanceTable().pathIn(folder);
        s.open(general, "");
        s.open(detail, "");
        for (int a = 0; a < kAccounts; ++a) {
            s.select(general);
            s.append(common::RecordCodec<accounting::AccountBalanceRow>::values(
                {kYear - 1, 12, names[a], 1000.0 + a, 400, 0, direction(a), 0}));
            if (a % 3) continue;
            s.select(detail);
            s.append(common::RecordCodec<accounting::DetailBalanceRow>::values(
                {kYear - 1, 12, names[a], "明细" + std::to_string(a), 100, 40, 0, direction(a), 0}));
        }
        s.close(general);
        s.close(detail);

        const std::string vouchers = accounting::voucherLineTable().pathIn(folder);
        s.open(vouchers, "");
        {
            rt::TableBatch batch = s.batch();
            for (int k = 0; k < lines * years; ++k) {
                // Of a store entered in turn: the k-th line is line i of its year.
                const int i = turn ? k / (turn * years) * turn + k % turn : k % lines;
                const int a = i % kAccounts;
                accounting::VoucherLine l;
                l.year = kYear - years + 1 + (turn ? k / turn % years : k / lines);
                l.month = 1 + (i / kAccounts) % 12;
                l.day = 1 + i % 28;
                l.number = i / 4;
                l.lineNo = i % 4 + 1;
                l.firstLevel = l.posted = names[a];
                if (a % 3 == 0) l.detail = "明细" + std::to_string(a);
                l.summary = "摘要";
                l.debit = i % 2 ? kAmount : 0;
                l.credit = i % 2 ? 0 : kAmount;
                l.direction = direction(a);
                s.append(common::RecordCodec<accounting::VoucherLine>::values(l));
            }
            batch.commit();
        }
        s.close(vouchers);
        b.ctx.acctFolder = folder;
        b.ctx.voucherStorePath = vouchers;
    }
    return b;
}

// The lines of the year a case reads: its size, a thousand at most in a smoke run.
int linesOf(const benchmark::State& state) { return static_cast<int>(benchprogram::smokeSized(state.range(0), 1'000)); }

const Books& books(const benchmark::State& state, int years = 1, int turn = 0) {
    return booksOf(linesOf(state), years, turn);
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int n : {10'000, 100'000, 1'000'000}) b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

// The rows check: the books the computation reads hold every line of the year once, and the
// balance rows of every account and detail account.
void checkBooksRead(benchmark::State& state, const accounting::StatementBooks& read, const std::vector<std::string>& names) {
    double moved = 0, opening = 0;
    for (const std::string& name : names) {
        if (const auto* g = read.yearToDate.general(name)) moved += g->debit + g->credit;
        if (const auto* g = read.opening.general(name)) opening += g->debit;
    }
    const bool ok = std::fabs(moved / kAmount - static_cast<double>(linesOf(state))) < 0.5 &&
                    std::fabs(opening - (1000.0 * kAccounts + kAccounts * (kAccounts - 1) / 2.0)) < 0.5;
    if (!ok) state.SkipWithError("the books read are not the lines and balance rows written");
}

accounting::StatementInput inputOf(const Books& books, accounting::StatementKind kind) {
    const auto t = accounting::readStatementTemplate(accounting::statementTemplatePath(books.ctx.acctFolder), kind);
    accounting::StatementInput in;
    in.kind = kind;
    in.year = kYear;
    in.month = kMonth;
    in.rows = t.rowCount;
    in.left = t.left.formulas;
    in.right = t.right.formulas;
    return in;
}

void checkBooks(benchmark::State& state, const accounting::StatementInput& in, int years, int turn) {
    rt::TableSession session;
    accounting::StatementBooks read;
    if (!accounting::loadStatementBooks(session, books(state, years, turn).ctx, in, read))
        state.SkipWithError("books not readable");
    checkBooksRead(state, read, books(state, years, turn).names);
}

void computeWhole(benchmark::State& state, accounting::StatementKind kind, int years = 1, int turn = 0) {
    const Books& store = books(state, years, turn);
    const accounting::StatementInput in = inputOf(store, kind);
    rt::TableSession session;
    size_t filled = 0;
    for (auto _ : state) {
        accounting::StatementValues values;
        if (!accounting::computeStatement(session, store.ctx, in, &values).ok) {
            state.SkipWithError("computation refused");
            return;
        }
        filled = 0;
        for (const auto& c : values.columns)
            for (const auto& cell : c.cells) filled += !cell.empty();
        benchmark::DoNotOptimize(filled);
    }
    checkBooks(state, in, years, turn);
    state.counters["cells"] = static_cast<double>(filled);
}

void BM_BalanceSheetDecember(benchmark::State& state) { computeWhole(state, accounting::StatementKind::BalanceSheet); }
BENCHMARK(BM_BalanceSheetDecember)->Apply(sizes);
void BM_BalanceSheetTenYears(benchmark::State& state) {
    computeWhole(state, accounting::StatementKind::BalanceSheet, 10);
}
BENCHMARK(BM_BalanceSheetTenYears)->Arg(100'000)->Unit(benchmark::kMillisecond);
void BM_BalanceSheetTenYearsInTurn(benchmark::State& state) {
    computeWhole(state, accounting::StatementKind::BalanceSheet, 10, 1);
}
BENCHMARK(BM_BalanceSheetTenYearsInTurn)->Arg(100'000)->Unit(benchmark::kMillisecond);
void BM_BalanceSheetTenYearsInTurnByThousands(benchmark::State& state) {
    computeWhole(state, accounting::StatementKind::BalanceSheet, 10, 1000);
}
BENCHMARK(BM_BalanceSheetTenYearsInTurnByThousands)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_IncomeStatementDecember(benchmark::State& state) { computeWhole(state, accounting::StatementKind::Income); }
BENCHMARK(BM_IncomeStatementDecember)->Apply(sizes);

// The computation alone, on the year's books already read.
void computeOnly(benchmark::State& state, accounting::StatementKind kind) {
    const accounting::StatementInput in = inputOf(books(state), kind);
    rt::TableSession session;
    accounting::StatementBooks read;
    if (!accounting::loadStatementBooks(session, books(state).ctx, in, read)) {
        state.SkipWithError("books not readable");
        return;
    }
    checkBooksRead(state, read, books(state).names);
    for (auto _ : state) {
        const accounting::StatementValues values = accounting::computeStatementValues(read, in);
        benchmark::DoNotOptimize(values.columns.data());
    }
}
void BM_BalanceSheetComputeOnly(benchmark::State& state) { computeOnly(state, accounting::StatementKind::BalanceSheet); }
BENCHMARK(BM_BalanceSheetComputeOnly)->Apply(sizes);
void BM_IncomeStatementComputeOnly(benchmark::State& state) { computeOnly(state, accounting::StatementKind::Income); }
BENCHMARK(BM_IncomeStatementComputeOnly)->Apply(sizes);

// The floor: the year's first-level and detail sums up to the month (and of the month alone)
// from one walk of the voucher store, reading the fields the computation reads (月, 总账科目,
// 核算科目, 明细科目, 借方金额, 贷方金额 and 方向) and grouping as it groups, and last year's December
// rows of both balance tables, the three files opened for each computation as the computation
// opens them.
void BM_RawSqliteStatementFloor(benchmark::State& state) {
    const accounting::AccountingContext& ctx = books(state).ctx;
    const std::string paths[3] = {ctx.voucherStorePath, accounting::accountBalanceTable().pathIn(ctx.acctFolder),
                                  accounting::detailBalanceTable().pathIn(ctx.acctFolder)};
    int rows = 0;
    double moved = 0;
    std::string plan;
    for (auto _ : state) {
        sqlite3* db[3] = {};
        std::map<std::string, std::string> col[3];
        for (int k = 0; k < 3; ++k) {
            if (sqlite3_open_v2(rt::nativePath(paths[k]).c_str(), &db[k], SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                nullptr) != SQLITE_OK)
                state.SkipWithError("tables not readable");
            sqlite3_exec(db[k], "BEGIN", nullptr, nullptr, nullptr);
            col[k] = benchraw::fieldColumns(db[k]);
        }
        auto& v = col[0];
        auto& g = col[1];
        auto& d = col[2];
        const std::string lines = "SELECT " + v["月"] + "," + v["总账科目"] + "," + v["核算科目"] + "," + v["明细科目"] + "," +
                                  v["借方金额"] + "," + v["贷方金额"] + "," + v["方向"] + " FROM \"data\" WHERE +" + v["年"] +
                                  "=?1 AND +" + v["月"] + "<=?2 AND \"__del\"=0 ORDER BY \"__rid\"";
        // The plan the floor stands for: one scan of the store in store order, as the year's walk
        // reads a store that keeps that year alone. Left to SQLite, the year's term goes through
        // the (年, 月, 号) index and a sort, which costs more than the scan.
        if (plan.empty()) {
            plan = benchraw::queryPlan(db[0], lines);
            state.SetLabel(plan);
            if (plan.find("SCAN") == std::string::npos || plan.find("INDEX") != std::string::npos ||
                plan.find("B-TREE") != std::string::npos) {
                state.SkipWithError(("the floor is not one scan in store order: " + plan).c_str());
                break;
            }
        }
        const std::string openGeneral = "SELECT " + g["总账科目"] + "," + g["借方金额"] + "," + g["贷方金额"] + "," + g["方向"] +
                                        " FROM \"data\" WHERE " + g["年"] + "=?1 AND " + g["月"] + "=12 AND \"__del\"=0";
        const std::string openDetail = "SELECT " + d["总账科目"] + "," + d["明细科目"] + "," + d["借方金额"] + "," +
                                       d["贷方金额"] + "," + d["方向"] + " FROM \"data\" WHERE " + d["年"] + "=?1 AND " +
                                       d["月"] + "=12 AND \"__del\"=0";
        sqlite3_stmt* st[3] = {};
        if (sqlite3_prepare_v2(db[0], lines.c_str(), -1, &st[0], nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db[1], openGeneral.c_str(), -1, &st[1], nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db[2], openDetail.c_str(), -1, &st[2], nullptr) != SQLITE_OK)
            state.SkipWithError("query not prepared");
        rows = 0;
        moved = 0;
        sqlite3_bind_int(st[0], 1, kYear);
        sqlite3_bind_int(st[0], 2, kMonth);
        sqlite3_bind_int(st[1], 1, kYear - 1);
        sqlite3_bind_int(st[2], 1, kYear - 1);
        // The lines summed per account (where the line names one) and per account and detail
        // account (where it names a detail), for the year to the month and for the month alone,
        // in one walk in store order, each group looked up by the line's bytes and taking its
        // direction from its first line of the span.
        struct Sums {
            double debit = 0, credit = 0, monthDebit = 0, monthCredit = 0;
            std::string direction, monthDirection;
            bool inMonth = false;
        };
        std::unordered_map<std::string, Sums, rt::TextHash, std::equal_to<>> general, detailed;
        std::string key;
        auto text = [](sqlite3_stmt* q, int c) {
            const unsigned char* t = sqlite3_column_text(q, c);
            return t ? std::string_view(reinterpret_cast<const char*>(t), sqlite3_column_bytes(q, c)) : std::string_view();
        };
        auto add = [&](auto& groups, std::string_view name, double debit, double credit, bool month) {
            auto it = groups.find(name);
            if (it == groups.end()) {
                it = groups.emplace(std::string(name), Sums{}).first;
                it->second.direction = text(st[0], 6);
            }
            Sums& sums = it->second;
            sums.debit += debit;
            sums.credit += credit;
            if (!month) return;
            if (!sums.inMonth) {
                sums.inMonth = true;
                sums.monthDirection = text(st[0], 6);
            }
            sums.monthDebit += debit;
            sums.monthCredit += credit;
        };
        while (st[0] && sqlite3_step(st[0]) == SQLITE_ROW) {
            const bool month = sqlite3_column_int(st[0], 0) == kMonth;
            const std::string_view account = text(st[0], 1), detailName = text(st[0], 3);
            const double debit = sqlite3_column_double(st[0], 4), credit = sqlite3_column_double(st[0], 5);
            if (!account.empty()) add(general, account, debit, credit, month);
            if (!detailName.empty()) {
                key.assign(text(st[0], 2)).push_back('\0');
                key.append(detailName);
                add(detailed, key, debit, credit, month);
            }
            moved += debit + credit;
        }
        rows = static_cast<int>(general.size());
        for (int k = 0; k < 3; ++k) {
            while (k > 0 && st[k] && sqlite3_step(st[k]) == SQLITE_ROW) ++rows;
            sqlite3_finalize(st[k]);
            sqlite3_exec(db[k], "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close_v2(db[k]);
        }
        benchmark::DoNotOptimize(rows);
    }
    // Every account's group (a third of them by detail account), then the balance rows of every
    // account and detail account.
    const int groups = kAccounts, balanceRows = kAccounts + (kAccounts + 2) / 3;
    if (rows != groups + balanceRows || std::fabs(moved / kAmount - static_cast<double>(linesOf(state))) > 0.5)
        state.SkipWithError("the rows read are not the lines and balance rows written");
    state.counters["rows"] = rows;
}
BENCHMARK(BM_RawSqliteStatementFloor)->Apply(sizes);

}  // namespace

int main(int argc, char** argv) {
    return benchmedians::runBesideFloors(
        &argc, argv,
        {{{{"balance sheet", "BM_BalanceSheetDecember", "BM_RawSqliteStatementFloor"},
           {"income statement", "BM_IncomeStatementDecember", "BM_RawSqliteStatementFloor"}},
          {10'000, 100'000, 1'000'000}},
         // The ten-year store beside the store of its year alone.
         {{{"balance sheet, 10 years", "BM_BalanceSheetTenYears", "BM_BalanceSheetDecember"},
           {"balance sheet, 10 years in turn by 1000 lines", "BM_BalanceSheetTenYearsInTurnByThousands",
            "BM_BalanceSheetDecember"},
           {"balance sheet, 10 years in turn line by line", "BM_BalanceSheetTenYearsInTurn", "BM_BalanceSheetDecember"}},
          {100'000}}});
}
