// The commission statistics over one month of a year of sales: "按商品汇总" for "所有提成人" in the
// statistics by goods and region and in those by sales total, as the rule computes the rows and as
// the window's "统计" shows them; and beside them the raw SQLite floor: the month's lines read
// straight from the year's line table, returns negated, summed per person and goods name in
// first-appearance order, writing nothing. 100,000 bill lines of 50 persons and 2,000 goods names.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QRadioButton>
#include <random>
#include <string>
#include <unordered_map>

#include "bench_raw.h"
#include "bench_shop.h"
#include "bills/bills.h"
#include "commission/commission.h"
#include "commission/core/commission_statistics.h"
#include "commission/ui/commission_stats_window.h"
#include "common/core/year_letters.h"
#include "runtime/data/data_cipher.h"
#include "runtime/data/file_ops.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"

namespace {

using benchshop::kPassword;

// Ten thousand lines in a smoke run.
int lineCount() { return static_cast<int>(benchprogram::smokeSized(100'000, 10'000)); }
// Both the statistics checks and the raw floor expect exactly this many persons in the month.
// About 31 of 365 lines fall in March, so a full run gives each person around 170 lines and a
// smoke run around 17, enough for all of them to appear.
constexpr int kPersons = 50;
constexpr int kGoodsNames = 2'000;
// The raw floor spells its date range out in its SQL text, so a change of year or month here has
// to be made there too.
constexpr int kYear = 2026;
constexpr int kMonth = 3;

std::string person(int i) { return "提成人" + std::to_string(i); }

// Nine lines in ten are sales, one a customer return, spread over the whole year.
void makeShop() {
    rt::createFolder("xsk");
    rt::createFolder("rsk");
    rt::createFolder("tck");
    rt::createFolder("lsk");
    rt::TableSession s;
    const std::string letters = common::yearToLetters(kYear);
    bills::ensureKeptBillTables(s, "xsk", letters, kPassword);
    const std::string path = bills::keptLinePath("xsk", letters);
    s.open(path, kPassword);
    const auto& fields = bills::keptLineTable().fields;
    // Finds a field by linear search. A name the table lacks gives fields.size(), one past the
    // last value of a row, so each name looked up below must be a field of the line table.
    auto position = [&](const char* name) {
        std::size_t p = 0;
        while (p < fields.size() && fields[p].name != name) ++p;
        return p;
    };
    // Positions in the order of the list below: at[0] is the date and at[7] the commission amount.
    // The assignments to v rely on that order.
    std::vector<std::size_t> at;
    for (const char* f : {bills::kKeptDate, bills::kKeptNumber, bills::kKeptParty, bills::kKeptGoodsName,
                          bills::kKeptAmount, bills::kKeptCommissionPerson, bills::kKeptCommissionRatio,
                          bills::kKeptCommissionAmount})
        at.push_back(position(f));
    auto batch = s.batch();
    // The fixed seed gives the same shop on every run. The values depend on the order of the
    // draws, so an added or moved draw changes all the data after it.
    std::mt19937 random(20260301);
    for (int i = 0, lines = lineCount(); i < lines; ++i) {
        // A row carries one value for each field in table order. Every field first gets an empty
        // value of its own kind, then the eight fields the statistics need are overwritten.
        std::vector<rt::Value> v;
        for (const rt::FieldDef& f : fields)
            v.emplace_back(f.kind == rt::FieldKind::Text || f.kind == rt::FieldKind::Memo ? rt::Value(std::string())
                           : f.kind == rt::FieldKind::DateTime                              ? rt::Value(rt::DateTime{})
                                                                                            : rt::Value(0.0));
        const bool isReturn = random() % 10 == 0;
        const int goods = static_cast<int>(random() % kGoodsNames);
        const int day = static_cast<int>(random() % 365);
        // One to five pieces at a price of 10 to 99 that is fixed by the goods number: goods 95
        // costs 10 + 5 = 15, so three pieces make 45.
        const double amount = static_cast<double>(1 + random() % 5) * (10 + goods % 90);
        // Blocks of 31 days become months, and the remainder by 28 keeps the day valid in each of
        // them. Day 70 gives month 1 + 2 = 3 and day 1 + 14 = 15, so 15 March. Days 62 to 92 are
        // the ones that land in March.
        v[at[0]] = rt::DateTime{kYear, 1 + std::min(11, day / 31), 1 + day % 28, 10, 30, 0};
        // The first two letters tell a return from a sale, and the raw floor reads them back with
        // substr. The running index keeps the numbers unique.
        v[at[1]] = std::string(isReturn ? "XT" : "LS") + std::to_string(100000 + i);
        v[at[2]] = "客户" + std::to_string(i % 300);
        v[at[3]] = "商品" + std::to_string(goods);
        v[at[4]] = amount;
        v[at[5]] = person(static_cast<int>(random() % kPersons));
        v[at[6]] = 0.02;
        // Returns are stored with positive amounts and commissions too, so whoever reads the lines
        // has to apply the sign.
        v[at[7]] = amount * 0.02;
        s.append(v);
    }
    batch.commit();
    s.close(path);

    // The new table is the current one after makeTable, so the appends that follow go into it.
    benchshop::makeTable(s, commission::commissionPersonTable().pathIn("rsk"), commission::commissionPersonTable().fields);
    for (int p = 0; p < kPersons; ++p) s.append({rt::Value(person(p)), rt::Value(std::string())});
    s.close();
    // Two tiers that meet at 20000, the lower at 0.02 and the upper at 0.03.
    // BM_SalesTotalGoodsOfEveryPerson loads them before its timed loop.
    benchshop::makeTable(s, commission::salesTierTable().pathIn("tck"), commission::salesTierTable().fields);
    s.append({rt::Value(0.0), rt::Value(20000.0), rt::Value(0.02)});
    s.append({rt::Value(20000.0), rt::Value(1e9), rt::Value(0.03)});
    s.close();
}

commission::StatsRequest goodsOfEveryPerson() {
    commission::StatsRequest r;
    r.salesFolder = "xsk";
    r.password = kPassword;
    r.start = {kYear, kMonth, 1};
    r.end = {kYear, kMonth, 31};
    r.summary = true;
    r.method = 1;
    r.allPersons = true;
    r.person = commission::kAllPersons;
    return r;
}

// Every person of the month gets a block: its person row, its goods and its totals row.
bool everyPersonListed(const commission::StatsView& v) {
    int persons = 0;
    // The comparison counts as 0 or 1, so the sum is the number of person rows.
    for (const auto& row : v.rows) persons += row.style == commission::StatsRowStyle::Person;
    return v.built && persons == kPersons;
}

void BM_RegionGoodsGoodsOfEveryPerson(benchmark::State& state) {
    rt::TableSession s;
    for (auto _ : state) {
        const auto v = commission::regionGoodsCommissionStats(s, goodsOfEveryPerson());
        if (!everyPersonListed(v)) state.SkipWithError("not every person listed");
        benchmark::DoNotOptimize(v.rows.back().cells[1]);
    }
}
BENCHMARK(BM_RegionGoodsGoodsOfEveryPerson)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SalesTotalGoodsOfEveryPerson(benchmark::State& state) {
    rt::TableSession s;
    // Loaded once outside the loop, so the timing covers the statistics and not the reading of the
    // tiers.
    const auto tiers = commission::loadCommissionTiers(s, "tck", kPassword);
    for (auto _ : state) {
        const auto v = commission::salesTotalCommissionStats(s, goodsOfEveryPerson(), tiers);
        if (!everyPersonListed(v)) state.SkipWithError("not every person listed");
        benchmark::DoNotOptimize(v.rows.back().cells[2]);
    }
}
BENCHMARK(BM_SalesTotalGoodsOfEveryPerson)->Unit(benchmark::kMillisecond)->Iterations(5);

common::ModuleContext shopContext() {
    common::ModuleContext ctx;
    ctx.salesDocFolder = "xsk";
    ctx.hrFolder = "rsk";
    ctx.commissionFolder = "tck";
    ctx.dbPieceKey = "bench-key";
    // The password is passed as the hex of its ciphertext under dbPieceKey, so that key has to be
    // set first and be the same one.
    ctx.dbKeyPieces = {"", common::bytesToHex(rt::DataCipher::encrypt(kPassword, ctx.dbPieceKey))};
    return ctx;
}

// "统计" in the window: the rule and the grid filled with its rows.
template <class Window>
void runWindow(benchmark::State& state) {
    // The window is built and its choices are made once, before the loop, so only run() is timed.
    Window w(shopContext());
    w.startBox().setValue({kYear, kMonth, 1});
    w.endBox().setValue({kYear, kMonth, 31});
    // Only a window type that has a summary radio gets the click. For the other type this branch
    // is dropped at compile time, which lets one template serve both.
    if constexpr (requires { w.summaryRadio(); }) {
        w.summaryRadio().click();
    }
    w.methodBox().setCurrent(0);
    // The signal is emitted by hand so that whatever is connected to it runs as it would after a
    // user's choice.
    emit w.methodBox().activated(0);
    w.personBox().setCurrent(0);
    for (auto _ : state) {
        w.run();
        // A person needs at least a person row, one goods row and a totals row, so 50 persons give
        // 150 rows or more.
        if (w.grid().rowCount() < 3 * kPersons) state.SkipWithError("too few rows");
    }
}

void BM_RegionGoodsWindow(benchmark::State& state) {
    runWindow<commission::RegionGoodsCommissionStatsWindow>(state);
}
BENCHMARK(BM_RegionGoodsWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SalesTotalWindow(benchmark::State& state) {
    runWindow<commission::SalesTotalCommissionStatsWindow>(state);
}
BENCHMARK(BM_SalesTotalWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor: the month's person, goods name, amount and commission read in one scan, the returns
// negated, summed per person and name in first-appearance order.
void BM_RawSqliteFloor(benchmark::State& state) {
    const std::string path = bills::keptLinePath("xsk", common::yearToLetters(kYear));
    struct Sums {
        double amount = 0, commission = 0;
    };
    for (auto _ : state) {
        sqlite3* db = nullptr;
        // Opening the database and preparing the statement are inside the loop, so they are part
        // of the measured floor.
        sqlite3_open_v2(rt::nativePath(path).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        const auto column = benchraw::fieldColumns(db);
        const std::string date = column.at(bills::kKeptDate);
        // Comparing only the first ten characters keeps the time of day out of the range check;
        // otherwise a text such as "2026-03-31 10:30" would sort after the upper bound and be
        // lost. Ordering by "__rid" gives the groups a stable order of first appearance.
        const std::string sql = "SELECT " + column.at(bills::kKeptCommissionPerson) + "," +
                                column.at(bills::kKeptGoodsName) + ",substr(" + column.at(bills::kKeptNumber) +
                                ",1,2)," + column.at(bills::kKeptAmount) + "," +
                                column.at(bills::kKeptCommissionAmount) +
                                " FROM \"data\" WHERE \"__del\"=0 AND substr(" + date +
                                ",1,10) BETWEEN '2026-03-01' AND '2026-03-31' ORDER BY \"__rid\"";
        sqlite3_stmt* scan = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &scan, nullptr);
        // Maps a person to an index into goods, so persons keep the order in which they first
        // appear while the lookup stays a hash lookup.
        std::unordered_map<std::string, std::size_t> personAt;
        std::vector<std::unordered_map<std::string, Sums>> goods;
        // The text is fetched before its byte count, because the count then refers to the UTF-8
        // form. A NULL column becomes an empty string of length 0.
        auto text = [&](int c) {
            const auto* t = sqlite3_column_text(scan, c);
            return std::string(t ? reinterpret_cast<const char*>(t) : "", sqlite3_column_bytes(scan, c));
        };
        while (scan && sqlite3_step(scan) == SQLITE_ROW) {
            // A new person is given the current size of goods as index, and the emplace_back right
            // after creates that slot. The two steps must stay together or the indexes drift.
            auto [p, added] = personAt.try_emplace(text(0), goods.size());
            if (added) goods.emplace_back();
            // A return of 45 with commission 0.9 takes 45 and 0.9 off the sums of its person and
            // goods.
            const double sign = text(2) == "XT" ? -1 : 1;
            Sums& s = goods[p->second][text(1)];
            s.amount += sign * sqlite3_column_double(scan, 3);
            s.commission += sign * sqlite3_column_double(scan, 4);
        }
        // The statement is finalized before its connection is closed, so nothing holds the
        // database open into the next iteration.
        sqlite3_finalize(scan);
        sqlite3_close_v2(db);
        if (goods.size() != kPersons) state.SkipWithError("wrong number of persons");
        benchmark::DoNotOptimize(goods.back().size());
    }
}
BENCHMARK(BM_RawSqliteFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    // Qt reads the platform when QApplication is constructed, so this has to come first. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    rt::setScratchFolders({common::kWorkTableFolder});
    benchmark::Initialize(&argc, argv);
    return benchshop::runInScratchShop("bench_commission", makeShop, [] {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    });
}
