// The goods statistics of a year of sales: every sales source (零售, 批发 and the returns) collected
// into the work table and the "全部商品" table built from it, as choosing the view and then the
// directory item does; the two halves on their own; and beside them the raw SQLite floor: the same
// lines read straight from the year's line table, selected, summed per goods code and put in code
// order, writing nothing. 100,000 bill lines of 5,000 goods.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>

#include "bench_raw.h"
#include "bench_shop.h"
#include "bills/bills.h"
#include "common/core/year_letters.h"
#include "runtime/data/file_ops.h"
#include "statistics/statistics.h"

namespace {

using benchshop::kPassword;

constexpr int kLines = 100'000;
constexpr int kGoods = 5'000;
constexpr int kYear = 2026;

std::string goodsCode(int i) {
    std::string n = std::to_string(i);
    return "G" + std::string(5 - n.size(), '0') + n;
}

// Six lines in ten are retail, three wholesale, one a customer return, over the whole year; one in
// a hundred is a line that never counts (月 20).
void makeShop() {
    rt::createFolder("xsk");
    rt::createFolder("lsk");
    rt::TableSession s;
    const std::string letters = common::yearToLetters(kYear);
    bills::ensureKeptBillTables(s, "xsk", letters, kPassword);
    const std::string path = bills::keptLinePath("xsk", letters);
    s.open(path, kPassword);
    auto batch = s.batch();
    std::mt19937 random(20260101);
    for (int i = 0; i < kLines; ++i) {
        const int pick = static_cast<int>(random() % 10);
        const char* code = pick < 6 ? "LS" : pick < 9 ? "PF" : "XT";
        const int type = pick < 6 ? 1 : pick < 9 ? 2 : 3;
        const int goods = static_cast<int>(random() % kGoods);
        const int day = static_cast<int>(random() % 365);
        const int month = 1 + std::min(11, day / 31);
        const double quantity = 1 + static_cast<double>(random() % 5);
        const double amount = quantity * (10 + goods % 90);
        const std::vector<rt::Value> values{
            rt::DateTime{kYear, month, 1 + day % 28, 10, 30, 0},
            i % 100 == 99 ? 20 : type,
            std::string(code) + std::to_string(100000 + i),
            "客户" + std::to_string(i % 300),
            "一号仓",
            goodsCode(goods),
            goodsCode(goods) + "11",
            "商品" + std::to_string(goods),
            "红",
            "M",
            quantity,
            "件",
            amount / quantity,
            amount,
            amount * 0.3,
            "服装\\上衣",
        };
        s.append(values);
    }
    batch.commit();
    s.close(path);
}

statistics::CollectionRequest yearOfSales() {
    statistics::CollectionRequest r;
    r.docFolder = "xsk";
    r.sources = statistics::salesSources();
    r.ticked = {true, true, true};
    r.start = {kYear, 1, 1};
    r.end = {kYear, 12, 31};
    r.password = kPassword;
    return r;
}

void BM_CollectAndAllGoods(benchmark::State& state) {
    rt::TableSession s;
    for (auto _ : state) {
        statistics::collectStatisticsSources(s, yearOfSales());
        statistics::sortCollectedLines(s, kPassword);
        const auto t = statistics::buildGoodsStatisticsTable(s, statistics::workPaths().sorted, kPassword,
                                                             statistics::StatisticsGroup::Sales, "颜色", "尺码");
        if (t.rows.size() != kGoods + 2) state.SkipWithError("wrong number of goods rows");
        benchmark::DoNotOptimize(t.rows.back()[8]);
    }
}
BENCHMARK(BM_CollectAndAllGoods)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Collect(benchmark::State& state) {
    rt::TableSession s;
    for (auto _ : state) {
        const auto c = statistics::collectStatisticsSources(s, yearOfSales());
        if (c.lineCount < kLines * 9 / 10) state.SkipWithError("too few lines collected");
    }
}
BENCHMARK(BM_Collect)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SortAndAllGoods(benchmark::State& state) {
    rt::TableSession s;
    statistics::collectStatisticsSources(s, yearOfSales());
    for (auto _ : state) {
        statistics::sortCollectedLines(s, kPassword);
        const auto t = statistics::buildGoodsStatisticsTable(s, statistics::workPaths().sorted, kPassword,
                                                             statistics::StatisticsGroup::Sales, "颜色", "尺码");
        benchmark::DoNotOptimize(t.rows.back()[8]);
    }
}
BENCHMARK(BM_SortAndAllGoods)->Unit(benchmark::kMillisecond)->Iterations(5);

// The goods table's one pass over the sorted lines on its own.
void BM_AllGoodsPass(benchmark::State& state) {
    rt::TableSession s;
    statistics::collectStatisticsSources(s, yearOfSales());
    statistics::sortCollectedLines(s, kPassword);
    for (auto _ : state) {
        const auto t = statistics::buildGoodsStatisticsTable(s, statistics::workPaths().sorted, kPassword,
                                                             statistics::StatisticsGroup::Sales, "颜色", "尺码");
        benchmark::DoNotOptimize(t.rows.back()[8]);
    }
}
BENCHMARK(BM_AllGoodsPass)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor: the selected lines' code, quantity, amount and profit read in one scan, the returns
// negated, summed per code in first-appearance order and the codes put in order.
void BM_RawSqliteFloor(benchmark::State& state) {
    const std::string path = bills::keptLinePath("xsk", common::yearToLetters(kYear));
    struct Sums {
        std::string code;
        double quantity = 0, amount = 0, profit = 0;
    };
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(rt::nativePath(path).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        const auto column = benchraw::fieldColumns(db);
        const std::string number = column.at(bills::kKeptNumber), date = column.at(bills::kKeptDate);
        const std::string sql = "SELECT " + column.at(bills::kKeptGoodsCode) + ",substr(" + number + ",1,2)," +
                                column.at(bills::kKeptQuantity) + "," + column.at(bills::kKeptAmount) + "," +
                                column.at(bills::kKeptProfit) + " FROM \"data\" WHERE \"__del\"=0 AND " +
                                column.at(bills::kKeptMonth) + "<>20 AND substr(" + number +
                                ",1,2) IN ('LS','PF','XT') AND substr(" + date + ",1,10) BETWEEN '2026-01-01' AND "
                                "'2026-12-31' ORDER BY \"__rid\"";
        sqlite3_stmt* scan = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &scan, nullptr);
        std::unordered_map<std::string, std::size_t> at;
        std::vector<Sums> sums;
        while (scan && sqlite3_step(scan) == SQLITE_ROW) {
            const auto* t = sqlite3_column_text(scan, 0);
            std::string code(t ? reinterpret_cast<const char*>(t) : "", sqlite3_column_bytes(scan, 0));
            auto [it, added] = at.try_emplace(code, sums.size());
            if (added) sums.push_back({std::move(code)});
            const double sign = std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(scan, 1))) == "XT" ? -1 : 1;
            Sums& s = sums[it->second];
            s.quantity += sign * sqlite3_column_double(scan, 2);
            s.amount += sign * sqlite3_column_double(scan, 3);
            s.profit += sign * sqlite3_column_double(scan, 4);
        }
        sqlite3_finalize(scan);
        sqlite3_close_v2(db);
        std::sort(sums.begin(), sums.end(), [](const Sums& a, const Sums& b) { return a.code < b.code; });
        if (sums.size() != kGoods) state.SkipWithError("wrong number of goods");
        benchmark::DoNotOptimize(sums.back().amount);
    }
}
BENCHMARK(BM_RawSqliteFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    rt::setScratchFolders({common::kWorkTableFolder});
    benchmark::Initialize(&argc, argv);
    return benchshop::runInScratchShop("bench_statistics", makeShop, [] {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    });
}
