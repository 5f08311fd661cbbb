#pragma once
// The first-level ledger of one account for one month, built from a window's copy of its year's
// books: the balance brought forward, the month's lines in voucher-number order, the month's and
// the year's totals, and the reference values of the months before.

#include <string>
#include <vector>

#include "accounting/core/tables.h"
#include "accounting/ledgers/core/ledger_books.h"

namespace accounting {

// One account on offer in a ledger window: its name, its 1-based position in the chart (as
// text), its direction and its quick-input shortcut.
struct LedgerAccount {
    std::string name, position, direction, shortcut;
};
// The chart in table order; an empty chart gives one entry of empty texts.
std::vector<LedgerAccount> ledgerAccountsOf(const std::vector<FirstLevelAccount>& chart);
// The accounts whose shortcut starts with the text, byte for byte (case matters); none for an
// empty text.
std::vector<LedgerAccount> accountsByShortcut(const std::vector<LedgerAccount>& accounts, const std::string& text);

inline constexpr const char* kLedgerBroughtForward = "上年结转";
inline constexpr const char* kLedgerMonthTotal = "本月合计";
inline constexpr const char* kLedgerYearTotal = "本年累计";
inline constexpr const char* kLedgerPeriodMissing = "请填写会计期间";

enum class LedgerRowKind { BroughtForward, Line, MonthTotal, YearTotal };
inline constexpr int kFirstLevelColumns = 7;  // 月 日 号 摘要 借方金额 贷方金额 余额

struct LedgerRow {
    LedgerRowKind kind = LedgerRowKind::Line;
    std::vector<std::string> cells;  // kFirstLevelColumns texts
};

struct FirstLevelLedger {
    std::vector<LedgerRow> rows;
    // The reference boxes: debit and credit of the year's months before, balance at the start
    // of the month (empty for an account of neither direction).
    std::string debitBefore, creditBefore, monthStart;
    double yearOpeningBalance = 0, monthDebitTotal = 0, monthCreditTotal = 0, monthClosingBalance = 0;
};

// The ledger of the account (name and direction) for the month of the books' year.
FirstLevelLedger buildFirstLevelLedger(const LedgerBooks& books, const std::string& account,
                                       const std::string& direction, int month);

// Amount cells: money text, empty when the amount is zero within 1e-7.
std::string amountCell(double amount);

}  // namespace accounting
