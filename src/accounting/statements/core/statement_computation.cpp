#include "accounting/statements/core/statement_computation.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "accounting/ledgers/core/period_sums.h"
#include "runtime/data/text_helpers.h"

namespace accounting {

using common::NoticeIcon;
using common::RuleResult;

namespace {

constexpr double kTolerance = 1e-7;

// The sums of one group of a work table.
struct GroupSum {
    double debit = 0, credit = 0;
    std::string direction;  // of the group's first row
};

// One work table grouped once: by 总账科目, and by 总账科目 and 明细科目.
class GroupedTable {
public:
    void addGeneral(const std::string& account, double debit, double credit, const std::string& direction) {
        add(general_, account, debit, credit, direction);
    }
    void addDetail(const std::string& account, const std::string& detail, double debit, double credit,
                   const std::string& direction) {
        add(detail_, pairKey(account, detail), debit, credit, direction);
    }
    const GroupSum* general(const std::string& account) const { return find(general_, account); }
    const GroupSum* detail(const std::string& account, const std::string& detail) const {
        return find(detail_, pairKey(account, detail));
    }

private:
    using Groups = std::unordered_map<std::string, GroupSum>;
    // No name read from a table holds NUL, so two pairs never share a key.
    static std::string pairKey(const std::string& a, const std::string& d) { return a + std::string(1, '\0') + d; }
    static void add(Groups& groups, const std::string& key, double debit, double credit, const std::string& direction) {
        auto [it, fresh] = groups.try_emplace(key);
        if (fresh) it->second.direction = direction;
        it->second.debit += debit;
        it->second.credit += credit;
    }
    static const GroupSum* find(const Groups& groups, const std::string& key) {
        const auto it = groups.find(key);
        return it == groups.end() ? nullptr : &it->second;
    }
    Groups general_, detail_;
};

enum class MonthSpan { None, Month, UpToMonth };

bool sameMonth(int a, int b) { return a == b; }
bool upToMonth(int a, int b) { return a <= b; }

// The voucher lines of year Y whose month passes `keep` into a table; opening rows first or
// after them as the table is built.
template <class Keep>
void addLines(GroupedTable& t, const LedgerBooks& books, int month, Keep keep) {
    for (const VoucherLine& l : books.lines) {
        if (!keep(l.month, month)) continue;
        if (!l.firstLevel.empty()) t.addGeneral(l.firstLevel, l.debit, l.credit, l.direction);
        if (!l.detail.empty()) {
            const DetailBalanceRow r = detailRowOf(l);
            t.addDetail(r.firstLevel, r.detail, r.debit, r.credit, r.direction);
        }
    }
}

void addOpening(GroupedTable& t, const LedgerBooks& books) {
    for (const AccountBalanceRow& r : books.openingGeneral) t.addGeneral(r.firstLevel, r.debit, r.credit, r.direction);
    for (const DetailBalanceRow& r : books.openingDetail)
        t.addDetail(r.firstLevel, r.detail, r.debit, r.credit, r.direction);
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
                if (span == MonthSpan::Month ? !sameMonth(r.month, month_) : !upToMonth(r.month, month_)) continue;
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
    const GroupedTable* balance;
    const GroupedTable* movement;
    MonthSpan columns;
};

double letterValue(const GroupSum* g, const std::string& letter) {
    if (!g) return 0;
    if (letter == "j") return g->debit;
    if (letter == "d") return g->credit;
    double balance = 0;
    return balanceByDirection(g->direction, g->debit, g->credit, balance) ? balance : 0;
}

double termValue(const AccountTerm& t, const ColumnReading& reading, const ColumnSums& columnSums) {
    const GroupedTable* table = t.letter == "y" ? reading.balance : reading.movement;
    if (!t.hasDetail) return letterValue(table->general(t.account), t.letter);
    return letterValue(table->detail(t.account, t.detail), t.letter) + columnSums.sum(t.account, t.detail, reading.columns);
}

bool isZero(double x) { return std::fabs(x) <= kTolerance; }

void evaluateAccountFormulas(const std::vector<ParsedFormula>& formulas, const ColumnReading& reading,
                             const ColumnSums& columnSums, std::vector<std::string>& cells) {
    for (size_t i = 0; i < formulas.size() && i + 1 < cells.size(); ++i) {
        const ParsedFormula& f = formulas[i];
        if (f.form != FormulaForm::Account) continue;
        double total = 0;
        for (const AccountTerm& t : f.accountTerms)
            if (t.counts()) total += t.signFactor() * termValue(t, reading, columnSums);
        if (!isZero(total)) cells[i + 1] = rt::numberText(total);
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
        if (!isZero(total)) cells[i + 1] = rt::numberText(total);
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

bool statementPeriodOf(const std::string& yearText, const std::string& monthText, int& year, int& month) {
    if (yearText.empty() || monthText.empty()) return false;
    auto whole = [](const std::string& text) {
        const double v = rt::textToNumber(text);
        return std::fabs(v) < 1e9 ? static_cast<int>(std::trunc(v)) : 0;
    };
    year = whole(yearText);
    month = whole(monthText);
    return true;
}

bool loadStatementBooks(rt::TableSession& session, const AccountingContext& ctx, const StatementInput& input,
                        StatementBooks& out, std::string* error) {
    out = {};
    out.books = loadLedgerBooks(session, ctx, input.year, error);
    if (!out.books.loaded) return false;
    // Only the accounts that detail terms name can add multi-column amounts.
    for (const auto* list : {&input.left, &input.right})
        for (const std::string& text : *list) {
            const ParsedFormula f = parseStatementFormula(text);
            for (const AccountTerm& t : f.accountTerms) {
                if (!t.hasDetail || !t.counts()) continue;
                const bool seen = std::any_of(out.columnSources.begin(), out.columnSources.end(),
                                              [&](const auto& s) { return s.first == t.account; });
                if (seen) continue;
                MultiColumnSource source;
                std::string ignored;
                // An account without a multi-column table (or one that cannot be read) adds nothing.
                if (readMultiColumnSource(session, ctx.acctFolder, t.account, ctx.tablePassword(), &source, &ignored))
                    out.columnSources.emplace_back(t.account, std::move(source));
                else
                    out.columnSources.emplace_back(t.account, MultiColumnSource{});
            }
        }
    return true;
}

StatementValues computeStatementValues(const StatementBooks& books, const StatementInput& input) {
    const LedgerBooks& b = books.books;
    const int month = input.month;
    const std::vector<ParsedFormula> left = parsedList(input.left);
    const std::vector<ParsedFormula> right = parsedList(input.right);
    const ColumnSums columnSums(books, input.year, month);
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

    // Each table is grouped in one pass, in table order: the accumulated table holds the lines
    // first and the opening rows after them, so a group's direction comes from its first line.
    GroupedTable opening, thisMonth, accumulated, yearToDate;
    switch (input.kind) {
    case StatementKind::BalanceSheet: {
        addOpening(opening, b);
        addLines(accumulated, b, month, upToMonth);
        addOpening(accumulated, b);
        const ColumnReading open{&opening, &opening, MonthSpan::None};
        const ColumnReading end{&accumulated, &accumulated, MonthSpan::UpToMonth};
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
        addLines(thisMonth, b, month, sameMonth);
        addLines(yearToDate, b, month, upToMonth);
        addLines(accumulated, b, month, upToMonth);
        addOpening(accumulated, b);
        const size_t l2 = column(2, left, {&thisMonth, &thisMonth, MonthSpan::Month});
        const size_t l3 = column(3, left, {&accumulated, &yearToDate, MonthSpan::UpToMonth});
        rows(l2, left);
        rows(l3, left);
        break;
    }
    case StatementKind::CashFlow: {
        addLines(yearToDate, b, month, upToMonth);
        const ColumnReading ytd{&yearToDate, &yearToDate, MonthSpan::UpToMonth};
        const size_t l2 = column(2, left, ytd), r6 = column(6, right, ytd);
        rows(l2, left);
        rows(r6, right);
        break;
    }
    }
    return out;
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
