// Posting a 20-line 零售 bill into a shop of 10,000 goods and 10,000, 100,000 or 1,000,000
// voucher lines: the table transaction alone (partner, reconciliation, stock, vouchers and the kept
// bill, through the commit), the whole posting, and beside them the floor: raw SQLite doing the
// posting's reads and writes on the same files in one ATTACHed transaction with the same sync
// setting.
// Repetitions come from --benchmark_repetitions (with --benchmark_enable_random_interleaving=true
// the cases take turns, so a slow spell of the disk does not fall on one of them alone); the
// summary gives medians.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_medians.h"
#include "bench_raw.h"
#include "accounting/accounting.h"
#include "bills/bills.h"
#include "bills/core/posting/post_bill.h"
#include "common/core/reconciliation.h"
#include "goods/goods.h"
#include "partners/partners.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"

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
    std::unique_ptr<rt::TableSession> session;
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
    sh.session = std::make_unique<rt::TableSession>();
    rt::TableSession* s = sh.session.get();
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
    // The shop's writes reach the disk now, not in the first commit measured: that commit's flush
    // would wait for the store's hundreds of megabytes at 1,000,000 lines, whichever case it is.
    ::sync();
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

// What a posting leaves in the shop's files: the live rows of the tables it appends to, the held
// bills waiting, and the stock of the goods' main warehouse.
struct Footprint {
    int vouchers = 0, reconciliations = 0, keptHeaders = 0, keptLines = 0, held = 0;
    double stock = 0;
};

