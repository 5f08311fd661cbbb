#include "accounting/ledgers/core/ledger_books.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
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
    return common::hasFieldsNamed(session, std::vector<std::string>(std::begin(names), std::end(names)));
}

// What the user is told of a voucher store that cannot be read: a file that is no table, a damaged
// one, or one without a field the ledgers read is named as damaged; any other failure keeps the
// table layer's words.
std::string storeError(const std::string& storePath, const std::string& why, bool damaged) {
    if (damaged || common::saysDamaged(why)) return common::damagedTableMessage(storePath);
    return why.empty() ? "凭证库无法读取" : why;
}

// A reading of the voucher store that a ledger or statement starts from; "" in *error when it can
// read every named field. A failure is told in the words an open of the store gives.
template <size_t N>
bool storeReadable(const rt::TableReading& reading, const std::string& storePath, const char* const (&names)[N],
                   std::string& error) {
    if (!reading.ok()) {
        const std::string why = rt::exists(storePath) ? reading.error() : "文件不存在";
        error = storeError(storePath, "打开表（" + rt::nativePath(storePath) + "）失败：" + why, false);
    } else if (!common::hasFieldsNamed(reading.fields(), std::vector<std::string>(std::begin(names), std::end(names)))) {
        error = storeError(storePath, {}, true);
    } else {
        error.clear();
    }
    return error.empty();
}

bool textKind(rt::FieldKind k) { return k == rt::FieldKind::Text || k == rt::FieldKind::Memo; }
bool numberKind(rt::FieldKind k) { return k == rt::FieldKind::Int32 || k == rt::FieldKind::Double; }

rt::StoredTest storedTest(rt::StoredTest::Kind kind, const char* field, const std::string& text, double number) {
    rt::StoredTest t;
    t.kind = kind;
    t.field = field;
    t.text = text;
    t.number = number;
    return t;
}

// The test SQLite runs for the lines of one year, as a Row reads 年: where the store keeps every
// year, the index on 年 then hands over only that year's part of the store. None for a 年 that is
// no number field, which every line is then tested for as it is read.
std::vector<rt::StoredTest> yearTests(const rt::TableReading& reading, int year) {
    for (const rt::FieldDef& f : reading.fields())
        if (f.name == kYear && numberKind(f.kind)) return {storedTest(rt::StoredTest::Kind::NumberIs, kYear, {}, year)};
    return {};
}

// True when the table's field of that name keeps whole numbers (Int32): a test SQLite runs on it
// reads each stored value as Row::get(...).integer() does.
bool wholeNumberField(const rt::TableReading& reading, const char* name) {
    for (const rt::FieldDef& f : reading.fields())
        if (f.name == name) return f.kind == rt::FieldKind::Int32;
    return false;
}

// A number read from a field as Value::integer() reads it: cut toward zero, held to the int range
// (none for NaN).
int wholeOf(double number) {
    const double x = std::trunc(number);
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return 2147483647;
    if (x <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(x);
}

}  // namespace

std::vector<VoucherLine> readYearLines(rt::TableSession& session, const AccountingContext& ctx, int year,
                                       std::string* error) {
    std::string err;
    std::vector<VoucherLine> lines;
    {
        common::TableUse use(session, ctx.voucherStorePath, ctx.tablePassword(), err);
        if (!use) err = storeError(ctx.voucherStorePath, err, false);
        if (use && !(hasFields(session, kWalkFields) && hasFields(session, kLedgerFields)))
            err = storeError(ctx.voucherStorePath, err, true);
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
            if (walked < 0) err = storeError(ctx.voucherStorePath, session.lastError(), false);
        }
    }
    if (!err.empty()) lines.clear();
    if (error) *error = err;
    return lines;
}

// ---- Lines read from the store ---------------------------------------------------------------------

