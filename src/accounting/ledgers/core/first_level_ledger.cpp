/*
 * Turns a chart of accounts into selectable entries and builds the month ledger of one account
 * from LedgerBooks. buildFirstLevelLedger first totals the opening rows and the month's lines,
 * then derives the start and closing balances, and lays out the rows last because the total rows
 * need those figures. For a direction that is neither side the closing balance stays 0, which
 * shows as a blank cell.
 */
#include "accounting/ledgers/core/first_level_ledger.h"

#include <algorithm>
#include <cmath>

#include "accounting/ledgers/core/period_sums.h"
#include "runtime/data/text_helpers.h"

namespace accounting {

std::vector<LedgerAccount> ledgerAccountsOf(const std::vector<FirstLevelAccount>& chart) {
    std::vector<LedgerAccount> out;
    out.reserve(chart.size());
    for (const FirstLevelAccount& a : chart)
        out.push_back({a.name, std::to_string(out.size() + 1), a.direction, a.shortcut});
    if (out.empty()) out.push_back({});
    return out;
}

std::vector<LedgerAccount> accountsByShortcut(const std::vector<LedgerAccount>& accounts, const std::string& text) {
    std::vector<LedgerAccount> out;
    // An empty text is a prefix of every shortcut and would otherwise match the whole chart.
    if (text.empty()) return out;
    for (const LedgerAccount& a : accounts)
        if (a.shortcut.compare(0, text.size(), text) == 0 && a.shortcut.size() >= text.size()) out.push_back(a);
    return out;
}

std::string amountCell(double amount) { return std::fabs(amount) > 1e-7 ? rt::moneyText(amount) : std::string(); }

FirstLevelLedger buildFirstLevelLedger(const LedgerBooks& books, const std::string& account,
                                       const std::string& direction, int month) {
    FirstLevelLedger out;
    double openDebit = 0, openCredit = 0;
    // No year or month is tested here; openingGeneral must already hold only the December rows of
    // the year before.
    for (const AccountBalanceRow& r : books.openingGeneral)
        if (r.firstLevel == account) {
            openDebit += r.debit;
            openCredit += r.credit;
        }
    double balance = 0;
    if (balanceByDirection(direction, openDebit, openCredit, balance)) out.yearOpeningBalance = balance;

    // This result has to outlive monthLines, which points into its lines. When the store cannot be
    // read it is an empty month, and the reason is left in books.lines.error().
    const LedgerLines::AccountMonth read = books.lines.firstLevelMonth(account, books.year, month);
    const double debitBefore = read.debitBefore, creditBefore = read.creditBefore;
    std::vector<const VoucherLine*> monthLines;
    for (const VoucherLine& l : read.lines) monthLines.push_back(&l);
    std::stable_sort(monthLines.begin(), monthLines.end(),
                     [](const VoucherLine* a, const VoucherLine* b) { return a->number < b->number; });
    for (const VoucherLine* l : monthLines) {
        out.monthDebitTotal += l->debit;
        out.monthCreditTotal += l->credit;
    }

    // The boxes show plain number text; the balances are worked on from what they show.
    out.debitBefore = rt::numberText(debitBefore);
    out.creditBefore = rt::numberText(creditBefore);
    const double d = rt::textToNumber(out.debitBefore), c = rt::textToNumber(out.creditBefore);
    // With an opening of 1000 and 300 debit and 100 credit before, a debit account starts the
    // month at 1200; 50 debit and 20 credit in the month close it at 1230. A credit account gives
    // 800 and 770.
    if (direction == kDebitSide) {
        out.monthStart = rt::numberText(out.yearOpeningBalance + d - c);
        out.monthClosingBalance = rt::textToNumber(out.monthStart) + out.monthDebitTotal - out.monthCreditTotal;
    } else if (direction == kCreditSide) {
        out.monthStart = rt::numberText(out.yearOpeningBalance - d + c);
        out.monthClosingBalance = rt::textToNumber(out.monthStart) - out.monthDebitTotal + out.monthCreditTotal;
    }

    auto row = [](LedgerRowKind kind) {
        LedgerRow r;
        r.kind = kind;
        // All the cells exist from the start, so the code below can set them by index and leave
        // the rest blank, as voucher lines do with the balance cell.
        r.cells.assign(kFirstLevelColumns, std::string());
        return r;
    };
    LedgerRow opening = row(LedgerRowKind::BroughtForward);
    opening.cells[3] = kLedgerBroughtForward;
    opening.cells[6] = rt::numberText(out.yearOpeningBalance);
    out.rows.push_back(std::move(opening));
    for (const VoucherLine* l : monthLines) {
        LedgerRow r = row(LedgerRowKind::Line);
        r.cells[0] = std::to_string(l->month);
        r.cells[1] = std::to_string(l->day);
        r.cells[2] = std::to_string(l->number);
        r.cells[3] = l->summary;
        r.cells[4] = amountCell(l->debit);
        r.cells[5] = amountCell(l->credit);
        out.rows.push_back(std::move(r));
    }
    LedgerRow monthTotal = row(LedgerRowKind::MonthTotal);
    monthTotal.cells[3] = kLedgerMonthTotal;
    monthTotal.cells[4] = amountCell(out.monthDebitTotal);
    monthTotal.cells[5] = amountCell(out.monthCreditTotal);
    monthTotal.cells[6] = amountCell(out.monthClosingBalance);
    out.rows.push_back(std::move(monthTotal));
    LedgerRow yearTotal = row(LedgerRowKind::YearTotal);
    yearTotal.cells[3] = kLedgerYearTotal;
    // The earlier amounts are those read back from the box texts, so the year's totals agree with
    // what the boxes show.
    yearTotal.cells[4] = amountCell(out.monthDebitTotal + d);
    yearTotal.cells[5] = amountCell(out.monthCreditTotal + c);
    yearTotal.cells[6] = amountCell(out.monthClosingBalance);
    out.rows.push_back(std::move(yearTotal));
    return out;
}

}  // namespace accounting