double stockTotal() {
    sqlite3* db = nullptr;
    sqlite3_open_v2(rt::nativePath(goods::goodsTable().programPath()).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    const std::string sql = "SELECT total(CAST(" + column(goods::goodsTable(), "K401数量") + " AS REAL)) FROM data WHERE __del=0";
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
    const double total = s && sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_double(s, 0) : -1;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return total;
}

Footprint footprint() {
    const PostingFiles f = postingFiles(places(), saleBill(0));
    return {rowCount(f.vouchers), rowCount(f.reconciliation), rowCount(f.keptHeader), rowCount(f.keptLines),
            rowCount(f.held), stockTotal()};
}

// The rows check of a run of postings: every posting must have added its voucher lines, its
// reconciliation record, its kept header and lines, taken its held bill away and moved its 20
// goods out of stock, whether the program or the floor wrote them.
void checkPostings(benchmark::State& state, const Shop& sh, const Footprint& before, int bills) {
    const Footprint after = footprint();
    const bool ok = after.vouchers - before.vouchers == bills * sh.voucherRowsPerBill &&
                    after.reconciliations - before.reconciliations == bills &&
                    after.keptHeaders - before.keptHeaders == bills &&
                    after.keptLines - before.keptLines == bills * kBillLines && after.held == before.held &&
                    std::abs(before.stock - after.stock - bills * kBillLines) < 1e-6;
    if (!ok) state.SkipWithError("the postings did not leave the rows a posting writes");
}

// The transaction alone: from the tables prepared to the commit done.
void BM_PostingTransaction(benchmark::State& state) {
    const Shop& sh = shop(static_cast<int>(state.range(0)));
    rt::TableSession& s = *sh.session;
    const Footprint before = footprint();
    int bills = 0;
    for (auto _ : state) {
        const int n = nextBill++;
        addHeld(s, "LS260310t" + std::to_string(n));
        std::chrono::steady_clock::time_point at[8];
        const PostingProbe probe = [&](PostingPoint p) { at[static_cast<int>(p)] = std::chrono::steady_clock::now(); };
        const PostingOutcome o = postBill(s, places(), saleBill(n), probe);
        if (!o.result.ok) state.SkipWithError(o.result.message().c_str());
        ++bills;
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
    checkPostings(state, sh, before, bills);
}

// The whole posting.
void BM_PostBill(benchmark::State& state) {
    const Shop& sh = shop(static_cast<int>(state.range(0)));
    rt::TableSession& s = *sh.session;
    const Footprint before = footprint();
    int bills = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int n = nextBill++;
        addHeld(s, "LS260310t" + std::to_string(n));
        state.ResumeTiming();
        const PostingOutcome o = postBill(s, places(), saleBill(n));
        if (!o.result.ok) state.SkipWithError(o.result.message().c_str());
        ++bills;
    }
    checkPostings(state, sh, before, bills);
}

// The floor: the same reads and writes on the same files by raw SQLite, in one transaction of
// the seven files with full sync, as the program posts: its connection is the one kept from the
// last posting, each file is looked at again (there, its journal mode and its version, and its
// structure read again when another connection changed it), and then, seeking through the same
// indexes: the customer's balances read and written with the bill's number, one reconciliation
// record, the stock of the 20 goods read and the new values written, the month's next voucher
// number taken and the voucher lines written with it, the kept number looked for, the held bill
// read and marked deleted, the kept header and its 20 lines. Records are appended as copies of
// the table's last one with the bill's number put in, so they are as long as the posting's.
void BM_RawPostingFloor(benchmark::State& state) {
    Shop& sh = shop(static_cast<int>(state.range(0)));
    rt::TableSession& session = *sh.session;
    const PostingBill probe = saleBill(0);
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
        const std::string sql = "PRAGMA " + sc + ".synchronous=FULL;";
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    auto prepare = [&](const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) state.SkipWithError(sqlite3_errmsg(db));
        return st;
    };
    // A copy of the table's last record with the named column (the bill's or the voucher's
    // number) taken from the first parameter.
    auto copyLast = [&](const std::string& sc, const std::string& file, const std::string& numbered) {
        const std::string cols = allColumns(rt::nativePath(file));
        std::string picked = "," + cols + ",";
        const size_t at = picked.find("," + numbered + ",");
        if (at != std::string::npos) picked.replace(at + 1, numbered.size(), "?1");
        picked = picked.substr(1, picked.size() - 2);
        return prepare("INSERT INTO " + sc + ".data(__del," + cols + ") SELECT __del," + picked + " FROM " + sc +
                       ".data WHERE __rid=(SELECT max(__rid) FROM " + sc + ".data)");
    };
    const auto& ct = partners::customerTable();
    const auto& gt = goods::goodsTable();
    const auto& vt = accounting::voucherLineTable();
    const auto& ht = bills::heldBillTable();
    const std::string code = column(ct, partners::kCustomerCode);
    sqlite3_stmt* partnerRead = prepare("SELECT " + column(ct, partners::kCustomerCredit) + "," +
                                        column(ct, partners::kCustomerCardBalance) + "," +
                                        column(ct, partners::kCustomerPoints) + ",__rid FROM main.data WHERE " + code +
                                        "=?1 AND __del=0 ORDER BY " + code + " LIMIT 1");
    sqlite3_stmt* partner = prepare("UPDATE main.data SET " + column(ct, partners::kCustomerCredit) + "=?1, " +
                                    column(ct, partners::kCustomerCardBalance) + "=?2, " +
                                    column(ct, partners::kCustomerPoints) + "=?3, " +
                                    column(ct, partners::kCustomerLastBill) + "=?4 WHERE __rid=?5");
    sqlite3_stmt* reconcile = copyLast("t1", files[1], column(common::moneyInReconcileTable(), common::kReconcileDocNo));
    const std::string goodsCode = column(gt, goods::kGoodsCode);
    const std::string stockFields[4] = {column(gt, "K401数量"), column(gt, "K401金额"), column(gt, goods::kGoodsTotalQuantity),
                                        column(gt, goods::kGoodsTotalAmount)};
    sqlite3_stmt* stockRead = prepare("SELECT " + stockFields[0] + "," + stockFields[1] + "," + stockFields[2] + "," +
                                      stockFields[3] + ",__rid FROM t2.data WHERE " + goodsCode + "=?1 AND __del=0 ORDER BY " +
                                      goodsCode + " LIMIT 1");
    sqlite3_stmt* stock = prepare("UPDATE t2.data SET " + stockFields[0] + "=?1, " + stockFields[1] + "=?2, " +
                                  stockFields[2] + "=?3, " + stockFields[3] + "=?4 WHERE __rid=?5");
    const std::string year = column(vt, accounting::kYear), month = column(vt, accounting::kMonth),
                      number = column(vt, accounting::kVoucherNumber);
    sqlite3_stmt* nextNumber = prepare("SELECT max(" + number + ") FROM t3.data WHERE " + year + "=?1 AND " + month +
                                       "=?2 AND __del=0");
    sqlite3_stmt* voucher = copyLast("t3", files[3], number);
    const std::string heldNumber = column(ht, bills::kHeldNumber);
    sqlite3_stmt* heldRead = prepare("SELECT " + column(ht, bills::kHeldState) + " FROM t4.data WHERE " + heldNumber +
                                     "=?1 AND __del=0 ORDER BY " + heldNumber + " LIMIT 1");
    sqlite3_stmt* held = prepare("UPDATE t4.data SET __del=1 WHERE " + heldNumber + "=?1 AND __del=0");
    const std::string keptNumber = column(bills::keptHeaderTable(), bills::kKeptNumber);
    sqlite3_stmt* keptCheck = prepare("SELECT 1 FROM t5.data WHERE " + keptNumber + "=?1 AND __del=0 LIMIT 1");
    sqlite3_stmt* header = copyLast("t5", files[5], keptNumber);
    sqlite3_stmt* line = copyLast("t6", files[6], column(bills::keptLineTable(), bills::kKeptNumber));
    auto run = [](sqlite3_stmt* st) {
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc;
    };
    auto text = [](sqlite3_stmt* st, int c) {
        const unsigned char* t = sqlite3_column_text(st, c);
        return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, c)) : std::string();
    };
    auto firstRow = [](sqlite3_stmt* st) { return sqlite3_step(st) == SQLITE_ROW; };
    std::vector<sqlite3_int64> versions(schema.size(), -1);
    const Footprint before = footprint();
    int bills = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int n = nextBill++;
        const PostingBill b = saleBill(n);
        addHeld(session, b.heldNumber);
        state.ResumeTiming();
        // The files, as the program looks at them before it begins.
        for (size_t i = 0; i < files.size(); ++i) {
            struct stat st;
            if (::stat(rt::nativePath(files[i]).c_str(), &st) != 0) state.SkipWithError("a table file went");
            if (i > 0) {
                const std::string sql = "PRAGMA " + schema[i] + ".journal_mode=DELETE";
                sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
            }
        }
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (size_t i = 0; i < schema.size(); ++i) {
            sqlite3_stmt* v = nullptr;
            const std::string sql = "PRAGMA " + schema[i] + ".data_version";
            sqlite3_prepare_v2(db, sql.c_str(), -1, &v, nullptr);
            const sqlite3_int64 now = v && sqlite3_step(v) == SQLITE_ROW ? sqlite3_column_int64(v, 0) : -1;
            sqlite3_finalize(v);
            if (now != versions[i]) benchmark::DoNotOptimize(benchraw::fieldColumns(db, schema[i]).size());
            versions[i] = now;
        }

        sqlite3_bind_text(partnerRead, 1, "K001", -1, SQLITE_STATIC);
        if (!firstRow(partnerRead)) state.SkipWithError("the customer was not found");
        const double credit = sqlite3_column_double(partnerRead, 0) + yuan(b.amounts.credit);
        const double card = sqlite3_column_double(partnerRead, 1), points = sqlite3_column_double(partnerRead, 2);
        const sqlite3_int64 customer = sqlite3_column_int64(partnerRead, 3);
        sqlite3_reset(partnerRead);
        sqlite3_bind_double(partner, 1, credit);
        sqlite3_bind_double(partner, 2, card);
        sqlite3_bind_double(partner, 3, points);
        sqlite3_bind_text(partner, 4, b.number.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(partner, 5, customer);
        run(partner);
        sqlite3_bind_text(reconcile, 1, b.number.c_str(), -1, SQLITE_TRANSIENT);
        run(reconcile);

        for (const auto& l : b.lines) {
            sqlite3_bind_text(stockRead, 1, l[bills::kColGoodsCode].c_str(), -1, SQLITE_TRANSIENT);
            if (!firstRow(stockRead)) state.SkipWithError("a goods was not found");
            const double quantity = rt::textToNumber(l[bills::kColBaseQuantity]);
            const double value = quantity * rt::textToNumber(l[bills::kColBaseCost]);
            std::string moved[4];
            for (int k = 0; k < 4; ++k) moved[k] = rt::numberText(rt::textToNumber(text(stockRead, k)) - (k % 2 ? value : quantity));
            const sqlite3_int64 record = sqlite3_column_int64(stockRead, 4);
            sqlite3_reset(stockRead);
            for (int k = 0; k < 4; ++k) sqlite3_bind_text(stock, k + 1, moved[k].c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(stock, 5, record);
            run(stock);
        }

        sqlite3_bind_int(nextNumber, 1, b.date.year);
        sqlite3_bind_int(nextNumber, 2, b.date.month);
        const int voucherNumber = firstRow(nextNumber) ? sqlite3_column_int(nextNumber, 0) + 1 : 1;
        sqlite3_reset(nextNumber);
        sqlite3_bind_int(voucher, 1, voucherNumber);
        for (int k = 0; k < sh.voucherRowsPerBill; ++k) run(voucher);

        sqlite3_bind_text(keptCheck, 1, b.number.c_str(), -1, SQLITE_TRANSIENT);
        if (run(keptCheck) == SQLITE_ROW) state.SkipWithError("the bill's number is kept already");
        sqlite3_bind_text(heldRead, 1, b.heldNumber.c_str(), -1, SQLITE_TRANSIENT);
        if (!firstRow(heldRead)) state.SkipWithError("the held bill was not found");
        benchmark::DoNotOptimize(sqlite3_column_double(heldRead, 0));
        sqlite3_reset(heldRead);
        sqlite3_bind_text(header, 1, b.number.c_str(), -1, SQLITE_TRANSIENT);
        run(header);
        sqlite3_bind_text(held, 1, b.heldNumber.c_str(), -1, SQLITE_TRANSIENT);
        run(held);
        sqlite3_bind_text(line, 1, b.number.c_str(), -1, SQLITE_TRANSIENT);
        for (int k = 0; k < kBillLines; ++k) run(line);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) state.SkipWithError(sqlite3_errmsg(db));
        ++bills;
    }
    for (sqlite3_stmt* st : {partnerRead, partner, reconcile, stockRead, stock, nextNumber, voucher, heldRead, held,
                             keptCheck, header, line})
        sqlite3_finalize(st);
    sqlite3_close(db);
    checkPostings(state, sh, before, bills);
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
    // The postings wait on the disk's flushes, which a shared disk makes vary from run to run;
    // the processor time beside shows the work each does.
    std::printf("\nMedians (ms)    voucher lines   floor   transaction  (x floor)   postBill  (x floor)"
                "   CPU: floor  postBill  (x floor)\n");
    for (int n : {10'000, 100'000, 1'000'000}) {
        const std::string arg = "/" + std::to_string(n);
        const double floor = rep.median("BM_RawPostingFloor" + arg);
        const double tx = rep.median("BM_PostingTransaction" + arg);
        const double all = rep.median("BM_PostBill" + arg);
        const double floorCpu = rep.cpuMedian("BM_RawPostingFloor" + arg), allCpu = rep.cpuMedian("BM_PostBill" + arg);
        if (floor <= 0 && tx <= 0 && all <= 0) continue;
        std::printf("                %13d %7.2f %11.2f   %6.2fx  %10.2f   %6.2fx   %10.2f %9.2f   %6.2fx\n", n, floor, tx,
                    tx / floor, all, all / floor, floorCpu, allCpu, allCpu / floorCpu);
    }
    std::printf("goals: transaction <= 1.3x floor, postBill <= 1.5x floor\n");
    benchmark::Shutdown();
    return 0;
}