namespace {

// The cache of one account's lines is held to this many accounts per field; beyond it the oldest
// goes (a window that holds its lines keeps them).
constexpr size_t kKeptAccounts = 32;

using SharedLines = std::shared_ptr<const std::vector<VoucherLine>>;

}  // namespace

// The lines of the accounts read last (a member of LedgerLines' source, so not file-local).
struct KeptLedgerAccounts {
    std::vector<std::pair<std::string, SharedLines>> byName;  // oldest first

    SharedLines find(const std::string& name) const {
        for (const auto& [n, lines] : byName)
            if (n == name) return lines;
        return nullptr;
    }
    void keep(const std::string& name, SharedLines lines) {
        if (byName.size() >= kKeptAccounts) byName.erase(byName.begin());
        byName.emplace_back(name, std::move(lines));
    }
};

// The names the lines of one ledger have: 总账科目, 核算科目 or 核算科目 and 明细科目; and for the
// detail ledger of one month, the month its lines go up to.
struct LedgerLines::Pick {
    std::vector<std::pair<const char*, std::string>> names;
    std::optional<int> upToMonth;

    bool takes(const VoucherLine& l) const {
        if (upToMonth && l.month > *upToMonth) return false;
        for (const auto& [field, name] : names) {
            const std::string& has = field == kFirstLevel ? l.firstLevel : field == kPostedAccount ? l.posted : l.detail;
            if (has != name) return false;
        }
        return true;
    }
    std::string key() const {
        std::string k;
        for (const auto& [field, name] : names) k += std::string(field) + '\0' + name + '\0';
        if (upToMonth) k += std::string(kMonth) + '\0' + std::to_string(*upToMonth);
        return k;
    }
};

struct LedgerLines::Source {
    std::string path, password;
    int year = 0;

    std::mutex lock;
    std::string stamp;  // the state of the store the kept lines belong to
    SharedLines all;
    KeptLedgerAccounts accounts;
    std::vector<std::pair<std::string, std::shared_ptr<const AccountMonth>>> months;  // oldest first
    std::string error;

    // The year's lines that have the names a pick asks for (none: every line), read in one
    // consistent reading of the store. When the store is no longer in the state the kept accounts
    // belong to, they are dropped first: lines of two states never meet in one ledger.
    // What SQLite tests on the stored values for a pick: its names and the year, for the fields
    // whose tests read a value as a Row does, the names first, since they turn most lines away on
    // one field each. Every line handed out is tested again as it is read.
    std::vector<rt::StoredTest> storedTests(const rt::TableReading& reading, const Pick& pick) const {
        std::vector<rt::StoredTest> tests;
        for (const rt::FieldDef& f : reading.fields())
            for (const auto& [field, name] : pick.names)
                if (f.name == field && textKind(f.kind))
                    tests.push_back(storedTest(rt::StoredTest::Kind::TextIs, field, name, 0));
        for (const rt::StoredTest& t : yearTests(reading, year)) tests.push_back(t);
        return tests;
    }

    SharedLines read(const Pick& pick, KeptLedgerAccounts* keepIn) {
        rt::TableReading reading(path, password);
        if (!reading.ok()) return failed(reading.error());
        error.clear();
        follow(reading.stamp());
        const std::string key = pick.key();
        if (keepIn)
            if (SharedLines found = keepIn->find(key)) return found;
        const std::vector<rt::StoredTest> tests = storedTests(reading, pick);
        std::vector<VoucherLine> lines;
        std::optional<VoucherLineReader> reader;
        int yearAt = 0;
        const bool walked = reading.walk(tests, [&](const rt::Row& row) {
            if (!reader) {
                reader.emplace(row);
                yearAt = row.position(kYear);
            }
            if (!sameNumber(row.get(yearAt).number(), year)) return;
            VoucherLine l = reader->read(row);
            if (pick.takes(l)) lines.push_back(std::move(l));
        });
        if (!walked) return failed(reading.error());
        error.clear();
        auto out = std::make_shared<const std::vector<VoucherLine>>(std::move(lines));
        if (keepIn) keepIn->keep(key, out);
        return out;
    }

