#pragma once
// A month's salary sheet of one account set as a value: the employees, the item titles (the set's
// earnings first, then its deductions), the earning count and the amount texts, with the layout
// the window lays onto its grid, the totals, the stored texts and the money labels. The window,
// the save, the voucher, the payslips and the statistics all work on this value.
//
// Grid coordinates, as the window shows the sheet (N employees, M items):
//   row 0       "姓名" | "应发项目" over columns 1 … E | "应扣项目" over E + 1 … M | "合计"
//   row 1       (merged) | the item titles                                      | (merged)
//   rows 2 … N + 1   one employee each: name, amounts, net pay
//   row N + 2   "累计": the column totals of the employee rows
// so rowCount() is N + 3 and columnCount() M + 2; column M + 1 holds each row's net pay.
//
// Money is kept exact to the 分: every amount a cell holds counts as its value rounded half away
// from zero to whole 分, and every sum is taken in 分, so no total drifts by a fraction.

#include <optional>
#include <string>
#include <vector>

#include "common/core/matrix_text.h"
#include "common/core/money.h"
#include "common/core/rule_result.h"
#include "payroll/core/payroll_context.h"
#include "payroll/core/tables.h"
#include "runtime/data/table_database.h"

namespace payroll {

inline constexpr const char* kNameHeading = "姓名";
inline constexpr const char* kEarningsHeading = "应发项目";
inline constexpr const char* kDeductionsHeading = "应扣项目";
inline constexpr const char* kNetPayHeading = "合计";
inline constexpr const char* kTotalsRowName = "累计";
inline constexpr int kHeadingRows = 2;

inline constexpr const char* kNoSetForSheetMessage = "请在帐套表中选择一个帐套";
inline constexpr const char* kNoRowToDeleteMessage = "请选择要删除的职工姓名！";

struct SalarySheet {
    std::vector<std::string> names;   // the employees in sheet order
    std::vector<std::string> titles;  // the items: earnings first, then deductions
    int earningCount = 0;             // E: titles 1 … E are earnings
    // One row per employee, then the totals row; each row holds M + 1 texts: the items in
    // column order, then the net pay. Always of that shape.
    common::TextGrid amounts;
    bool fromRecord = false;  // loaded from a saved sheet: the window shows two decimals
    // The year (as typed) and month the sheet was loaded for; what is reckoned for the sheet's
    // month (the commission fill) takes them from here, not from the window's boxes.
    std::string year;
    int month = 0;

    int employeeCount() const { return static_cast<int>(names.size()); }
    int itemCount() const { return static_cast<int>(titles.size()); }
    int rowCount() const { return employeeCount() + 3; }
    int columnCount() const { return itemCount() + 2; }
    int lastRow() const { return rowCount() - 1; }
    int lastColumn() const { return columnCount() - 1; }
    bool isEmployeeRow(int row) const { return row >= kHeadingRows && row <= rowCount() - 2; }
    // Columns 1 … M + 1: the items and the net pay.
    bool isAmountColumn(int column) const { return column >= 1 && column <= lastColumn(); }
    // The 应发项目 heading spans columns 1 … E and the 应扣项目 heading E + 1 … M.
    bool isEarningColumn(int column) const { return column >= 1 && column <= earningCount; }
    bool isDeductionColumn(int column) const { return column > earningCount && column < lastColumn(); }

