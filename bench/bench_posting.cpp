// Posting a 20-line 零售 bill into a shop of 10,000 goods and 100,000 voucher lines: the table
// transaction alone (partner, reconciliation, stock, vouchers and the kept bill, through the
// commit) and the whole posting with its bak copies and the customer folder copy.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "accounting/accounting.h"
#include "bills/bills.h"
#include "bills/core/posting/post_bill.h"
#include "common/core/reconciliation.h"
#include "goods/goods.h"
#include "partners/partners.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"

namespace fs = std::filesystem;
using namespace bills::posting;

namespace {

constexpr int kGoods = 10'000;
constexpr int kVoucherLines = 100'000;
constexpr int kBillLines = 20;
constexpr const char* kPassword = "pw";

void makeTable(rt::TableSession& s, const common::TableDef& t) {
    s.createTable(t.programPath(), t.fields);
    s.open(t.programPath(), "");
    s.setPassword(kPassword);
    s.close();
}

std::string goodsCode(int i) { return "G" + std::to_string(100000 + i); }

PostingPlaces places() {
    PostingPlaces p;
    p.goodsFolder = goods::kGoodsFolder;
    p.customerFolder = partners::kCustomerFolder;
    p.supplierFolder = partners::kSupplierFolder;
    p.accountingFolder = accounting::kAccountingFolder;
    p.billFolder = bills::kSalesDocFolder;
    p.reconciliationFolder = common::kReconcileFolder;
    p.backupFolder = "bak";
    p.password = kPassword;
    p.operatorName = "张三";
    return p;
}

rt::TableSession& shop() {
    static rt::TableSession* session = [] {
        std::string pattern = (fs::temp_directory_path() / "shopdesk-bench-XXXXXX").string();
        const fs::path root = ::mkdtemp(pattern.data());
        rt::setDataRoot(root.string());
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(rt::dataRoot(), ec);
        });
        for (const char* f : {"spk", "khk", "gyk", "hsk", "xsk", "dzk", "bak"}) rt::createFolder(f);
        auto* s = new rt::TableSession;
        for (const common::TableDef* t : {&goods::goodsTable(), &partners::customerTable(), &accounting::voucherLineTable(),
                                          &common::moneyInReconcileTable(), &common::moneyOutReconcileTable(),
                                          &bills::heldBillTable()})
            makeTable(*s, *t);
        s->open(goods::goodsTable().programPath(), kPassword);
        {
            rt::TableBatch batch = s->batch();
            for (int i = 0; i < kGoods; ++i) {
                s->appendBlank();
                s->replace({{goods::kGoodsCode, rt::Value(goodsCode(i))}, {goods::kGoodsFlags, rt::Value("0|0|0")},
                            {"K401数量", rt::Value("1000000")}, {"K401金额", rt::Value("10000000")},
                            {goods::kGoodsTotalQuantity, rt::Value("1000000")},
                            {goods::kGoodsTotalAmount, rt::Value("10000000")}});
            }
            batch.commit();
        }
        s->close();
        s->open(accounting::voucherLineTable().programPath(), kPassword);
        {
            rt::TableBatch batch = s->batch();
            for (int i = 0; i < kVoucherLines; ++i) {
                accounting::VoucherLine l;
                l.year = 2026;
                // Vouchers are entered month by month, so a month's lines lie together.
                l.month = 1 + i / (kVoucherLines / 12) > 12 ? 12 : 1 + i / (kVoucherLines / 12);
                l.day = 1 + i % 28;
                l.number = 1 + (i % (kVoucherLines / 12)) / 2;
                l.lineNo = 1 + i % 2;
                l.columnKind = "假";
                l.summary = "货款";
                l.firstLevel = l.posted = "现金";
                l.debit = 100;
                accounting::appendVoucherLine(*s, accounting::voucherLineTable().programPath(), kPassword, l);
            }
            batch.commit();
        }
        s->close();
        partners::CustomerRecord c;
        c.code = "K001";
        c.name = "甲商行";
        s->open(partners::customerTable().programPath(), kPassword);
        s->append(common::RecordCodec<partners::CustomerRecord>::values(c));
        s->close();
        return s;
    }();
    return *session;
}

