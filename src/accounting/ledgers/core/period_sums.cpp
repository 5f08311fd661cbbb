#include "accounting/ledgers/core/period_sums.h"

#include <string>
#include <unordered_map>

#include "common/core/money.h"

namespace accounting {

// The difference is taken in whole 分: 68.82 less 62.82 in doubles is 5.99999999999999, and a
// balance shows every digit of it.
bool balanceByDirection(const std::string& direction, double debit, double credit, double& balance) {
    const common::Fen d = common::toFen(debit), k = common::toFen(credit);
    if (direction == kDebitSide) {
        balance = common::fenToYuan(d - k);
        return true;
    }
    if (direction == kCreditSide) {
        balance = common::fenToYuan(k - d);
        return true;
    }
    return false;
}

namespace {

// Sums rows by a key in first-occurrence order; the group's first row gives its direction. The
// sums are kept in 分 so that a group of many lines totals exactly.
template <class Row, class KeyOf>
std::vector<Row> sumGroups(const std::vector<Row>& rows, int year, int month, KeyOf keyOf) {
    std::vector<Row> groups;
    std::vector<std::pair<common::Fen, common::Fen>> sums;
    std::unordered_map<std::string, size_t> index;
    for (const Row& r : rows) {
        auto [it, fresh] = index.try_emplace(keyOf(r), groups.size());
        if (fresh) {
            Row g = r;
            g.year = year;
            g.month = month;
            g.day = 0;
            g.debit = 0;
            g.credit = 0;
            groups.push_back(std::move(g));
            sums.emplace_back(0, 0);
        }
        sums[it->second].first += common::toFen(r.debit);
        sums[it->second].second += common::toFen(r.credit);
    }
    std::vector<Row> out;
    out.reserve(groups.size());
    for (size_t i = 0; i < groups.size(); ++i) {
        Row& g = groups[i];
        g.debit = common::fenToYuan(sums[i].first);
        g.credit = common::fenToYuan(sums[i].second);
        if (balanceByDirection(g.direction, g.debit, g.credit, g.balance)) out.push_back(std::move(g));
    }
    return out;
}

}  // namespace

std::vector<AccountBalanceRow> sumGeneralBalances(const std::vector<AccountBalanceRow>& rows, int year, int month) {
    return sumGroups(rows, year, month, [](const AccountBalanceRow& r) { return r.firstLevel; });
}

std::vector<DetailBalanceRow> sumAccountBalances(const std::vector<DetailBalanceRow>& rows, int year, int month) {
    // The separator cannot occur in a name read from a table, so two pairs never share a key.
    return sumGroups(rows, year, month,
                     [](const DetailBalanceRow& r) { return r.firstLevel + std::string(1, '\0') + r.detail; });
}

AccountBalanceRow generalRowOf(const VoucherLine& line) {
    AccountBalanceRow r;
    r.year = line.year;
    r.month = line.month;
    r.firstLevel = line.firstLevel;
    r.debit = line.debit;
    r.credit = line.credit;
    r.direction = line.direction;
    return r;
}

DetailBalanceRow detailRowOf(const VoucherLine& line) {
    DetailBalanceRow r;
    r.year = line.year;
    r.month = line.month;
    r.firstLevel = line.posted;
    r.detail = line.detail;
    r.debit = line.debit;
    r.credit = line.credit;
    r.direction = line.direction;
    return r;
}

}  // namespace accounting
