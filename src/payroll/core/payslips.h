#pragma once
// Payslips cut from a salary sheet: for every employee row, the two heading rows, the employee's
// row and a cut line, one below the other. The totals row gets no payslip.

#include <string>
#include <vector>

#include "common/core/matrix_text.h"
#include "payroll/core/salary_sheet.h"

namespace payroll {

inline constexpr const char* kPayslipCaption = "工资条打印";
inline constexpr const char* kPayslipPrintButton = "打印";
// Four "-", "裁剪线", 99 "-".
std::string payslipCutLine();

inline constexpr int kPayslipRows = 4;  // rows per employee

struct PayslipRow {
    std::vector<std::string> cells;
    bool bold = false;
    bool cutLine = false;  // all cells merged, the cut line in the first
    int sheetRow = -1;     // the sheet row the cells come from: the employee's row, -1 for the others
};

struct Payslips {
    int columns = 0;
    std::vector<PayslipRow> rows;
};

// From the texts of the whole sheet (its two heading rows, the employee rows and the totals row).
Payslips buildPayslips(const common::TextGrid& sheet);
// From the sheet value, as the payroll window shows it.
Payslips buildPayslips(const SalarySheet& sheet);

// The payslip grid's column widths: each column's share of the sheet's width, rounded to one
// place, of 97.5 % of the payslip grid's width, rounded down. A sheet of no width gives zeros.
std::vector<int> payslipColumnWidths(const std::vector<int>& sheetColumnWidths, int sheetWidth, int payslipWidth);

}  // namespace payroll
