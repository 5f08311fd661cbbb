#pragma once
// What a cell of the salary sheet may take when the user types it. The stored sheet joins names
// and cells with "!" and "&", so a typed separator would split the name or cell when the month is
// read back and shift every cell after it; an amount is money to the 分.

#include <string>

#include "common/core/rule_result.h"
#include "payroll/core/salary_sheet.h"

namespace payroll {

// A name (column 0 of an employee row) without a separator, or an empty or money text in an
// amount column; the refusal names the column's title.
common::RuleResult checkSheetEdit(const SalarySheet& sheet, int column, const std::string& text);

}  // namespace payroll
