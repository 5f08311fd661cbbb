#include "accounting/statements/core/statement_computation.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "accounting/ledgers/core/period_sums.h"
#include "runtime/data/text_helpers.h"

namespace accounting {

using common::NoticeIcon;
using common::RuleResult;

namespace {

constexpr double kStatementTolerance = 1e-7;

// No name read from a table holds NUL, so two pairs never share a key.
std::string pairKey(const std::string& a, const std::string& d) { return a + std::string(1, '\0') + d; }

void addTo(std::unordered_map<std::string, StatementGroupSum>& groups, const std::string& key, double debit,
           double credit, const std::string& direction) {
    auto [it, fresh] = groups.try_emplace(key);
    if (fresh) it->second.direction = direction;
    it->second.debit += debit;
    it->second.credit += credit;
}

const StatementGroupSum* findIn(const std::unordered_map<std::string, StatementGroupSum>& groups,
                                const std::string& key) {
    const auto it = groups.find(key);
    return it == groups.end() ? nullptr : &it->second;
}

}  // namespace

void StatementGroups::addGeneral(const std::string& account, double debit, double credit,
                                 const std::string& direction) {
    addTo(general_, account, debit, credit, direction);
}
void StatementGroups::addDetail(const std::string& account, const std::string& detail, double debit, double credit,
                                const std::string& direction) {
    // One key made in the same buffer each time: a year's walk adds a detail line per line.
    thread_local std::string key;
    key.assign(account).push_back('\0');
    key.append(detail);
    addTo(detail_, key, debit, credit, direction);
}
void StatementGroups::putGeneral(const std::string& account, StatementGroupSum sum) {
    general_[account] = std::move(sum);
}
void StatementGroups::putDetailKey(const std::string& key, StatementGroupSum sum) { detail_[key] = std::move(sum); }
const StatementGroupSum* StatementGroups::general(const std::string& account) const { return findIn(general_, account); }
const StatementGroupSum* StatementGroups::detail(const std::string& account, const std::string& detail) const {
    return findIn(detail_, pairKey(account, detail));
}

namespace {

enum class MonthSpan { None, Month, UpToMonth };

// The year's lines of months 1 to M summed in one pass, into the month's and the year to date's
// groups at once: the first-level groups by 总账科目, the detail groups by 核算科目 and 明细科目 (as
// detailRowOf reads a line). A line costs one look-up by its bytes per kind of group it belongs
// to, and no string; a group's sums are added in store order and it takes its direction from its
// first line of the span, as adding the lines one table at a time gives them.
class MovementSums {
public:
    void add(const YearMovement& l, int month) {
        const std::string_view first = l.firstLevel(), detail = l.detail();
        const bool inMonth = l.month() == month;
        if (!first.empty()) addTo(general_, first, l, inMonth);
        if (detail.empty()) return;
        key_.assign(l.posted()).push_back('\0');
        key_.append(detail);
        addTo(detail_, key_, l, inMonth);
    }

    // The groups into the month's table and the year to date's.
    void putInto(StatementBooks& b) {
        for (auto& [key, g] : general_.at) {
            b.yearToDate.putGeneral(key, g.span);
            if (g.inMonth) b.thisMonth.putGeneral(key, std::move(g.month));
        }
        for (auto& [key, g] : detail_.at) {
            b.yearToDate.putDetailKey(key, g.span);
            if (g.inMonth) b.thisMonth.putDetailKey(key, std::move(g.month));
        }
    }

private:
    struct Group {
        StatementGroupSum span, month;
        bool inMonth = false;
    };
    struct Groups {
        std::unordered_map<std::string, Group, rt::TextHash, std::equal_to<>> at;
    };

    static void addTo(Groups& groups, std::string_view key, const YearMovement& l, bool inMonth) {
        auto found = groups.at.find(key);
        if (found == groups.at.end()) {
            found = groups.at.emplace(std::string(key), Group{}).first;
            found->second.span.direction.assign(l.direction());
        }
        Group& g = found->second;
        const double debit = l.debit(), credit = l.credit();
        g.span.debit += debit;
        g.span.credit += credit;
        if (!inMonth) return;
        if (!g.inMonth) {
            g.inMonth = true;
            g.month.direction.assign(l.direction());
        }
        g.month.debit += debit;
        g.month.credit += credit;
    }

    Groups general_, detail_;
    std::string key_;  // the detail key of the line, in the same buffer each time
};

// The accumulated table is the lines of the year to date, then the opening rows, so a group that
// has lines takes its direction from its first line; the lines' sums are the year to date's, in
// the same order.
void addOpening(StatementBooks& b, const LedgerBooks& books) {
    b.accumulated = b.yearToDate;
    for (const AccountBalanceRow& r : books.openingGeneral)
        for (StatementGroups* t : {&b.opening, &b.accumulated}) t->addGeneral(r.firstLevel, r.debit, r.credit, r.direction);
    for (const DetailBalanceRow& r : books.openingDetail)
        for (StatementGroups* t : {&b.opening, &b.accumulated})
            t->addDetail(r.firstLevel, r.detail, r.debit, r.credit, r.direction);
}

// The sum of one column of an account's multi-column rows over the months of the span.
class ColumnSums {
public:
    ColumnSums(const StatementBooks& books, int year, int month) : books_(books), year_(year), month_(month) {}

