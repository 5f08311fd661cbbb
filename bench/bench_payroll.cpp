// Saving a month's salary sheet of 500 employees into a voucher store of 100,000 lines, copies of
// both tables included: the sheet record replaced in gzjl.edb and the month's payroll voucher
// rewritten in pz.edb in one transaction. Beside it the raw SQLite floor: the same two file copies,
// then in one transaction over both files the record replaced, the set's lines of the month
// deleted, the month's highest number read and two lines inserted. After each save, outside the
// timing, the store must hold the month's two new lines of the set and every other line it held.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "bench_books.h"
#include "bench_raw.h"
#include "bench_shop.h"
#include "payroll/payroll.h"
#include "runtime/data/file_ops.h"

namespace {

using benchshop::kPassword;

// Ten thousand lines in a smoke run.
int lineCount() { return static_cast<int>(benchprogram::smokeSized(100'000, 10'000)); }
constexpr int kEmployees = 500;
constexpr int kYear = 2026;
constexpr int kMonth = 6;
constexpr const char* kSet = "门店";
// A month's salary voucher: its debit and its credit line.
constexpr long long kSalaryVoucherLines = 2;

payroll::PayrollContext payrollContext() {
    payroll::PayrollContext ctx;
    ctx.hrFolder = "rsk";
    ctx.dataFolder = "gzk";
    ctx.accountingFolder = "hsk";
    ctx.commissionFolder = "tck";
    ctx.operatorName = "张会计";
    ctx.tablePassword = kPassword;
    return ctx;
}

payroll::PayrollSetRecord shopSet() {
    payroll::PayrollSetRecord set;
    set.name = kSet;
    for (int i = 0; i < kEmployees; ++i) {
        set.members.push_back("职工" + std::to_string(i));
        set.codes.push_back(std::to_string(1000 + i));
    }
    set.earnings = {"底薪", "提成", "补贴", "加班", "奖金"};
    set.deductions = {"社保", "公积金", "个税"};
    return set;
}

payroll::SalarySheet filledSheet() {
    payroll::SalarySheet sheet = payroll::buildSheetFromAccountSet(shopSet());
    for (int r = 2; r < sheet.lastRow(); ++r) {
        for (int c = 1; c < sheet.lastColumn(); ++c)
            sheet.setCellText(r, c, std::to_string(100 + (r * 37 + c * 11) % 900) + "." + std::to_string(r % 10));
        payroll::recomputeRowTotal(sheet, r);
    }
    payroll::setColumnTotals(sheet);
    return sheet;
}

// The set, twelve saved months of it, and a year of 100,000 voucher lines.
void makeShop() {
    for (const char* folder : {"gzk", "hsk", "lsk", "rsk", "tck"}) rt::createFolder(folder);
    const payroll::PayrollContext ctx = payrollContext();
    rt::TableSession s;
    benchshop::makeTable(s, payroll::payrollSetTable());
    s.close();
    benchshop::makeTable(s, payroll::salarySheetTable());
    s.close();
    benchshop::makeTable(s, accounting::voucherLineTable().pathIn("hsk"), accounting::voucherLineTable().fields);
    {
        rt::TableBatch batch = s.batch();
        const int lines = lineCount(), perMonth = lines / 12;
        for (int i = 0; i < lines; ++i)
            s.append(common::RecordCodec<accounting::VoucherLine>::values(benchbooks::sampleVoucherLine(i, perMonth, kYear)));
        batch.commit();
    }
    s.closeAll();
    payroll::PayrollSetStore(s, ctx.setsPath(), kPassword).save(shopSet());
    const payroll::SalarySheet sheet = filledSheet();
    for (int m = 1; m <= 12; ++m)
        payroll::saveSalarySheet(ctx, {kSet, std::to_string(kYear - 1), m}, sheet);
}

// The voucher store's live lines, and of them the month's lines of the set, counted on a
// connection of its own outside the timing; -1 when they cannot be.
struct StoreLines {
    long long all = -1, voucher = -1;
    long long others() const { return all - voucher; }
};

StoreLines storeLines() {
    sqlite3* db = nullptr;
    sqlite3_open_v2(rt::nativePath(payrollContext().voucherStorePath()).c_str(), &db,
                    SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    const auto column = benchraw::fieldColumns(db);
    StoreLines held;
    if (column.count(accounting::kSourceTag)) {
        const std::string all = "SELECT count(*) FROM \"data\" WHERE \"__del\"=0";
        held.all = benchraw::countOf(db, all);
        held.voucher = benchraw::countOf(db, all + " AND " + column.at(accounting::kYear) + "=" + std::to_string(kYear) +
                                                 " AND " + column.at(accounting::kMonth) + "=" + std::to_string(kMonth) +
                                                 " AND " + column.at(accounting::kSourceTag) + "='" + kSet + "'");
    }
    sqlite3_close_v2(db);
    return held;
}

// A message when the month's salary voucher of the set is not its two new lines alone (an
// earlier one's lines left, or none written) or when a line of the store's others went or came;
// empty when all is as it should be.
std::string storeFault(long long others) {
    const StoreLines now = storeLines();
    if (now.all < 0 || now.voucher < 0) return "the voucher store cannot be counted";
    if (now.voucher != kSalaryVoucherLines)
        return "the month's salary voucher has " + std::to_string(now.voucher) + " lines, not " +
               std::to_string(kSalaryVoucherLines);
    if (now.others() != others)
        return "the store holds " + std::to_string(now.others()) + " other lines, not " + std::to_string(others);
    return {};
}

void BM_SaveSheetOf500IntoAStoreOf100000Lines(benchmark::State& state) {
    const payroll::PayrollContext ctx = payrollContext();
    const payroll::SalarySheet sheet = filledSheet();
    const long long others = storeLines().others();
    for (auto _ : state) {
        const auto result = payroll::saveSalarySheet(ctx, {kSet, std::to_string(kYear), kMonth}, sheet);
        if (!result) {
            state.SkipWithError(result.message().c_str());
            break;
        }
        if (!benchbooks::storeStillRight(state, [&] { return storeFault(others); })) break;
    }
}
BENCHMARK(BM_SaveSheetOf500IntoAStoreOf100000Lines)->Unit(benchmark::kMillisecond)->Iterations(10);

// The floor: the work the save cannot avoid, in plain SQLite.
void BM_RawSqliteFloor(benchmark::State& state) {
    const payroll::PayrollContext ctx = payrollContext();
    const payroll::SalarySheet sheet = filledSheet();
    const std::string body = payroll::sheetBodyText(sheet);
    const std::string header = payroll::sheetHeaderText(sheet.names, sheet.titles);
    const std::string year = std::to_string(kYear), month = std::to_string(kMonth);
    const long long others = storeLines().others();
    for (auto _ : state) {
        rt::copyTableFiles(ctx.voucherStorePath(), payroll::kVoucherCopy);
        rt::copyTableFiles(ctx.sheetsPath(), payroll::kSheetsCopy);
        sqlite3* db = nullptr;
        sqlite3_open_v2(rt::nativePath(ctx.sheetsPath()).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        const auto sheetColumn = benchraw::fieldColumns(db);
        const std::string attach = "ATTACH DATABASE '" + rt::nativePath(ctx.voucherStorePath()) + "' AS pz";
        sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        // The voucher store's columns, read from its own field list.
        std::map<std::string, std::string> lineColumn;
        {
            sqlite3_stmt* meta = nullptr;
            sqlite3_prepare_v2(db, "SELECT \"pos\",\"name\" FROM pz.\"__meta\" WHERE \"key\"='field'", -1, &meta, nullptr);
            while (meta && sqlite3_step(meta) == SQLITE_ROW)
                lineColumn[reinterpret_cast<const char*>(sqlite3_column_text(meta, 1))] =
                    "\"f" + std::to_string(sqlite3_column_int(meta, 0) + 1) + "\"";
            sqlite3_finalize(meta);
        }
        sqlite3_stmt* st = nullptr;
        const std::string find = "SELECT min(\"__rid\") FROM main.\"data\" WHERE \"__del\"=0 AND " +
                                 sheetColumn.at(payroll::kSheetYear) + "=?1 AND " + sheetColumn.at(payroll::kSheetMonth) +
                                 "=?2 AND " + sheetColumn.at(payroll::kSheetSet) + "=?3";
        sqlite3_prepare_v2(db, find.c_str(), -1, &st, nullptr);
        sqlite3_bind_text(st, 1, year.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, month.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, kSet, -1, SQLITE_STATIC);
        sqlite3_step(st);
        const sqlite3_int64 rid = sqlite3_column_type(st, 0) == SQLITE_NULL ? 0 : sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        const std::string write =
            rid ? "UPDATE main.\"data\" SET " + sheetColumn.at(payroll::kSheetBody) + "=?1," +
                      sheetColumn.at(payroll::kSheetHeader) + "=?2 WHERE \"__rid\"=" + std::to_string(rid)
                : "INSERT INTO main.\"data\"(" + sheetColumn.at(payroll::kSheetBody) + "," +
                      sheetColumn.at(payroll::kSheetHeader) + "," + sheetColumn.at(payroll::kSheetYear) + "," +
                      sheetColumn.at(payroll::kSheetMonth) + "," + sheetColumn.at(payroll::kSheetSet) +
                      ") VALUES(?1,?2,'" + year + "','" + month + "','" + kSet + "')";
        sqlite3_prepare_v2(db, write.c_str(), -1, &st, nullptr);
        sqlite3_bind_text(st, 1, body.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, header.c_str(), -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_finalize(st);

        const std::string yearMonth = lineColumn.at(accounting::kYear) + "=" + year + " AND " +
                                      lineColumn.at(accounting::kMonth) + "=" + month;
        // The set's lines the program made, as the save takes them: a line a user wrote with the
        // set's name stays.
        const std::string remove = "DELETE FROM pz.\"data\" WHERE " + yearMonth + " AND " +
                                   lineColumn.at(accounting::kSourceTag) + "='" + kSet + "' AND " +
                                   lineColumn.at(accounting::kSystemMade) + "<>0";
        sqlite3_exec(db, remove.c_str(), nullptr, nullptr, nullptr);
        const std::string top = "SELECT max(" + lineColumn.at(accounting::kVoucherNumber) +
                                ") FROM pz.\"data\" WHERE \"__del\"=0 AND " + yearMonth;
        sqlite3_prepare_v2(db, top.c_str(), -1, &st, nullptr);
        sqlite3_step(st);
        const int number = sqlite3_column_int(st, 0) + 1;
        sqlite3_finalize(st);
        for (int line = 1; line <= 2; ++line) {
            const std::string insert = "INSERT INTO pz.\"data\"(" + lineColumn.at(accounting::kYear) + "," +
                                       lineColumn.at(accounting::kMonth) + "," +
                                       lineColumn.at(accounting::kVoucherNumber) + "," +
                                       lineColumn.at(accounting::kVoucherLineNo) + "," +
                                       lineColumn.at(accounting::kSourceTag) + "," +
                                       lineColumn.at(accounting::kSystemMade) + ") VALUES(" + year + "," + month +
                                       "," + std::to_string(number) + "," + std::to_string(line) + ",'" + kSet +
                                       "',1)";
            sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr);
        }
        const bool committed = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close_v2(db);
        if (!committed) {
            state.SkipWithError("commit failed");
            break;
        }
        if (!benchbooks::storeStillRight(state, [&] { return storeFault(others); })) break;
    }
}
BENCHMARK(BM_RawSqliteFloor)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    return benchshop::runInScratchShop("bench_payroll", makeShop, [] {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    });
}
