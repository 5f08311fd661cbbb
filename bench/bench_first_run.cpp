// The first run: the template folder copied into a new data folder, the sample books redated, the
// chart and the operator tables written. Beside it, two floors: the same template files copied
// with std::filesystem, and the administrator's password hash alone, which is slow on purpose
// (it is worked out on a worker thread while the copy runs, so the setup can't beat it).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/core/first_run.h"
#include "app/core/main_context.h"
#include "app/core/operator_records.h"
#include "app/core/password_source.h"
#include "app/core/tables.h"
#include "common/core/template_tables.h"
#include "runtime/data/paths.h"

namespace {

namespace fs = std::filesystem;

std::string freshFolder() {
    std::string pattern = (fs::temp_directory_path() / "shopdesk-first-run-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// The template folder as the build writes it beside the program, made once for the whole run.
const std::string& templates() {
    static const std::string folder = [] {
        const std::string root = freshFolder();
        app::addEveryAreaTemplateTables();
        const auto source = app::builtInPasswordSource();
        const std::string password = app::decipherPiece(source.pieces.at(1), source.key);
        std::string error;
        if (root.empty() || !common::writeTemplateFolder(root + "/ys", password, &error)) return std::string();
        return root + "/ys";
    }();
    return folder;
}

void BM_FirstRunSetup(benchmark::State& state) {
    if (templates().empty()) {
        state.SkipWithError("the template folder could not be written");
        return;
    }
    app::setTemplateFolder(templates());
    for (auto _ : state) {
        state.PauseTiming();
        const std::string root = freshFolder();
        rt::setDataRoot(root);
        app::MainContext ctx;
        app::fillDataFolders(ctx);
        app::prepareTablePasswordSource(ctx);
        state.ResumeTiming();
        std::string error;
        if (!app::firstRunSetup(ctx, &error)) state.SkipWithError(error.c_str());
        state.PauseTiming();
        rt::setDataRoot("");
        fs::remove_all(root);
        state.ResumeTiming();
    }
    app::setTemplateFolder("");
}
BENCHMARK(BM_FirstRunSetup)->Unit(benchmark::kMillisecond)->Iterations(5);

// Floor: the template files copied as they are (the setup copies the sales folder twice).
void BM_RawTemplateCopy(benchmark::State& state) {
    if (templates().empty()) {
        state.SkipWithError("the template folder could not be written");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const std::string root = freshFolder();
        state.ResumeTiming();
        fs::copy(templates(), root, fs::copy_options::recursive);
        fs::copy(templates() + "/xsk", root + "/cgk", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        state.PauseTiming();
        fs::remove_all(root);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RawTemplateCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AdminPasswordHash(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(app::hashOperatorPassword(app::initialAdminPassword()));
}
BENCHMARK(BM_AdminPasswordHash)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
