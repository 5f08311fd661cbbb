// One stored-value card top-up against a voucher store of 50,000 lines and 5,000 customers: the
// customer, the year's card document table, the reconciliation table and the voucher store in one
// transaction.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "accounting/accounting.h"
#include "bench_shop.h"
#include "common/core/reconciliation.h"
#include "partners/core/card_rules.h"
#include "partners/partners.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"

namespace {

using benchshop::kPassword;
using benchshop::makeTable;

constexpr int kCustomers = 5000;
constexpr int kVoucherLines = 50000;

// Builds the shop that the top-ups run against. The folders come first, since the tables are
// created inside them.
void makeShop() {
    rt::TableSession s;
    for (const char* f : {partners::kCustomerFolder, accounting::kAccountingFolder, "lsk", "spk", "dzk"})
        rt::createFolder(f);
    makeTable(s, common::moneyInReconcileTable());
    makeTable(s, accounting::voucherLineTable());
    {
        // The block ends this batch before the customer table is made and its own batch begins on
        // the same session.
        auto batch = s.batch();
        for (int i = 0; i < kVoucherLines; ++i) {
            accounting::VoucherLine l;
            l.year = 2025;
            l.month = 1 + i % 12;
            l.day = 1 + i % 28;
            l.number = 1 + i / 24;
            l.lineNo = 1 + i % 2;
            l.summary = "销售";
            l.firstLevel = i % 2 ? "应收账款" : "现金";
            l.debit = i % 2 ? 0 : 100;
            l.credit = i % 2 ? 100 : 0;
            s.append(common::RecordCodec<accounting::VoucherLine>::values(l));
        }
        batch.commit();
    }
    makeTable(s, partners::customerTable());
    // The indexes are created while the table is still empty, before the customers are appended.
    for (const auto& ix : partners::customerIndexes())
        s.createIndex(std::string(partners::kCustomerFolder) + "\\" + ix.file, ix.field);
    auto batch = s.batch();
    for (int i = 0; i < kCustomers; ++i) {
        partners::CustomerRecord c;
        // Codes run from 800001 to 805000; BM_CardTopUp works out its codes from the same base, so
        // both must change together.
        c.code = std::to_string(800001 + i);
        c.name = "客户" + std::to_string(i);
        c.cardNumber = "K" + std::to_string(i);
        c.cardBalance = 100;
        s.append(common::RecordCodec<partners::CustomerRecord>::values(c));
    }
    // Committed before closeAll, so the rows are stored before the files are closed.
    batch.commit();
    s.closeAll();
}

void BM_CardTopUp(benchmark::State& state) {
    partners::PartnersModule module;
    common::ModuleContext ctx;
    ctx.customerFolder = partners::kCustomerFolder;
    ctx.accountingFolder = accounting::kAccountingFolder;
    ctx.goodsFolder = "spk";
    ctx.operatorName = "操作员";
    partners::preparePartnersModule(module, ctx, partners::PartnerWindow::Customers, {true, true, true}, 2025);
    module.state.partnersDbPassword = kPassword;
    int i = 0;
    for (auto _ : state) {
        // Steps through the customers 37 at a time: 800001, 800038, 800075. As 37 and 5,000 share
        // no factor, no customer comes up twice within 5,000 top-ups. The date lies in 2025, the
        // year the module was prepared for.
        const auto b = partners::topUpCard(module, {std::to_string(800001 + (i++ * 37) % kCustomers), "", "80",
                                                    {2025, 6, 15}});
        if (!b.result.ok) {
            state.SkipWithError(b.result.message().c_str());
            // SkipWithError alone doesn't leave a range-for loop, so the break is needed to stop
            // after a failed top-up.
            break;
        }
    }
}
// Each top-up writes to the tables, so a fixed count makes them grow by the same amount in every
// run.
BENCHMARK(BM_CardTopUp)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

// makeShop is handed over as the setup step, outside the timed loop. Initialize takes its own
// flags out of argc and argv, hence the capture by reference.
int main(int argc, char** argv) {
    return benchshop::runInScratchShop("bench_cards", makeShop, [&] {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    });
}
