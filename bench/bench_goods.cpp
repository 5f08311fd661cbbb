// Opening the goods module and listing a category of 10,000 or 100,000 goods in the navigator, and
// beside them the same rows read straight from the goods table's SQLite file: the floor the
// listing can be compared with; the opening and its whole floor at 1,000,000 goods too. Each size
// is a shop of its own, made on first use.
// Repetitions come from --benchmark_repetitions; the summary gives medians.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>

#include "bench_medians.h"
#include "bench_raw.h"
#include "bench_shop.h"
#include "app/core/process_memory.h"
#include "app/ui/startup.h"
#include "common/core/table_def.h"
#include "common/core/tree_table.h"
#include "goods/core/goods_module_state.h"
#include "goods/core/goods_navigator_rules.h"
#include "goods/core/tables.h"
#include "goods/ui/goods_navigator_window.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/tree.h"

namespace {

using benchshop::kPassword;
using benchshop::makeTable;

// The goods of the listed category, and the rows the navigator lists: two header rows above them.
int goodsCount(const benchmark::State& state) { return static_cast<int>(state.range(0)); }
int listedRows(const benchmark::State& state) { return goodsCount(state) + 2; }

// A shop with one warehouse, two categories and the goods in the first (plus a tenth as many
// elsewhere).
void makeShop(int goodsInCategory) {
    rt::TableSession s;
    for (const char* f : {"spk", "lsk", "tck", "khk"}) rt::createFolder(f);
    makeTable(s, goods::warehouseTable());
    s.append({rt::Value(401.0), rt::Value("总库"), rt::Value("")});
    makeTable(s, goods::categoryTable());
    for (const auto& [title, code] : {std::pair<const char*, int>{"服装", 1}, {"鞋", 2}}) {
        s.appendBlank();
        s.replace({{common::kTreeTitle, rt::Value(title)}, {common::kTreeLevel, rt::Value(1)},
                   {goods::kCategoryCode, rt::Value(code)}});
    }
    makeTable(s, goods::publicParamTable());
    makeTable(s, goods::modelCategoryTable());
    makeTable(s, goods::modelNameTable());
    makeTable(s, goods::commissionTable());
    makeTable(s, goods::kSalesRegionTablePath, goods::salesRegionTable().fields);
    makeTable(s, goods::goodsTable());
    auto batch = s.batch();
    for (int i = 0; i < goodsInCategory + goodsInCategory / 10; ++i) {
        const bool inFirst = i < goodsInCategory;
        std::vector<rt::Value> v(goods::goodsTable().fields.size(), rt::Value(""));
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

std::string shopsRoot;

std::string goodsFolder() { return rt::dataRoot() + "\\spk"; }

bool openModule(goods::GoodsModule& module) {
    return goods::prepareGoodsModule(module, goodsFolder(), kPassword, "颜色", "尺码");
}

// The shop of the benchmark's size, made on first use and made current. It is left as the program
// leaves a shop whose goods module was opened once, with the navigator's work table made: the
// floor that writes that table then finds it whichever case runs first.
void useShop(const benchmark::State& state) {
    static std::map<int, bool> made;
    const std::string root = shopsRoot + "/" + std::to_string(goodsCount(state));
    if (!made[goodsCount(state)]) {
        std::filesystem::create_directories(root);
        rt::setDataRoot(root);
        makeShop(goodsCount(state));
        goods::GoodsModule module;
        openModule(module);
        made[goodsCount(state)] = true;
    }
    rt::setDataRoot(root);
}

void sizes(benchmark::internal::Benchmark* b) { b->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond); }

// The timed work of the cases below and of their floor is each a routine of its own, so that an
// instruction count (callgrind --toggle-collect) can take it alone, without the making of the shop.

// Everything the user waits for from opening the module to the listed category; false when the
// module did not open.
[[gnu::noinline]] bool openModuleAndListOnce(benchmark::State& state, int listed) {
    goods::GoodsModule module;
    if (!openModule(module)) {
        state.SkipWithError("the goods module did not open");
        return false;
    }
    goods::GoodsNavigatorWindow nav(module);
    nav.categoryTree()->setCurrent(0);
    if (nav.goodsGrid()->rowCount() != listed) state.SkipWithError("wrong number of rows listed");
    benchmark::DoNotOptimize(nav.goodsGrid()->text(listed - 1, 0));
    return true;
}

void BM_OpenModuleAndListCategory(benchmark::State& state) {
    useShop(state);
    const int listed = listedRows(state);
    for (auto _ : state)
        if (!openModuleAndListOnce(state, listed)) break;
}
BENCHMARK(BM_OpenModuleAndListCategory)->Apply(sizes)->Iterations(5);
BENCHMARK(BM_OpenModuleAndListCategory)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(2);

// Only the listing: choosing the category in an open navigator until its goods are in the grid.
[[gnu::noinline]] void listInNavigatorOnce(benchmark::State& state, goods::GoodsNavigatorWindow& nav, int listed) {
    nav.categoryTree()->setCurrent(-1);
    nav.categoryTree()->setCurrent(0);
    if (nav.goodsGrid()->rowCount() != listed) state.SkipWithError("wrong number of rows listed");
    benchmark::DoNotOptimize(nav.goodsGrid()->text(listed - 1, 0));
}

void BM_ListCategoryInNavigator(benchmark::State& state) {
    useShop(state);
    const int listed = listedRows(state);
    goods::GoodsModule module;
    if (!openModule(module)) {
        state.SkipWithError("the goods module did not open");
        return;
    }
    goods::GoodsNavigatorWindow nav(module);
    for (auto _ : state) listInNavigatorOnce(state, nav, listed);
}
BENCHMARK(BM_ListCategoryInNavigator)->Apply(sizes)->Iterations(10);

// The goods table opened read-only, and the statement stepping through its live records in table
// order for the given fields; nullptr, with the benchmark stopped, when the file does not open.
sqlite3* openGoodsFile(benchmark::State& state, const std::string& path, const std::vector<const char*>& fields,
                       std::string& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        state.SkipWithError("the goods table did not open");
        sqlite3_close_v2(db);
        return nullptr;
    }
    const std::map<std::string, std::string> column = benchraw::fieldColumns(db);
    sql = "SELECT ";
    for (size_t i = 0; i < fields.size(); ++i) sql += (i ? "," : "") + column.at(fields[i]);
    sql += " FROM \"data\" WHERE \"__del\"=0 ORDER BY \"__rid\"";
    return db;
}

// The same work on the bare file: open the goods table read-only, find the listed fields' columns
// in the structure table, and step through the live records in table order, keeping the listed
// texts of the goods in the category.
void BM_RawSqliteListCategory(benchmark::State& state) {
    useShop(state);
    const std::string path = rt::nativePath(goods::goodsTable().pathIn(goodsFolder()));
    const std::array<const char*, 7> wanted = {goods::kGoodsCategory, goods::kGoodsCode,  goods::kGoodsName,
                                               goods::kGoodsShortcut, goods::kGoodsFlags, goods::kGoodsUnits,
                                               goods::kGoodsHeader};
    for (auto _ : state) {
        std::string sql;
        sqlite3* db = openGoodsFile(state, path, {wanted.begin(), wanted.end()}, sql);
        if (!db) break;

        std::vector<std::array<std::string, 6>> rows;
        sqlite3_stmt* scan = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &scan, nullptr);
        auto text = [scan](int c) {
            const unsigned char* t = sqlite3_column_text(scan, c);
            return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(scan, c)) : std::string();
        };
        while (scan && sqlite3_step(scan) == SQLITE_ROW) {
            if (!goods::categoryMatches(text(0), "服装")) continue;
            rows.push_back({text(1), text(2), text(3), text(4), text(5), text(6)});
        }
        sqlite3_finalize(scan);
        sqlite3_close_v2(db);
        if (rows.size() != static_cast<size_t>(goodsCount(state))) {
            state.SkipWithError("wrong number of rows read");
            break;
        }
        benchmark::DoNotOptimize(rows.back()[0]);
    }
}
BENCHMARK(BM_RawSqliteListCategory)->Apply(sizes)->Iterations(10);

