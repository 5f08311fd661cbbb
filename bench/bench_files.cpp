// Settings, protected files, listings and archives at the sizes the shop works with.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "runtime/data/protected_text_file.h"
#include "runtime/data/zip_archive.h"

namespace fs = std::filesystem;

namespace {

// One scratch folder for the whole run, removed at exit.
const fs::path& scratch() {
    // Held on the heap: the handler that removes it runs after the statics are destroyed.
    static const fs::path& dir = *[] {
        // mkdtemp overwrites the X characters in place, so it needs a writable buffer and not a
        // temporary's c_str().
        std::string pattern = (fs::temp_directory_path() / "shopdesk-bench-XXXXXX").string();
        auto* p = new fs::path(::mkdtemp(pattern.data()));
        rt::setDataRoot(p->string());
        std::atexit([] {
            // With an error code remove_all doesn't throw on a file system error, which would end
            // the process inside an exit handler.
            std::error_code ec;
            fs::remove_all(scratch(), ec);
        });
        return p;
    }();
    return dir;
}

void put(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    // The temporary stream is closed at the end of the statement, so the file is complete when put
    // returns. Binary mode keeps the \r\n line ends as given.
    std::ofstream(p, std::ios::binary) << bytes;
}

// About 30 KB: 70 sections of 20 keys, Chinese names and values, the shape of a large settings file.
std::string iniPath() {
    // The file is written once and shared by both INI benchmarks, so the values IniWrite100
    // changes stay in it for later readers.
    static const std::string path = [] {
        std::string text;
        for (int s = 0; s < 70; ++s) {
            text += "[分组" + std::to_string(s) + "]\r\n";
            for (int k = 0; k < 20; ++k)
                text += "键" + std::to_string(k) + "=值" + std::to_string(s * 100 + k) + " 说明\r\n";
        }
        auto p = (scratch() / "big.ini").string();
        put(p, text);
        return p;
    }();
    return path;
}

void IniRead1000(benchmark::State& state) {
    const std::string path = iniPath();
    state.counters["file_kb"] = static_cast<double>(fs::file_size(path)) / 1024.0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // Both remainders stay inside the 70 sections and 20 keys, so each read looks for an
            // entry that was written. For i = 3 this is section 21 and key 19, whose value starts
            // with 2119. The steps touch 20 different entries spread through the file.
            int s = (i * 7) % 70, k = (i * 13) % 20;
            benchmark::DoNotOptimize(
                rt::IniFile::read(path, "分组" + std::to_string(s), "键" + std::to_string(k)));
        }
    }
}
BENCHMARK(IniRead1000)->Unit(benchmark::kMillisecond)->Iterations(5);  // goal: <= 200 ms

void IniWrite100(benchmark::State& state) {
    const std::string path = iniPath();
    for (auto _ : state) {
        // The targets are all entries of the generated file. From i = 60 on the same entries come
        // round again: section 0, key 0 is first set to 0 and then to 60.
        for (int i = 0; i < 100; ++i)
            rt::IniFile::write(path, "分组" + std::to_string(i % 60), "键" + std::to_string(i % 20), std::to_string(i));
    }
}
BENCHMARK(IniWrite100)->Unit(benchmark::kMillisecond)->Iterations(3);  // goal: <= 500 ms

void ProtectedOpenRead200Close(benchmark::State& state) {
    const std::string path = (scratch() / "lykt.ini").string();
    fs::remove(path);  // the runner calls this function more than once
    {
        rt::ProtectedTextFile f;
        f.openReadWrite(path, "口令");
        for (int i = 0; i < 200; ++i)
            f.insertLine("项目" + std::to_string(i) + "=" + std::string(80, 'x'));
        f.close();
    }
    state.counters["file_kb"] = static_cast<double>(fs::file_size(path)) / 1024.0;
    for (auto _ : state) {
        rt::ProtectedTextFile f;
        f.openRead(path, "口令");
        int lines = 0;
        // The loop relies on eof() turning true right after the last line; one extra empty read
        // would make the count 201 and fail the check.
        while (!f.eof()) {
            benchmark::DoNotOptimize(f.readLine());
            ++lines;
        }
        f.close();
        if (lines != 200)
            state.SkipWithError("wrong line count");
    }
}
BENCHMARK(ProtectedOpenRead200Close)->Unit(benchmark::kMillisecond);  // goal: <= 2 ms

