// The stock navigator listing all 10,000 goods of a shop, and the level-1 sheet listing them and
// saving them: the work-table writes and the replace of the listed goods in the goods table.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>

#include "bench_shop.h"
#include "offscreen_main.h"
#include "common/core/tree_table.h"
#include "common/ui/kit_facade.h"
#include "goods/core/goods_module_state.h"
#include "goods/core/tables.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/controls.h"
#include "stock/ui/basic_stock_window.h"
#include "stock/ui/stock_navigator_window.h"

namespace {

using benchshop::kPassword;
using benchshop::makeTable;

constexpr int kGoodsCount = 10000;
constexpr int kListedRows = kGoodsCount + 3;  // two header rows above the goods, the totals row below

// A shop with two warehouses, one category and 10,000 level-1 goods with stock in both.
void makeShop() {
    rt::TableSession s;
    for (const char* f : {"spk", "lsk", "tck", "khk"}) rt::createFolder(f);
    makeTable(s, goods::warehouseTable());
    s.append({rt::Value(401.0), rt::Value("总库"), rt::Value("")});
    s.append({rt::Value(402.0), rt::Value("分库"), rt::Value("")});
    makeTable(s, goods::categoryTable());
    s.appendBlank();
    s.replace({{common::kTreeTitle, rt::Value("服装")}, {common::kTreeLevel, rt::Value(1)},
               {goods::kCategoryCode, rt::Value(1)}});
    for (const common::TableDef* t : {&goods::publicParamTable(), &goods::modelCategoryTable(),
                                      &goods::modelNameTable(), &goods::commissionTable()})
        makeTable(s, *t);
    makeTable(s, goods::kSalesRegionTablePath, goods::salesRegionTable().fields);
    std::vector<rt::FieldDef> fields = goods::goodsTable().fields;
    fields.push_back({goods::stockQuantityField("402"), rt::FieldKind::Memo, 0});
    fields.push_back({goods::stockAmountField("402"), rt::FieldKind::Memo, 0});
    makeTable(s, goods::goodsTable().programPath(), fields);
    auto batch = s.batch();
    for (int i = 0; i < kGoodsCount; ++i) {
        s.appendBlank();
        s.replace({{goods::kGoodsCategory, rt::Value("服装")}, {goods::kGoodsCode, rt::Value(std::to_string(100000 + i))},
                   {goods::kGoodsName, rt::Value("商品" + std::to_string(i))},
                   {goods::kGoodsFlags, rt::Value("0|0|0|0|0|0|0|0")}, {goods::kGoodsUnits, rt::Value("件")},
                   {"K401数量", rt::Value("5")}, {"K401金额", rt::Value("50")}, {"K402数量", rt::Value("2")},
                   {"K402金额", rt::Value("20")}, {goods::kGoodsTotalQuantity, rt::Value("7")},
                   {goods::kGoodsTotalAmount, rt::Value("70")}, {goods::kGoodsPrice, rt::Value("12")}});
    }
    batch.commit();
    s.closeAll();
}

bool openModule(goods::GoodsModule& module) {
    return goods::prepareGoodsModule(module, rt::dataRoot() + "\\spk", kPassword, "颜色", "尺码");
}

// "打开全部分类" in the navigator until the goods are in the grid, marked against their limits.
void BM_NavigatorListsAllGoods(benchmark::State& state) {
    goods::GoodsModule module;
    if (!openModule(module)) {
        state.SkipWithError("the goods module did not open");
        return;
    }
    stock::StockNavigatorWindow nav(module, 0);
    for (auto _ : state) {
        nav.openAllStockCategories();
        if (nav.stockGrid()->rowCount() != kListedRows) state.SkipWithError("wrong number of rows listed");
        benchmark::DoNotOptimize(nav.stockGrid()->text(kListedRows - 1, 7));
    }
}
BENCHMARK(BM_NavigatorListsAllGoods)->Unit(benchmark::kMillisecond)->Iterations(10);

// "保存" of the level-1 sheet over its listing of all 10,000 goods.
void BM_BasicSheetSavesAllGoods(benchmark::State& state) {
    goods::GoodsModule module;
    if (!openModule(module)) {
        state.SkipWithError("the goods module did not open");
        return;
    }
    stock::BasicStockWindow sheet(module);
    sheet.openAllBasicCategories();
    if (sheet.stockGrid()->rowCount() != kListedRows) {
        state.SkipWithError("wrong number of rows listed");
        return;
    }
    for (auto _ : state) {
        rt::DialogScript script;
        sheet.saveBasicStock();
        if (script.shownTexts() != std::vector<std::string>{"保存成功！"}) state.SkipWithError("the save failed");
    }
}
BENCHMARK(BM_BasicSheetSavesAllGoods)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    // Test mode keeps any message box from waiting for an answer.
    qputenv("SHOPDESK_TEST_MODE", "1");
    return benchshop::runInScratchShop("bench_stock", makeShop, [&] { return runWidgetBenchmarks(argc, argv); });
}