// A shown grid of the navigator's columns, as the listings fill it.
void prepareListingGrid(rt::Grid& grid) {
    grid.setColCount(goods::kNavigatorColumns);
    grid.resize(1000, 700);
    grid.show();
    QApplication::processEvents();
}

std::string columnText(sqlite3_stmt* st, int c) {
    const unsigned char* t = sqlite3_column_text(st, c);
    return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, c)) : std::string();
}

// A navigator row of the three listed texts at columns `first` … `first` + 2 of the statement.
std::vector<std::string> listedRow(sqlite3_stmt* st, int first) {
    std::vector<std::string> row(goods::kNavigatorColumns);
    for (int k = 0; k < 3; ++k) row[static_cast<size_t>(k)] = columnText(st, first + k);
    return row;
}

// The rows into the grid below its two header rows, one row's texts at a time.
void fillListingGrid(benchmark::State& state, rt::Grid& grid, std::vector<std::vector<std::string>>& rows) {
    grid.setRowCount(2);
    grid.setRowCount(2 + static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) grid.setRowTexts(2 + static_cast<int>(r), std::move(rows[r]));
    if (grid.rowCount() != listedRows(state)) state.SkipWithError("wrong number of rows listed");
    benchmark::DoNotOptimize(grid.text(grid.rowCount() - 1, 0));
}

