// Every benchmark file is one part of a single program, shopdesk_bench, so the benchmarks build with
// one link instead of one per file. Each file keeps its own main and its own benchmarks: a small
// generated unit (bench/CMakeLists.txt) includes the file with its main renamed and its benchmarks
// kept aside, and the program's main registers and runs only the file that was asked for.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>

namespace benchprogram {

// True in a --smoke run, a check that every case runs and passes its rows check rather than a
// measurement.
bool smoke();

// How much of something a case makes: n, or no more than smokeN in a smoke run, so that a case
// whose smallest size still builds a large shop checks itself in a moment there.
inline long long smokeSized(long long n, long long smokeN) { return smoke() ? std::min(n, smokeN) : n; }

using Main = int (*)(int, char**);

// Registers a file's main under its name (bench_goods) at start-up.
struct Part {
    Part(const char* name, Main main);
};

}  // namespace benchprogram

namespace benchmark {

// Takes the place of RunSpecifiedBenchmarks in the benchmark files and the headers they include
// (bench/CMakeLists.txt): runs the picked benchmarks through `display` (the library's own console
// reporter when none) and keeps every run that stopped with an error, a failed rows check among
// them. The program then ends with status 1 after such a run whatever the file's main returns, so
// no file can let a failed check pass as a success.
size_t RunCheckedBenchmarks(BenchmarkReporter* display = nullptr, BenchmarkReporter* file = nullptr);

}  // namespace benchmark

namespace benchmark::internal {

// Takes the place of the library's registration in the benchmark files: the benchmark is kept with
// its file's name and registered only when that file runs.
Benchmark* KeepBenchmarkAside(const char* part, Benchmark* benchmark);

}  // namespace benchmark::internal
