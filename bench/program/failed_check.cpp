// A part whose rows check fails on purpose, with a main that returns 0 whatever the runs did, as
// a main that forgets its check's result would. Run with --through-header, it runs its benchmarks
// through a header's routine and a reporter of its own instead of the library's. The program must
// end with status 1 after the failing case either way, and with 0 after the passing one
// (failed_check_test.sh).
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_medians.h"

namespace {

void BM_PassingCheck(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(state.iterations());
}
BENCHMARK(BM_PassingCheck);

void BM_FailingCheck(benchmark::State& state) {
    for (auto _ : state) state.SkipWithError("the rows check failed");
}
BENCHMARK(BM_FailingCheck);

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--through-header") == 0) {
        argv[1] = argv[0];
        --argc;
        ++argv;
        benchmedians::runBesideFloors(&argc, argv, {}, {});
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
