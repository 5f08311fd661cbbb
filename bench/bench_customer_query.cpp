// The customer list on 10,000 customers: opening the customer window until every customer is
// listed, and one keystroke in the quick query's search box until its hits are shown.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <QLineEdit>

#include "accounting/accounting.h"
#include "offscreen_main.h"
#include "partners/partners.h"
#include "partners/ui/customer_query_window.h"
#include "partners/ui/customer_window.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/make_control.h"

namespace {

constexpr const char* kPassword = "benchpw";
constexpr int kCustomers = 10000;

// The table is created and opened before it is given kPassword, and it stays open as the current
// table, so appends after this call go into it.
void makeTable(rt::TableSession& s, const common::TableDef& def) {
    s.createTable(def.programPath(), def.fields);
    s.open(def.programPath(), "");
    s.setPassword(kPassword);
}

// Customers with shortcuts spread over two letters, so one letter finds about 1/26 of them.
void makeShop() {
    rt::TableSession s;
    for (const char* f : {partners::kCustomerFolder, accounting::kAccountingFolder, "lsk", "tck", "spk"})
        rt::createFolder(f);
    for (const common::TableDef* t : {&partners::customerLevelTable(), &partners::salesRegionTable(),
                                      &partners::pointsRuleTable(), &accounting::detailAccountTable()})
        makeTable(s, *t);
    // Made after the other tables, because the appends below go to the table opened last.
    makeTable(s, partners::customerTable());
    auto batch = s.batch();
    for (int i = 0; i < kCustomers; ++i) {
        partners::CustomerRecord c;
        c.code = std::to_string(800001 + i);
        c.name = "客户" + std::to_string(i);
        c.level = "普通";
        c.region = "华东";
        // The first letter cycles with every customer and the second moves on after 26: customer
        // 10 gets "ka" and customer 36 gets "kb". A search for "k" therefore has 385 of the 10,000
        // customers to find, and a pair comes back after 676.
        c.shortcut = std::string(1, static_cast<char>('a' + i % 26)) + static_cast<char>('a' + (i / 26) % 26);
        c.phone = "0571" + std::to_string(1000000 + i);
        c.address = "某市某区某路" + std::to_string(i) + "号";
        s.append(common::RecordCodec<partners::CustomerRecord>::values(c));
    }
    batch.commit();
    // The indexes are created after the commit, when all customers are in the table.
    for (const auto& ix : partners::customerIndexes())
        s.createIndex(std::string(partners::kCustomerFolder) + "\\" + ix.file, ix.field);
    s.closeAll();
}

std::shared_ptr<partners::PartnersModule> openModule() {
    auto module = std::make_shared<partners::PartnersModule>();
    common::ModuleContext ctx;
    ctx.customerFolder = partners::kCustomerFolder;
    ctx.accountingFolder = accounting::kAccountingFolder;
    ctx.goodsFolder = "spk";
    partners::preparePartnersModule(*module, ctx, partners::PartnerWindow::Customers, {true, true, true}, 2026);
    // The module gets the password through its state and not through the context, so a window must
    // not be built before this line.
    module->state.partnersDbPassword = kPassword;
    return module;
}

void BM_OpenCustomerWindow10k(benchmark::State& state) {
    const auto module = openModule();
    for (auto _ : state) {
        partners::CustomerWindow window(module);
        // The grid counts its heading row, so 10,000 customers give 10,001 rows and the last
        // customer is at row index kCustomers.
        if (window.grid().rowCount() != kCustomers + 1) state.SkipWithError("wrong number of customers listed");
        benchmark::DoNotOptimize(window.grid().text(kCustomers, 1));
    }
}
BENCHMARK(BM_OpenCustomerWindow10k)->Unit(benchmark::kMillisecond)->Iterations(5);

// One letter typed into an empty search box: the quick search reads every customer's shortcut.
void BM_QuickSearchKeystroke10k(benchmark::State& state) {
    const auto module = openModule();
    partners::CustomerWindow window(module);
    auto* query = new partners::CustomerQueryWindow(*module, window);
    // The box and the grid are found by their widget names, which have to match those the query
    // window gives them.
    auto* box = rt::find<QLineEdit>(query, "客户查询编辑框");
    auto* hits = rt::find<rt::Grid>(query, "客户查询表");
    for (auto _ : state) {
        state.PauseTiming();
        // QLineEdit reports a change only if the text differs, so without this reset every pass
        // after the first would set "k" over "k" and measure no search. The clearing itself is
        // kept out of the timing.
        box->clear();
        state.ResumeTiming();
        box->setText("k");
        // One row is the heading, so fewer than two means no hits.
        if (hits->rowCount() < 2) state.SkipWithError("the search found nothing");
    }
}
BENCHMARK(BM_QuickSearchKeystroke10k)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    // Test mode keeps any message box from waiting for an answer.
    qputenv("SHOPDESK_TEST_MODE", "1");
    // The process id keeps the folders of simultaneous runs apart.
    const auto dir = std::filesystem::temp_directory_path() / ("bench_customer_query_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The tables are addressed by paths relative to the data root, so it has to be set before
    // makeShop.
    rt::setDataRoot(dir.string());
    makeShop();
    const int rc = runWidgetBenchmarks(argc, argv);
    std::filesystem::remove_all(dir);
    return rc;
}
