/*
 * Judges typed text before it enters the sheet, without changing anything: names by their
 * separators, amounts by the shared money reader. It is given no row, so it cannot tell employee
 * rows from others.
 */
#include "payroll/core/sheet_edit.h"

#include "common/core/money.h"
#include "payroll/core/account_sets.h"

namespace payroll {

common::RuleResult checkSheetEdit(const SalarySheet& sheet, int column, const std::string& text) {
    if (column == 0) {
        if (hasListSeparator(text)) return common::RuleResult::failure(kIllegalNameMessage);
        return common::RuleResult::success();
    }
    if (!sheet.isAmountColumn(column)) return common::RuleResult::success();
    std::string title = sheet.cellText(1, column);
    // The net pay column has no item title, so its row 0 heading names it in the refusal.
    if (title.empty()) title = sheet.cellText(0, column);
    const common::MoneyReading money = common::readMoneyBox(text, title);
    if (!money) return common::RuleResult::failure(money.refusal);
    return common::RuleResult::success();
}

}  // namespace payroll
