#pragma once
// The computation of one statement for one period. Account formulas ("$") read sums of the
// period's balance rows and voucher lines; row formulas ("%") add cells already computed in the
// same value column. Each table the terms read is grouped once per account and once per account
// and detail (sums in table order, the direction of the group's first row), so a term is one
// look-up whatever the size of the books.
//
// What each value column reads, for year Y and month M:
//   opening (期初数)      the balance rows of December of Y - 1
//   this month (本月数)   the voucher lines of month M, and the multi-column rows of month M
//   accumulated (累计数, 期末数)
//                         the opening rows plus the lines of months 1 to M, and the
//                         multi-column rows of months 1 to M. On the income and
//                         profit-distribution statements j and d take the lines of months 1 to
//                         M only: the opening rows hold totals since the books began, which
//                         belong to no year; y keeps the opening balance.
//   year to date (现金流量表 金额)
//                         the lines of months 1 to M, first-level and detail, and the
//                         multi-column rows of months 1 to M.
// A detail term adds the sum of the column named by its detail in the account's multi-column
// ledger table (a field from the eleventh on; none gives 0).

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "accounting/core/accounting_context.h"
#include "accounting/ledgers/core/ledger_books.h"
#include "accounting/ledgers/core/multi_column_ledger.h"
#include "accounting/statements/core/statement_template.h"
#include "common/core/rule_result.h"
#include "runtime/data/table_database.h"

namespace accounting {

inline constexpr const char* kPeriodMissing = "请填写会计期间";
inline constexpr const char* kPeriodYearWrong = "编制日期的年份应为1到9999";
inline constexpr const char* kPeriodMonthWrong = "编制日期的月份应为1到12";
inline constexpr const char* kTemplateNotLoaded = "请打开模板项目";
inline constexpr const char* kTotalAssets = "资产总计";
inline constexpr const char* kTotalLiabilitiesEquity = "负债及权益总计";

struct StatementInput {
    StatementKind kind = StatementKind::BalanceSheet;
    int year = 0;
    int month = 0;
    int rows = 0;  // the grid's item rows (its row count less the heading row)
    std::vector<std::string> left, right;  // formula lists; item i is grid row i
};

// One value column of the grid: cells[r] is grid row r (cells[0], the heading row, stays
// empty). Every item row is there: empty where the statement has no value, so writing the
// column whole empties what an earlier computation left.
struct StatementValueColumn {
    int column = 0;
    std::vector<std::string> cells;
};

// A text the computation puts into the grid besides the values.
struct StatementCellText {
    int row = 0;
    int column = 0;
    std::string text;
};

struct StatementValues {
    std::vector<StatementValueColumn> columns;
    std::vector<StatementCellText> labels;  // the balance sheet's last row: "资产总计", "负债及权益总计"
};

// The period from the year and month boxes of 编制日期: "" when they hold one, else the message the
// window shows before anything is read: kPeriodMissing when a box is empty, kPeriodYearWrong or
// kPeriodMonthWrong when its text is no year or month (text that is no number, full-width digits
// among it, reads as 0 and is refused with them).
std::string statementPeriodOf(const std::string& yearText, const std::string& monthText, int& year, int& month);

// The sums of one group of a period table: debit and credit in table order, the direction of
// the group's first row.
struct StatementGroupSum {
    double debit = 0, credit = 0;
    std::string direction;
};

// One period table grouped once: by 总账科目, and by 总账科目 and 明细科目.
class StatementGroups {
public:
    void addGeneral(const std::string& account, double debit, double credit, const std::string& direction);
    void addDetail(const std::string& account, const std::string& detail, double debit, double credit,
                   const std::string& direction);
    // A group whose sums are made: a detail group by its key, the 核算科目, a NUL and the 明细科目
    // (no name read from a table holds NUL, so two pairs never share a key).
    void putGeneral(const std::string& account, StatementGroupSum sum);
    void putDetailKey(const std::string& key, StatementGroupSum sum);
    const StatementGroupSum* general(const std::string& account) const;
    const StatementGroupSum* detail(const std::string& account, const std::string& detail) const;

private:
    std::unordered_map<std::string, StatementGroupSum> general_, detail_;
};

// The period tables of one year and month, each grouped in one pass over the books, and the
// multi-column ledger rows of every account that a detail term of the formulas names.
struct StatementBooks {
    int year = 0, month = 0;
    StatementGroups opening;      // balance rows of December of the year before
    StatementGroups thisMonth;    // lines of the month
    StatementGroups yearToDate;   // lines of months 1 to the month
    StatementGroups accumulated;  // those lines, then the opening rows
    std::vector<std::pair<std::string, MultiColumnSource>> columnSources;  // by account
};

// Reads and groups the books of the input's period in one walk of the voucher store. False with
// the store's error when it cannot be read; a missing balance table or multi-column table reads
// as one without rows, one that is there but cannot be read gives false with its error.
bool loadStatementBooks(rt::TableSession& session, const AccountingContext& ctx, const StatementInput& input,
                        StatementBooks& out, std::string* error = nullptr);

// The value columns of the input's statement from books already read.
StatementValues computeStatementValues(const StatementBooks& books, const StatementInput& input);

// The compute command: refuses an input without item rows (kTemplateNotLoaded), reads the books
// and computes. ok with *out filled, or a failure naming what went wrong.
common::RuleResult computeStatement(rt::TableSession& session, const AccountingContext& ctx,
                                    const StatementInput& input, StatementValues* out);

}  // namespace accounting
