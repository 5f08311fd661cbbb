// HR roster figures: opening the roster window on 2,000 employees of the default design (both
// grids filled, the head count and the column widths), and rebuilding the roster for a changed
// design over the same employees. Run with QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include "hr/hr.h"
#include "hr/ui/roster_window.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include <filesystem>

#include "offscreen_main.h"

namespace {

constexpr const char* kPassword = "pw";

// A fresh data root for one benchmark, removed afterwards.
struct DataRoot {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "shopdesk_bench_hr";
    DataRoot() {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        rt::setDataRoot(path.string());
    }
    ~DataRoot() {
        rt::setDataRoot("");
        std::filesystem::remove_all(path);
    }
};

hr::HrContext makeRoster(int employees) {
    hr::HrContext ctx;
    ctx.hrDataFolder = hr::kHrFolder;
    ctx.hrDbPassword = kPassword;
    ctx.hrUnitName = "东风商店";
    ctx.designSettingsPath = hr::kDesignSettingsPath;
    rt::createFolder(hr::kHrFolder);
    rt::TableSession db;
    db.createTable(ctx.rosterPath(), hr::rosterTable().fields);
    db.open(ctx.rosterPath(), "");
    db.setPassword(kPassword);
    rt::TableBatch batch = db.batch();
    for (int i = 0; i < employees; ++i)
        db.append({rt::Value(std::to_string(20000 + i)), rt::Value("职工" + std::to_string(i)), rt::Value("店员"),
                   rt::Value("本科"), rt::Value("会计"), rt::Value("营业"), rt::Value(i % 2 ? "男" : "女")});
    batch.commit();
    db.closeAll();
    return ctx;
}

void BM_OpenRoster(benchmark::State& state) {
    DataRoot root;
    const hr::HrContext ctx = makeRoster(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        hr::RosterWindow w(ctx);
        benchmark::DoNotOptimize(w.headCount());
    }
}
BENCHMARK(BM_OpenRoster)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_RebuildRoster(benchmark::State& state) {
    DataRoot root;
    const hr::HrContext ctx = makeRoster(static_cast<int>(state.range(0)));
    hr::FieldDesign designs[2] = {hr::defaultFieldDesign(), hr::defaultFieldDesign()};
    designs[1].clauses.push_back("离职记录");
    rt::TableSession session;
    int turn = 0;
    for (auto _ : state) {
        const common::RuleResult r = hr::rebuildRosterTable(session, ctx, designs[++turn % 2]);
        if (!r.ok) state.SkipWithError(r.message().c_str());
    }
}
BENCHMARK(BM_RebuildRoster)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
