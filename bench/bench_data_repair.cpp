// The data repair over 10,000 goods in two warehouses, each with a colour-by-size header and
// stock matrices whose row totals are wrong, so every record is rewritten.
#include <benchmark/benchmark.h>
#include "bench_shop.h"
#include "common/core/table_store.h"
#include "goods/goods.h"
#include "maintenance/core/data_repair.h"
#include "partners/partners.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"

namespace {

using benchshop::kPassword;
// A thousand goods in a smoke run.
int goodsCount() { return static_cast<int>(benchprogram::smokeSized(10000, 1000)); }
constexpr const char* kPristine = "pristine.edb";

// The shop, and a copy of its goods table that each run starts from.
void makeShop() {
    rt::TableSession s;
    for (const char* f : {"spk", "khk"}) rt::createFolder(f);
    benchshop::makeTable(s, partners::customerTable());
    benchshop::makeTable(s, goods::warehouseTable());
    s.closeAll();
    common::TableStore<goods::WarehouseRecord>(s, goods::warehouseTable().programPath(), kPassword)
        .appendAll({{401, "一库", ""}, {402, "二库", ""}});
    // Warehouse 402 gets its two stock columns added here. Those of 401 are written below without
    // being added, so goodsTable() has to bring them.
    auto fields = goods::goodsTable().fields;
    fields.push_back({goods::stockQuantityField("402"), rt::FieldKind::Memo, 0});
    fields.push_back({goods::stockAmountField("402"), rt::FieldKind::Memo, 0});
    const std::string goodsPath = goods::goodsTable().programPath();
    benchshop::makeTable(s, goodsPath, fields);
    {
        // The inner block ends the batch before the session closes its tables.
        rt::TableBatch batch = s.batch();
        for (int i = 0, count = goodsCount(); i < count; ++i) {
            s.appendBlank();
            // Fills the record just appended. In a matrix "&" parts the rows and "!" the cells,
            // with the row total last and a row of column sums at the end. The first row of K401数量
            // is 1!2!3!4 with total 0 where 10 is due, while its column sums do fit: 1+4+1 = 6.
            s.replace({{goods::kGoodsCode, rt::Value("G" + std::to_string(i))},
                       {goods::kGoodsName, rt::Value("商品" + std::to_string(i))},
                       {goods::kGoodsFlags, rt::Value(i % 10 == 0 ? "2|0|0|0|9|0|0|0" : "2|1|0|0|0|0|0|0")},
                       {goods::kGoodsHeader, rt::Value("红!蓝!黑&S!M!L!XL")},
                       {"K401数量", rt::Value("1!2!3!4!0&4!5!6!7!0&1!1!1!1!0&6!8!10!12!0")},
                       {"K401金额", rt::Value("10!20!30!40!0&4!5!6!7!0&1!1!1!1!0&6!8!10!12!0")},
                       {"K402数量", rt::Value("0!1!0!1!9&2!0!0!2!9&2!1!0!3!9&4!2!0!6!9")},
                       {"K402金额", rt::Value("0!1!0!1!9&2!0!0!2!9&2!1!0!3!9&4!2!0!6!9")}});
        }
        batch.commit();
    }
    s.closeAll();
    // Copied only after closeAll, so the copy is taken from files the session no longer holds
    // open.
    rt::copyTableFiles(goodsPath, kPristine);
}

void Repair10000Goods(benchmark::State& state) {
    rt::TableSession session;
    // Declared outside the loop because the counters are set after it; they show the figures of
    // the last iteration.
    int steps = 0, lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A repaired table would leave the next run less to rewrite, so each iteration starts from
        // the damaged copy, restored outside the timing.
        rt::copyTableFiles(kPristine, goods::goodsTable().programPath());
        state.ResumeTiming();
        steps = 0;
        const auto out = maintenance::runDataRepair(session, maintenance::repairPlacesUnder(""), kPassword,
                                                    [&](int, int) { ++steps; });
        // Error lines are only reported as a counter; the benchmark fails on the result alone.
        lines = static_cast<int>(out.errorLines.size());
        if (!out.result.ok) state.SkipWithError(out.result.message().c_str());
    }
    state.counters["progress_steps"] = steps;
    state.counters["error_lines"] = lines;
}
BENCHMARK(Repair10000Goods)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    return benchshop::runInScratchShop("bench_data_repair", makeShop, [] {
        benchmark::RunSpecifiedBenchmarks();
        return 0;
    });
}
