#pragma once
// The books of one year that a ledger window builds from: the year's voucher lines, handed to the
// window when it opens and when a change of its year is confirmed and read from the voucher store
// as far as its ledgers need them, and the opening balances of the year (the rows of December of
// the year before). Each window keeps its own books, so windows on different years never mix and
// nothing is written.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/core/accounting_context.h"
#include "accounting/core/tables.h"
#include "runtime/data/table_database.h"

namespace accounting {

// A year's voucher lines. Copies share what has been read, so every window on the same year of an
// unchanged store reads each account once, however many are open. The lines are a list given
// whole, or the year in the voucher store, read only as far as a ledger asks: the lines of one
// account (each in one consistent reading of the store; when the store has changed since the
// lines kept so far were read, those are dropped and the account is read as the store is now) or
// all of them (read once and then held for good: every account is then taken from them, so a
// window's trial balance and its account ledgers never disagree).
class LedgerLines {
public:
    LedgerLines() = default;
    LedgerLines(std::vector<VoucherLine> lines)  // NOLINT: a plain list of lines is one
        : lines_(std::make_shared<const std::vector<VoucherLine>>(std::move(lines))) {}
    LedgerLines(std::initializer_list<VoucherLine> lines) : LedgerLines(std::vector<VoucherLine>(lines)) {}
    // The lines of `year` (年 within 1e-7) in the voucher store, read when first asked for; the
    // store was in the state `stamp` (tableFileStamp) when they were handed out.
    LedgerLines(const std::string& storePath, const std::string& password, int year, const std::string& stamp);

    // Every line, in store order.
    const std::vector<VoucherLine>& all() const;
    // The lines whose 总账科目, or whose 核算科目, is exactly the name, in store order: what a
    // ledger of one account reads, without reading the other accounts' lines.
    LedgerLines ofFirstLevel(const std::string& name) const;
    LedgerLines ofPosted(const std::string& name) const;
    // The lines whose 核算科目 is the account and whose 明细科目 is the detail account.
    LedgerLines ofDetail(const std::string& posted, const std::string& detail) const;
    // What the detail ledger of one month reads: the lines of ofDetail whose 月, as a whole number,
    // is at most the month, in store order. A line read from the store for it holds only what the
    // ledger reads of it: 年, 月, 日, 号, 栏目, 摘要, 核算科目, 明细科目, 借方, 贷方 and 余额.
    LedgerLines ofDetailUpTo(const std::string& posted, const std::string& detail, int month) const;
    // What the ledger of one first-level account for one month reads: the lines of the year
    // whose 总账科目 is the account and whose 年, as a whole number, is the year, of the month in
    // store order, and the debit and credit of those of the earlier months, summed in store order.
    // A line read from the store for it holds only what the ledger shows of it: 年, 月, 日, 号,
    // 摘要, 总账科目, 借方 and 贷方.
    struct AccountMonth;
    AccountMonth firstLevelMonth(const std::string& account, int year, int month) const;
    // "" unless the last read from the store failed (the lines read then are none).
    std::string error() const;