// The floor of the listing as the user sees it: the same raw read, then the rows put into a grid
// of the navigator's columns, one row's texts at a time.
void BM_RawSqliteListCategoryIntoGrid(benchmark::State& state) {
    useShop(state);
    const std::string path = rt::nativePath(goods::goodsTable().pathIn(goodsFolder()));
    rt::Grid grid(nullptr, "表格");
    prepareListingGrid(grid);
    for (auto _ : state) {
        std::string sql;
        sqlite3* db = openGoodsFile(
            state, path, {goods::kGoodsCategory, goods::kGoodsCode, goods::kGoodsName, goods::kGoodsShortcut}, sql);
        if (!db) break;
        sqlite3_stmt* scan = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &scan, nullptr);
        std::vector<std::vector<std::string>> rows;
        while (scan && sqlite3_step(scan) == SQLITE_ROW)
            if (goods::categoryMatches(columnText(scan, 0), "服装")) rows.push_back(listedRow(scan, 1));
        sqlite3_finalize(scan);
        sqlite3_close_v2(db);
        fillListingGrid(state, grid, rows);
    }
}
BENCHMARK(BM_RawSqliteListCategoryIntoGrid)->Apply(sizes)->Iterations(10);

// The piece of `text` from `from` to the next `separator` (or the end), `from` moved past that
// separator; npos once the last piece is taken.
std::string_view nextPiece(std::string_view text, char separator, size_t& from) {
    const size_t at = text.find(separator, from);
    const std::string_view piece = text.substr(from, at == std::string_view::npos ? at : at - from);
    from = at == std::string_view::npos ? at : at + 1;
    return piece;
}

// A unit's figure counts as a base unit's when it reads as 0 or 1 (a name, not a number, reads as 0).
bool floorBaseFigure(std::string_view field) {
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    double x = 0;
    if (std::from_chars(field.data(), field.data() + field.size(), x).ec != std::errc()) x = 0;
    return std::fabs(x) < 1e-9 || std::fabs(x - 1) < 1e-9;
}

std::string_view columnView(sqlite3_stmt* st, int c) {
    const unsigned char* t = sqlite3_column_text(st, c);
    return t ? std::string_view(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(st, c)))
             : std::string_view();
}

// A navigator row as the grid takes it: its 15 texts and the columns whose check marks are set.
struct FloorRow {
    std::vector<std::string> texts;
    std::vector<int> checked;
};

