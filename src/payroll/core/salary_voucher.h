#pragma once
// The month's payroll voucher of an account set: two lines in the voucher store, the net pay
// debited to the set's accounts and credited to 现金, found and replaced through 工资结构.

#include <functional>
#include <string>
#include <vector>

#include "accounting/accounting.h"
#include "common/core/money.h"
#include "runtime/data/date_time.h"
#include "runtime/data/table_database.h"

namespace payroll {

inline constexpr const char* kCashAccount = "现金";

// What writes a voucher line; a test hands in one that fails to show that nothing stays written.
using VoucherLineAppender = std::function<bool(rt::TableSession&, const std::string& storePath,
                                               const std::string& password, const accounting::VoucherLine&,
                                               std::string* error)>;

struct SalaryVoucher {
    std::string setName;
    std::string firstLevel, detail;  // the set's accounts; an empty 总账科目 posts to 管理费用 / 工资
    int year = 0, month = 0, day = 0;
    common::Fen amount = 0;  // the sheet's total net pay
    std::string operatorName;
};

// "发放本月工资(" + set + ")".
std::string salaryVoucherSummary(const std::string& setName);
// The day of the voucher: today's day, clamped to the last day of the sheet's month.
int salaryVoucherDay(int year, int month, const rt::DateTime& today);
// The two lines of the voucher under that number.
std::vector<accounting::VoucherLine> salaryVoucherLines(const SalaryVoucher& voucher, int number);

// Replaces the set's voucher of that month: removes the system-made lines of that 年, 月 and 工资结构 and
// appends the two new lines under the month's next free number. Runs inside the caller's
// transaction; false, with the reason in *error, when a step failed (the caller rolls back).
bool postSalaryVoucher(rt::TableSession& session, const std::string& storePath, const std::string& password,
                       const SalaryVoucher& voucher, std::string* error = nullptr,
                       const VoucherLineAppender& appendLine = accounting::appendVoucherLine);

}  // namespace payroll
