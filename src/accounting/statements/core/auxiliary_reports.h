#pragma once
// The auxiliary reports: the trial balances (debit-side accounts on the left half of one grid,
// credit-side accounts on the right, a totals row under each half) and the partner-account
// summary (the balance of every detail account of one first-level account). Both build rows of
// texts from a year's books held in memory.

#include <string>
#include <vector>

#include "accounting/ledgers/core/ledger_books.h"

namespace accounting {

enum class TrialBalanceKind { Month, YearActual, YearToDate };

inline constexpr int kTrialBalanceColumns = 9;
inline constexpr const char* kTrialBalanceHeader =
    "资产科目，借方金额，贷方金额，余额，，负债权益科目，借方金额，贷方金额，余额";
inline constexpr const char* kTrialBalanceTotal = "累计：";

struct TrialBalance {
    std::string title;
    // Grid rows after the header, nine cells each; the last row holds the totals of both halves.
    std::vector<std::vector<std::string>> rows;
};

// The variant's title from the box texts as typed, and its rows: Month takes the lines of the
// month, YearActual every line of the year, YearToDate the lines up to the month plus the
// opening balances of the year.
TrialBalance buildTrialBalance(const LedgerBooks& books, TrialBalanceKind kind, const std::string& yearText,
                               const std::string& monthText);

// Widths of the nine columns for a grid w wide: 16 % for the account columns, 10 % for the
// amounts, 4 % for the separator, each cut to a whole number.
std::vector<int> trialBalanceColumnWidths(int w);

inline constexpr const char* kPartnerTotal = "合计";
inline constexpr const char* kPartnerTimeMissing = "请填写会计时间";
inline constexpr const char* kPartnerAccountMissing = "请选择会计科目";

// The rows (总账科目, 明细科目, 往来余额) of the account's detail accounts at the end of the month:
// each balance is the opening balance of the year plus the detail lines of months 1 to month.
// A "合计" row follows unless the total is zero.
std::vector<std::vector<std::string>> partnerSummaryRows(const LedgerBooks& books, const std::string& account,
                                                         int month);

}  // namespace accounting
