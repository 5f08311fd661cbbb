// The balance sheet and the income statement of December, computed from the default templates
// over a year of 100,000 voucher lines on 300 accounts (a third of them with a detail account),
// with last year's December balance rows of every account and detail; beside the floor of the
// same sums read by SQL straight from the table files, and the computation alone on books
// already in memory.
//
//   bench_statements [--benchmark_filter=...]

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "accounting/core/accounting_context.h"
#include "accounting/core/tables.h"
#include "accounting/statements/core/statement_computation.h"
#include "bench_raw.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"

namespace {

constexpr int kYear = 2025;
constexpr int kMonth = 12;
constexpr int kLines = 100000;
constexpr int kAccounts = 300;

struct Books {
    accounting::AccountingContext ctx;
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

const Books& books() {
    static Books made = [] {
        Books b;
        b.dir = std::filesystem::temp_directory_path() / ("bench_statements_" + std::to_string(::getpid()));
        std::filesystem::create_directories(b.dir);
        rt::setDataRoot(b.dir.string());
        rt::createFolder(accounting::kAccountingFolder);
        rt::createFolder("lsk");
        const std::string folder = rt::dataRoot() + "\\" + accounting::kAccountingFolder;
        accounting::createDefaultStatementTemplate(folder);
        const std::vector<std::string> names = accountNames(accounting::statementTemplatePath(folder));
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
            for (int i = 0; i < kLines; ++i) {
                const int a = i % kAccounts;
                accounting::VoucherLine l;
                l.year = kYear;
                l.month = 1 + (i / kAccounts) % 12;
                l.day = 1 + i % 28;
                l.number = i / 4;
                l.lineNo = i % 4 + 1;
                l.firstLevel = l.posted = names[a];
                if (a % 3 == 0) l.detail = "明细" + std::to_string(a);
                l.summary = "摘要";
                l.debit = i % 2 ? 10.5 : 0;
                l.credit = i % 2 ? 0 : 10.5;
                l.direction = direction(a);
                s.append(common::RecordCodec<accounting::VoucherLine>::values(l));
            }
            batch.commit();
        }
        s.close(vouchers);
        b.ctx.acctFolder = folder;
        b.ctx.voucherStorePath = vouchers;
        return b;
    }();
    return made;
}

accounting::StatementInput inputOf(accounting::StatementKind kind) {
    const auto t = accounting::readStatementTemplate(accounting::statementTemplatePath(books().ctx.acctFolder), kind);
    accounting::StatementInput in;
    in.kind = kind;
    in.year = kYear;
    in.month = kMonth;
    in.rows = t.rowCount;
    in.left = t.left.formulas;
    in.right = t.right.formulas;
    return in;
}

void computeWhole(benchmark::State& state, accounting::StatementKind kind) {
    const accounting::StatementInput in = inputOf(kind);
    rt::TableSession session;
    size_t filled = 0;
    for (auto _ : state) {
        accounting::StatementValues values;
        if (!accounting::computeStatement(session, books().ctx, in, &values).ok) {
            state.SkipWithError("computation refused");
            return;
        }
        filled = 0;
        for (const auto& c : values.columns)
            for (const auto& cell : c.cells) filled += !cell.empty();
        benchmark::DoNotOptimize(filled);
    }
    state.counters["cells"] = static_cast<double>(filled);
}

void BM_BalanceSheetDecember(benchmark::State& state) { computeWhole(state, accounting::StatementKind::BalanceSheet); }
BENCHMARK(BM_BalanceSheetDecember)->Unit(benchmark::kMillisecond);

void BM_IncomeStatementDecember(benchmark::State& state) { computeWhole(state, accounting::StatementKind::Income); }
BENCHMARK(BM_IncomeStatementDecember)->Unit(benchmark::kMillisecond);

// The computation alone, on the year's books already read.
void computeOnly(benchmark::State& state, accounting::StatementKind kind) {
    const accounting::StatementInput in = inputOf(kind);
    rt::TableSession session;
    accounting::StatementBooks read;
    if (!accounting::loadStatementBooks(session, books().ctx, in, read)) {
        state.SkipWithError("books not readable");
        return;
    }
    for (auto _ : state) {
        const accounting::StatementValues values = accounting::computeStatementValues(read, in);
        benchmark::DoNotOptimize(values.columns.data());
    }
}
void BM_BalanceSheetComputeOnly(benchmark::State& state) { computeOnly(state, accounting::StatementKind::BalanceSheet); }
BENCHMARK(BM_BalanceSheetComputeOnly)->Unit(benchmark::kMillisecond);
void BM_IncomeStatementComputeOnly(benchmark::State& state) { computeOnly(state, accounting::StatementKind::Income); }
BENCHMARK(BM_IncomeStatementComputeOnly)->Unit(benchmark::kMillisecond);

// The floor: the year's first-level and detail sums up to the month (and of the month alone)
// grouped by SQL in the voucher store, and last year's December rows of both balance tables.
void BM_RawSqliteStatementFloor(benchmark::State& state) {
    const accounting::AccountingContext& ctx = books().ctx;
    sqlite3* store = nullptr;
    sqlite3* general = nullptr;
    sqlite3* detail = nullptr;
    auto openDb = [&](const std::string& path, sqlite3** db) {
        return sqlite3_open_v2(rt::nativePath(path).c_str(), db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) ==
               SQLITE_OK;
    };
    if (!openDb(ctx.voucherStorePath, &store) ||
        !openDb(accounting::accountBalanceTable().pathIn(ctx.acctFolder), &general) ||
        !openDb(accounting::detailBalanceTable().pathIn(ctx.acctFolder), &detail)) {
        state.SkipWithError("tables not readable");
        return;
    }
    auto v = benchraw::fieldColumns(store);
    auto g = benchraw::fieldColumns(general);
    auto d = benchraw::fieldColumns(detail);
    const std::string sums = "SUM(" + v["借方金额"] + "),SUM(" + v["贷方金额"] + "),SUM(CASE WHEN " + v["月"] + "=?2 THEN " +
                             v["借方金额"] + " END),SUM(CASE WHEN " + v["月"] + "=?2 THEN " + v["贷方金额"] + " END)";
    const std::string lines = "SELECT " + v["总账科目"] + "," + v["明细科目"] + "," + sums + " FROM \"data\" WHERE " +
                              v["年"] + "=?1 AND " + v["月"] + "<=?2 AND \"__del\"=0 GROUP BY " + v["总账科目"] + "," +
                              v["明细科目"];
    const std::string openGeneral = "SELECT " + g["总账科目"] + "," + g["借方金额"] + "," + g["贷方金额"] + "," + g["方向"] +
                                    " FROM \"data\" WHERE " + g["年"] + "=?1 AND " + g["月"] + "=12 AND \"__del\"=0";
    const std::string openDetail = "SELECT " + d["总账科目"] + "," + d["明细科目"] + "," + d["借方金额"] + "," + d["贷方金额"] +
                                   " FROM \"data\" WHERE " + d["年"] + "=?1 AND " + d["月"] + "=12 AND \"__del\"=0";
    sqlite3_stmt *a = nullptr, *b = nullptr, *c = nullptr;
    if (sqlite3_prepare_v2(store, lines.c_str(), -1, &a, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(general, openGeneral.c_str(), -1, &b, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(detail, openDetail.c_str(), -1, &c, nullptr) != SQLITE_OK) {
        state.SkipWithError("query not prepared");
        return;
    }
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        sqlite3_bind_int(a, 1, kYear);
        sqlite3_bind_int(a, 2, kMonth);
        sqlite3_bind_int(b, 1, kYear - 1);
        sqlite3_bind_int(c, 1, kYear - 1);
        for (sqlite3_stmt* st : {a, b, c}) {
            while (sqlite3_step(st) == SQLITE_ROW) ++rows;
            sqlite3_reset(st);
        }
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
    for (sqlite3_stmt* st : {a, b, c}) sqlite3_finalize(st);
    for (sqlite3* db : {store, general, detail}) sqlite3_close_v2(db);
}
BENCHMARK(BM_RawSqliteStatementFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
