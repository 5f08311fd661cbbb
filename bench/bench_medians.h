// A console reporter that keeps each benchmark's time per iteration, in milliseconds, so a
// benchmark's own summary can print the median over --benchmark_repetitions rather than the last
// repetition.

#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchmedians {

class Collect : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            const double unit = r.time_unit == benchmark::kMillisecond   ? 1.0
                                : r.time_unit == benchmark::kMicrosecond ? 1e3
                                : r.time_unit == benchmark::kSecond      ? 1e-3
                                                                         : 1e6;
            const std::string name = r.run_name.str();
            if (r.error_occurred) {
                failed_.push_back(name + ": " + r.error_message);
                continue;
            }
            if (r.run_type == Run::RT_Iteration) {
                real_.perRepetition[name].push_back(r.GetAdjustedRealTime() / unit);
                cpu_.perRepetition[name].push_back(r.GetAdjustedCPUTime() / unit);
            } else if (r.aggregate_name == "median") {
                // With --benchmark_report_aggregates_only the repetitions never reach a reporter,
                // only their aggregates: the median aggregate stands in for them then.
                real_.reportedMedian[name] = r.GetAdjustedRealTime() / unit;
                cpu_.reportedMedian[name] = r.GetAdjustedCPUTime() / unit;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median wall-clock time of the benchmark of that name (or whose name begins with it and
    // "/"), -1 when it did not run; and its median processor time.
    double median(const std::string& name) const { return real_.median(name); }
    double cpuMedian(const std::string& name) const { return cpu_.median(name); }
    // The runs stopped with an error (a failed rows check among them), each with its message.
    const std::vector<std::string>& failed() const { return failed_; }

private:
    struct Times {
        std::map<std::string, std::vector<double>> perRepetition;
        std::map<std::string, double> reportedMedian;

        double median(const std::string& name) const {
            auto named = [&](const std::string& key) { return key == name || key.rfind(name + "/", 0) == 0; };
            for (const auto& [key, values] : perRepetition)
                if (named(key) && !values.empty()) {
                    std::vector<double> v = values;
                    std::sort(v.begin(), v.end());
                    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
                }
            for (const auto& [key, value] : reportedMedian)
                if (named(key)) return value;
            return -1.0;
        }
    };
    Times real_, cpu_;
    std::vector<std::string> failed_;
};

// One line of a summary: a case and the floor it is measured against.
struct BesideFloor {
    std::string label;  // what the line is called in the summary
    std::string name, floor;  // the benchmarks' names, without the size
};

// Prints the median of each case at each size (appended to the names as "/size"; none when the
// list is empty) beside its floor's, and the ratio: the lines of the cases that did not run are
// left out.
inline void printBesideFloors(const Collect& rep, const std::vector<BesideFloor>& lines,
                              const std::vector<long>& sizes) {
    std::printf("\n%-34s %10s %11s %11s %8s\n", "median (ms)", "size", "time", "floor", "ratio");
    const std::vector<long> none = {-1};
    for (const BesideFloor& l : lines)
        for (long size : sizes.empty() ? none : sizes) {
            const std::string at = size < 0 ? "" : "/" + std::to_string(size);
            const double time = rep.median(l.name + at), floor = rep.median(l.floor + at);
            if (time < 0 || floor < 0) continue;
            std::printf("%-34s %10s %11.2f %11.2f %7.2fx\n", l.label.c_str(),
                        size < 0 ? "-" : std::to_string(size).c_str(), time, floor, floor > 0 ? time / floor : 0.0);
        }
}

// One table of a summary: its lines and the sizes they are printed at.
struct Summary {
    std::vector<BesideFloor> lines;
    std::vector<long> sizes;
};

// Prints the runs that stopped with an error; the exit code of a benchmark program: 1 when any
// did, so that a failed rows check fails whoever ran it.
inline int reportFailures(const Collect& rep) {
    for (const std::string& f : rep.failed()) std::fprintf(stderr, "failed: %s\n", f.c_str());
    return rep.failed().empty() ? 0 : 1;
}

// Runs the benchmarks the command line picks, prints each summary of printBesideFloors and returns
// what reportFailures does.
inline int runBesideFloors(int* argc, char** argv, const std::vector<Summary>& summaries) {
    benchmark::Initialize(argc, argv);
    Collect rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    for (const Summary& s : summaries) printBesideFloors(rep, s.lines, s.sizes);
    benchmark::Shutdown();
    return reportFailures(rep);
}

inline int runBesideFloors(int* argc, char** argv, const std::vector<BesideFloor>& lines,
                           const std::vector<long>& sizes) {
    return runBesideFloors(argc, argv, {Summary{lines, sizes}});
}

}  // namespace benchmedians
