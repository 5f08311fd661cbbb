// Report sheet figures: building a 2,000-row report the way the grid report
// does (range styles, one call per range) and rendering it to PDF.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <filesystem>

#include "runtime/ui/print_sink.h"
#include "runtime/ui/report_sheet.h"

#include "offscreen_main.h"

namespace {

constexpr int kRows = 2000;
constexpr int kCols = 8;
// Rows 1 to 5 are the fixed head, so the data runs from row 6 to row 2005.
constexpr int kFixed = 5;

rt::ReportSheet buildReport() {
    rt::ReportSheet s;
    int rows = kRows + kFixed;
    s.setSize(rows, kCols);
    s.setFixedRows(kFixed);
    // Rows 1 and 2 get height 0; the visible head is the title in row 3 and the column names in
    // row 5.
    s.setRowHeights(1, 2, 0);
    s.setText(3, 1, "库存明细表");
    s.merge({3, 1, 1, kCols});
    s.setFont({3, 1, 1, kCols}, "黑体", 56, rt::kFontBold);
    s.setAlignment({3, 1, 1, kCols}, 5);
    s.setRowHeight(3, 98);
    for (int c = 1; c <= kCols; ++c) s.setText(5, c, "列" + std::to_string(c));
    s.setFontStyle({5, 1, 1, kCols}, rt::kFontBold);
    s.setFontSize({5, 1, 1, kCols}, 35);
    // Fills 16,000 cells one at a time: row 6 starts with "61.00", then the name ending in 6, then
    // "63.00".
    for (int r = kFixed + 1; r <= rows; ++r)
        for (int c = 1; c <= kCols; ++c)
            s.setText(r, c, c == 2 ? "商品名称" + std::to_string(r) : std::to_string(r * 10 + c) + ".00");
    s.setFont({kFixed + 1, 1, kRows, kCols}, "宋体", 44);
    // Ranges are given as first row, first column, row count, column count, so this one covers
    // columns 3 to 8.
    s.setAlignment({kFixed + 1, 3, kRows, kCols - 2}, 6);
    s.setRowHeights(kFixed + 1, kRows, 60);
    s.setBorder({5, 1, 1, kCols}, 63);
    s.setBorder({kFixed + 1, 1, kRows, kCols}, 47);
    auto& p = s.pageSettings();
    p.setValue(rt::PageSettings::Paper, 2);
    // Relies on the margin settings having consecutive values from MarginLeft to MarginBottom.
    for (int f = rt::PageSettings::MarginLeft; f <= rt::PageSettings::MarginBottom; ++f) p.setValue(f, 200);
    // Asked for only once paper and margins are set. The integer division can leave up to 7 units
    // of the width unused.
    int width = s.pageWidth();
    s.setColumnWidths(1, kCols, width / kCols);
    return s;
}

void BM_BuildReportSheet(benchmark::State& state) {
    for (auto _ : state) {
        rt::ReportSheet s = buildReport();
        benchmark::DoNotOptimize(s.rowCount());
    }
}
BENCHMARK(BM_BuildReportSheet)->Unit(benchmark::kMillisecond);

void BM_RenderReportSheetToPdf(benchmark::State& state) {
    // Built once outside the loop, so the timing covers rendering alone; each round writes to the
    // same path.
    rt::ReportSheet s = buildReport();
    std::string path = (std::filesystem::temp_directory_path() / "shopdesk_bench_report.pdf").string();
    for (auto _ : state) {
        bool ok = rt::renderSheetToPdf(s, path);
        if (!ok) state.SkipWithError("render failed");
    }
    state.counters["pages"] = double(s.layout().pages.size());
    std::filesystem::remove(path);
}
BENCHMARK(BM_RenderReportSheetToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
