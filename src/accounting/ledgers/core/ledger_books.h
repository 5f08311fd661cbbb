#pragma once
// The copy of one year's books that a ledger window builds from: the year's voucher lines, read
// through the voucher store when the window opens and when a change of its year is confirmed,
// and the opening balances of the year (the rows of December of the year before). Each window
// keeps its own copy in memory, so windows on different years never mix and nothing is written.

#include <string>
#include <vector>

#include "accounting/core/accounting_context.h"
#include "accounting/core/tables.h"
#include "runtime/data/table_database.h"

namespace accounting {

struct LedgerBooks {
    int year = 0;
    bool loaded = false;
    std::vector<VoucherLine> lines;                // the year's lines in store order
    std::vector<AccountBalanceRow> openingGeneral;  // bb.edb rows of (year - 1, 12)
    std::vector<DetailBalanceRow> openingDetail;    // mxbb.edb rows of (year - 1, 12)
};

// True when a number read from a table stands for the whole number n (within 1e-7).
bool sameNumber(double value, double n);

// The year's voucher lines, in store order; empty with *error set when the store cannot be read.
std::vector<VoucherLine> readYearLines(rt::TableSession& session, const AccountingContext& ctx, int year,
                                       std::string* error = nullptr);

// The year's lines and opening balances. A missing balance table counts as no opening balances;
// loaded is false (and *error set) only when the voucher store cannot be read.
LedgerBooks loadLedgerBooks(rt::TableSession& session, const AccountingContext& ctx, int year,
                            std::string* error = nullptr);

}  // namespace accounting