    // firstLevelMonth over the store, in one consistent reading: only the month's lines are read
    // whole; the earlier months give their amounts to the sums as they go by.
    std::shared_ptr<const AccountMonth> readMonth(const std::string& account, int wholeYear, int month) {
        const std::string key = account + std::string(1, '\0') + std::to_string(wholeYear) + ":" + std::to_string(month);
        rt::TableReading reading(path, password);
        if (!reading.ok()) return failedMonth(reading.error());
        error.clear();
        follow(reading.stamp());
        for (const auto& [k, kept] : months)
            if (k == key) return kept;
        std::vector<rt::StoredTest> tests = storedTests(reading, Pick{{{kFirstLevel, account}}});
        // The months after it add nothing; the index leaves them out with the other accounts.
        addMonthAtMost(reading, month, tests);
        // Only what a first-level ledger shows of a line is read, and the fields its tests name.
        enum At { kY = 1, kM, kD, kN, kS, kA, kDr, kCr };
        const std::vector<std::string> fields = {kYear, kMonth, kDay, kVoucherNumber, kVoucherSummary, kFirstLevel,
                                                 kDebit, kCredit};
        std::vector<VoucherLine> lines;
        double debitBefore = 0, creditBefore = 0;
        const bool walked = reading.walk(
            tests,
            [&](const rt::Row& row) {
                const rt::Value y = row.get(kY);
                if (!sameNumber(y.number(), year) || y.integer() != wholeYear) return;
                const int m = row.get(kM).integer();
                if (m > month) return;
                const rt::Value a = row.get(kA);
                const std::string* name = a.rawText();
                if (name ? *name != account : a.text() != account) return;
                if (m < month) {
                    debitBefore += row.get(kDr).number();
                    creditBefore += row.get(kCr).number();
                    return;
                }
                VoucherLine l;
                l.year = y.integer();
                l.month = m;
                l.day = row.get(kD).integer();
                l.number = row.get(kN).integer();
                const rt::Value summary = row.get(kS);
                l.summary = summary.rawText() ? *summary.rawText() : summary.text();
                l.firstLevel = account;
                l.debit = row.get(kDr).number();
                l.credit = row.get(kCr).number();
                lines.push_back(std::move(l));
            },
            fields);
        if (!walked) return failedMonth(reading.error());
        error.clear();
        auto out = std::make_shared<AccountMonth>();
        out->lines = LedgerLines(std::move(lines));
        out->debitBefore = debitBefore;
        out->creditBefore = creditBefore;
        if (months.size() >= kKeptAccounts) months.erase(months.begin());
        months.emplace_back(key, out);
        return out;
    }

