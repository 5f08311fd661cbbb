/*
 * Keeps a month's salary sheet as plain texts and maps it between the window's grid coordinates,
 * the amounts held behind them and the joined texts of a stored record. The builders set the
 * shape, one row per employee plus a totals row, and the row operations change names and amounts
 * at matching positions. Cells stay text: sums read them as whole 分 and write the result back as
 * text. A row's net pay has to be current before the column totals are taken, because the totals
 * row adds up the net pay cells as it finds them.
 */
#include "payroll/core/salary_sheet.h"

#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <type_traits>

#include "common/core/text_items.h"
#include "runtime/data/text_helpers.h"

namespace payroll {

namespace {

// The row separator also parts the names from the titles in the stored header, so it shapes both
// stored texts.
constexpr const char* kRowSep = common::kMatrixRowSeparator;
constexpr const char* kCellSep = common::kMatrixCellSeparator;

// Every row of the amounts holds exactly `cells` texts and there are exactly `rows` rows.
void shapeAmounts(common::TextGrid& amounts, int rows, int cells) {
    amounts.resize(static_cast<size_t>(rows));
    for (auto& row : amounts) row.resize(static_cast<size_t>(cells));
}

// The amount text at (row, column) of the grid, or null outside the amounts as they are held.
template <class Grid>
auto* amountCell(Grid& amounts, int row, int column) {
    using Cell = std::conditional_t<std::is_const_v<Grid>, const std::string, std::string>;
    // The typed null gives both return statements the same pointer type, which the deduced return
    // type requires.
    Cell* none = nullptr;
    // Grid row 2, column 1 is amounts[0][0]. With 3 employees the totals row is grid row 5, held
    // in amounts[3].
    const int r = row - kHeadingRows, c = column - 1;
    if (r < 0 || c < 0 || r >= static_cast<int>(amounts.size())) return none;
    auto& cells = amounts[static_cast<size_t>(r)];
    return c < static_cast<int>(cells.size()) ? &cells[static_cast<size_t>(c)] : none;
}

}  // namespace

// ---- Money -------------------------------------------------------------------------------------

common::Fen amountOfText(const std::string& text) {
    const std::string t = rt::plainNumberText(text);
    if (t.empty()) return 0;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // otherwise turn a good amount into 0.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(t.c_str(), &end);
    // Text left over after the number makes the whole cell count as 0, not as its leading part.
    if (end == t.c_str() || *end != '\0' || errno == ERANGE) return 0;
    return common::toFen(value);
}

std::string amountText(common::Fen fen) { return common::fenText(fen); }

std::string moneyLabelText(common::Fen fen) {
    // The sign is taken off first because whole yuan lose it below 1: -5 分 divides to 0, and would
    // show no minus. Here it becomes 5, padded to "05", giving "-0.05".
    const bool negative = fen < 0;
    const common::Fen a = negative ? -fen : fen;
    std::string cents = std::to_string(a % 100);
    if (cents.size() < 2) cents.insert(0, "0");
    return (negative ? "-" : "") + std::to_string(a / 100) + "." + cents;
}

// ---- The sheet value -------------------------------------------------------------------------------

std::string SalarySheet::cellText(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return {};
    const int m = itemCount();
    if (row == 0) {
        if (column == 0) return kNameHeading;
        // Only the first column of each heading's span carries text. Net pay is tested before the
        // item headings, so a sheet without items shows it in column 1. With no earnings, column 1
        // gets the deductions heading instead.
        if (column == m + 1) return kNetPayHeading;
        if (column == earningCount + 1 && earningCount < m) return kDeductionsHeading;
        if (column == 1 && earningCount >= 1) return kEarningsHeading;
        return {};
    }
    if (row == 1) return column >= 1 && column <= m ? titles[static_cast<size_t>(column - 1)] : std::string();
    if (column == 0) return row == lastRow() ? std::string(kTotalsRowName) : names[static_cast<size_t>(row - kHeadingRows)];
    const std::string* cell = amountCell(amounts, row, column);
    return cell ? *cell : std::string();
}

common::Fen SalarySheet::amount(int row, int column) const {
    if (row < kHeadingRows || row > lastRow() || !isAmountColumn(column)) return 0;
    const std::string* cell = amountCell(amounts, row, column);
    return cell ? amountOfText(*cell) : 0;
}

bool SalarySheet::setCellText(int row, int column, const std::string& text) {
    if (row < kHeadingRows || row > lastRow()) return false;
    if (column == 0) {
        // The totals row has no entry in names; cellText supplies its label, so it cannot be
        // renamed.
        if (!isEmployeeRow(row)) return false;
        names[static_cast<size_t>(row - kHeadingRows)] = text;
        return true;
    }
    std::string* cell = isAmountColumn(column) ? amountCell(amounts, row, column) : nullptr;
    if (!cell) return false;
    *cell = text;
    return true;
}

std::vector<std::string> SalarySheet::rowTexts(int row) const {
    std::vector<std::string> out;
    for (int c = 0; c < columnCount(); ++c) out.push_back(cellText(row, c));
    return out;
}

// ---- Building and loading --------------------------------------------------------------------------

SalarySheet buildEmptySheet(const std::vector<std::string>& names, const std::vector<std::string>& titles,
                            int earningCount) {
    SalarySheet s;
    s.names = names;
    s.titles = titles;
    // A count that does not fit the titles is pulled into range: 9 with 5 items becomes 5, leaving
    // no deduction columns.
    s.earningCount = std::max(0, std::min(earningCount, s.itemCount()));
    // The extra row is the totals row and the extra cell the net pay: 3 employees and 5 items give
    // 4 rows of 6 cells. addEmployeeRow relies on that last row being there.
    shapeAmounts(s.amounts, s.employeeCount() + 1, s.itemCount() + 1);
    return s;
}

SalarySheet buildSheetFromAccountSet(const PayrollSetRecord& set) {
    std::vector<std::string> titles = set.earnings;
    titles.insert(titles.end(), set.deductions.begin(), set.deductions.end());
    return buildEmptySheet(set.members, titles, static_cast<int>(set.earnings.size()));
}

SalarySheet sheetFromRecord(const SalarySheetRecord& record) {
    // A split text that does not start with a number reads as 0, which makes every item a
    // deduction.
    SalarySheet s = buildEmptySheet(headerNames(record.header), headerTitles(record.header), std::atoi(common::trimSpaces(record.split).c_str()));
    const int cells = s.itemCount() + 1;
    std::vector<std::string> rows = record.body.empty() ? std::vector<std::string>{}
                                                        : common::splitItems(record.body, kRowSep);
    for (size_t r = 0; r < s.amounts.size() && r < rows.size(); ++r) {
        const std::vector<std::string> stored = common::splitItems(rows[r], kCellSep);
        for (int c = 0; c < cells && c < static_cast<int>(stored.size()); ++c)
            s.amounts[r][static_cast<size_t>(c)] = common::trimSpaces(stored[static_cast<size_t>(c)]);
    }
    s.fromRecord = true;
    // This overwrites the totals row copied from the body. Each employee's net pay stays as stored
    // and is not recomputed from the items.
    setColumnTotals(s);
    return s;
}

SheetLoad loadSalarySheet(rt::TableSession& session, const PayrollContext& ctx, const std::string& setName,
                          const std::string& year, const std::string& month) {
    SheetLoad load;
    if (setName.empty()) {
        load.result = common::RuleResult::failure(kNoSetForSheetMessage);
        return load;
    }
    const auto dated = [&](SalarySheet sheet) {
        sheet.year = year;
        sheet.month = std::atoi(common::trimSpaces(month).c_str());
        return sheet;
    };
    SalarySheetStore sheets(session, ctx.sheetsPath(), ctx.tablePassword);
    if (const auto stored = sheets.find(setName, year, month)) {
        load.sheet = dated(sheetFromRecord(*stored));
        return load;
    }
    // No sheet found and a failed read both come back empty; only the error text tells them apart.
    // Without this check a failed read would open a new blank sheet for a month that may already
    // be stored.
    if (!sheets.lastError().empty()) {
        load.result = common::RuleResult::failure(sheets.lastError(), common::NoticeIcon::Error);
        return load;
    }
    PayrollSetStore sets(session, ctx.setsPath(), ctx.tablePassword);
    const auto set = sets.find(setName);
    if (!set && !sets.lastError().empty()) {
        load.result = common::RuleResult::failure(sets.lastError(), common::NoticeIcon::Error);
        return load;
    }
    // A set name that is not stored leads to a sheet built from a record holding just that name,
    // not to a refusal.
    PayrollSetRecord empty;
    empty.name = setName;
    load.sheet = dated(buildSheetFromAccountSet(set ? *set : empty));
    return load;
}

// ---- Totals and labels -------------------------------------------------------------------------------

void recomputeRowTotal(SalarySheet& sheet, int row) {
    if (row < kHeadingRows || row > sheet.lastRow()) return;
    common::Fen total = 0;
    // The loop stops before the net pay column, so the old result is not added in. Earnings of
    // 3000 and 500 with a deduction of 200 give 300000 + 50000 - 20000 = 330000 分, written as
    // "3300".
    for (int c = 1; c < sheet.lastColumn(); ++c)
        total += sheet.isDeductionColumn(c) ? -sheet.amount(row, c) : sheet.amount(row, c);
    sheet.setCellText(row, sheet.lastColumn(), amountText(total));
}

void setColumnTotals(SalarySheet& sheet) {
    for (int c = 1; c <= sheet.lastColumn(); ++c) {
        common::Fen total = 0;
        // Only employee rows are read, so running this again gives the same totals. Empty cells
        // add 0.
        for (int r = kHeadingRows; r < sheet.lastRow(); ++r) total += sheet.amount(r, c);
        sheet.setCellText(sheet.lastRow(), c, amountText(total));
    }
}

void sheetChanged(SalarySheet& sheet, int row) {
    // The row comes first: the totals row sums the net pay column and would otherwise pick up the
    // old value.
    recomputeRowTotal(sheet, row);
    setColumnTotals(sheet);
}

std::string sheetCaption(const std::string& year, int month) {
    return year + "年" + std::to_string(month) + "月份工资表";
}

SheetTotals sheetTotals(const SalarySheet& sheet, int split) {
    SheetTotals t;
    const int last = sheet.lastRow();
    // With 5 items and a split of 3, columns 1 to 3 count as earnings and 4 to 5 as deductions.
    // Net pay is read from its own cell, not derived from these two sums.
    for (int c = 1; c < sheet.lastColumn(); ++c) (c <= split ? t.earnings : t.deductions) += sheet.amount(last, c);
    t.netPay = sheet.amount(last, sheet.lastColumn());
    return t;
}

SheetLabels sheetLabels(const SalarySheet& sheet, const std::string& year, int month) {
    SheetLabels l;
    l.caption = sheetCaption(year, month);
    l.headCount = std::to_string(sheet.employeeCount());
    const SheetTotals t = sheetTotals(sheet, sheet.earningCount);
    l.earnings = moneyLabelText(t.earnings);
    // Taken as a difference so that the three labels agree even where a stored net pay does not
    // match its items: 511250 - 490000 分 shows "212.50".
    l.deductions = moneyLabelText(t.earnings - t.netPay);
    l.netPay = moneyLabelText(t.netPay);
    return l;
}

// ---- Stored texts ------------------------------------------------------------------------------------

std::string sheetHeaderText(const std::vector<std::string>& names, const std::vector<std::string>& titles) {
    return joinBangList(names) + kRowSep + joinBangList(titles);
}

// Parts are counted from 1, in the order sheetHeaderText writes them: names, then titles.
std::vector<std::string> headerNames(const std::string& header) {
    return splitBangList(common::splitItem(header, 1, kRowSep));
}

std::vector<std::string> headerTitles(const std::string& header) {
    return splitBangList(common::splitItem(header, 2, kRowSep));
}

// The body holds no names. Its rows belong to the header's names by position alone, so both texts
// must come from the same state of the sheet.
std::string sheetBodyText(const SalarySheet& sheet) { return common::rowsToMatrixText(sheet.amounts, kRowSep, kCellSep); }

// ---- Rows ------------------------------------------------------------------------------------------------

common::RuleResult deleteRowRefusal(const SalarySheet& sheet, int row) {
    if (!sheet.isEmployeeRow(row)) return common::RuleResult::failure(kNoRowToDeleteMessage, common::NoticeIcon::Information);
    return common::RuleResult::success();
}

std::string deleteRowQuestion(const SalarySheet& sheet, int row) {
    return "将要删除" + sheet.cellText(row, 0) + "本月帐户，继续操作吗？";
}

common::RuleResult deleteSheetRow(SalarySheet& sheet, int row) {
    common::RuleResult refusal = deleteRowRefusal(sheet, row);
    if (!refusal) return refusal;
    // Both lists lose the same index, row 3 being index 1; otherwise later employees would take
    // over a neighbour's amounts. The other rows' net pay is unaffected, so the column totals are
    // all that needs redoing.
    const auto at = static_cast<size_t>(row - kHeadingRows);
    sheet.names.erase(sheet.names.begin() + static_cast<std::ptrdiff_t>(at));
    sheet.amounts.erase(sheet.amounts.begin() + static_cast<std::ptrdiff_t>(at));
    setColumnTotals(sheet);
    return common::RuleResult::success();
}

void addEmployeeRow(SalarySheet& sheet, const std::string& name) {
    sheet.names.push_back(name);
    // Inserting before the totals row matches the name added at the end: after 3 employees the new
    // one is index 3 in both lists, and the totals move to index 4.
    sheet.amounts.insert(sheet.amounts.end() - 1, std::vector<std::string>(static_cast<size_t>(sheet.itemCount() + 1)));
    setColumnTotals(sheet);
}

void clearSheetData(SalarySheet& sheet) {
    // Totals become empty texts too, not "0", since nothing is recomputed here.
    for (auto& row : sheet.amounts)
        for (auto& cell : row) cell.clear();
}

}  // namespace payroll