void ListFiles5000(benchmark::State& state) {
    const fs::path folder = scratch() / "listing";
    // The library may call this function several times, so the 5,000 files are created only the
    // first time.
    if (!fs::exists(folder)) {
        fs::create_directories(folder);
        for (int i = 0; i < 5000; ++i) {
            // The extensions take turns, 1,667 files each for .edb and .EDT and 1,666 for .txt.
            // The upper-case one shows in the counter whether the pattern ignores case: 3,334
            // matches if it does, 1,667 if not.
            const char* ext = i % 3 == 0 ? ".edb" : i % 3 == 1 ? ".EDT" : ".txt";
            std::ofstream(folder / ("表" + std::to_string(i) + ext));
        }
    }
    size_t found = 0;
    for (auto _ : state)
        found = rt::listFiles(folder.string(), "*.edb|*.edt", false).size();
    state.counters["matched"] = static_cast<double>(found);
}
BENCHMARK(ListFiles5000)->Unit(benchmark::kMillisecond);  // goal: <= 30 ms

// 10k files, 100 MB, text-like content so deflate has work to do.
const fs::path& zipSource() {
    static const fs::path folder = [] {
        fs::path f = scratch() / "zipsrc";
        std::mt19937 rng(7);
        // 10,485 bytes a file, so 10,000 files come to about 100 MB and the 200 of a smoke run to
        // about 2 MB.
        std::string block(10 * 1024 * 1024 / 1000, ' ');
        // Two hundred files in a smoke run.
        for (int i = 0, files = static_cast<int>(benchprogram::smokeSized(10000, 200)); i < files; ++i) {
            // Random letters hold few repeats, but 26 values need only about 4.7 bits each, so
            // deflate gains by coding and hardly by matching.
            for (auto& c : block)
                c = static_cast<char>('a' + rng() % 26);
            // 500 files share a folder, so file 1234 goes into 目录2 and a full run fills 20
            // folders.
            put(f / ("目录" + std::to_string(i / 500)) / ("文件" + std::to_string(i) + ".txt"), block);
        }
        return f;
    }();
    return folder;
}

void ZipCompress10k(benchmark::State& state) {
    // The source tree is built before the loop, so creating it is not timed.
    const fs::path& src = zipSource();
    for (auto _ : state) {
        if (rt::ZipArchive::compressFolder(src.string(), (scratch() / "b.zip").string()) != 1)
            state.SkipWithError("compress failed");
    }
    state.counters["archive_mb"] = static_cast<double>(fs::file_size(scratch() / "b.zip")) / 1048576.0;
}
BENCHMARK(ZipCompress10k)->Unit(benchmark::kMillisecond)->Iterations(1);  // goal: <= 15 s

void ZipExtract10k(benchmark::State& state) {
    zipSource();
    // The archive may be left from ZipCompress10k. When a filter runs this benchmark alone, it is
    // made here, outside the timing.
    if (!fs::exists(scratch() / "b.zip"))
        rt::ZipArchive::compressFolder(zipSource().string(), (scratch() / "b.zip").string());
    for (auto _ : state) {
        if (rt::ZipArchive::extract((scratch() / "b.zip").string(), (scratch() / "zipout").string()) != 1)
            state.SkipWithError("extract failed");
    }
}
BENCHMARK(ZipExtract10k)->Unit(benchmark::kMillisecond)->Iterations(1);  // goal: <= 10 s

}  // namespace

BENCHMARK_MAIN();
