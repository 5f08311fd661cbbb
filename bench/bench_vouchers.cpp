// The voucher window's navigation over a year of 50,000 voucher lines: opening (the year table
// copied from the store, the chart read, the month sorted and its last voucher loaded), one
// month selection and one voucher load.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "accounting/accounting.h"
#include "bench_books.h"
#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "vouchers/core/voucher_module.h"
#include "vouchers/core/voucher_navigation.h"

namespace fs = std::filesystem;

namespace {

// Not passed through smokeSized, so a smoke run still builds all 50,000 lines.
constexpr int kLines = 50'000;
constexpr const char* kPassword = "pw";

// One data root with a year of lines, built once and removed at exit: 12 months of two-line
// vouchers.
vouchers::VoucherModule& books() {
    // The static initializer runs once, on the first call; every benchmark then shares this module
    // and its session. Callers fetch it before their timing loop, so the build is never timed.
    static vouchers::VoucherModule* module = [] {
        // mkdtemp writes the chosen name over the X's in place, so it needs this writable string.
        std::string pattern = (fs::temp_directory_path() / "shopdesk-bench-XXXXXX").string();
        const fs::path root = ::mkdtemp(pattern.data());
        rt::setDataRoot(root.string());
        // The handler captures nothing, as atexit takes a plain function pointer, so it asks rt
        // for the root again. The error_code overload keeps a failed removal from throwing during
        // exit.
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(rt::dataRoot(), ec);
        });
        rt::createFolder("hsk");
        rt::createFolder("lsk");
        auto* m = new vouchers::VoucherModule;
        m->acctFolder = rt::dataRoot() + "\\hsk";
        m->acctOperator = "张三";
        m->password = kPassword;
        rt::TableSession& s = m->session;
        for (const common::TableDef* t : {&accounting::voucherLineTable(), &accounting::firstLevelAccountTable()}) {
            s.createTable(t->pathIn(m->acctFolder), t->fields);
            s.open(t->pathIn(m->acctFolder), "");
            s.setPassword(kPassword);
            s.close();
        }
        s.open(m->storePath(), kPassword);
        rt::TableBatch batch = s.batch();
        // Integer division: 50,000 / 12 = 4,166 lines, or 2,083 two-line vouchers, with 8 lines
        // left over.
        const int perMonth = kLines / 12;
        for (int i = 0; i < kLines; ++i) {
            const accounting::VoucherLine l = benchbooks::sampleVoucherLine(i, perMonth, 2026);
            s.append(common::RecordCodec<accounting::VoucherLine>::values(l));
        }
        // Commit while the session still has the store open; closeAll comes after.
        batch.commit();
        s.closeAll();
        return m;
    }();
    return *module;
}

void OpenOnAYearOf50000Lines(benchmark::State& state) {
    vouchers::VoucherModule& m = books();
    for (auto _ : state) {
        vouchers::rebuildYearTable(m, "2026");
        vouchers::readFirstLevelAccounts(m);
        vouchers::selectMonth(m, "6");
        // back() needs a non-empty numberList, so the month is selected first.
        benchmark::DoNotOptimize(vouchers::loadVoucherLines(m, m.numberList.back(), nullptr));
        // Closing inside the loop makes each iteration open its tables afresh, and its cost is
        // part of the time.
        m.session.closeAll();
    }
}
BENCHMARK(OpenOnAYearOf50000Lines)->Unit(benchmark::kMillisecond);

void CopyTheYear(benchmark::State& state) {
    vouchers::VoucherModule& m = books();
    for (auto _ : state) vouchers::rebuildYearTable(m, "2026");
    m.session.closeAll();
}
BENCHMARK(CopyTheYear)->Unit(benchmark::kMillisecond);

void SelectOneMonth(benchmark::State& state) {
    vouchers::VoucherModule& m = books();
    // Rebuilt here, untimed, so the result does not depend on which benchmarks ran before.
    vouchers::rebuildYearTable(m, "2026");
    for (auto _ : state) {
        vouchers::selectMonth(m, "7");
        benchmark::DoNotOptimize(m.numberList.size());
    }
    m.session.closeAll();
}
BENCHMARK(SelectOneMonth)->Unit(benchmark::kMillisecond);

void LoadOneVoucher(benchmark::State& state) {
    vouchers::VoucherModule& m = books();
    vouchers::rebuildYearTable(m, "2026");
    vouchers::selectMonth(m, "7");
    // The voucher is looked up in the year and month prepared above; only the load is timed.
    for (auto _ : state) benchmark::DoNotOptimize(vouchers::loadVoucherLines(m, "1000", nullptr));
    m.session.closeAll();
}
BENCHMARK(LoadOneVoucher)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
