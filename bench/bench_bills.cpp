// The arithmetic and the texts of one large bill: repricing every line after a discount change,
// the totals in fen, and the line text written and read back, for a bill of 2,000 lines.
//
//   bench_bills [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bills/core/entry/bill_lines.h"
#include "bills/core/entry/document_types.h"

namespace {

constexpr int kLines = 2000;

// Fills only the columns set here, all as text, and no computed amounts; those come from
// recomputeAllBillLines.
std::vector<bills::BillLine> makeBill() {
    std::vector<bills::BillLine> lines;
    for (int i = 0; i < kLines; ++i) {
        bills::BillLine line(bills::kBillLineColumnCount);
        line[bills::kColGoodsCode] = "SP" + std::to_string(10000 + i);
        line[bills::kColGoodsName] = "商品" + std::to_string(i);
        line[bills::kColQuantity] = std::to_string(1 + i % 7);
        line[bills::kColConversion] = "1";
        line[bills::kColBasePrice] = std::to_string(10 + i % 90) + ".35";
        line[bills::kColBaseCost] = "6.2";
        line[bills::kColCommissionRatio] = "0.05";
        lines.push_back(line);
    }
    return lines;
}

void BM_RepriceAllLines(benchmark::State& state) {
    auto lines = makeBill();
    for (auto _ : state) {
        // Works on the lines in place, so from the second pass on it reprices lines already priced
        // with the same arguments.
        auto r = bills::recomputeAllBillLines(lines, "0.9", 1, bills::kRetail, "1");
        benchmark::DoNotOptimize(r);
    }
    // Reported as lines per second: each pass counts for 2,000 items.
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_RepriceAllLines)->Unit(benchmark::kMillisecond);

void BM_BillTotals(benchmark::State& state) {
    auto lines = makeBill();
    // Priced once before the timing starts, since makeBill leaves the amounts unset and the totals
    // need them.
    bills::recomputeAllBillLines(lines, "0.9", 1, bills::kRetail, "1");
    for (auto _ : state) benchmark::DoNotOptimize(bills::computeBillTotals(lines));
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_BillTotals)->Unit(benchmark::kMicrosecond);

void BM_LineTextRoundTrip(benchmark::State& state) {
    auto lines = makeBill();
    for (auto _ : state) {
        // Writing and reading back are timed together; the lines read back are not compared with
        // the originals.
        const std::string text = bills::linesToRowText(lines);
        benchmark::DoNotOptimize(bills::rowTextToLines(text));
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_LineTextRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
