// One financial document save (a 收货款 from one of 5,000 customers) against a voucher store of
// 50,000 lines: the refusal checks, the three backup copies, the month's next voucher number and
// the transaction over the store, the customer table, the reconciliation table and the year's
// document table.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "accounting/accounting.h"
#include "common/core/reconciliation.h"
#include "common/core/table_store.h"
#include "partners/partners.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "vouchers/core/finance_docs.h"

namespace fs = std::filesystem;

namespace {

// Times saving one customer receipt through the finance document module. The first call to shop()
// builds a scratch data folder with password-protected tables, seeds the voucher lines and
// customers, and keeps the module for the rest of the process. The benchmark then fills one form
// and, on each iteration, issues it under a fresh number with the clock stopped and saves it with
// the clock running. The tables are not reset between iterations, so later saves work on what
// earlier ones left behind.
constexpr int kLines = 50'000;
constexpr int kCustomers = 5'000;
constexpr const char* kPassword = "pw";

// A new table has no password yet, so it is opened with an empty one before kPassword is set;
// every later open must pass kPassword.
void makeTable(rt::TableSession& s, const std::string& path, const std::vector<rt::FieldDef>& fields) {
    s.createTable(path, fields);
    s.open(path, "");
    s.setPassword(kPassword);
    s.close(path);
}

// The static's initializer runs once, so the seeding happens on the first call, which must stay
// ahead of the timed loop. The module is never deleted, and callers share its one session.
vouchers::FinanceDocModule& shop() {
    static vouchers::FinanceDocModule* module = [] {
        std::string pattern = (fs::temp_directory_path() / "shopdesk-bench-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs a writable buffer.
        const fs::path root = ::mkdtemp(pattern.data());
        rt::setDataRoot(root.string());
        // The handler captures nothing and reads the data root at exit, so the root must still
        // name the scratch folder then. The error_code overload keeps a failed removal from
        // throwing during exit.
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(rt::dataRoot(), ec);
        });
        for (const char* f : {"hsk", "lsk", "khk", "gyk", "dzk", "cwk", "rsk"}) rt::createFolder(f);
        auto* m = new vouchers::FinanceDocModule;
        const std::string r = rt::dataRoot() + "\\";
        m->password = kPassword;
        m->acctFolder = r + "hsk";
        m->docFolder = r + "cwk";
        m->supplierFolder = r + "gyk";
        m->customerFolder = r + "khk";
        m->hrFolder = r + "rsk";
        m->operatorName = "张三";
        rt::TableSession& s = m->session;
        makeTable(s, m->storePath(), accounting::voucherLineTable().fields);
        makeTable(s, m->customerTablePath(), partners::customerTable().fields);
        makeTable(s, vouchers::moneyInTablePath(), common::moneyInReconcileTable().fields);
        makeTable(s, vouchers::moneyOutTablePath(), common::moneyOutReconcileTable().fields);

        s.open(m->storePath(), kPassword);
        {
            rt::TableBatch batch = s.batch();
            // Integer division gives 4166, an even number, so a voucher's two lines never fall
            // into different months.
            const int perMonth = kLines / 12;
            for (int i = 0; i < kLines; ++i) {
                accounting::VoucherLine l;
                l.year = 2025;
                // Twelve months of 4166 cover 49,992 lines; the last 8 would land in month 13
                // without the cap. They go into December and repeat its numbers 1 to 4.
                l.month = std::min(12, 1 + i / perMonth);
                l.day = 1 + i % 28;
                l.number = 1 + (i % perMonth) / 2;
                l.lineNo = 1 + i % 2;
                l.firstLevel = l.posted = i % 2 ? "应收账款" : "现金";
                l.debit = i % 2 ? 0 : 100;
                l.credit = i % 2 ? 100 : 0;
                l.direction = "真";
                s.append(common::RecordCodec<accounting::VoucherLine>::values(l));
            }
            batch.commit();
        }
        s.closeAll();
        s.open(m->customerTablePath(), kPassword);
        {
            rt::TableBatch batch = s.batch();
            for (int i = 0; i < kCustomers; ++i) {
                partners::CustomerRecord c;
                c.code = std::to_string(800001 + i);
                c.name = "客户" + std::to_string(i);
                c.shortcut = "kh" + std::to_string(i);
                c.credit = 1'000'000;
                s.append(common::RecordCodec<partners::CustomerRecord>::values(c));
            }
            batch.commit();
        }
        s.closeAll();
        return m;
    }();
    return *module;
}

void SaveOneCustomerReceipt(benchmark::State& state) {
    vouchers::FinanceDocModule& m = shop();
    vouchers::FinanceDocForm f;
    f.typeText = "收货款";
    f.typeIndex = 0;
    f.year = "2025";
    f.month = "6";
    f.day = "15";
    f.date = {2025, 6, 15, 10, 0, 0};
    // Name and code must belong to the same seeded customer: i = 4321 gives 客户4321 and 800001 +
    // 4321 = 804322.
    f.partyName = "客户4321";
    f.partyCode = "804322";
    f.amount = "120";
    f.fundIndex = 0;
    f.fundText = vouchers::kFundCash;
    f.preparer = "张三";
    // The function runs once per trial iteration count; numbers stay unique across the runs.
    static int n = 0;
    for (auto _ : state) {
        // 保存 books only the form 开单 made; the issue is the user's step before it, not timed.
        state.PauseTiming();
        f.number = "SH250615t" + std::to_string(++n);
        const common::RuleResult issued = vouchers::issueFinanceDoc(m, f, false);
        state.ResumeTiming();
        if (!issued) state.SkipWithError(issued.message().c_str());
        const vouchers::FinanceSaveOutcome out = vouchers::saveFinanceDocument(m, f);
        if (!out.saved) state.SkipWithError(out.result.message().c_str());
    }
}
BENCHMARK(SaveOneCustomerReceipt)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