    // ofDetailUpTo over the store, in one consistent reading, of only the fields the detail
    // ledger reads; the detail account's key finds its lines, and SQLite leaves out the months
    // after the one asked for.
    SharedLines readDetailUpTo(const Pick& pick) {
        const std::string& posted = pick.names[0].second;
        const std::string& detail = pick.names[1].second;
        const int month = *pick.upToMonth;
        rt::TableReading reading(path, password);
        if (!reading.ok()) return failed(reading.error());
        error.clear();
        follow(reading.stamp());
        const std::string key = pick.key();
        if (SharedLines found = accounts.find(key)) return found;
        std::vector<rt::StoredTest> tests = storedTests(reading, pick);
        addMonthAtMost(reading, month, tests);
        // The fields read, at positions 1.. in this order; a store without 栏目 or 余额 (an older
        // one) reads them empty, as a whole line read from it does.
        std::vector<std::string> fields;
        const std::vector<rt::FieldDef> has = reading.fields();
        const auto at = [&](const char* name, bool always) {
            const bool there = always || std::any_of(has.begin(), has.end(), [&](const rt::FieldDef& f) { return f.name == name; });
            if (!there) return 0;
            fields.emplace_back(name);
            return static_cast<int>(fields.size());
        };
        const int yAt = at(kYear, true), mAt = at(kMonth, true), dAt = at(kDay, true), nAt = at(kVoucherNumber, true),
                  pAt = at(kPostedAccount, true), detailAt = at(kDetail, true), sAt = at(kVoucherSummary, true),
                  drAt = at(kDebit, true), crAt = at(kCredit, true), kindAt = at(kColumnKind, false),
                  balanceAt = at(kBalance, false);
        std::vector<VoucherLine> lines;
        const bool walked = reading.walk(
            tests,
            [&](const rt::Row& row) {
                const rt::Value y = row.get(yAt);
                if (!sameNumber(y.number(), year)) return;
                const int m = row.get(mAt).integer();
                if (m > month || row.textAt(pAt) != posted || row.textAt(detailAt) != detail) return;
                VoucherLine l;
                l.year = y.integer();
                l.month = m;
                l.day = row.get(dAt).integer();
                l.number = row.get(nAt).integer();
                l.columnKind = row.textAt(kindAt);
                l.summary = row.textAt(sAt);
                l.posted = posted;
                l.detail = detail;
                l.debit = row.numberAt(drAt);
                l.credit = row.numberAt(crAt);
                l.balance = row.numberAt(balanceAt);
                lines.push_back(std::move(l));
            },
            fields);
        if (!walked) return failed(reading.error());
        error.clear();
        auto out = std::make_shared<const std::vector<VoucherLine>>(std::move(lines));
        accounts.keep(key, out);
        return out;
    }

    // The test that leaves the months after `month` to SQLite, where 月 is a number field.
    static void addMonthAtMost(const rt::TableReading& reading, int month, std::vector<rt::StoredTest>& tests) {
        for (const rt::FieldDef& f : reading.fields())
            if (f.name == kMonth && numberKind(f.kind))
                tests.push_back(storedTest(rt::StoredTest::Kind::NumberAtMost, kMonth, {}, month));
    }

    std::shared_ptr<const AccountMonth> failedMonth(const std::string& why) {
        failed(why);
        return std::make_shared<const AccountMonth>();
    }

    // The accounts kept so far belong to the state `stamp`; in another state they go.
    void follow(const std::string& now) {
        if (now == stamp) return;
        stamp = now;
        accounts = {};
        months.clear();
    }

    SharedLines failed(const std::string& why) {
        error = storeError(path, why, false);
        return std::make_shared<const std::vector<VoucherLine>>();
    }
};

LedgerLines::LedgerLines(const std::string& storePath, const std::string& password, int year,
                         const std::string& stamp)
    : source_(std::make_shared<Source>()) {
    source_->path = storePath;
    source_->password = password;
    source_->year = year;
    source_->stamp = stamp;
}

const std::vector<VoucherLine>& LedgerLines::all() const {
    if (lines_) return *lines_;
    if (!source_) return none();
    std::lock_guard<std::mutex> hold(source_->lock);
    // Read once and held: every walk of these lines during a build sees the same list.
    if (!source_->all) source_->all = source_->read(Pick{}, nullptr);
    return *source_->all;
}

LedgerLines LedgerLines::ofFirstLevel(const std::string& name) const { return of(Pick{{{kFirstLevel, name}}}); }
LedgerLines LedgerLines::ofPosted(const std::string& name) const { return of(Pick{{{kPostedAccount, name}}}); }
LedgerLines LedgerLines::ofDetail(const std::string& posted, const std::string& detail) const {
    return of(Pick{{{kPostedAccount, posted}, {kDetail, detail}}});
}

LedgerLines LedgerLines::ofDetailUpTo(const std::string& posted, const std::string& detail, int month) const {
    return of(Pick{{{kPostedAccount, posted}, {kDetail, detail}}, month});
}

