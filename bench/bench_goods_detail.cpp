// The goods detail window's two listings over a goods table of 10,000 goods, a third of them kept
// by colour and size: the shortcut fill one keystroke runs (a one-character text that every goods
// matches) and the fill of a category, each with the rows put into a navigation grid.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "offscreen_main.h"
#include "bills/core/detail/detail_goods.h"
#include "goods/core/tables.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/grid.h"

namespace {

constexpr const char* kPassword = "benchpw";
constexpr int kGoodsCount = 10000;

std::string goodsPath() { return goods::goodsTable().pathIn(rt::dataRoot() + "\\spk"); }

void makeShop() {
    rt::TableSession s;
    for (const char* f : {"spk", "lsk"}) rt::createFolder(f);
    s.createTable(goodsPath(), goods::goodsTable().fields);
    s.open(goodsPath(), "");
    s.setPassword(kPassword);
    const auto& fields = goods::goodsTable().fields;
    auto at = [&](const std::string& name) {
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].name == name) return i;
        return fields.size();
    };
    auto batch = s.batch();
    for (int i = 0; i < kGoodsCount; ++i) {
        const bool matrix = i % 3 == 0;
        std::vector<rt::Value> v(fields.size(), rt::Value(""));
        v[at(goods::kGoodsCategory)] = rt::Value(i % 2 ? "服装\\衬衫" : "服装\\裤子");
        v[at(goods::kGoodsCode)] = rt::Value(std::to_string(100000 + i));
        v[at(goods::kGoodsName)] = rt::Value("商品" + std::to_string(i));
        v[at(goods::kGoodsShortcut)] = rt::Value("S" + std::to_string(i));
        v[at(goods::kGoodsUpper)] = rt::Value(0);
        v[at(goods::kGoodsLower)] = rt::Value(0);
        v[at(goods::kGoodsFlags)] = rt::Value(matrix ? "1|1|1|1|0|0|0|0" : "0|0|0|0|0|0|0|0");
        v[at(goods::kGoodsUnits)] = rt::Value("件");
        v[at(goods::kGoodsHeader)] = rt::Value(matrix ? "红!蓝!黑&S!M!L!XL" : "");
        const std::string quantities = matrix ? "1!2!3!4!10&1!2!3!4!10&1!2!3!4!10&3!6!9!12!30" : "30";
        v[at(goods::kGoodsTotalQuantity)] = rt::Value(quantities);
        v[at(goods::kGoodsTotalAmount)] = rt::Value(matrix ? quantities : "300");
        v[at(goods::kGoodsPrice)] = rt::Value(matrix ? "10!11!12!13!0&10!11!12!13!0&10!11!12!13!0&0!0!0!0!0" : "10");
        v[at(goods::kGoodsBarcode)] = rt::Value(matrix ? "A!B!C!D! &E!F!G!H! &I!J!K!L! & ! ! ! ! " : "69");
        v[at(goods::stockQuantityField("401"))] = rt::Value(quantities);
        v[at(goods::stockAmountField("401"))] = rt::Value(matrix ? quantities : "300");
        s.append(v);
    }
    batch.commit();
    s.closeAll();
}

bills::DetailTables tables() { return {goodsPath(), kPassword, "401"}; }

// As the window fills its navigation grid.
void fillGrid(rt::Grid& grid, std::vector<bills::DetailGoods> goods) {
    grid.setRowCount(1);
    grid.setRowCount(static_cast<int>(goods.size()) + 1);
    int row = 1;
    for (bills::DetailGoods& g : goods) grid.setRowTexts(row++, bills::navigatorRowOf(std::move(g)));
}

// One keystroke of the shortcut box: every goods begins with "S".
void BM_ShortcutFillOneCharacter(benchmark::State& state) {
    rt::TableSession session;
    rt::Grid grid(nullptr, "明细导航表");
    grid.setColCount(bills::kNavigatorColumnCount);
    for (auto _ : state) {
        bills::GoodsListing listed = bills::listShortcutMatches(session, tables(), "S");
        fillGrid(grid, std::move(listed.goods));
        if (grid.rowCount() != kGoodsCount + 1) state.SkipWithError("wrong number of rows listed");
    }
}
BENCHMARK(BM_ShortcutFillOneCharacter)->Unit(benchmark::kMillisecond)->Iterations(10);

// A category pick listing every goods of the table (both sub-categories lie under it), copied into
// the work table and the grid.
void BM_CategoryFill(benchmark::State& state) {
    rt::TableSession session;
    rt::Grid grid(nullptr, "明细导航表");
    grid.setColCount(bills::kNavigatorColumnCount);
    for (auto _ : state) {
        bills::GoodsListing listed = bills::listCategoryGoods(session, tables(), "服装", 1, bills::kDetailWorkTablePath);
        fillGrid(grid, std::move(listed.goods));
        if (grid.rowCount() != kGoodsCount + 1) state.SkipWithError("wrong number of rows listed");
    }
}
BENCHMARK(BM_CategoryFill)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    qputenv("SHOPDESK_TEST_MODE", "1");
    const auto dir = std::filesystem::temp_directory_path() / ("bench_goods_detail_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    rt::setDataRoot(dir.string());
    makeShop();
    const int rc = runWidgetBenchmarks(argc, argv);
    std::filesystem::remove_all(dir);
    return rc;
}
