#pragma once
// The three-column ledger of one detail account for one month: the balance brought forward from
// the December rows of the year before, the earlier months' totals, the month's lines in voucher
// order and the month's and year's totals. Built from a copy of the year's voucher lines held in
// memory, so a ledger never mixes lines of two years.

#include <array>
#include <string>
#include <vector>

#include "accounting/core/tables.h"

namespace accounting {

struct DetailLedgerQuery {
    int year = 0, month = 0;
    std::string account;    // the first-level account, matched against a line's 核算科目
    std::string detail;     // 明细科目
    std::string direction;  // "真" debit side, "假" credit side; anything else gives no balance
};

struct DetailLedger {
    double yearOpeningBalance = 0;
    double earlierDebit = 0, earlierCredit = 0;  // months before the month, 颜色 "真" lines left out
    bool hasPreviousBalance = false;             // false for a direction other than "真"/"假"
    double previousBalance = 0;                  // balance at the end of the month before
    double monthDebit = 0, monthCredit = 0, monthClosingBalance = 0;
    std::vector<VoucherLine> lines;              // the month's lines, by voucher number
};

DetailLedger buildDetailLedger(const std::vector<VoucherLine>& yearLines,
                               const std::vector<DetailBalanceRow>& balances, const DetailLedgerQuery& q);

// One grid row of the ledger: 月, 日, 号, 摘要, 借方金额, 贷方金额, 余额.
struct LedgerGridRow {
    std::array<std::string, 7> cells;
    bool summaryRow = false;  // 上年结转 and the two totals rows
};

// The rows under the header: 上年结转, one per line, 本月合计 and 本年累计.
std::vector<LedgerGridRow> detailLedgerRows(const DetailLedger& ledger);

// Money text of an amount, empty when it is zero (1e-7 or less in size).
std::string ledgerAmountText(double amount);

}  // namespace accounting
