#pragma once
// The copy of one year's books that a ledger window builds from: the year's voucher lines, read
// through the voucher store when the window opens and when a change of its year is confirmed,
// and the opening balances of the year (the rows of December of the year before). Each window
// keeps its own copy in memory, so windows on different years never mix and nothing is written.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "accounting/core/accounting_context.h"
#include "accounting/core/tables.h"
#include "runtime/data/table_database.h"

namespace accounting {

// A year's voucher lines, read once and never changed after: copies share them, so every window
// on the same year of an unchanged store holds one copy of the lines, however many are open.
class LedgerLines {
public:
    LedgerLines() = default;
    LedgerLines(std::vector<VoucherLine> lines)  // NOLINT: a plain list of lines is one
        : lines_(std::make_shared<const std::vector<VoucherLine>>(std::move(lines))) {}
    LedgerLines(std::initializer_list<VoucherLine> lines) : LedgerLines(std::vector<VoucherLine>(lines)) {}
    explicit LedgerLines(std::shared_ptr<const std::vector<VoucherLine>> shared) : lines_(std::move(shared)) {}

    const std::vector<VoucherLine>& all() const { return lines_ ? *lines_ : none(); }
    operator const std::vector<VoucherLine>&() const { return all(); }  // NOLINT
    std::vector<VoucherLine>::const_iterator begin() const { return all().begin(); }
    std::vector<VoucherLine>::const_iterator end() const { return all().end(); }
    std::size_t size() const { return all().size(); }
    bool empty() const { return all().empty(); }
    const VoucherLine& operator[](std::size_t i) const { return all()[i]; }

private:
    static const std::vector<VoucherLine>& none() {
        static const std::vector<VoucherLine> empty;
        return empty;
    }
    std::shared_ptr<const std::vector<VoucherLine>> lines_;
};

struct LedgerBooks {
    int year = 0;
    bool loaded = false;
    LedgerLines lines;                             // the year's lines in store order
    std::vector<AccountBalanceRow> openingGeneral;  // bb.edb rows of (year - 1, 12)
    std::vector<DetailBalanceRow> openingDetail;    // mxbb.edb rows of (year - 1, 12)
};

// A voucher store that opens but lacks a field the ledgers read.
inline constexpr const char* kDamagedStore = "文件已损坏";

// True when a number read from a table stands for the whole number n (within 1e-7).
bool sameNumber(double value, double n);

// The year's voucher lines, in store order; empty with *error set when the store cannot be read.
std::vector<VoucherLine> readYearLines(rt::TableSession& session, const AccountingContext& ctx, int year,
                                       std::string* error = nullptr);

// The year's voucher lines as readYearLines reads them. The lines of the year read last are kept
// with the store file's stamp, and handed out again while the store is unchanged: a ledger window
// opens without reading the year again. The store is opened each time, so its password is checked.
LedgerLines sharedYearLines(rt::TableSession& session, const AccountingContext& ctx, int year,
                            std::string* error = nullptr);

// The year's lines and opening balances. A missing balance table counts as no opening balances;
// loaded is false (and *error set) only when the voucher store cannot be read.
LedgerBooks loadLedgerBooks(rt::TableSession& session, const AccountingContext& ctx, int year,
                            std::string* error = nullptr);

// Hands each of the year's voucher lines to `take`, in store order, with only the fields the
// period sums read: 年, 月, 总账科目, 核算科目, 明细科目, 借方金额, 贷方金额 and 方向. Nothing is kept,
// so a year of books costs one walk of the store. False (and *error set) when the store cannot
// be read.
bool walkYearMovements(rt::TableSession& session, const AccountingContext& ctx, int year,
                       const std::function<void(const VoucherLine&)>& take, std::string* error = nullptr);

// The opening balances of the year (the rows of December of the year before) into
// books.openingGeneral and books.openingDetail; a missing balance table gives none.
void readOpeningBalances(rt::TableSession& session, const AccountingContext& ctx, int year, LedgerBooks& books);

}  // namespace accounting