LedgerLines LedgerLines::of(const Pick& pick) const {
    auto from = [&](const std::vector<VoucherLine>& lines) {
        std::vector<VoucherLine> out;
        for (const VoucherLine& l : lines)
            if (pick.takes(l)) out.push_back(l);
        return std::make_shared<const std::vector<VoucherLine>>(std::move(out));
    };
    LedgerLines out;
    if (lines_) {
        out.lines_ = from(*lines_);
        return out;
    }
    if (!source_) return out;
    std::lock_guard<std::mutex> hold(source_->lock);
    // Once the whole year is held, an account's lines come from it, so the two always agree.
    if (source_->all) {
        out.lines_ = from(*source_->all);
        return out;
    }
    out.lines_ = pick.upToMonth ? source_->readDetailUpTo(pick) : source_->read(pick, &source_->accounts);
    return out;
}

LedgerLines::AccountMonth LedgerLines::firstLevelMonth(const std::string& account, int year, int month) const {
    auto sum = [&](const std::vector<VoucherLine>& from) {
        AccountMonth out;
        std::vector<VoucherLine> lines;
        for (const VoucherLine& l : from) {
            if (l.firstLevel != account || l.year != year) continue;
            if (l.month < month) {
                out.debitBefore += l.debit;
                out.creditBefore += l.credit;
            } else if (l.month == month) {
                lines.push_back(l);
            }
        }
        out.lines = LedgerLines(std::move(lines));
        return out;
    };
    if (lines_) return sum(*lines_);
    if (!source_) return {};
    std::lock_guard<std::mutex> hold(source_->lock);
    if (source_->all) return sum(*source_->all);
    return *source_->readMonth(account, year, month);
}

std::string LedgerLines::error() const {
    if (!source_) return {};
    std::lock_guard<std::mutex> hold(source_->lock);
    return source_->error;
}

namespace {

// The lines handed out last, with the state of the store they were handed out for.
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
    (void)session;
    std::string err, stamp;
    {
        // One reading checks the password and that the store is readable with the fields the
        // ledgers read, every time, and gives the state of the store the lines are handed out for.
        const rt::TableReading reading(ctx.voucherStorePath, ctx.tablePassword());
        if (storeReadable(reading, ctx.voucherStorePath, kWalkFields, err) &&
            storeReadable(reading, ctx.voucherStorePath, kLedgerFields, err))
            stamp = reading.stamp();
    }
    if (error) *error = err;
    if (!err.empty()) return {};
    const std::string native = rt::nativePath(ctx.voucherStorePath);
    std::lock_guard<std::mutex> hold(keptYearLock());
    KeptYear& kept = keptYear();
    if (stamp.empty() || kept.stamp != stamp || kept.store != native || kept.year != year)
        kept = {native, stamp, year, LedgerLines(ctx.voucherStorePath, ctx.tablePassword(), year, stamp)};
    return kept.lines;
}

namespace {

// The rows of December of the year before in one balance table. A missing table has none; one
// that is there but cannot be read, or lacks a field its rows are read by, is refused: read as
// empty, it would pass the year off as one opening on nothing.
template <class Record>
bool openingRows(rt::TableSession& session, const AccountingContext& ctx, int year, std::vector<Record>& out,
                 std::string& error) {
    const std::string path = common::RecordCodec<Record>::table().pathIn(ctx.acctFolder);
    // December of the year before is found through the table's key on (年, 月), not by reading
    // every month-end kept since the books began.
    out = common::recordsPassingIfAny<Record>(
        session, path, ctx.tablePassword(),
        {rt::StoredTest::numberIs(kYear, year - 1), rt::StoredTest::numberIs(kMonth, 12)}, &error);
    return error.empty();
}

// The books of the year with its lines handed out and no opening balances read yet; loaded is
// false, with err set, when the store cannot be read.
LedgerBooks yearBooks(rt::TableSession& session, const AccountingContext& ctx, int year, std::string& err) {
    LedgerBooks books;
    books.year = year;
    books.lines = sharedYearLines(session, ctx, year, &err);
    books.loaded = err.empty();
    return books;
}

}  // namespace

