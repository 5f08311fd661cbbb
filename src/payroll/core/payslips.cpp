/*
 * Turns a salary sheet's grid of texts into payslip rows and scales the sheet's column widths to
 * the payslip grid. The overload for a sheet value only collects its row texts and passes them on,
 * so the layout rules live in the text version alone.
 */
#include "payroll/core/payslips.h"

#include <cmath>

namespace payroll {

namespace {

// A cell outside the grid reads as empty, so short rows need no checks by the caller. The static
// string keeps the returned reference valid.
const std::string& cellAt(const common::TextGrid& g, std::size_t r, std::size_t c) {
    static const std::string empty;
    return r < g.size() && c < g[r].size() ? g[r][c] : empty;
}

}  // namespace

std::string payslipCutLine() { return "----裁剪线" + std::string(99, '-'); }

Payslips buildPayslips(const common::TextGrid& sheet) {
    Payslips out;
    const int rows = static_cast<int>(sheet.size());
    const std::size_t columns = sheet.empty() ? 0 : sheet.front().size();
    out.columns = static_cast<int>(columns);
    // Two heading rows and the totals row are not employees: 5 sheet rows give 2, read from rows 2
    // and 3 as k + 1. With 3 rows or fewer the loop never runs.
    const int employees = rows - 3;
    for (int k = 1; k <= employees; ++k) {
        PayslipRow headings{std::vector<std::string>(columns), true, false, -1};
        PayslipRow titles{std::vector<std::string>(columns), true, false, -1};
        PayslipRow data{std::vector<std::string>(columns), false, false, k + 1};
        PayslipRow cut{std::vector<std::string>(columns), false, true, -1};
        for (std::size_t c = 0; c < columns; ++c) {
            // The first and last columns stay blank here, because their heading comes down into
            // the titles row whenever sheet row 1 has no text for them.
            if (c != 0 && c + 1 != columns) headings.cells[c] = cellAt(sheet, 0, c);
            const std::string& title = cellAt(sheet, 1, c);
            titles.cells[c] = title.empty() ? cellAt(sheet, 0, c) : title;
            data.cells[c] = cellAt(sheet, static_cast<std::size_t>(k + 1), c);
        }
        if (columns > 0) cut.cells[0] = payslipCutLine();
        out.rows.push_back(std::move(headings));
        out.rows.push_back(std::move(titles));
        out.rows.push_back(std::move(data));
        out.rows.push_back(std::move(cut));
    }
    return out;
}

Payslips buildPayslips(const SalarySheet& sheet) {
    common::TextGrid texts;
    for (int r = 0; r < sheet.rowCount(); ++r) texts.push_back(sheet.rowTexts(r));
    return buildPayslips(texts);
}

std::vector<int> payslipColumnWidths(const std::vector<int>& sheetColumnWidths, int sheetWidth, int payslipWidth) {
    std::vector<int> widths(sheetColumnWidths.size(), 0);
    if (sheetWidth <= 0) return widths;
    // Integer arithmetic rounds down: a payslip width of 1000 leaves 975. A column of 120 in a
    // sheet of 800 has 1.5 tenths, rounded to 2, and gets 195.
    const int usable = payslipWidth * 975 / 1000;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        // The share to one place, in tenths, so that 0.05 rounds up as written.
        const long tenths = std::lround(static_cast<double>(sheetColumnWidths[i]) * 10.0 / sheetWidth);
        widths[i] = static_cast<int>(static_cast<long>(usable) * tenths / 10);
    }
    return widths;
}

}  // namespace payroll