// The navigator row of the statement's code, name, shortcut, flags, units and header (columns 0 … 5),
// every derived column worked out here on its own: the flags' items 1 to 5 tick the managed columns
// 3 … 7 (item 1 unless blank or "0", the others when "1"), item 7 停售 and item 8 套件; the base unit
// is the name of the first unit whose list holds a 0 or a 1 (the name itself counting as 0), all the
// unit names are joined by "/", and the header's two "&" halves stand in the last two columns.
FloorRow floorNavigatorRow(sqlite3_stmt* st) {
    FloorRow row{std::vector<std::string>(goods::kNavigatorColumns), {}};
    for (int k = 0; k < 3; ++k) row.texts[static_cast<size_t>(k)] = columnView(st, k);
    const std::string_view flags = columnView(st, 3);
    for (size_t from = 0, k = 0; !flags.empty() && from != std::string_view::npos && k < 8; ++k) {
        std::string_view item = nextPiece(flags, '|', from);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        const bool on = k == 0 ? !item.empty() && item != "0" : item == "1";
        if (on && k != 5) row.checked.push_back(k < 5 ? 3 + static_cast<int>(k) : k == 6 ? 10 : 11);
    }
    const std::string_view units = columnView(st, 4);
    bool baseFound = false;
    for (size_t from = 0; !units.empty() && from != std::string_view::npos;) {
        const bool first = from == 0;
        const std::string_view entry = nextPiece(units, '&', from);
        const std::string_view name = entry.substr(0, entry.find('!'));
        if (!first) row.texts[9] += "/";
        row.texts[9] += name;
        for (size_t at = 0; !baseFound && at != std::string_view::npos;)
            if (floorBaseFigure(nextPiece(entry, '!', at))) {
                row.texts[8] = name;
                baseFound = true;
            }
    }
    const std::string_view header = columnView(st, 5);
    const size_t amp = header.find('&');
    row.texts[13] = header.substr(0, amp);
    if (amp != std::string_view::npos) row.texts[14] = header.substr(amp + 1, header.find('&', amp + 1) - amp - 1);
    return row;
}

