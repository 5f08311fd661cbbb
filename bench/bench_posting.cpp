// Posting a 20-line 零售 bill into a shop of 10,000 goods and 10,000, 100,000 or 1,000,000
// voucher lines: the table transaction alone (partner, reconciliation, stock, vouchers and the kept
// bill, through the commit), the whole posting, and beside them the floor: raw SQLite writing the
// same rows into the same files in one ATTACHed transaction with the same sync setting.
// Repetitions come from --benchmark_repetitions; the summary gives medians.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench_medians.h"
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

// The storage column of a field ("f1" for the first).
std::string column(const common::TableDef& t, const char* name) {
    for (size_t i = 0; i < t.fields.size(); ++i)
        if (t.fields[i].name == name) return "f" + std::to_string(i + 1);
    return "f1";
}

std::string allColumns(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM data LIMIT 0", -1, &s, nullptr);
    std::string cols;
    for (int i = 1; i < sqlite3_column_count(s); ++i) cols += std::string(cols.empty() ? "" : ",") + sqlite3_column_name(s, i);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return cols;
}

// Fills pz.edb with `lines` voucher lines, month after month: 24 lines through the store, the rest
// copied from them in one statement.
void fillVoucherLines(rt::TableSession& s, int lines) {
    const std::string path = accounting::voucherLineTable().programPath();
    s.open(path, kPassword);
    for (int m = 1; m <= 12; ++m)
        for (int k = 1; k <= 2; ++k) {
            accounting::VoucherLine l;
            l.year = 2026;
            l.month = m;
            l.day = 1 + m;
            l.number = 1;
            l.lineNo = k;
            l.columnKind = "假";
            l.summary = "货款";
            l.firstLevel = l.posted = "现金";
            l.debit = 100;
            accounting::appendVoucherLine(s, path, kPassword, l);
        }
    s.close();
    const auto& t = accounting::voucherLineTable();
    const std::string file = rt::nativePath(path), cols = allColumns(file), number = column(t, accounting::kVoucherNumber);
    std::string picked = cols;
    picked.replace(picked.find(number + ","), number.size(), "k.n");
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    const std::string sql = "WITH RECURSIVE k(n) AS (SELECT 2 UNION ALL SELECT n+1 FROM k WHERE n<" +
                            std::to_string(lines / 24) + ") INSERT INTO data(__del," + cols + ") SELECT __del," + picked +
                            " FROM k, data WHERE data.__rid<=24 ORDER BY data." + column(t, accounting::kMonth) + ", k.n";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

struct Shop {
    std::string root;
    rt::TableSession* session = nullptr;
    int voucherRowsPerBill = 0;
};

PostingBill saleBill(int n);
void addHeld(rt::TableSession& s, const std::string& number);
int nextBill = 1;

int rowCount(const std::string& program) {
    sqlite3* db = nullptr;
    sqlite3_open(rt::nativePath(program).c_str(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM data WHERE __del=0", -1, &s, nullptr);
    int n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return n;
}

// One shop per size of the books, made once and made current.
Shop& shop(int voucherLines) {
    static std::map<int, Shop> shops;
    auto it = shops.find(voucherLines);
    if (it != shops.end()) {
        rt::setDataRoot(it->second.root);
        return it->second;
    }
    Shop& sh = shops[voucherLines];
    std::string pattern = (fs::temp_directory_path() / "shopdesk-bench-XXXXXX").string();
    sh.root = ::mkdtemp(pattern.data());
    rt::setDataRoot(sh.root);
    static bool cleanup = [] {
        std::atexit([] {
            std::error_code ec;
            for (auto& [n, s] : shops) fs::remove_all(s.root, ec);
        });
        return true;
    }();
    (void)cleanup;
    for (const char* f : {"spk", "khk", "gyk", "hsk", "xsk", "dzk", "bak"}) rt::createFolder(f);
    auto* s = sh.session = new rt::TableSession;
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
    fillVoucherLines(*s, voucherLines);
    partners::CustomerRecord c;
    c.code = "K001";
    c.name = "甲商行";
    s->open(partners::customerTable().programPath(), kPassword);
    s->append(common::RecordCodec<partners::CustomerRecord>::values(c));
    s->close();
    // A first posting makes the year's kept-bill tables and the indexes, and tells how many
    // voucher lines a bill writes.
    const int before = rowCount(accounting::voucherLineTable().programPath());
    const int n = nextBill++;
    addHeld(*s, "LS260310t" + std::to_string(n));
    postBill(*s, places(), saleBill(n));
    sh.voucherRowsPerBill = rowCount(accounting::voucherLineTable().programPath()) - before;
    return sh;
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

// The transaction alone: from the tables prepared to the commit done.
void BM_PostingTransaction(benchmark::State& state) {
    rt::TableSession& s = *shop(static_cast<int>(state.range(0))).session;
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
        state.counters["open"] += ms(PostingPoint::TablesPrepared, PostingPoint::TransactionOpen);
        state.counters["partner"] += ms(PostingPoint::TransactionOpen, PostingPoint::PartnerPosted);
        state.counters["stock"] += ms(PostingPoint::PartnerPosted, PostingPoint::StockPosted);
        state.counters["vouchers"] += ms(PostingPoint::StockPosted, PostingPoint::VouchersPosted);
        state.counters["kept"] += ms(PostingPoint::VouchersPosted, PostingPoint::BillKept);
        state.counters["commit"] += ms(PostingPoint::BillKept, PostingPoint::Committed);
        state.SetIterationTime(ms(PostingPoint::TablesPrepared, PostingPoint::Committed) / 1000.0);
    }
    for (const char* k : {"open", "partner", "stock", "vouchers", "kept", "commit"})
        state.counters[k] = state.counters[k] / static_cast<double>(state.iterations());
}

// The whole posting.
void BM_PostBill(benchmark::State& state) {
    rt::TableSession& s = *shop(static_cast<int>(state.range(0))).session;
    for (auto _ : state) {
        state.PauseTiming();
        const int n = nextBill++;
        addHeld(s, "LS260310t" + std::to_string(n));
        state.ResumeTiming();
        const PostingOutcome o = postBill(s, places(), saleBill(n));
        if (!o.result.ok) state.SkipWithError(o.result.message().c_str());
    }
}

// The floor: the same row writes on the same files, by raw SQLite in one ATTACHed transaction
// with full sync: the customer's balance, one reconciliation record, the 20 goods' stock, the
// voucher lines, the held bill's delete mark, the kept header and its 20 lines. Records are
// appended as copies of the table's last one, so they are as long as the posting's.
void BM_RawPostingFloor(benchmark::State& state) {
    Shop& sh = shop(static_cast<int>(state.range(0)));
    PostingBill probe = saleBill(0);
    const PostingFiles f = postingFiles(places(), probe);
    const std::vector<std::string> files = {f.partner, f.reconciliation, f.goods, f.vouchers, f.held, f.keptHeader, f.keptLines};
    sqlite3* db = nullptr;
    sqlite3_open(rt::nativePath(files[0]).c_str(), &db);
    std::vector<std::string> schema = {"main"};
    for (size_t i = 1; i < files.size(); ++i) {
        schema.push_back("t" + std::to_string(i));
        const std::string sql = "ATTACH '" + rt::nativePath(files[i]) + "' AS " + schema.back();
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    for (const auto& sc : schema) {
        const std::string sql = "PRAGMA " + sc + ".journal_mode=DELETE; PRAGMA " + sc + ".synchronous=FULL;";
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    auto prepare = [&](const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) state.SkipWithError(sqlite3_errmsg(db));
        return st;
    };
    auto copyLast = [&](const std::string& sc, const std::string& file) {
        const std::string cols = allColumns(rt::nativePath(file));
        return prepare("INSERT INTO " + sc + ".data(__del," + cols + ") SELECT __del," + cols + " FROM " + sc +
                       ".data WHERE __rid=(SELECT max(__rid) FROM " + sc + ".data)");
    };
    const auto& ct = partners::customerTable();
    const auto& gt = goods::goodsTable();
    sqlite3_stmt* partner = prepare("UPDATE main.data SET " + column(ct, partners::kCustomerCredit) + "=?, " +
                                    column(ct, partners::kCustomerLastBill) + "=? WHERE " +
                                    column(ct, partners::kCustomerCode) + "=?");
    sqlite3_stmt* reconcile = copyLast("t1", files[1]);
    sqlite3_stmt* stock = prepare("UPDATE t2.data SET " + column(gt, "K401数量") + "=?, " + column(gt, "K401金额") + "=?, " +
                                  column(gt, goods::kGoodsTotalQuantity) + "=?, " + column(gt, goods::kGoodsTotalAmount) +
                                  "=? WHERE " + column(gt, goods::kGoodsCode) + "=?");
    sqlite3_stmt* voucher = copyLast("t3", files[3]);
    sqlite3_stmt* held = prepare("UPDATE t4.data SET __del=1 WHERE __rid=(SELECT max(__rid) FROM t4.data)");
    sqlite3_stmt* header = copyLast("t5", files[5]);
    sqlite3_stmt* line = copyLast("t6", files[6]);
    auto run = [](sqlite3_stmt* st) {
        sqlite3_step(st);
        sqlite3_reset(st);
    };
    for (auto _ : state) {
        const int n = nextBill++;
        const PostingBill b = saleBill(n);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_double(partner, 1, n * 50.0);
        sqlite3_bind_text(partner, 2, b.number.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(partner, 3, "K001", -1, SQLITE_STATIC);
        run(partner);
        run(reconcile);
        for (const auto& l : b.lines) {
            for (int k = 1; k <= 4; ++k) sqlite3_bind_text(stock, k, "999999", -1, SQLITE_STATIC);
            sqlite3_bind_text(stock, 5, l[bills::kColGoodsCode].c_str(), -1, SQLITE_TRANSIENT);
            run(stock);
        }
        for (int k = 0; k < sh.voucherRowsPerBill; ++k) run(voucher);
        run(held);
        run(header);
        for (int k = 0; k < kBillLines; ++k) run(line);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    for (sqlite3_stmt* st : {partner, reconcile, stock, voucher, held, header, line}) sqlite3_finalize(st);
    sqlite3_close(db);
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int n : {10'000, 100'000, 1'000'000}) b->Arg(n);
}

BENCHMARK(BM_RawPostingFloor)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_PostingTransaction)->Apply(sizes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_PostBill)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmedians::Collect rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    std::printf("\nMedians (ms)          voucher lines   floor   transaction  (x floor)   postBill  (x floor)\n");
    for (int n : {10'000, 100'000, 1'000'000}) {
        const std::string arg = "/" + std::to_string(n);
        const double floor = rep.median("BM_RawPostingFloor" + arg);
        const double tx = rep.median("BM_PostingTransaction" + arg);
        const double all = rep.median("BM_PostBill" + arg);
        if (floor <= 0 && tx <= 0 && all <= 0) continue;
        std::printf("                      %13d %7.2f %11.2f   %6.2fx  %10.2f   %6.2fx\n", n, floor, tx, tx / floor, all,
                    all / floor);
    }
    std::printf("goals: transaction <= 1.3x floor, postBill <= 1.5x floor\n");
    benchmark::Shutdown();
    return 0;
}
