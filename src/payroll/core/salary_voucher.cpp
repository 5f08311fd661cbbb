#include "payroll/core/salary_voucher.h"

#include "payroll/core/tables.h"

namespace payroll {

namespace {

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 31;
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

}  // namespace

std::string salaryVoucherSummary(const std::string& setName) { return "发放本月工资(" + setName + ")"; }

int salaryVoucherDay(int year, int month, const rt::DateTime& today) {
    return std::min(today.day, daysInMonth(year, month));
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
    debit.sourceTag = v.setName;
    debit.systemMade = true;

    accounting::VoucherLine credit = debit;
    credit.lineNo = 2;
    credit.firstLevel = kCashAccount;
    credit.posted = kCashAccount;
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
        common::TableUse use(session, storePath, password, why);
        if (!use) return fail(why);
        const auto isThisVoucher = [&](const rt::Row& row) {
            return row.integer(accounting::kYear) == voucher.year && row.integer(accounting::kMonth) == voucher.month &&
                   row.text(accounting::kSourceTag) == voucher.setName;
        };
        if (session.deleteWhere(isThisVoucher) < 0 || !session.pack()) return fail(session.lastError());
    }
    const auto number = accounting::nextVoucherNumber(session, storePath, password, voucher.year, voucher.month);
    if (!number) return fail(session.lastError());
    for (const accounting::VoucherLine& line : salaryVoucherLines(voucher, *number)) {
        std::string why;
        if (!appendLine(session, storePath, password, line, &why)) return fail(why.empty() ? session.lastError() : why);
    }
    return true;
}

}  // namespace payroll
