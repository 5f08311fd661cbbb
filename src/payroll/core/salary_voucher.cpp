/*
 * Builds the two balancing lines of a set's payroll voucher and swaps them for the ones posted
 * earlier for the same month. The old lines are removed first, then a number is fetched, then both
 * new lines are appended under it. No transaction is opened here, so a failure midway leaves the
 * removal and perhaps one line pending until the caller rolls back.
 */
#include "payroll/core/salary_voucher.h"

#include <algorithm>

#include "payroll/core/tables.h"

namespace payroll {

std::string salaryVoucherSummary(const std::string& setName) { return "发放本月工资(" + setName + ")"; }

int salaryVoucherDay(int year, int month, const rt::DateTime& today) {
    // Only the day comes from today; on the 31st, a sheet for February 2025 is dated the 28th.
    return std::min(today.day, rt::daysInMonth(year, month));
}

std::vector<accounting::VoucherLine> salaryVoucherLines(const SalaryVoucher& v, int number) {
    const double amount = common::fenToYuan(v.amount);
    accounting::VoucherLine debit;
    debit.year = v.year;
    debit.month = v.month;
    debit.day = v.day;
    debit.number = number;
    debit.lineNo = 1;
    debit.columnKind = "假";
    debit.summary = salaryVoucherSummary(v.setName);
    // A set without a first-level account posts to the default pair, whatever detail it names.
    const bool ownAccounts = !v.firstLevel.empty();
    debit.firstLevel = ownAccounts ? v.firstLevel : kDefaultFirstLevel;
    debit.posted = debit.firstLevel;
    debit.detail = ownAccounts ? v.detail : kDefaultDetail;
    debit.debit = amount;
    debit.direction = "真";
    debit.extraAmount1 = amount;
    debit.extraAmount2 = amount;
    debit.maker = v.operatorName;
    // postSalaryVoucher removes old lines by this same set name, so a different tag would leave
    // them behind at the next save.
    debit.sourceTag = v.setName;
    debit.systemMade = true;

    // The copy shares date, number, summary and tag; a field set on the debit line reaches the
    // credit line unless it is reset below.
    accounting::VoucherLine credit = debit;
    credit.lineNo = 2;
    credit.firstLevel = kCashAccount;
    credit.posted = kCashAccount;
    // The copied detail belongs to the set's own account, not to cash.
    credit.detail.clear();
    credit.debit = 0;
    credit.credit = amount;
    return {debit, credit};
}

bool postSalaryVoucher(rt::TableSession& session, const std::string& storePath, const std::string& password,
                       const SalaryVoucher& voucher, std::string* error, const VoucherLineAppender& appendLine) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    {
        std::string why;
        if (!accounting::removeSourceVoucher(session, storePath, password, voucher.year, voucher.month, voucher.setName,
                                             &why))
            return fail(why);
    }
    const auto number = accounting::nextVoucherNumber(session, storePath, password, voucher.year, voucher.month);
    if (!number) return fail(session.lastError());
    for (const accounting::VoucherLine& line : salaryVoucherLines(voucher, *number)) {
        std::string why;
        // An appender may fail without giving a reason; the session's last error then stands in.
        if (!appendLine(session, storePath, password, line, &why)) return fail(why.empty() ? session.lastError() : why);
    }
    return true;
}

}  // namespace payroll
