// shopdesk_bench: runs one benchmark file's main with that file's benchmarks only.
//   shopdesk_bench bench_goods [--smoke] [--benchmark_filter=...]   or, through the link named
//   after it, bench/bench_goods [--smoke] [--benchmark_filter=...]
// --smoke runs every benchmark of the file one iteration per repetition, whatever the file sets:
// a quick check that each case runs and passes its rows check, not a measurement.
#include "bench_program.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Registry {
    std::map<std::string, benchprogram::Main> mains;
    std::map<std::string, std::vector<benchmark::internal::Benchmark*>> asides;
};

Registry& registry() {
    static Registry r;   // built on first use: the parts register during start-up
    return r;
}

std::string baseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

int usage() {
    std::fprintf(stderr, "usage: shopdesk_bench <part> [benchmark flags]\nparts:");
    for (const auto& [name, main] : registry().mains)
        std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}

bool smokeRun = false;

// The runs of this process that stopped with an error, each as "name: message".
std::vector<std::string>& failedRuns() {
    static std::vector<std::string> failed;
    return failed;
}

// Hands every run on to the reporter the file chose, noting those that stopped with an error.
class NotingReporter : public benchmark::BenchmarkReporter {
public:
    explicit NotingReporter(benchmark::BenchmarkReporter& shown) : shown_(shown) {
        SetOutputStream(&shown.GetOutputStream());
        SetErrorStream(&shown.GetErrorStream());
    }
    bool ReportContext(const Context& context) override { return shown_.ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.error_occurred) failedRuns().push_back(r.benchmark_name() + ": " + r.error_message);
        shown_.ReportRuns(runs);
    }
    void Finalize() override { shown_.Finalize(); }

private:
    benchmark::BenchmarkReporter& shown_;
};

}  // namespace

size_t benchmark::RunCheckedBenchmarks(BenchmarkReporter* display, BenchmarkReporter* file) {
    NotingReporter noting(display ? *display : *CreateDefaultDisplayReporter());
    return RunSpecifiedBenchmarks(&noting, file);
}

bool benchprogram::smoke() { return smokeRun; }

benchprogram::Part::Part(const char* name, Main main) { registry().mains[name] = main; }

benchmark::internal::Benchmark* benchmark::internal::KeepBenchmarkAside(const char* part, Benchmark* benchmark) {
    registry().asides[part].push_back(benchmark);
    return benchmark;
}

int main(int argc, char** argv) {
    // The C library moves its thresholds for giving memory back to the system as a process frees
    // large blocks, so without fixed ones a case's time would hang on what the cases before it
    // allocated: a floor that opens a connection per repetition took 1.5 ms after a large shop
    // had been built and 4.4 ms in a fresh process, most of it page faults. Fixed thresholds keep
    // the heap it grew, the same for every case and every order.
    // A part that measures the heap itself starts its processes with this set, to find the
    // library's own settings there.
    if (!std::getenv("SHOPDESK_BENCH_OWN_HEAP")) {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
        mallopt(M_TOP_PAD, 64 << 20);
    }
    // Called through a link named after a part, the program is that part; otherwise the part is
    // the first argument, which the part's main then sees as its program name.
    std::string part = baseName(argv[0]);
    if (!registry().mains.count(part)) {
        if (argc < 2 || !registry().mains.count(argv[1]))
            return usage();
        part = argv[1];
        --argc;
        ++argv;
    }
    const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    smokeRun = smoke;
    if (smoke) {
        argv[1] = argv[0];
        --argc;
        ++argv;
    }
    for (auto& [name, benchmarks] : registry().asides) {
        for (auto* b : benchmarks) {
            if (name == part && smoke)
                b->Iterations(1);
            if (name == part)
                benchmark::internal::RegisterBenchmarkInternal(b);   // the library owns it now
            else
                delete b;
        }
    }
    registry().asides.clear();
    const int status = registry().mains.at(part)(argc, argv);
    if (status != 0 || failedRuns().empty())
        return status;
    for (const std::string& f : failedRuns())
        std::fprintf(stderr, "failed: %s\n", f.c_str());
    return 1;
}