// The floor of the whole listing: what the navigator does, on the bare files. The work table
// (no disk flush, as the program keeps it) is emptied and gets a copy of every goods of the
// category inside one transaction (the category's path, or one below it, tested by SQLite on each
// record), the six fields a row is made of are read back from it, each row's 15 texts and check
// marks are made from them, and the rows go into the grid. The listing rebuilds the work table each
// time, so a floor without that copy, or without the derived columns, would not be doing the same
// rows.
[[gnu::noinline]] bool floorListingOnce(benchmark::State& state, const std::string& goodsPath,
                                       const std::string& workPath, rt::Grid& grid) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(workPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        state.SkipWithError("the work table did not open");
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    sqlite3_stmt* attach = nullptr;
    sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS \"src\"", -1, &attach, nullptr);
    sqlite3_bind_text(attach, 1, goodsPath.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(attach);
    sqlite3_finalize(attach);
    const std::map<std::string, std::string> column = benchraw::fieldColumns(db, "src");
    std::string cols;
    for (size_t i = 0; i < goods::goodsTable().fields.size(); ++i)
        cols += (i ? ",\"f" : "\"f") + std::to_string(i + 1) + "\"";
    sqlite3_create_function(
        db, "picked", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
        [](sqlite3_context* ctx, int, sqlite3_value** v) {
            const unsigned char* t = sqlite3_value_text(v[0]);
            const std::string_view path = t ? std::string_view(reinterpret_cast<const char*>(t),
                                                               static_cast<size_t>(sqlite3_value_bytes(v[0])))
                                            : std::string_view();
            const std::string_view chosen = "服装";
            const bool atOrBelow = path.substr(0, chosen.size()) == chosen &&
                                   (path.size() == chosen.size() || path[chosen.size()] == '\\');
            sqlite3_result_int(ctx, atOrBelow ? 1 : 0);
        },
        nullptr, nullptr);
    sqlite3_exec(db, "BEGIN; DELETE FROM \"main\".\"data\"", nullptr, nullptr, nullptr);
    const std::string copy = "INSERT INTO \"main\".\"data\"(" + cols + ") SELECT " + cols +
                             " FROM \"src\".\"data\" WHERE \"__del\"=0 AND picked(" +
                             column.at(goods::kGoodsCategory) + ") ORDER BY \"__rid\"";
    sqlite3_exec(db, copy.c_str(), nullptr, nullptr, nullptr);
    std::string read = "SELECT ";
    for (const char* f : {goods::kGoodsCode, goods::kGoodsName, goods::kGoodsShortcut, goods::kGoodsFlags,
                          goods::kGoodsUnits, goods::kGoodsHeader})
        read += (read.size() > 7 ? "," : "") + column.at(f);
    read += " FROM \"main\".\"data\" ORDER BY \"__rid\"";
    sqlite3_stmt* scan = nullptr;
    sqlite3_prepare_v2(db, read.c_str(), -1, &scan, nullptr);
    std::vector<FloorRow> rows;
    while (scan && sqlite3_step(scan) == SQLITE_ROW) rows.push_back(floorNavigatorRow(scan));
    sqlite3_finalize(scan);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "DETACH DATABASE \"src\"", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    grid.setRowCount(2);
    grid.setRowCount(2 + static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        grid.setRowTexts(2 + static_cast<int>(r), std::move(rows[r].texts), rows[r].checked);
    // The shop's goods all have the units "件!1&箱!12", the header "红!蓝&1!2" and 数量 and 金额 ticked.
    const int last = grid.rowCount() - 1;
    if (grid.rowCount() != listedRows(state) || grid.text(last, 8) != "件" || grid.text(last, 9) != "件/箱" ||
        grid.text(last, 14) != "1!2" || !grid.checked(last, 4) || grid.checked(last, 5))
        state.SkipWithError("wrong rows listed");
    benchmark::DoNotOptimize(grid.text(grid.rowCount() - 1, 0));
    return true;
}

void BM_RawSqliteListCategoryWithWorkTable(benchmark::State& state) {
    useShop(state);
    const std::string goodsPath = rt::nativePath(goods::goodsTable().pathIn(goodsFolder()));
    const std::string workPath = rt::nativePath(rt::dataRoot() + "\\" + common::kQueryWorkTable);
    rt::Grid grid(nullptr, "表格");
    prepareListingGrid(grid);
    for (int c : {3, 4, 5, 6, 7, 10, 11}) grid.setColumnKind(c, rt::CellKind::Check);
    for (auto _ : state)
        if (!floorListingOnce(state, goodsPath, workPath, grid)) break;
}
BENCHMARK(BM_RawSqliteListCategoryWithWorkTable)->Apply(sizes)->Iterations(10);
BENCHMARK(BM_RawSqliteListCategoryWithWorkTable)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    // Test mode keeps any message box from waiting for an answer.
    qputenv("SHOPDESK_TEST_MODE", "1");
    // As the program does at start: its heap set up, the memory the windows free given back as
    // they close, and the work table the listing fills skips the disk flush.
    app::setUpProcessMemory();
    rt::setScratchFolders({common::kWorkTableFolder});
    return benchshop::runInScratchShop(
        "bench_goods", [] { shopsRoot = rt::dataRoot(); },
        [&] {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
            QApplication qtApp(argc, argv);
            app::giveBackMemoryAsWindowsClose();
            const char* floor = "BM_RawSqliteListCategoryWithWorkTable";
            return benchmedians::runBesideFloors(&argc, argv,
                                          {{"goods opening and listing", "BM_OpenModuleAndListCategory", floor},
                                           {"goods listing in the navigator", "BM_ListCategoryInNavigator", floor}},
                                          {10'000, 100'000, 1'000'000});
        });
}
