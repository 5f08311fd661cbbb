// The goods statistics of a year of sales: every sales source (零售, 批发 and the returns) collected
// and the "全部商品" table made of it, as choosing the view and then the directory item does (the
// line table copied as it stands and the goods summed from the copy; the collected lines are
// written only once something reads them); the collection written at once, and written from the
// copy as a first read after the table does; the goods table of written lines on its own; the
// sorted lines that a detail listing writes first; and beside them two raw SQLite floors: the
// work done on the bare files (the collected lines written with every field, then summed back per
// goods code and put in code order), and the same lines read straight from the year's line table,
// selected and summed, writing nothing. A year of 10,000 bill lines of 500 goods, one of 100,000
// lines of 5,000 goods and one of 1,000,000 lines of 50,000 goods (the last for the whole
// statistics and its floors only).
// Repetitions come from --benchmark_repetitions; the summary gives medians.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <unordered_map>

#include "bench_medians.h"
#include "bench_raw.h"
#include "bench_shop.h"
#include "bills/bills.h"
#include "common/core/year_letters.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"
#include "statistics/statistics.h"

namespace {

using benchshop::kPassword;

// Each size is a year of its own in the one shop.
struct Size {
    int lines, goods, year;
};
constexpr Size kSizes[] = {{10'000, 500, 2025}, {100'000, 5'000, 2026}, {1'000'000, 50'000, 2027}};

void makeYear(const Size& size);

// The quantity the year's counted lines sum to, the returns taken off: what the statistics' total
// row and the floor's sums must show.
std::map<int, double>& expectedQuantity() {
    static std::map<int, double> byYear;
    return byYear;
}
// And how many lines count.
std::map<int, int>& expectedLines() {
    static std::map<int, int> byYear;
    return byYear;
}

// The size the benchmark runs at, its year made in the shop on first use.
const Size& sizeOf(const benchmark::State& state) {
    for (const Size& s : kSizes)
        if (s.lines == state.range(0)) {
            if (!expectedQuantity().count(s.year)) makeYear(s);
            return s;
        }
    return kSizes[0];
}

bool sameQuantity(double quantity, const Size& size) {
    return std::fabs(quantity - expectedQuantity()[size.year]) < 1e-6;
}

std::string goodsCode(int i) {
    std::string n = std::to_string(i);
    return "G" + std::string(5 - n.size(), '0') + n;
}

// Six lines in ten are retail, three wholesale, one a customer return, over the whole year; one in
// a hundred is a line that never counts (月 20).
void makeYear(const Size& size) {
    rt::TableSession s;
    const std::string letters = common::yearToLetters(size.year);
    bills::ensureKeptBillTables(s, "xsk", letters, kPassword);
    const std::string path = bills::keptLinePath("xsk", letters);
    s.open(path, kPassword);
    auto batch = s.batch();
    std::mt19937 random(20260101);
    double expected = 0;
    for (int i = 0; i < size.lines; ++i) {
        const int pick = static_cast<int>(random() % 10);
        const char* code = pick < 6 ? "LS" : pick < 9 ? "PF" : "XT";
        const int type = pick < 6 ? 1 : pick < 9 ? 2 : 3;
        const int goods = static_cast<int>(random() % size.goods);
        const int day = static_cast<int>(random() % 365);
        const int month = 1 + std::min(11, day / 31);
        const double quantity = 1 + static_cast<double>(random() % 5);
        const double amount = quantity * (10 + goods % 90);
        if (i % 100 != 99) expected += type == 3 ? -quantity : quantity;
        const std::vector<rt::Value> values{
            rt::DateTime{size.year, month, 1 + day % 28, 10, 30, 0},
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
    expectedQuantity()[size.year] = expected;
    expectedLines()[size.year] = size.lines - size.lines / 100;
    // The shop's writes reach the disk before anything is measured, not during the first case.
    ::sync();
}

void makeShop() {
    rt::createFolder("xsk");
    rt::createFolder("lsk");
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(5);
}

statistics::CollectionRequest yearOfSales(int year) {
    statistics::CollectionRequest r;
    r.docFolder = "xsk";
    r.sources = statistics::salesSources();
    r.ticked = {true, true, true};
    r.start = {year, 1, 1};
    r.end = {year, 12, 31};
    r.password = kPassword;
    return r;
}

void BM_CollectAndAllGoods(benchmark::State& state) {
    const Size& size = sizeOf(state);
    rt::TableSession s;
    for (auto _ : state) {
        statistics::SortedLinesOnDemand sorted;
        sorted.collect(s, yearOfSales(size.year));
        const auto t = sorted.showGoods(s, kPassword, statistics::StatisticsGroup::Sales, "颜色", "尺码");
        if (t.rows.size() != static_cast<std::size_t>(size.goods) + 2) state.SkipWithError("wrong number of goods rows");
        else if (!sameQuantity(rt::textToNumber(t.rows.back()[5]), size))
            state.SkipWithError("the total is not the quantity of the lines written");
        benchmark::DoNotOptimize(t.rows.back()[8]);
    }
}
BENCHMARK(BM_CollectAndAllGoods)->Apply(sizes);
BENCHMARK(BM_CollectAndAllGoods)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Collect(benchmark::State& state) {
    const Size& size = sizeOf(state);
    rt::TableSession s;
    for (auto _ : state) {
        const auto c = statistics::collectStatisticsSources(s, yearOfSales(size.year));
        if (c.lineCount != expectedLines()[size.year]) state.SkipWithError("the lines collected are not the lines written");
    }
}
BENCHMARK(BM_Collect)->Apply(sizes);

// The collection as the window makes it, then its lines written, as the first read of them does.
void BM_CollectThenWriteLines(benchmark::State& state) {
    const Size& size = sizeOf(state);
    rt::TableSession s;
    for (auto _ : state) {
        statistics::SortedLinesOnDemand sorted;
        sorted.collect(s, yearOfSales(size.year));
        if (!sorted.writeCollection(s, kPassword).ok) state.SkipWithError("the lines were not written");
    }
}
BENCHMARK(BM_CollectThenWriteLines)->Apply(sizes);

// The "全部商品" table on its own: one pass over the collected lines.
void BM_AllGoods(benchmark::State& state) {
    const Size& size = sizeOf(state);
    rt::TableSession s;
    statistics::collectStatisticsSources(s, yearOfSales(size.year));
    for (auto _ : state) {
        statistics::SortedLinesOnDemand sorted;
        const auto t = sorted.showGoods(s, kPassword, statistics::StatisticsGroup::Sales, "颜色", "尺码");
        if (t.rows.size() != static_cast<std::size_t>(size.goods) + 2 || !sameQuantity(rt::textToNumber(t.rows.back()[5]), size))
            state.SkipWithError("the goods rows are not the lines written");
        benchmark::DoNotOptimize(t.rows.back()[8]);
    }
}
BENCHMARK(BM_AllGoods)->Apply(sizes);

// What the first detail listing or drill-down after "全部商品" adds: the sorted lines written.
void BM_SortedLinesWhenRead(benchmark::State& state) {
    const Size& size = sizeOf(state);
    rt::TableSession s;
    statistics::collectStatisticsSources(s, yearOfSales(size.year));
    for (auto _ : state)
        if (statistics::sortCollectedLines(s, kPassword) != expectedLines()[size.year])
            state.SkipWithError("the lines sorted are not the lines written");
}
BENCHMARK(BM_SortedLinesWhenRead)->Apply(sizes);

// Quantity, amount and profit summed per goods code in first-appearance order, then put in code
// order, as both floors sum them; and the rows check they make.
class CodeSums {
public:
    // The code at column 0 and the three numbers from column `first` on, each times sign.
    void add(sqlite3_stmt* scan, int first, double sign) {
        const auto* t = sqlite3_column_text(scan, 0);
        std::string code(t ? reinterpret_cast<const char*>(t) : "", sqlite3_column_bytes(scan, 0));
        auto [it, added] = at_.try_emplace(code, sums_.size());
        if (added) sums_.push_back({std::move(code)});
        Sums& g = sums_[it->second];
        g.quantity += sign * sqlite3_column_double(scan, first);
        g.amount += sign * sqlite3_column_double(scan, first + 1);
        g.profit += sign * sqlite3_column_double(scan, first + 2);
    }
    void check(benchmark::State& state, const Size& size) {
        std::sort(sums_.begin(), sums_.end(), [](const Sums& a, const Sums& b) { return a.code < b.code; });
        double quantity = 0;
        for (const Sums& g : sums_) quantity += g.quantity;
        if (sums_.size() != static_cast<std::size_t>(size.goods)) state.SkipWithError("wrong number of goods");
        else if (!sameQuantity(quantity, size)) state.SkipWithError("the sums are not the quantity of the lines written");
        else benchmark::DoNotOptimize(sums_.back().amount);
    }

private:
    struct Sums {
        std::string code;
        double quantity = 0, amount = 0, profit = 0;
    };
    std::unordered_map<std::string, std::size_t> at_;
    std::vector<Sums> sums_;
};

// The floor: the selected lines' code, quantity, amount and profit read in one scan, the returns
// negated, summed per code in first-appearance order and the codes put in order.
void BM_RawSqliteFloor(benchmark::State& state) {
    const Size& size = sizeOf(state);
    const std::string path = bills::keptLinePath("xsk", common::yearToLetters(size.year));
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(rt::nativePath(path).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        const auto column = benchraw::fieldColumns(db);
        const std::string number = column.at(bills::kKeptNumber), date = column.at(bills::kKeptDate);
        const std::string year = std::to_string(size.year);
        const std::string sql = "SELECT " + column.at(bills::kKeptGoodsCode) + ",substr(" + number + ",1,2)," +
                                column.at(bills::kKeptQuantity) + "," + column.at(bills::kKeptAmount) + "," +
                                column.at(bills::kKeptProfit) + " FROM \"data\" WHERE \"__del\"=0 AND " +
                                column.at(bills::kKeptMonth) + "<>20 AND substr(" + number +
                                ",1,2) IN ('LS','PF','XT') AND substr(" + date + ",1,10) BETWEEN '" + year + "-01-01' AND '" + year +
                                "-12-31' ORDER BY \"__rid\"";
        sqlite3_stmt* scan = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &scan, nullptr);
        CodeSums sums;
        while (scan && sqlite3_step(scan) == SQLITE_ROW)
            sums.add(scan, 2, std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(scan, 1))) == "XT" ? -1 : 1);
        sqlite3_finalize(scan);
        sqlite3_close_v2(db);
        sums.check(state, size);
    }
}
BENCHMARK(BM_RawSqliteFloor)->Apply(sizes);
BENCHMARK(BM_RawSqliteFloor)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor of the work: the collected lines written anew on the bare file, every field of every
// line that counts, the retail lines, then the wholesale lines, then the returns with their
// quantity, amount and profit negated, in table order within each, with the table's structure
// rows, no journal and no flush, as a work table is kept; then the code, quantity, amount and
// profit read back from it, summed per code and put in code order.
void BM_RawSqliteWorkTableFloor(benchmark::State& state) {
    const Size& size = sizeOf(state);
    const std::string source = rt::nativePath(bills::keptLinePath("xsk", common::yearToLetters(size.year)));
    const std::string work = rt::nativePath(statistics::workPaths().collected) + ".floor";
    for (auto _ : state) {
        sqlite3* db = benchraw::newWorkFileLike(work, source, 65536);
        if (!db) {
            state.SkipWithError("the work table could not be made");
            break;
        }
        const auto column = benchraw::fieldColumns(db);
        std::string cols, negated;
        for (const auto& [name, col] : column) {
            cols += (cols.empty() ? "" : ",") + col;
            const bool sum = name == bills::kKeptQuantity || name == bills::kKeptAmount || name == bills::kKeptProfit;
            const std::string v = "CAST(IFNULL(" + col + ",0) AS REAL)";
            negated += (negated.empty() ? "" : ",") + (sum ? "CASE WHEN abs(" + v + ")>1e-7 THEN " + v + "*-1.0 ELSE " + v + " END" : col);
        }
        sqlite3_stmt* attach = nullptr;
        sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS \"src\"", -1, &attach, nullptr);
        sqlite3_bind_text(attach, 1, source.c_str(), -1, SQLITE_TRANSIENT);
        bool ok = sqlite3_step(attach) == SQLITE_DONE;
        sqlite3_finalize(attach);
        const std::string number = column.at(bills::kKeptNumber), date = column.at(bills::kKeptDate);
        const std::string year = std::to_string(size.year);
        for (const auto& [code, picks] : {std::pair{"LS", cols}, std::pair{"PF", cols}, std::pair{"XT", negated}}) {
            const std::string copy = "INSERT INTO \"main\".\"data\"(" + cols + ") SELECT " + picks +
                                     " FROM \"src\".\"data\" WHERE \"__del\"=0 AND substr(" + number + ",1,2)='" + code +
                                     "' AND " + column.at(bills::kKeptMonth) + "<>20 AND substr(" + date + ",1,10) BETWEEN '" +
                                     year + "-01-01' AND '" + year + "-12-31' ORDER BY \"__rid\"";
            ok = ok && sqlite3_exec(db, copy.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        }
        sqlite3_exec(db, "DETACH DATABASE \"src\"", nullptr, nullptr, nullptr);
        const std::string read = "SELECT " + column.at(bills::kKeptGoodsCode) + "," + column.at(bills::kKeptQuantity) +
                                 "," + column.at(bills::kKeptAmount) + "," + column.at(bills::kKeptProfit) +
                                 " FROM \"main\".\"data\" WHERE \"__del\"=0 ORDER BY \"__rid\"";
        sqlite3_stmt* scan = nullptr;
        sqlite3_prepare_v2(db, read.c_str(), -1, &scan, nullptr);
        CodeSums sums;
        while (scan && sqlite3_step(scan) == SQLITE_ROW) sums.add(scan, 1, 1);
        sqlite3_finalize(scan);
        sqlite3_close_v2(db);
        if (!ok) {
            state.SkipWithError("the work table was not written");
            break;
        }
        sums.check(state, size);
    }
    ::unlink(work.c_str());
}
BENCHMARK(BM_RawSqliteWorkTableFloor)->Apply(sizes);
BENCHMARK(BM_RawSqliteWorkTableFloor)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    rt::setScratchFolders({common::kWorkTableFolder});
    return benchshop::runInScratchShop("bench_statistics", makeShop, [&] {
        return benchmedians::runBesideFloors(
            &argc, argv,
            {{"goods statistics, whole", "BM_CollectAndAllGoods", "BM_RawSqliteWorkTableFloor"},
             {"goods statistics, reading floor", "BM_CollectAndAllGoods", "BM_RawSqliteFloor"}},
            {10'000, 100'000, 1'000'000});
    });
}
