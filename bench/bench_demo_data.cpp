// The demonstration data on template-fresh tables: the generator alone, with its bar counted, and
// the same run through DemoDataWindow, whose bar repaints between steps on the offscreen screen.
// Each run starts from a fresh copy of the tables.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <random>

#include "bench_shop.h"
#include "common/core/data_folders.h"
#include "maintenance/core/demo_data.h"
#include "maintenance/core/demo_tables.h"
#include "maintenance/maintenance_windows.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"

namespace {

using benchshop::kPassword;
// These folders are both saved and restored. A folder that the generator writes to but that is not
// listed here would carry its rows over into the next run.
const std::vector<std::string> kFolders = {"rsk", "gyk", "hsk", "khk", "spk", "tck"};

void makeShop() {
    std::string error;
    if (!demotest::makeTemplateFreshTables(kPassword, &error)) std::fprintf(stderr, "%s\n", error.c_str());
    for (const std::string& f : kFolders) common::copyDirectory(f, "pristine\\" + f);
}

void freshTables() {
    for (const std::string& f : kFolders) {
        // The folder is deleted before the copy, so files that the previous run added don't
        // survive beside the fresh ones.
        rt::deleteFolderTree(f);
        common::copyDirectory("pristine\\" + f, f);
    }
}

void GenerateDemoData(benchmark::State& state) {
    // The engine is seeded once and not per iteration, so the iterations draw different numbers
    // while the benchmark as a whole stays repeatable.
    std::mt19937 engine(20250615);
    int steps = 0, barMoves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        freshTables();
        state.ResumeTiming();
        steps = barMoves = 0;
        // No percentage equals -1, so the first report counts as a move even at 0.
        int shown = -1;
        maintenance::DemoDataRun run;
        // Both bounds are included, and low must not be greater than high.
        run.random = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); };
        run.progress = [&](int done, int total) {
            ++steps;
            // The long long factor keeps the product from overflowing int. Division rounds down:
            // of 400 steps, step 3 still shows 0 and step 4 shows 1, so many steps may make one
            // move.
            const int percent = static_cast<int>(100LL * done / total);
            if (percent != shown) ++barMoves;
            shown = percent;
        };
        // A new session for each run ends with the iteration, before freshTables replaces the
        // files.
        rt::TableSession session;
        const auto result =
            maintenance::generateDemoData(session, maintenance::demoDataPlacesUnder(""), kPassword, run);
        if (!result.ok) state.SkipWithError(result.message().c_str());
    }
    state.counters["progress_steps"] = steps;
    state.counters["bar_moves"] = barMoves;
}
BENCHMARK(GenerateDemoData)->Unit(benchmark::kMillisecond)->Iterations(5);

void DemoDataWindowRun(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        freshTables();
        state.ResumeTiming();
        // The window reports success as its return value, so a failed step is noticed only here.
        if (!maintenance::openDemoDataWindow(kPassword, maintenance::demoDataPlacesUnder(rt::dataRoot()),
                                             maintenance::kAllDemoSteps, nullptr))
            state.SkipWithError("a step failed");
    }
}
BENCHMARK(DemoDataWindowRun)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    return benchshop::runInScratchShop("bench_demo_data", makeShop, [] {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    });
}
