/*
 * Builds the text rows of two reports from the books handed in: a trial balance and a summary of
 * one account's details. For the trial balance, lines are picked by period and split by direction
 * into two lists, and fillSide then groups and totals each list into its own half of one table.
 * The summary gathers lines and opening rows, has them summed and adds a total. Both keep their
 * totals in 分 and go back to yuan only for the text.
 */
#include "accounting/statements/core/auxiliary_reports.h"

#include <algorithm>

#include "accounting/ledgers/core/period_sums.h"
#include "common/core/money.h"
#include "runtime/data/text_helpers.h"

namespace accounting {

namespace {

// The amounts of one voucher line or opening row; the same account may occur many times in a list.
struct SideLine {
    std::string account;
    double debit = 0, credit = 0;
};

// Fills one half: name column c, then debit, credit and balance; totals on the last row. The sums
// are kept in 分: in doubles 68.82 less 62.82 shows as 5.99999999999999.
void fillSide(const std::vector<SideLine>& lines, bool debitSide, int c, std::vector<std::vector<std::string>>& rows) {
    // Accounts keep the order in which they first appear. order[i] and sums[i] belong together, so
    // both must grow in the same step.
    std::vector<std::string> order;
    std::vector<std::pair<common::Fen, common::Fen>> sums;
    for (const SideLine& l : lines) {
        size_t i = 0;
        while (i < order.size() && order[i] != l.account) ++i;
        if (i == order.size()) {
            order.push_back(l.account);
            sums.emplace_back(0, 0);
        }
        sums[i].first += common::toFen(l.debit);
        sums[i].second += common::toFen(l.credit);
    }
    auto text = [](common::Fen f) { return rt::numberText(common::fenToYuan(f)); };
    // With debit 100 and credit 30 the debit half shows 70 and the credit half -70.
    auto balance = [debitSide](common::Fen d, common::Fen k) { return debitSide ? d - k : k - d; };
    common::Fen td = 0, tk = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        // Relies on the caller having made at least one row more than this half has accounts.
        auto& row = rows[i];
        row[c] = order[i];
        row[c + 1] = text(sums[i].first);
        row[c + 2] = text(sums[i].second);
        row[c + 3] = text(balance(sums[i].first, sums[i].second));
        td += sums[i].first;
        tk += sums[i].second;
    }
    // The total goes on the table's last row, not straight after this half's accounts, so the two
    // totals stand level. With 2 accounts on the left and 5 on the right, rows 2 to 4 of the left
    // half stay empty.
    auto& last = rows.back();
    last[c] = kTrialBalanceTotal;
    last[c + 1] = text(td);
    last[c + 2] = text(tk);
    last[c + 3] = text(balance(td, tk));
}

// Must tell accounts apart just as fillSide does, since the table is sized from this count and
// fillSide writes a row for each account.
size_t distinctCount(const std::vector<SideLine>& lines) {
    std::vector<std::string> seen;
    for (const SideLine& l : lines) {
        bool known = false;
        for (const auto& s : seen) known = known || s == l.account;
        if (!known) seen.push_back(l.account);
    }
    return seen.size();
}

}  // namespace

TrialBalance buildTrialBalance(const LedgerBooks& books, TrialBalanceKind kind, const std::string& yearText,
                               const std::string& monthText) {
    static const char* const kTitles[] = {"月当月实际发生余额表(不含上年结转)", "月本年实际发生平衡表",
                                          "月本年累计试算平衡表"};
    TrialBalance out;
    // The kind is used as an index, so the titles must stay in the order of the enum's values.
    // Year 2024, month 3 and the third title give 2024年3月本年累计试算平衡表.
    out.title = yearText + "年" + monthText + kTitles[static_cast<int>(kind)];
    const double year = rt::textToNumber(yearText);
    const double month = rt::textToNumber(monthText);
    std::vector<SideLine> debitSide, creditSide;
    auto take = [&](const std::string& account, const std::string& direction, double d, double k) {
        // A row with no account is left out, and so is one whose direction is neither of the two
        // sides.
        if (account.empty()) return;
        if (direction == kDebitSide) debitSide.push_back({account, d, k});
        else if (direction == kCreditSide) creditSide.push_back({account, d, k});
    };
    // Books that are not loaded, or are of another year, leave both lists empty, and the result is
    // a single total row.
    if (books.loaded && sameNumber(books.year, year)) {
        for (const VoucherLine& l : books.lines) {
            // The year-to-date kind takes months up to and including the chosen one: for month 3 a
            // line of month 3 passes and one of month 4 does not.
            const bool inPeriod = kind == TrialBalanceKind::Month        ? sameNumber(l.month, month)
                                  : kind == TrialBalanceKind::YearActual ? true
                                                                         : l.month - month <= 1e-7;
            if (inPeriod) take(l.firstLevel, l.direction, l.debit, l.credit);
        }
        // Opening balances enter this kind alone; the other two count only voucher lines.
        if (kind == TrialBalanceKind::YearToDate)
            for (const AccountBalanceRow& r : books.openingGeneral) take(r.firstLevel, r.direction, r.debit, r.credit);
    }
    const size_t n = std::max(distinctCount(debitSide), distinctCount(creditSide));
    // The right half writes columns 5 to 8, so kTrialBalanceColumns must be at least 9. Column 4
    // is never filled and parts the halves.
    out.rows.assign(n + 1, std::vector<std::string>(kTrialBalanceColumns));
    fillSide(debitSide, true, 0, out.rows);
    fillSide(creditSide, false, 5, out.rows);
    return out;
}

std::vector<int> trialBalanceColumnWidths(int w) {
    static const int kPercent[] = {16, 10, 10, 10, 4, 16, 10, 10, 10};
    std::vector<int> out;
    // The shares add up to 96 and the division drops fractions, so the columns never exceed a
    // positive width: 333 gives 53 for the first and 33 for the second.
    for (int p : kPercent) out.push_back(w * p / 100);
    return out;
}

std::vector<std::vector<std::string>> partnerSummaryRows(const LedgerBooks& books, const std::string& account,
                                                         int month) {
    // Voucher lines need a detail and a month no later than the chosen one, while opening rows of
    // the account go in without a month test.
    std::vector<DetailBalanceRow> input;
    const LedgerLines accountLines = books.lines.ofPosted(account);
    for (const VoucherLine& l : accountLines)
        if (l.posted == account && !l.detail.empty() && l.month - month <= 1e-7) input.push_back(detailRowOf(l));
    for (const DetailBalanceRow& r : books.openingDetail)
        if (r.firstLevel == account) input.push_back(r);
    std::vector<std::vector<std::string>> rows;
    common::Fen total = 0;
    for (const DetailBalanceRow& r : sumAccountBalances(input, books.year, month)) {
        rows.push_back({r.firstLevel, r.detail, rt::numberText(r.balance)});
        total += common::toFen(r.balance);
    }
    // The test can be exact because the total is in 分. Balances of 50 and -50 give two rows and no
    // total row, and an empty list gives no rows.
    if (total != 0) rows.push_back({"", kPartnerTotal, rt::numberText(common::fenToYuan(total))});
    return rows;
}

}  // namespace accounting