    operator const std::vector<VoucherLine>&() const { return all(); }  // NOLINT
    std::vector<VoucherLine>::const_iterator begin() const { return all().begin(); }
    std::vector<VoucherLine>::const_iterator end() const { return all().end(); }
    std::size_t size() const { return all().size(); }
    bool empty() const { return all().empty(); }
    const VoucherLine& operator[](std::size_t i) const { return all()[i]; }

private:
    struct Pick;
    struct Source;
    static const std::vector<VoucherLine>& none() {
        static const std::vector<VoucherLine> empty;
        return empty;
    }
    LedgerLines of(const Pick& pick) const;
    std::shared_ptr<const std::vector<VoucherLine>> lines_;  // a list given whole
    std::shared_ptr<Source> source_;                         // or the year in the store
};

struct LedgerLines::AccountMonth {
    LedgerLines lines;
    double debitBefore = 0, creditBefore = 0;
};

struct LedgerBooks {
    int year = 0;
    bool loaded = false;
    LedgerLines lines;                             // the year's lines in store order
    std::vector<AccountBalanceRow> openingGeneral;  // bb.edb rows of (year - 1, 12)
    std::vector<DetailBalanceRow> openingDetail;    // mxbb.edb rows of (year - 1, 12)
};

// True when a number read from a table stands for the whole number n (within 1e-7).
bool sameNumber(double value, double n);

// The year's voucher lines, in store order, each line of the store read and its 年 tested as it
// is read; empty with *error set when the store cannot be read.
std::vector<VoucherLine> readYearLines(rt::TableSession& session, const AccountingContext& ctx, int year,
                                       std::string* error = nullptr);

// The year's voucher lines as readYearLines reads them, read from the store only when a ledger
// asks for them. The lines handed out last are kept with the store file's stamp and handed out
// again while the store is unchanged, with what has been read of them, so a window opening after
// another reads nothing again; any change to the store hands out fresh lines. The store is opened
// each time, so its password is checked, and it must have the fields the ledgers read: a store
// that is no table, a damaged one or one without such a field gives common::damagedTableMessage.
LedgerLines sharedYearLines(rt::TableSession& session, const AccountingContext& ctx, int year,
                            std::string* error = nullptr);

// The year's lines and opening balances. A missing balance table counts as no opening balances;
// loaded is false (and *error set) when the voucher store or a balance table that is there cannot
// be read (a damaged one: common::damagedTableMessage).
LedgerBooks loadLedgerBooks(rt::TableSession& session, const AccountingContext& ctx, int year,
                            std::string* error = nullptr);

// The books a first-level ledger is built from: the year's lines and the general opening balances
// (bb.edb), as loadLedgerBooks gives them; the detail balances are not read, so openingDetail
// stays empty and a detail balance table, which the ledger never shows, cannot stop it.
LedgerBooks loadFirstLevelBooks(rt::TableSession& session, const AccountingContext& ctx, int year,
                                std::string* error = nullptr);

// The books a detail ledger or a multi-column ledger is built from: the year's lines and the
// detail opening balances (mxbb.edb); the general balances, which neither shows, are not read,
// so openingGeneral stays empty.
LedgerBooks loadDetailLedgerBooks(rt::TableSession& session, const AccountingContext& ctx, int year,
                                  std::string* error = nullptr);

// One voucher line as the year's walk of the period sums hands it over. Each field is read from
// the store when asked for, as the line's record holds it (a text as its bytes, good until `take`
// returns), so a sum pays only for what it reads: the detail's 核算科目 where there is a detail,
// the 方向 of a group's first line.
class YearMovement {
public:
    int month() const { return month_; }
    std::string_view firstLevel() const { return row_.textAt(2); }  // 总账科目
    std::string_view posted() const { return row_.textAt(3); }      // 核算科目
    std::string_view detail() const { return row_.textAt(4); }      // 明细科目
    double debit() const { return row_.numberAt(5); }
    double credit() const { return row_.numberAt(6); }
    std::string_view direction() const { return row_.textAt(7); }

private:
    friend bool walkYearMovements(rt::TableSession&, const AccountingContext&, int, int,
                                  const std::function<void(const YearMovement&)>&, std::string*);
    YearMovement(const rt::Row& row, int month) : row_(row), month_(month) {}
    const rt::Row& row_;
    int month_;
};

// Hands each of the year's voucher lines whose 月, as a whole number, is at most `lastMonth` to
// `take`, in store order, with only the fields the period sums read: 月, 总账科目, 核算科目, 明细科目,
// 借方金额, 贷方金额 and 方向. Nothing is kept, so a year of books costs one walk of the year's part
// of the store, in one consistent reading; the year and the months after the last are turned away
// by SQLite, on the stored numbers, where 年 and 月 are whole-number fields. False (and *error
// set) when the store cannot be read.
bool walkYearMovements(rt::TableSession& session, const AccountingContext& ctx, int year, int lastMonth,
                       const std::function<void(const YearMovement&)>& take, std::string* error = nullptr);

// The opening balances of the year (the rows of December of the year before) into
// books.openingGeneral and books.openingDetail; a missing balance table gives none. False (none,
// and *error set) when a balance table that is there cannot be read, or lacks a field of its own.
bool readOpeningBalances(rt::TableSession& session, const AccountingContext& ctx, int year, LedgerBooks& books,
                         std::string* error = nullptr);

}  // namespace accounting
