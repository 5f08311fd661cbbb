#include "accounting/ledgers/core/ledger_books.h"

#include <cmath>

#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"

namespace accounting {

bool sameNumber(double value, double n) { return std::fabs(value - n) <= 1e-7; }

std::vector<VoucherLine> readYearLines(rt::TableSession& session, const AccountingContext& ctx, int year,
                                       std::string* error) {
    common::TableStore<VoucherLine> store(session, ctx.voucherStorePath, ctx.tablePassword());
    auto lines = store.list([year](const rt::Row& row) { return sameNumber(row.number(kYear), year); });
    if (error) *error = store.lastError();
    return lines;
}

namespace {

template <class Record>
std::vector<Record> openingRows(rt::TableSession& session, const AccountingContext& ctx, int year) {
    const std::string path = common::RecordCodec<Record>::table().pathIn(ctx.acctFolder);
    if (!rt::exists(path)) return {};
    common::TableStore<Record> store(session, path, ctx.tablePassword());
    return store.list([year](const rt::Row& row) {
        return sameNumber(row.number(kYear), year - 1) && sameNumber(row.number(kMonth), 12);
    });
}

}  // namespace

LedgerBooks loadLedgerBooks(rt::TableSession& session, const AccountingContext& ctx, int year, std::string* error) {
    LedgerBooks books;
    books.year = year;
    std::string err;
    books.lines = readYearLines(session, ctx, year, &err);
    books.loaded = err.empty();
    if (error) *error = err;
    if (!books.loaded) return books;
    books.openingGeneral = openingRows<AccountBalanceRow>(session, ctx, year);
    books.openingDetail = openingRows<DetailBalanceRow>(session, ctx, year);
    return books;
}

}  // namespace accounting