    // The text of any grid cell: headings, names, amounts; "" outside the sheet.
    std::string cellText(int row, int column) const;
    // The value of an amount cell (rows 2 …, columns 1 …) in whole 分; an empty or unreadable
    // cell and a cell outside the amounts count as 0.
    common::Fen amount(int row, int column) const;
    // Writes the text of an amount cell (rows 2 … last, columns 1 … last) or a name (column 0 of
    // an employee row); false, changing nothing, elsewhere. Totals are not recomputed.
    bool setCellText(int row, int column, const std::string& text);
    // The texts of a grid row, column 0 included.
    std::vector<std::string> rowTexts(int row) const;
};

// The value of an amount text in whole 分 (rounded half away from zero); "" and texts that are
// no number count as 0, as an empty cell does.
common::Fen amountOfText(const std::string& text);
// An amount as a cell shows it: no trailing zeros ("2832.25", "1937.7", "0").
std::string amountText(common::Fen fen);
// An amount with two decimals, as the money labels show it ("5112.50").
std::string moneyLabelText(common::Fen fen);

// A new sheet: the names, the titles and the earning count, every amount empty.
SalarySheet buildEmptySheet(const std::vector<std::string>& names, const std::vector<std::string>& titles,
                            int earningCount);
// A new sheet of a set: its members, its earnings then its deductions.
SalarySheet buildSheetFromAccountSet(const PayrollSetRecord& set);
// The sheet a record stores: the names and titles of its header, its body laid out to exactly one
// row per name plus the totals row and one cell per item plus the net pay (missing cells empty,
// surplus dropped), 分割号 as the earning count; the totals recomputed from the employee rows.
SalarySheet sheetFromRecord(const SalarySheetRecord& record);

// What loading a set's month gives: the sheet, or a refusal (no set chosen, or the tables could
// not be read: the table layer's error text).
struct SheetLoad {
    common::RuleResult result;
    SalarySheet sheet;
};
// The stored sheet of that set, year and month (compared as texts) in gzjl.edb, or a new sheet
// built from the set in gzzt.edb when none is stored; either carries the year and month. An empty set name gives
// "请在帐套表中选择一个帐套".
SheetLoad loadSalarySheet(rt::TableSession& session, const PayrollContext& ctx, const std::string& setName,
                          const std::string& year, const std::string& month);

// The row's net pay: its earnings minus its deductions, in 分, written into its 合计 cell.
void recomputeRowTotal(SalarySheet& sheet, int row);
// The totals row "累计": the sums of the employee rows, column by column.
void setColumnTotals(SalarySheet& sheet);
// After an edit of a row: its net pay and the totals row.
void sheetChanged(SalarySheet& sheet, int row);

// The money labels under the sheet.
struct SheetLabels {
    std::string caption;     // "2025年2月份工资表"
    std::string headCount;   // the number of employee rows
    std::string earnings;    // the totals row's earnings, two decimals
    std::string deductions;  // earnings − net pay, two decimals
    std::string netPay;      // the totals row's net pay, two decimals
};
std::string sheetCaption(const std::string& year, int month);
SheetLabels sheetLabels(const SalarySheet& sheet, const std::string& year, int month);
// The totals the save stores: the earnings are columns 1 … split of the totals row, the
// deductions the columns after it up to the last item, each in 分.
struct SheetTotals {
    common::Fen earnings = 0, deductions = 0, netPay = 0;
};
SheetTotals sheetTotals(const SalarySheet& sheet, int split);

// The stored texts: the header (names "!"-joined, "&", titles "!"-joined) and the body (the
// employee rows and the totals row, cells "!"-joined, rows "&"-joined, name column left out).
std::string sheetHeaderText(const std::vector<std::string>& names, const std::vector<std::string>& titles);
std::string sheetBodyText(const SalarySheet& sheet);
// The employee names and the item titles a stored header holds, as a sheet read back takes them.
std::vector<std::string> headerNames(const std::string& header);
std::vector<std::string> headerTitles(const std::string& header);

// Deleting an employee row: only rows 2 … rowCount() − 2 are employees; any other row gives
// "请选择要删除的职工姓名！" and changes nothing. The question the window asks first:
// "将要删除" + name + "本月帐户，继续操作吗？".
common::RuleResult deleteRowRefusal(const SalarySheet& sheet, int row);
std::string deleteRowQuestion(const SalarySheet& sheet, int row);
common::RuleResult deleteSheetRow(SalarySheet& sheet, int row);
// Inserts an employee row with that name just above the totals row.
void addEmployeeRow(SalarySheet& sheet, const std::string& name);
// Empties every amount of the employee rows and of the totals row; names and headings stay.
void clearSheetData(SalarySheet& sheet);

}  // namespace payroll
