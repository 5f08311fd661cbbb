// Opening the customer window on 10,000 customers (the list loaded with its widths, the saved widths
// applied), and one keystroke of the partner quick search over the same table.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>

#include "accounting/accounting.h"
#include "bench_shop.h"
#include "offscreen_main.h"
#include "partners/partners.h"
#include "partners/ui/customer_window.h"
#include "partners/ui/partner_search.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/ui/grid.h"

namespace {

using benchshop::kPassword;
using benchshop::makeTable;

// Sizes both the data makeShop writes and the row check in the window benchmark, so the two stay
// in step; the 10k in the benchmark names is plain text and does not follow it.
constexpr int kCustomerCount = 10000;

// Customers with pinyin-like shortcuts: one in 26 begins with each letter.
void makeShop() {
    rt::TableSession s;
    for (const char* f : {partners::kCustomerFolder, accounting::kAccountingFolder, "lsk"}) rt::createFolder(f);
    for (const common::TableDef* t : {&partners::customerLevelTable(), &partners::salesRegionTable(),
                                      &partners::pointsRuleTable(), &accounting::detailAccountTable()})
        makeTable(s, *t);
    // Made after the other tables because the appends below name no table: they go to the one the
    // session has open.
    makeTable(s, partners::customerTable());
    for (const auto& ix : partners::customerIndexes())
        s.createIndex(std::string(partners::kCustomerFolder) + "\\" + ix.file, ix.field);
    auto batch = s.batch();
    for (int i = 0; i < kCustomerCount; ++i) {
        partners::CustomerRecord c;
        // Codes run from 800001 to 810000, so each customer has a different one.
        c.code = std::to_string(800001 + i);
        c.name = "客户" + std::to_string(i) + "有限公司";
        c.contact = "联系人";
        c.level = "零售";
        c.address = "某省某市某路" + std::to_string(i) + "号";
        c.phone = "0571-" + std::to_string(80000000 + i);
        c.region = "华东";
        c.credit = i % 7;
        // The letter cycles with i: customer 10 gets "kkhyxgs", as do 36, 62 and so on. 10,000 is
        // 384 full rounds of 26 and 16 over, so each letter from a to p starts 385 shortcuts and
        // the rest 384.
        c.shortcut = std::string(1, static_cast<char>('a' + i % 26)) + "khyxgs";
        c.discount = 0.9;
        s.append(common::RecordCodec<partners::CustomerRecord>::values(c));
    }
    batch.commit();
    s.closeAll();
}

// Each benchmark calls this once before its loop, so preparing the module is not timed and its
// iterations share one module.
std::shared_ptr<partners::PartnersModule> makeModule() {
    auto module = std::make_shared<partners::PartnersModule>();
    common::ModuleContext ctx;
    ctx.customerFolder = partners::kCustomerFolder;
    ctx.accountingFolder = accounting::kAccountingFolder;
    partners::preparePartnersModule(*module, ctx, partners::PartnerWindow::Customers, {true, true, true}, 2026);
    module->state.partnersDbPassword = kPassword;
    return module;
}

void BM_OpenCustomerWindow10k(benchmark::State& state) {
    const auto module = makeModule();
    for (auto _ : state) {
        // Built and destroyed within the iteration, so the time covers closing the window as well
        // as opening it.
        partners::CustomerWindow window(module);
        // Row 0 holds the titles, so 10,000 customers make 10,001 rows and the last customer is at
        // row index 10,000, the one read below.
        if (window.grid().rowCount() != kCustomerCount + 1) {
            state.SkipWithError("wrong number of rows listed");
            break;
        }
        benchmark::DoNotOptimize(window.grid().text(kCustomerCount, 1));
    }
}
BENCHMARK(BM_OpenCustomerWindow10k)->Unit(benchmark::kMillisecond)->Iterations(10);

// One typed letter: the partners whose shortcut begins with it, listed in the result grid.
void BM_QuickSearchKeystroke10k(benchmark::State& state) {
    const auto module = makeModule();
    rt::Grid results;
    results.resize(300, 200);
    results.setColCount(2);
    results.setRowTexts(0, {"编号", "名称"});
    for (auto _ : state) {
        // Calls the search handler directly, with no key event. The grid is reused, so from the
        // second pass on it starts with the previous results in it.
        partners::onPartnerSearchChanged(module->session, module->state.customerTablePath(), kPassword, "k", results);
        benchmark::DoNotOptimize(results.rowCount());
    }
}
BENCHMARK(BM_QuickSearchKeystroke10k)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    // Test mode keeps any message box from waiting for an answer.
    qputenv("SHOPDESK_TEST_MODE", "1");
    return benchshop::runInScratchShop("bench_partners", makeShop, [&] { return runWidgetBenchmarks(argc, argv); });
}
