// Opening the goods module and listing a category of 10,000 goods in the navigator.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include <QApplication>

#include "offscreen_main.h"
#include "common/core/tree_table.h"
#include "goods/ui/goods_module.h"
#include "goods/ui/goods_navigator_window.h"
#include "goods/core/tables.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/tree.h"

namespace {

constexpr const char* kPassword = "benchpw";
constexpr int kGoodsCount = 10000;

void makeTable(rt::TableSession& s, const std::string& path, const std::vector<rt::FieldDef>& fields) {
    s.createTable(path, fields);
    s.open(path, "");
    s.setPassword(kPassword);
}

// A shop with one warehouse, two categories and 10,000 goods in the first (plus 1,000 elsewhere).
void makeShop() {
    rt::TableSession s;
    for (const char* f : {"spk", "lsk", "tck", "khk"}) rt::createFolder(f);
    makeTable(s, "spk\\cksz.edb", goods::warehouseTableFields());
    s.append({rt::Value(401.0), rt::Value("总库"), rt::Value("")});
    makeTable(s, "spk\\spxl.edb", goods::categoryTableFields());
    for (const auto& [title, code] : {std::pair<const char*, int>{"服装", 1}, {"鞋", 2}}) {
        s.appendBlank();
        s.replace({{common::kTreeTitle, rt::Value(title)}, {common::kTreeLevel, rt::Value(1)},
                   {goods::kCategoryCode, rt::Value(code)}});
    }
    for (const char* t : {"spk\\flsz.edb", "spk\\cmfl.edb"}) makeTable(s, t, common::treeRowFields());
    makeTable(s, "spk\\spcm.edb", goods::modelNameTableFields());
    makeTable(s, goods::kCommissionTablePath, goods::commissionTableFields());
    makeTable(s, goods::kSalesRegionTablePath, goods::salesRegionTableFields());
    makeTable(s, "spk\\spkc.edb", goods::goodsTableFields());
    auto batch = s.batch();
    for (int i = 0; i < kGoodsCount + 1000; ++i) {
        const bool inFirst = i < kGoodsCount;
        std::vector<rt::Value> v(goods::goodsTableFields().size(), rt::Value(""));
        v[0] = rt::Value(inFirst ? "服装" : "鞋");
        v[2] = rt::Value(std::to_string(100000 + i));
        v[3] = rt::Value("商品" + std::to_string(i));
        v[5] = rt::Value(0);
        v[6] = rt::Value(0);
        v[7] = rt::Value("2|1|0|0|0|1|0|0");
        v[8] = rt::Value(rt::Bytes{});
        v[9] = rt::Value("1!2! &3!4! &!! ");
        v[14] = rt::Value("件!1&箱!12");
        v[15] = rt::Value("红!蓝&1!2");
        s.append(v);
    }
    batch.commit();
    s.closeAll();
}

void BM_OpenModuleAndListCategory(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("bench_goods_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    rt::setDataRoot(dir.string());
    makeShop();
    const std::string folder = rt::dataRoot() + "\\spk";
    for (auto _ : state) {
        goods::prepareGoodsModule(folder, kPassword, "颜色", "尺码");
        goods::GoodsNavigatorWindow nav;
        nav.categoryTree()->setCurrent(0);
        if (nav.goodsGrid()->rowCount() != kGoodsCount + 2) state.SkipWithError("wrong number of rows listed");
        benchmark::DoNotOptimize(nav.goodsGrid()->text(kGoodsCount + 1, 0));
    }
    goods::closeModuleTables();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OpenModuleAndListCategory)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    // Test mode keeps any message box from waiting for an answer.
    qputenv("SHOPDESK_TEST_MODE", "1");
    return runWidgetBenchmarks(argc, argv);
}
