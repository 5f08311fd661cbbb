// The shift hand-over over the live rows of 20 cashiers: the shift work table rebuilt from the
// money-in and money-out tables and the payee sums read back from it, as a payee's document list
// asks for, and the opening of the whole window (choices and list, read from the live tables).
// Beside them two raw SQLite floors: the work done on the bare files (the work table written with
// every field, then the sums read back from it), and the same rows read straight from the two
// table files and summed per payee, writing nothing. Sizes: 50,000, 500,000 and 5,000,000 live rows.
// Repetitions come from --benchmark_repetitions; the summary gives medians.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "bench_medians.h"
#include "bench_raw.h"
#include "bench_shop.h"
#include "cashier/cashier_windows.h"
#include "common/core/table_store.h"
#include "runtime/data/data_cipher.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/grid.h"

namespace {

using benchshop::kPassword;

constexpr int kCashiers = 20;
std::string benchRoot;

std::string cashierName(int i) { return "收银员" + std::to_string(i % kCashiers); }

// Four rows in five go to the money-in table (sales, and a hand-over row now and then), one to the
// money-out table (payments).
void makeShop(int rows) {
    rt::TableSession s;
    rt::createFolder("dzk");
    rt::createFolder("lsk");
    const cashier::CashierPaths p = cashier::cashierPaths();
    cashier::ensureCashierTables(s, {p.cashInTable, p.cashOutTable, p.cashInArchive, p.cashOutArchive}, kPassword);
    for (const auto& path : {p.cashInTable, p.cashOutTable}) {
        s.open(path, kPassword);
        auto batch = s.batch();
        const bool in = path == p.cashInTable;
        for (int i = 0; i < rows; ++i) {
            if ((i % 5 == 4) == in) continue;
            cashier::CashierRecord r;
            r.date = {2026, 5, 1 + i % 28};
            r.docNo = (in ? "LS" : "CG") + std::to_string(i);
            r.partner = "客户" + std::to_string(i % 500);
            r.payee = cashierName(i);
            r.receivable = 10 + i % 7;
            r.cash = in && i % 3 == 0 ? 0 : r.receivable;
            r.credit = r.receivable - r.cash;
            if (in && i % 1000 == 1) {
                r.docNo = cashier::kHandoverDocNo;
                r.received = true;
            }
            s.append(common::RecordCodec<cashier::CashierRecord>::values(r));
        }
        batch.commit();
        s.close(path);
    }
}

// What the payees' 应收金额 sum to over the rows written: the money-in rows less the money-out
// rows, the hand-over rows left out. Every rows check compares with it.
std::map<int, double>& expectedReceivable() {
    static std::map<int, double> bySize;
    return bySize;
}

double receivableOf(int rows) {
    double sum = 0;
    for (int i = 0; i < rows; ++i)
        if (i % 5 == 4) sum -= 10 + i % 7;
        else if (i % 1000 != 1) sum += 10 + i % 7;
    return sum;
}

bool sameReceivable(double sum, const benchmark::State& state) {
    return std::fabs(sum - expectedReceivable()[static_cast<int>(state.range(0))]) < 1e-6;
}

double receivableOf(const std::vector<cashier::PayeeSums>& payees) {
    double sum = 0;
    for (const auto& p : payees) sum += p.receivable;
    return sum;
}

// One data root per size, made on first use and made current.
void useShop(int rows) {
    static std::map<int, bool> made;
    const std::string root = benchRoot + "/" + std::to_string(rows);
    if (!made[rows]) {
        std::filesystem::create_directories(root);
        rt::setDataRoot(root);
        makeShop(rows);
        expectedReceivable()[rows] = receivableOf(rows);
        made[rows] = true;
    }
    rt::setDataRoot(root);
}

void BM_ShiftHandoverWork(benchmark::State& state) {
    useShop(static_cast<int>(state.range(0)));
    const cashier::CashierPaths p = cashier::cashierPaths();
    rt::TableSession s;
    for (auto _ : state) {
        cashier::buildCashierWorkTable(s, p.cashInTable, p.cashOutTable, p.shiftWorkTable, kPassword);
        std::string error;
        const auto rows = cashier::payeeSummary(s, p.shiftWorkTable, kPassword, &error);
        // A skipped run ends here: the rows of a failed read are none.
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        if (rows.size() != kCashiers) {
            state.SkipWithError("wrong number of payees");
            break;
        }
        if (!sameReceivable(receivableOf(rows), state)) state.SkipWithError("the sums are not the rows written");
        benchmark::DoNotOptimize(rows.back().cash);
    }
}
BENCHMARK(BM_ShiftHandoverWork)->Arg(50'000)->Arg(500'000)->Arg(5'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The two halves of that work on their own.
void BM_BuildShiftWorkTable(benchmark::State& state) {
    useShop(static_cast<int>(state.range(0)));
    const cashier::CashierPaths p = cashier::cashierPaths();
    rt::TableSession s;
    for (auto _ : state)
        if (!cashier::buildCashierWorkTable(s, p.cashInTable, p.cashOutTable, p.shiftWorkTable, kPassword))
            state.SkipWithError("the work table was not built");
    // The work table holds every live row of the two tables.
    sqlite3* db = nullptr;
    sqlite3_open_v2(rt::nativePath(p.shiftWorkTable).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM \"data\" WHERE \"__del\"=0", -1, &count, nullptr);
    const int64_t rows = count && sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1;
    sqlite3_finalize(count);
    sqlite3_close_v2(db);
    if (rows != state.range(0)) state.SkipWithError("the work table's rows are not the rows written");
}
BENCHMARK(BM_BuildShiftWorkTable)->Arg(50'000)->Arg(500'000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PayeeSums(benchmark::State& state) {
    useShop(static_cast<int>(state.range(0)));
    const cashier::CashierPaths p = cashier::cashierPaths();
    rt::TableSession s;
    cashier::buildCashierWorkTable(s, p.cashInTable, p.cashOutTable, p.shiftWorkTable, kPassword);
    for (auto _ : state) {
        std::string error;
        const auto rows = cashier::payeeSummary(s, p.shiftWorkTable, kPassword, &error);
        if (!error.empty()) state.SkipWithError(error.c_str());
        else if (rows.size() != kCashiers) state.SkipWithError("wrong number of payees");
        else if (!sameReceivable(receivableOf(rows), state)) state.SkipWithError("the sums are not the rows written");
    }
}
BENCHMARK(BM_PayeeSums)->Arg(50'000)->Arg(500'000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenShiftHandoverWindow(benchmark::State& state) {
    useShop(static_cast<int>(state.range(0)));
    common::ModuleContext ctx;
    ctx.operatorName = cashierName(0);
    ctx.goodsFolder = "spk";
    ctx.dbPieceKey = "bench-key";
    ctx.dbKeyPieces = {"", common::bytesToHex(rt::DataCipher::encrypt(kPassword, ctx.dbPieceKey))};
    for (auto _ : state) {
        cashier::ShiftHandoverWindow w(ctx);
        if (w.payeeGrid().rowCount() != kCashiers + 1) {
            state.SkipWithError("wrong number of payees listed");
            break;
        }
        double listed = 0;
        for (int r = 1; r <= kCashiers; ++r) listed += rt::textToNumber(w.payeeGrid().text(r, 1));
        if (!sameReceivable(listed, state)) state.SkipWithError("the payees listed are not the rows written");
        benchmark::DoNotOptimize(w.payeeGrid().text(kCashiers, 2));
    }
}
BENCHMARK(BM_OpenShiftHandoverWindow)->Arg(50'000)->Arg(500'000)->Arg(5'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The payee, 单据编号, 收款 and the six amounts of every live row of the open table file (or of the
// one attached as schema), each amount times sign, summed per payee in first-row order.
struct RawSums {
    std::unordered_map<std::string, std::size_t, rt::TextHash, std::equal_to<>> at;
    struct Sums {
        double amounts[7] = {};
    };
    std::vector<Sums> sums;

    void add(sqlite3* db, double sign, const std::string& schema = "main") {
        const auto column = benchraw::fieldColumns(db, schema);
        std::string sql = "SELECT " + column.at(common::kReconcilePayee) + "," + column.at(common::kReconcileDocNo) +
                          "," + column.at(common::kReconcileReceived);
        for (const char* f : {common::kReconcileReceivable, common::kReconcileCash, common::kReconcileCredit,
                              common::kReconcileCard, common::kReconcilePoints, common::kReconcileGift})
            sql += "," + column.at(f);
        sql += " FROM \"" + schema + "\".\"data\" WHERE \"__del\"=0 ORDER BY \"__rid\"";
        sqlite3_stmt* scan = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &scan, nullptr);
        while (scan && sqlite3_step(scan) == SQLITE_ROW) {
            // The texts are compared as they lie in the statement; a payee is copied once, when first met.
            const auto* t = sqlite3_column_text(scan, 0);
            const std::string_view payee(t ? reinterpret_cast<const char*>(t) : "", sqlite3_column_bytes(scan, 0));
            auto it = at.find(payee);
            if (it == at.end()) {
                it = at.emplace(std::string(payee), sums.size()).first;
                sums.emplace_back();
            }
            const auto* d = sqlite3_column_text(scan, 1);
            const bool transfer =
                d && std::string_view(reinterpret_cast<const char*>(d), sqlite3_column_bytes(scan, 1)) ==
                         cashier::kHandoverDocNo;
            const bool received = sqlite3_column_int(scan, 2) != 0;
            Sums& s = sums[it->second];
            if (!received && !transfer)
                for (int k = 0; k < 6; ++k) s.amounts[k] += sign * sqlite3_column_double(scan, 3 + k);
            else if (received && transfer)
                s.amounts[6] += sign * sqlite3_column_double(scan, 4);
        }
        sqlite3_finalize(scan);
    }

    // The rows check every floor makes.
    void check(benchmark::State& state) const {
        double receivable = 0;
        for (const Sums& s : sums) receivable += s.amounts[0];
        if (sums.size() != kCashiers) state.SkipWithError("wrong number of payees");
        else if (!sameReceivable(receivable, state)) state.SkipWithError("the sums are not the rows written");
        else benchmark::DoNotOptimize(sums.back().amounts[1]);
    }
};

// The floor of reading: the rows read straight from both tables, the money-out rows negated, and
// summed, writing nothing.
void BM_RawSqliteFloor(benchmark::State& state) {
    useShop(static_cast<int>(state.range(0)));
    const cashier::CashierPaths p = cashier::cashierPaths();
    for (auto _ : state) {
        RawSums sums;
        for (const auto& [path, sign] : {std::pair{p.cashOutTable, -1.0}, std::pair{p.cashInTable, 1.0}}) {
            sqlite3* db = nullptr;
            sqlite3_open_v2(rt::nativePath(path).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
            sums.add(db, sign);
            sqlite3_close_v2(db);
        }
        sums.check(state);
    }
}
BENCHMARK(BM_RawSqliteFloor)->Arg(50'000)->Arg(500'000)->Arg(5'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor of the payee sums alone: the same nine fields of the same work table read straight
// from its file (a scan in record order) and summed per payee.
void BM_RawSqlitePayeeSumsFloor(benchmark::State& state) {
    useShop(static_cast<int>(state.range(0)));
    const cashier::CashierPaths p = cashier::cashierPaths();
    rt::TableSession s;
    cashier::buildCashierWorkTable(s, p.cashInTable, p.cashOutTable, p.shiftWorkTable, kPassword);
    s.closeAll();
    for (auto _ : state) {
        RawSums sums;
        sqlite3* db = nullptr;
        sqlite3_open_v2(rt::nativePath(p.shiftWorkTable).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr);
        sums.add(db, 1.0);
        sqlite3_close_v2(db);
        sums.check(state);
    }
}
BENCHMARK(BM_RawSqlitePayeeSumsFloor)->Arg(50'000)->Arg(500'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor of the work: the shift work table written anew on the bare file, every field of every
// live row of both tables (the money-out rows first, their amounts negated) with the table's
// structure rows, no journal and no flush, as a work table is kept; then the sums read back from it.
void BM_RawSqliteWorkTableFloor(benchmark::State& state) {
    useShop(static_cast<int>(state.range(0)));
    const cashier::CashierPaths p = cashier::cashierPaths();
    const std::string out = rt::nativePath(p.cashOutTable), in = rt::nativePath(p.cashInTable);
    const std::string work = rt::nativePath(p.shiftWorkTable) + ".floor";
    for (auto _ : state) {
        sqlite3* db = benchraw::newWorkFileLike(work, out);
        if (!db) {
            state.SkipWithError("the work table could not be made");
            break;
        }
        const auto column = benchraw::fieldColumns(db);
        std::string picksOut;
        for (const auto& [name, col] : column) {
            const bool amount = name == common::kReconcileReceivable || name == common::kReconcileCash ||
                                name == common::kReconcileCredit || name == common::kReconcileCard ||
                                name == common::kReconcilePoints || name == common::kReconcileGift;
            picksOut += (picksOut.empty() ? "" : ",") + (amount ? "CAST(IFNULL(" + col + ",0) AS REAL)*-1.0" : col);
        }
        std::string cols;
        for (const auto& [name, col] : column) cols += (cols.empty() ? "" : ",") + col;
        bool ok = true;
        for (const auto& [path, picks] : {std::pair{out, picksOut}, std::pair{in, cols}}) {
            sqlite3_stmt* attach = nullptr;
            sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS \"src\"", -1, &attach, nullptr);
            sqlite3_bind_text(attach, 1, path.c_str(), -1, SQLITE_TRANSIENT);
            ok = ok && sqlite3_step(attach) == SQLITE_DONE;
            sqlite3_finalize(attach);
            const std::string copy = "INSERT INTO \"main\".\"data\"(" + cols + ") SELECT " + picks +
                                     " FROM \"src\".\"data\" WHERE \"__del\"=0 ORDER BY \"__rid\"";
            ok = ok && sqlite3_exec(db, copy.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
            sqlite3_exec(db, "DETACH DATABASE \"src\"", nullptr, nullptr, nullptr);
        }
        RawSums sums;
        sums.add(db, 1.0);
        sqlite3_close_v2(db);
        if (!ok) {
            state.SkipWithError("the work table was not written");
            break;
        }
        sums.check(state);
    }
    ::unlink(work.c_str());
}
BENCHMARK(BM_RawSqliteWorkTableFloor)->Arg(50'000)->Arg(500'000)->Arg(5'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    rt::setScratchFolders({common::kWorkTableFolder});
    const auto dir = std::filesystem::temp_directory_path() / ("bench_cashier_" + std::to_string(::getpid()));
    benchRoot = dir.string();
    const int rc = benchmedians::runBesideFloors(
        &argc, argv,
        {{"shift hand-over work", "BM_ShiftHandoverWork", "BM_RawSqliteWorkTableFloor"},
         {"shift hand-over work, reading floor", "BM_ShiftHandoverWork", "BM_RawSqliteFloor"},
         {"shift hand-over window", "BM_OpenShiftHandoverWindow", "BM_RawSqliteWorkTableFloor"},
         {"shift hand-over window, reading floor", "BM_OpenShiftHandoverWindow", "BM_RawSqliteFloor"}},
        {50'000, 500'000, 5'000'000});
    std::filesystem::remove_all(dir);
    return rc;
}
