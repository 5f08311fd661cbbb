#pragma once
// The multi-column ledger of an account set up with columns, for one month: the month's rows of
// the account's rows table and its voucher lines posted to a column, by voucher number, then the
// rows "本月合计" and "本年累计". Everything is built in memory from the rows table and the copy of
// the year's voucher lines; no file is named after the account but the two tables of
// accountFilePath.

#include <string>
#include <vector>

#include "accounting/core/tables.h"
#include "runtime/data/table_database.h"

namespace accounting {

// One row of <account>fzpz.edb: the ten fixed fields, then one amount per column.
struct MultiColumnRow {
    int year = 0, month = 0, day = 0, number = 0;
    std::string summary;
    double debit = 0, credit = 0, balance = 0;
    int line = 0;  // 行次
    std::string direction;
    std::vector<double> columns;
};

// The account's columns (the fields from the eleventh on) and every row of its rows table.
struct MultiColumnSource {
    std::vector<std::string> columns;
    std::vector<MultiColumnRow> rows;
};

inline constexpr const char* kNoColumnStructure = "尚未创建多栏结构，请从科目设置中创建";
inline constexpr const char* kMonthTotal = "本月合计";
inline constexpr const char* kYearTotal = "本年累计";

// Reads the account's rows table, or, while it has none, the columns of its empty template.
// False with kNoColumnStructure in *error when neither table exists (or the name cannot be a
// file name); false with the table's error when one cannot be read.
bool readMultiColumnSource(rt::TableSession& session, const std::string& acctFolder, const std::string& account,
                           const std::string& password, MultiColumnSource* out, std::string* error);

struct MultiColumnLedger {
    std::vector<std::string> columns;
    std::vector<MultiColumnRow> rows;  // the month's rows, then 本月合计 and 本年累计
    double balance = 0;                // the year-to-date balance of the two totals rows
};

MultiColumnLedger buildMultiColumnLedger(const MultiColumnSource& source, const std::vector<VoucherLine>& yearLines,
                                         int year, int month, const std::string& account, bool debitSide);

// Grid texts: row 0 the captions (the ten fixed field names, then the columns), one row per
// ledger row; cells that would read "0" are empty.
std::vector<std::vector<std::string>> multiColumnGridTexts(const MultiColumnLedger& ledger);

// Column widths of a grid W pixels wide with n account columns, and the default 打印字段.
std::vector<int> multiColumnWidths(int gridWidth, int accountColumns);
std::string multiColumnPrintFlags(int accountColumns);

}  // namespace accounting
