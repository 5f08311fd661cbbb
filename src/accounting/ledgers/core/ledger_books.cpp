#include "accounting/ledgers/core/ledger_books.h"

#include <cmath>
#include <mutex>
#include <optional>

#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"

namespace accounting {

bool sameNumber(double value, double n) { return std::fabs(value - n) <= 1e-7; }

namespace {

// The fields the year's walk reads. A valid table that lacks one is no voucher store: its missing
// fields would read as empty and pass the year off as one without a single line.
constexpr const char* kWalkFields[] = {kYear, kMonth, kFirstLevel, kPostedAccount, kDetail, kDebit, kCredit, kDirection};
// What the ledgers show of a line besides: its day, number and summary.
constexpr const char* kLedgerFields[] = {kDay, kVoucherNumber, kVoucherSummary};

// True when the session's current table has every named field.
template <size_t N>
bool hasFields(rt::TableSession& session, const char* const (&names)[N]) {
    const std::vector<rt::FieldDef> fields = session.fields();
    for (const char* name : names) {
        bool found = false;
        for (const rt::FieldDef& f : fields) found = found || f.name == name;
        if (!found) return false;
    }
    return true;
}

}  // namespace

std::vector<VoucherLine> readYearLines(rt::TableSession& session, const AccountingContext& ctx, int year,
                                       std::string* error) {
    std::string err;
    std::vector<VoucherLine> lines;
    {
        common::TableUse use(session, ctx.voucherStorePath, ctx.tablePassword(), err);
        if (!use && err.empty()) err = "凭证库无法读取";
        if (use && !(hasFields(session, kWalkFields) && hasFields(session, kLedgerFields))) err = kDamagedStore;
        if (use && err.empty()) {
            // Read as the record codec reads a line, by positions found on the first record: a year
            // of lines is read at every first opening of a ledger window, and finding each field
            // by its name again on every record costs more than the read itself.
            std::optional<VoucherLineReader> reader;
            int yearAt = 0;
            const int walked = session.countWhere([&](const rt::Row& row) {
                if (!reader) {
                    reader.emplace(row);
                    yearAt = row.position(kYear);
                }
                if (sameNumber(row.get(yearAt).number(), year)) lines.push_back(reader->read(row));
                return false;
            });
            if (walked < 0) err = session.lastError();
        }
    }
    if (!err.empty()) lines.clear();
    if (error) *error = err;
    return lines;
}

namespace {

// The lines of the year read last, with the store's stamp taken before and after the read.
struct KeptYear {
    std::string store, stamp;
    int year = 0;
    LedgerLines lines;
};

KeptYear& keptYear() {
    static KeptYear kept;
    return kept;
}

std::mutex& keptYearLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

LedgerLines sharedYearLines(rt::TableSession& session, const AccountingContext& ctx, int year, std::string* error) {
    std::string err;
    // The open checks the password and shows that the store is readable, every time.
    common::TableUse use(session, ctx.voucherStorePath, ctx.tablePassword(), err);
    if (!use) {
        if (error) *error = err.empty() ? "凭证库无法读取" : err;
        return {};
    }
    const std::string native = rt::nativePath(ctx.voucherStorePath);
    const std::string stamp = rt::tableFileStamp(ctx.voucherStorePath);
    {
        std::lock_guard<std::mutex> hold(keptYearLock());
        const KeptYear& kept = keptYear();
        if (!stamp.empty() && kept.stamp == stamp && kept.store == native && kept.year == year) {
            if (error) error->clear();
            return kept.lines;
        }
    }
    LedgerLines lines(readYearLines(session, ctx, year, &err));
    if (error) *error = err;
    if (err.empty() && !stamp.empty() && rt::tableFileStamp(ctx.voucherStorePath) == stamp) {
        std::lock_guard<std::mutex> hold(keptYearLock());
        keptYear() = {native, stamp, year, lines};
    }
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
    books.lines = sharedYearLines(session, ctx, year, &err);
    books.loaded = err.empty();
    if (error) *error = err;
    if (!books.loaded) return books;
    readOpeningBalances(session, ctx, year, books);
    return books;
}

void readOpeningBalances(rt::TableSession& session, const AccountingContext& ctx, int year, LedgerBooks& books) {
    books.openingGeneral = openingRows<AccountBalanceRow>(session, ctx, year);
    books.openingDetail = openingRows<DetailBalanceRow>(session, ctx, year);
}

bool walkYearMovements(rt::TableSession& session, const AccountingContext& ctx, int year,
                       const std::function<void(const VoucherLine&)>& take, std::string* error) {
    std::string err;
    common::TableUse use(session, ctx.voucherStorePath, ctx.tablePassword(), err);
    if (use && !hasFields(session, kWalkFields)) err = kDamagedStore;
    if (use && err.empty()) {
        // Positions once: every row of one walk has the same layout.
        int at[8] = {};
        VoucherLine l;
        const int walked = session.countWhere([&](const rt::Row& row) {
            if (!at[0]) {
                const char* names[] = {kYear, kMonth, kFirstLevel, kPostedAccount, kDetail, kDebit, kCredit, kDirection};
                for (int i = 0; i < 8; ++i) at[i] = row.position(names[i]);
            }
            if (!sameNumber(row.get(at[0]).number(), year)) return false;
            l.year = row.get(at[0]).integer();
            l.month = row.get(at[1]).integer();
            l.firstLevel = row.get(at[2]).text();
            l.posted = row.get(at[3]).text();
            l.detail = row.get(at[4]).text();
            l.debit = row.get(at[5]).number();
            l.credit = row.get(at[6]).number();
            l.direction = row.get(at[7]).text();
            take(l);
            return false;
        });
        if (walked < 0) err = session.lastError();
    }
    if ((!use || !err.empty()) && err.empty()) err = "凭证库无法读取";
    if (error) *error = err;
    return err.empty();
}

}  // namespace accounting