LedgerBooks loadLedgerBooks(rt::TableSession& session, const AccountingContext& ctx, int year, std::string* error) {
    std::string err;
    LedgerBooks books = yearBooks(session, ctx, year, err);
    if (books.loaded) books.loaded = readOpeningBalances(session, ctx, year, books, &err);
    if (error) *error = err;
    return books;
}

namespace {

// The books of the year with the opening balances of one balance table only.
template <class Record>
LedgerBooks booksWithOpening(rt::TableSession& session, const AccountingContext& ctx, int year,
                             std::vector<Record> LedgerBooks::*opening, std::string* error) {
    std::string err;
    LedgerBooks books = yearBooks(session, ctx, year, err);
    if (books.loaded) books.loaded = openingRows(session, ctx, year, books.*opening, err);
    if (!books.loaded) (books.*opening).clear();
    if (error) *error = err;
    return books;
}

}  // namespace

LedgerBooks loadFirstLevelBooks(rt::TableSession& session, const AccountingContext& ctx, int year, std::string* error) {
    return booksWithOpening(session, ctx, year, &LedgerBooks::openingGeneral, error);
}

LedgerBooks loadDetailLedgerBooks(rt::TableSession& session, const AccountingContext& ctx, int year,
                                  std::string* error) {
    return booksWithOpening(session, ctx, year, &LedgerBooks::openingDetail, error);
}

bool readOpeningBalances(rt::TableSession& session, const AccountingContext& ctx, int year, LedgerBooks& books,
                         std::string* error) {
    std::string err;
    const bool read = openingRows(session, ctx, year, books.openingGeneral, err) &&
                      openingRows(session, ctx, year, books.openingDetail, err);
    if (!read) {
        books.openingGeneral.clear();
        books.openingDetail.clear();
    }
    if (error) *error = err;
    return read;
}

bool walkYearMovements(rt::TableSession& session, const AccountingContext& ctx, int year, int lastMonth,
                       const std::function<void(const YearMovement&)>& take, std::string* error) {
    (void)session;
    std::string err;
    rt::TableReading reading(ctx.voucherStorePath, ctx.tablePassword());
    if (storeReadable(reading, ctx.voucherStorePath, kWalkFields, err)) {
        // SQLite turns away the other years, where 年 is a number field, and the months after the
        // last, where 月 is a whole-number field, reading each stored value as a Row reads it; only
        // what it cannot test is tested here. The fields read are 月 and the sums' fields, at the
        // positions YearMovement reads them at, then 年 where the year is tested here.
        std::vector<rt::StoredTest> tests = yearTests(reading, year);
        const bool yearTested = !tests.empty();
        const bool monthTested = wholeNumberField(reading, kMonth);
        if (monthTested) tests.push_back(storedTest(rt::StoredTest::Kind::NumberAtMost, kMonth, {}, lastMonth));
        std::vector<std::string> fields = {kMonth, kFirstLevel, kPostedAccount, kDetail, kDebit, kCredit, kDirection};
        if (!yearTested) fields.emplace_back(kYear);
        const int yearAt = static_cast<int>(fields.size());
        const bool walked = reading.walk(
            tests,
            [&](const rt::Row& row) {
                if (!yearTested && !sameNumber(row.numberAt(yearAt), year)) return;
                const int month = wholeOf(row.numberAt(1));
                if (!monthTested && month > lastMonth) return;
                take(YearMovement(row, month));
            },
            fields);
        if (!walked) err = storeError(ctx.voucherStorePath, reading.error(), false);
    }
    if (error) *error = err;
    return err.empty();
}

}  // namespace accounting
