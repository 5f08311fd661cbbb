// Bill numbering over a busy year: the next sequence of a day and the uniqueness test of a typed
// number, over a kept-bill header table of 20,000 bills and a held-bill table of 300.
//
//   bench_bill_numbers [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "bills/core/entry/bill_numbering.h"
#include "bills/core/tables.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"

namespace {

constexpr int kKept = 20000;
constexpr int kHeld = 300;

// The two tables in a folder of the run's own, removed as the run ends.
struct Tables {
    std::filesystem::path dir;
    std::string held, kept;
    ~Tables() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    Tables() : dir(std::filesystem::temp_directory_path() / ("bench_bills_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir);
        rt::setDataRoot(dir.string());
        held = (dir / "lszdt.edb").string();
        kept = (dir / "bjbfspltt.edb").string();
        rt::TableSession s;
        s.createTable(held, bills::heldBillTable().fields);
        s.createTable(kept, bills::keptHeaderTable().fields);
        fill(s, kept, kKept, 2);
        fill(s, held, kHeld, 0);
    }
    // Bills spread over the year, about 55 a day; the number sits at the given field position.
    static void fill(rt::TableSession& s, const std::string& path, int count, int numberField) {
        s.open(path, "");
        auto batch = s.batch();
        const size_t width = s.fields().size();
        for (int i = 0; i < count; ++i) {
            const int day = i % 365;
            const rt::DateTime d{2026, 1 + day / 31 % 12, 1 + day % 28};
            std::vector<rt::Value> v(width);
            v[0] = rt::Value(d);
            v[static_cast<size_t>(numberField == 0 ? 1 : numberField)] = rt::Value("PF2601" + std::to_string(i) + "t" +
                                                                                  std::to_string(i / 365 + 1));
            s.append(v);
        }
        batch.commit();
        s.close(path);
    }
};

Tables& tables() {
    static Tables t;
    return t;
}

void BM_NextBillSequence(benchmark::State& state) {
    Tables& t = tables();
    rt::TableSession s;
    for (auto _ : state) {
        auto next = bills::nextBillSequence(s, {t.held, t.kept}, "", {2026, 3, 15});
        benchmark::DoNotOptimize(next);
    }
}
BENCHMARK(BM_NextBillSequence)->Unit(benchmark::kMillisecond);

void BM_BillNumberTaken(benchmark::State& state) {
    Tables& t = tables();
    rt::TableSession s;
    for (auto _ : state) {
        auto taken = bills::billNumberTaken(s, {t.held, t.kept}, "", "CG0007");
        benchmark::DoNotOptimize(taken);
    }
}
BENCHMARK(BM_BillNumberTaken)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
