// A manual backup and a restore of a program folder of 100 MB in 2,000 files, with the longest
// pause of the progress bar between two moves.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

#include "common/core/ini_keys.h"
#include "maintenance/maintenance.h"
#include "runtime/data/paths.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kFileBytes = 50 * 1024;  // 2,000 × 50 KB = 100 MB
// Forty files in a smoke run.
int fileCount() { return static_cast<int>(benchprogram::smokeSized(2000, 40)); }

const fs::path& scratch() {
    // Held on the heap: the handler that removes it runs after the statics are destroyed.
    static const fs::path& dir = *[] {
        std::string pattern = (fs::temp_directory_path() / "shopdesk-bench-XXXXXX").string();
        auto* p = new fs::path(::mkdtemp(pattern.data()));
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(scratch(), ec);
        });
        return p;
    }();
    return dir;
}

// The program folder: the files spread over the data folders, half of each file random (table
// pages pack only so far), plus the settings file and lykt.
const maintenance::BackupPlace& shop() {
    static const maintenance::BackupPlace place = [] {
        const fs::path root = scratch() / "shop";
        rt::setDataRoot(root.string());
        std::mt19937 random(11);
        const auto& folders = maintenance::dataFolders();
        for (int i = 0, files = fileCount(); i < files; ++i) {
            std::string bytes(kFileBytes, 'a');
            for (size_t k = 0; k < kFileBytes / 2; ++k) bytes[k] = static_cast<char>(random());
            const fs::path file = root / folders[static_cast<size_t>(i) % folders.size()] / std::to_string(i / 100) /
                                  ("t" + std::to_string(i) + ".edb");
            fs::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << bytes;
        }
        fs::create_directories(root / "lykt");
        std::ofstream(root / "lykt" / "pswd.edb", std::ios::binary) << "operators";
        maintenance::BackupPlace p;
        p.dataRoot = root.string();
        p.settingsPassword = "bench";
        common::writeIniKey(p.settingsPath(), p.settingsPassword, "备份目录", "路径", "");
        fs::create_directories(scratch() / "target");
        return p;
    }();
    return place;
}

// Counts the bar's moves and the longest time between two of them.
struct BarWatch {
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    double longestMs = 0;
    int longestEndedAt = 0;  // the bar's percentage when the longest pause ended
    int moves = 0;
    maintenance::Progress progress() {
        return [this](int percent) {
            const auto now = Clock::now();
            const double pause = std::chrono::duration<double, std::milli>(now - last).count();
            if (pause > longestMs) {
                longestMs = pause;
                longestEndedAt = percent;
            }
            last = now;
            ++moves;
        };
    }
};

void ManualBackup100MB(benchmark::State& state) {
    const auto& place = shop();
    const std::string target = (scratch() / "target").string();
    BarWatch bar;
    for (auto _ : state) {
        bar = {};
        const auto done = maintenance::runManualBackup(place, target, bar.progress());
        if (!done.result) state.SkipWithError(done.result.message().c_str());
    }
    state.counters["bar_moves"] = bar.moves;
    state.counters["longest_pause_ms"] = bar.longestMs;
    state.counters["pause_ended_at_pct"] = bar.longestEndedAt;
    state.counters["archive_mb"] = static_cast<double>(fs::file_size(scratch() / "target" / "main.zb")) / 1048576.0;
}
BENCHMARK(ManualBackup100MB)->Unit(benchmark::kMillisecond)->Iterations(1);

void Restore100MB(benchmark::State& state) {
    const auto& place = shop();
    const std::string archive = (scratch() / "target" / "main.zb").string();
    if (!fs::exists(archive)) maintenance::runManualBackup(place, (scratch() / "target").string());
    BarWatch bar;
    for (auto _ : state) {
        bar = {};
        const auto done = maintenance::restoreArchive(place, archive, true, bar.progress());
        if (!done) state.SkipWithError(done.message().c_str());
    }
    state.counters["bar_moves"] = bar.moves;
    state.counters["longest_pause_ms"] = bar.longestMs;
    state.counters["pause_ended_at_pct"] = bar.longestEndedAt;
}
BENCHMARK(Restore100MB)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