    double sum(const std::string& account, const std::string& column, MonthSpan span) const {
        if (span == MonthSpan::None) return 0;
        for (const auto& [name, source] : books_.columnSources) {
            if (name != account) continue;
            const auto at = std::find(source.columns.begin(), source.columns.end(), column);
            if (at == source.columns.end()) return 0;
            const size_t c = static_cast<size_t>(at - source.columns.begin());
            double total = 0;
            for (const MultiColumnRow& r : source.rows) {
                if (r.year != year_ || c >= r.columns.size()) continue;
                if (span == MonthSpan::Month ? r.month != month_ : r.month > month_) continue;
                total += r.columns[c];
            }
            return total;
        }
        return 0;
    }

private:
    const StatementBooks& books_;
    int year_, month_;
};

// How one value column reads its terms: the table for the balance (y), the table for debit and
// credit (j, d; the same one except for the accumulated column of the income statements) and the
// months of the multi-column rows.
struct ColumnReading {
    const StatementGroups* balance;
    const StatementGroups* movement;
    MonthSpan columns;
};

double letterValue(const StatementGroupSum* g, const std::string& letter) {
    if (!g) return 0;
    if (letter == "j") return g->debit;
    if (letter == "d") return g->credit;
    double balance = 0;
    return balanceByDirection(g->direction, g->debit, g->credit, balance) ? balance : 0;
}

double termValue(const AccountTerm& t, const ColumnReading& reading, const ColumnSums& columnSums) {
    const StatementGroups* table = t.letter == "y" ? reading.balance : reading.movement;
    if (!t.hasDetail) return letterValue(table->general(t.account), t.letter);
    return letterValue(table->detail(t.account, t.detail), t.letter) + columnSums.sum(t.account, t.detail, reading.columns);
}

bool isZeroStatementTotal(double x) { return std::fabs(x) <= kStatementTolerance; }

void evaluateAccountFormulas(const std::vector<ParsedFormula>& formulas, const ColumnReading& reading,
                             const ColumnSums& columnSums, std::vector<std::string>& cells) {
    for (size_t i = 0; i < formulas.size() && i + 1 < cells.size(); ++i) {
        const ParsedFormula& f = formulas[i];
        if (f.form != FormulaForm::Account) continue;
        double total = 0;
        for (const AccountTerm& t : f.accountTerms)
            if (t.counts()) total += t.signFactor() * termValue(t, reading, columnSums);
        if (!isZeroStatementTotal(total)) cells[i + 1] = rt::numberText(total);
    }
}

// Row formulas read the unformatted cells, so they add unrounded values; rows are taken in order,
// so a row sees the results of the rows above it. Rounding happens once, in the formatting.
void evaluateRowFormulas(const std::vector<ParsedFormula>& formulas, std::vector<std::string>& cells) {
    for (size_t i = 0; i < formulas.size() && i + 1 < cells.size(); ++i) {
        const ParsedFormula& f = formulas[i];
        if (f.form != FormulaForm::Row) continue;
        double total = 0;
        for (const RowTerm& t : f.rowTerms) {
            const int row = t.position;
            const double cell = row >= 1 && static_cast<size_t>(row) < cells.size() ? rt::textToNumber(cells[row]) : 0;
            total += t.signFactor() * cell;
        }
        if (!isZeroStatementTotal(total)) cells[i + 1] = rt::numberText(total);
    }
    for (size_t r = 1; r < cells.size(); ++r)
        if (!cells[r].empty()) cells[r] = rt::moneyText(rt::textToNumber(cells[r]));
}

std::vector<ParsedFormula> parsedList(const std::vector<std::string>& texts) {
    std::vector<ParsedFormula> out;
    out.reserve(texts.size());
    for (const std::string& t : texts) out.push_back(parseStatementFormula(t));
    return out;
}

}  // namespace

std::string statementPeriodOf(const std::string& yearText, const std::string& monthText, int& year, int& month) {
    if (yearText.empty() || monthText.empty()) return kPeriodMissing;
    auto whole = [](const std::string& text) {
        const double v = rt::textToNumber(text);
        return std::fabs(v) < 1e9 ? static_cast<int>(std::trunc(v)) : 0;
    };
    year = whole(yearText);
    month = whole(monthText);
    if (year < 1 || year > 9999) return kPeriodYearWrong;
    if (month < 1 || month > 12) return kPeriodMonthWrong;
    return {};
}

StatementValues computeStatementValues(const StatementBooks& books, const StatementInput& input) {
    const std::vector<ParsedFormula> left = parsedList(input.left);
    const std::vector<ParsedFormula> right = parsedList(input.right);
    const ColumnSums columnSums(books, input.year, input.month);
    const size_t cellCount = static_cast<size_t>(std::max(input.rows, 0)) + 1;

    StatementValues out;
    auto column = [&](int gridColumn, const std::vector<ParsedFormula>& formulas, const ColumnReading& reading) {
        StatementValueColumn c{gridColumn, std::vector<std::string>(cellCount)};
        evaluateAccountFormulas(formulas, reading, columnSums, c.cells);
        out.columns.push_back(std::move(c));
        return out.columns.size() - 1;
    };
    auto rows = [&](size_t index, const std::vector<ParsedFormula>& formulas) {
        evaluateRowFormulas(formulas, out.columns[index].cells);
    };

    switch (input.kind) {
    case StatementKind::BalanceSheet: {
        const ColumnReading open{&books.opening, &books.opening, MonthSpan::None};
        const ColumnReading end{&books.accumulated, &books.accumulated, MonthSpan::UpToMonth};
        const size_t l2 = column(2, left, open), r7 = column(7, right, open);
        const size_t l3 = column(3, left, end), r8 = column(8, right, end);
        if (input.rows >= 1) {
            out.labels.push_back({input.rows, 0, kTotalAssets});
            out.labels.push_back({input.rows, 5, kTotalLiabilitiesEquity});
        }
        rows(l2, left);
        rows(l3, left);
        rows(r7, right);
        rows(r8, right);
        break;
    }
    case StatementKind::Income:
    case StatementKind::ProfitDistribution: {
        const size_t l2 = column(2, left, {&books.thisMonth, &books.thisMonth, MonthSpan::Month});
        const size_t l3 = column(3, left, {&books.accumulated, &books.yearToDate, MonthSpan::UpToMonth});
        rows(l2, left);
        rows(l3, left);
        break;
    }
    case StatementKind::CashFlow: {
        const ColumnReading ytd{&books.yearToDate, &books.yearToDate, MonthSpan::UpToMonth};
        const size_t l2 = column(2, left, ytd), r6 = column(6, right, ytd);
        rows(l2, left);
        rows(r6, right);
        break;
    }
    }
    return out;
}

namespace {

// Only the accounts that detail terms name can add multi-column amounts. An account without a
// multi-column table adds nothing; one whose table is there but cannot be read stops the
// statement (false, *error set), which would otherwise show its amounts as none.
bool readColumnSources(rt::TableSession& session, const AccountingContext& ctx, const StatementInput& input,
                       StatementBooks& out, std::string* error) {
    for (const auto* list : {&input.left, &input.right})
        for (const std::string& text : *list) {
            const ParsedFormula f = parseStatementFormula(text);
            for (const AccountTerm& t : f.accountTerms) {
                if (!t.hasDetail || !t.counts()) continue;
                const bool seen = std::any_of(out.columnSources.begin(), out.columnSources.end(),
                                              [&](const auto& s) { return s.first == t.account; });
                if (seen) continue;
                MultiColumnSource source;
                std::string why;
                if (!readMultiColumnSource(session, ctx.acctFolder, t.account, ctx.tablePassword(), &source, &why)) {
                    if (why != kNoColumnStructure) {
                        if (error) *error = why;
                        return false;
                    }
                    source = {};
                }
                out.columnSources.emplace_back(t.account, std::move(source));
            }
        }
    return true;
}

}  // namespace

bool loadStatementBooks(rt::TableSession& session, const AccountingContext& ctx, const StatementInput& input,
                        StatementBooks& out, std::string* error) {
    out = {};
    out.year = input.year;
    out.month = input.month;
    MovementSums sums;
    const int month = input.month;
    if (!walkYearMovements(session, ctx, input.year, month, [&](const YearMovement& l) { sums.add(l, month); }, error))
        return false;
    sums.putInto(out);
    LedgerBooks opening;
    if (!readOpeningBalances(session, ctx, input.year, opening, error)) return false;
    addOpening(out, opening);
    return readColumnSources(session, ctx, input, out, error);
}

RuleResult computeStatement(rt::TableSession& session, const AccountingContext& ctx, const StatementInput& input,
                            StatementValues* out) {
    if (input.rows < 1) return RuleResult::failure(kTemplateNotLoaded);
    StatementBooks books;
    std::string error;
    if (!loadStatementBooks(session, ctx, input, books, &error))
        return RuleResult::failure(error.empty() ? std::string("凭证库无法读取") : error, NoticeIcon::Error);
    *out = computeStatementValues(books, input);
    return RuleResult::success();
}

}  // namespace accounting