PostingBill saleBill(int n) {
    PostingBill b;
    b.type = kRetail;
    b.group = kSalesGroup;
    b.number = b.heldNumber = "LS260310t" + std::to_string(n);
    b.date = {2026, 3, 10, 0, 0, 0};
    b.party = "甲商行";
    b.partyCode = "K001";
    b.warehouse = "主仓库";
    b.warehouseCode = "401";
    b.maker = "张三";
    b.subtotal = "200";
    b.stockCost = "100";
    b.amounts = {.due = 20000, .cash = 15000, .credit = 5000};
    for (int i = 0; i < kBillLines; ++i) {
        BillLine l;
        l[bills::kColGoodsCode] = goodsCode((n * 37 + i * 499) % kGoods);
        l[bills::kColFlags] = "0|0|0";
        l[bills::kColBaseQuantity] = "1";
        l[bills::kColBaseCost] = "5";
        l[bills::kColAmount] = "10";
        b.lines.push_back(l);
    }
    return b;
}

void addHeld(rt::TableSession& s, const std::string& number) {
    s.open(bills::heldBillTable().programPath(), kPassword);
    s.appendBlank();
    s.replace({{bills::kHeldNumber, rt::Value(number)}});
    s.close();
}

int nextBill = 1;

// The transaction alone: from the bak copies taken to the commit done.
void BM_PostingTransaction(benchmark::State& state) {
    rt::TableSession& s = shop();
    for (auto _ : state) {
        const int n = nextBill++;
        addHeld(s, "LS260310t" + std::to_string(n));
        std::chrono::steady_clock::time_point at[8];
        const PostingProbe probe = [&](PostingPoint p) { at[static_cast<int>(p)] = std::chrono::steady_clock::now(); };
        const PostingOutcome o = postBill(s, places(), saleBill(n), probe);
        if (!o.result.ok) state.SkipWithError(o.result.message().c_str());
        auto ms = [&](PostingPoint a, PostingPoint b) {
            return std::chrono::duration<double, std::milli>(at[static_cast<int>(b)] - at[static_cast<int>(a)]).count();
        };
        // Where the time goes, per step (mean milliseconds).
        state.counters["open"] += ms(PostingPoint::BackupsTaken, PostingPoint::TransactionOpen);
        state.counters["partner"] += ms(PostingPoint::TransactionOpen, PostingPoint::PartnerPosted);
        state.counters["stock"] += ms(PostingPoint::PartnerPosted, PostingPoint::StockPosted);
        state.counters["vouchers"] += ms(PostingPoint::StockPosted, PostingPoint::VouchersPosted);
        state.counters["kept"] += ms(PostingPoint::VouchersPosted, PostingPoint::BillKept);
        state.counters["commit"] += ms(PostingPoint::BillKept, PostingPoint::Committed);
        state.SetIterationTime(ms(PostingPoint::BackupsTaken, PostingPoint::Committed) / 1000.0);
    }
    for (const char* k : {"open", "partner", "stock", "vouchers", "kept", "commit"})
        state.counters[k] = state.counters[k] / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PostingTransaction)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30)->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The whole posting: bak copies, transaction, customer folder copy.
void BM_PostBill(benchmark::State& state) {
    rt::TableSession& s = shop();
    for (auto _ : state) {
        state.PauseTiming();
        const int n = nextBill++;
        addHeld(s, "LS260310t" + std::to_string(n));
        state.ResumeTiming();
        const PostingOutcome o = postBill(s, places(), saleBill(n));
        if (!o.result.ok) state.SkipWithError(o.result.message().c_str());
    }
}
BENCHMARK(BM_PostBill)->Unit(benchmark::kMillisecond)->Iterations(30)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
