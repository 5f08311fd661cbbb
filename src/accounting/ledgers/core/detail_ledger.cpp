/*
 * Sums one detail account's opening balance and voucher lines into a DetailLedger, then turns that
 * into text rows for a grid. buildDetailLedger does the selecting and the balance arithmetic,
 * walking each input once. detailLedgerRows only adds earlier and current month totals and formats
 * them, so it needs a ledger already built.
 */
#include "accounting/ledgers/core/detail_ledger.h"

#include <algorithm>
#include <cmath>

#include "accounting/ledgers/core/ledger_books.h"
#include "accounting/ledgers/core/period_sums.h"
#include "runtime/data/text_helpers.h"

namespace accounting {

namespace {

constexpr double kLedgerTolerance = 1e-7;

}  // namespace

std::string ledgerAmountText(double amount) { return std::fabs(amount) <= kLedgerTolerance ? std::string() : rt::moneyText(amount); }

DetailLedger buildDetailLedger(const std::vector<VoucherLine>& yearLines,
                               const std::vector<DetailBalanceRow>& balances, const DetailLedgerQuery& q) {
    DetailLedger out;
    double openDebit = 0, openCredit = 0;
    // Matching rows are added up; with none, both sums stay 0.
    for (const DetailBalanceRow& b : balances)
        if (sameNumber(b.year, q.year - 1) && sameNumber(b.month, 12) && b.firstLevel == q.account &&
            b.detail == q.detail) {
            openDebit += b.debit;
            openCredit += b.credit;
        }
    double opening = 0;
    if (balanceByDirection(q.direction, openDebit, openCredit, opening)) out.yearOpeningBalance = opening;

    for (const VoucherLine& l : yearLines) {
        if (l.posted != q.account || l.detail != q.detail || !sameNumber(l.year, q.year)) continue;
        if (sameNumber(l.month, q.month)) {
            out.lines.push_back(l);
            out.monthDebit += l.debit;
            out.monthCredit += l.credit;
        } else if (l.month < q.month - kLedgerTolerance && l.columnKind != kDebitSide) {
            // A line of a three-column detail structure ("真") counts in its own month only.
            out.earlierDebit += l.debit;
            out.earlierCredit += l.credit;
        }
    }
    // The sort is stable, so lines that share a voucher number keep the order they have in
    // yearLines.
    std::stable_sort(out.lines.begin(), out.lines.end(),
                     [](const VoucherLine& a, const VoucherLine& b) { return a.number < b.number; });

    double moved = 0;
    if (balanceByDirection(q.direction, out.earlierDebit, out.earlierCredit, moved)) {
        out.hasPreviousBalance = true;
        // With a year opening of 1000, earlier movement of 200 and a month of -50, the month
        // starts at 1200 and closes at 1150.
        out.previousBalance = out.yearOpeningBalance + moved;
        double month = 0;
        balanceByDirection(q.direction, out.monthDebit, out.monthCredit, month);
        out.monthClosingBalance = out.previousBalance + month;
    } else {
        out.yearOpeningBalance = 0;
    }
    return out;
}

std::vector<LedgerGridRow> detailLedgerRows(const DetailLedger& ledger) {
    std::vector<LedgerGridRow> rows;
    LedgerGridRow opening;
    opening.summaryRow = true;
    opening.cells[3] = "上年结转";
    opening.cells[6] = rt::numberText(ledger.yearOpeningBalance);
    rows.push_back(opening);
    for (const VoucherLine& l : ledger.lines) {
        LedgerGridRow r;
        // The balance shown is the one stored on the line, not a running balance worked out here.
        r.cells = {std::to_string(l.month), std::to_string(l.day), std::to_string(l.number), l.summary,
                   ledgerAmountText(l.debit), ledgerAmountText(l.credit), ledgerAmountText(l.balance)};
        rows.push_back(r);
    }
    LedgerGridRow month;
    month.summaryRow = true;
    month.cells[3] = "本月合计";
    month.cells[4] = ledgerAmountText(ledger.monthDebit);
    month.cells[5] = ledgerAmountText(ledger.monthCredit);
    // The closing balance goes to moneyText directly, so the blanking of zero used for the amount
    // cells does not apply.
    month.cells[6] = rt::moneyText(ledger.monthClosingBalance);
    rows.push_back(month);
    // Copying the month row carries over its summary flag and closing balance; only the label and
    // the two totals are replaced.
    LedgerGridRow year = month;
    year.cells[3] = "本年累计";
    year.cells[4] = ledgerAmountText(ledger.monthDebit + ledger.earlierDebit);
    year.cells[5] = ledgerAmountText(ledger.monthCredit + ledger.earlierCredit);
    rows.push_back(year);
    return rows;
}

}  // namespace accounting
