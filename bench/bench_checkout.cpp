// Bill printing figures: a 1,000-line retail bill composed from its window values and laid out at
// 30 lines a page (34 page blocks), handed to the recording print sink.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "checkout/core/bill_print.h"
#include "checkout/ui/bill_print_sheet.h"
#include "runtime/data/ini_file.h"
#include "runtime/ui/print_sink.h"

#include "offscreen_main.h"

namespace {

constexpr int kLines = 1000;

// The first entry of lineRows holds the headings, so the job is composed from 1,001 rows. Each
// goods row is consistent in itself: 2 pieces at 12.35 with discount 1 make 24.7.
checkout::BillPrintInput thousandLineBill() {
    checkout::BillPrintInput in;
    in.billType = 1;
    in.billGroup = 1;
    in.unitName = "示例商店";
    in.caption = "零售单";
    in.partyCaption = "客户名称：";
    in.partyName = "王五";
    in.lineRows.push_back({"货号", "商品编号", "商品名称", "一级参数", "二级参数", "数量", "单位", "单价", "折扣", "金额"});
    for (int i = 1; i <= kLines; ++i)
        in.lineRows.push_back({"H" + std::to_string(i), std::to_string(100000 + i), "商品名称" + std::to_string(i), "红",
                               "XL", "2", "件", "12.35", "1", "24.7"});
    return in;
}

void BM_PrintThousandLineBillAt30LinesAPage(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "shopdesk_bench_checkout";
    std::filesystem::create_directories(dir);
    const std::string settings = (dir / "dycc.ini").string();
    // The composer takes the settings path, so the row count has to be on disk before the loop
    // starts. At 30 lines a page, 1,000 lines fill 33 pages and leave 10 for the 34th.
    rt::IniFile::write(settings, "商品单据设置", "行数", "30");
    rt::RecorderSink recorder;
    rt::PrintSink* sink = &recorder;
    // The recorder lives on this stack frame, so the shared pointer gets a deleter that does
    // nothing.
    rt::setPrintSink(std::shared_ptr<rt::PrintSink>(sink, [](rt::PrintSink*) {}));
    const checkout::BillPrintInput in = thousandLineBill();
    for (auto _ : state) {
        checkout::BillPrintJob job;
        checkout::composeBillPrint(in, settings, job);
        checkout::printBillSheet(job);
        benchmark::DoNotOptimize(recorder.jobs().size());
        // Dropped after each pass, so recorded jobs don't pile up over the iterations.
        recorder.clear();
    }
    // The shared pointer doesn't keep the recorder alive, so the sink is unset before the recorder
    // goes out of scope.
    rt::setPrintSink(nullptr);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrintThousandLineBillAt30LinesAPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
