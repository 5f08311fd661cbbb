/*
 * Copies the main context into the payroll's own settings, filling in default folders, and derives
 * the paths of tables and files from those folders on each call.
 */
#include "payroll/core/payroll_context.h"

#include "accounting/accounting.h"
#include "bills/bills.h"
#include "hr/hr.h"
#include "payroll/core/tables.h"

namespace payroll {

namespace {
std::string orDefault(const std::string& folder, const char* fallback) { return folder.empty() ? std::string(fallback) : folder; }
}  // namespace

std::string PayrollContext::setsPath() const { return payrollSetTable().pathIn(dataFolder); }
std::string PayrollContext::sheetsPath() const { return salarySheetTable().pathIn(dataFolder); }
std::string PayrollContext::settingsPath() const { return dataFolder + "\\" + kPayrollSettingsFile; }
std::string PayrollContext::voucherStorePath() const { return accounting::voucherLineTable().pathIn(accountingFolder); }
std::string PayrollContext::firstLevelAccountsPath() const {
    return accounting::firstLevelAccountTable().pathIn(accountingFolder);
}
// The month is not padded and no extension is added: set A, year 2024 and month 3 end in
// "A2024年3月". The set name goes in unchanged, so it must hold no path characters.
std::string PayrollContext::monthFilePath(const std::string& setName, const std::string& year, int month) const {
    return dataFolder + "\\" + setName + year + "年" + std::to_string(month) + "月";
}

PayrollContext payrollContextOf(const common::ModuleContext& ctx) {
    PayrollContext c;
    c.hrFolder = orDefault(ctx.hrFolder, hr::kHrFolder);
    c.dataFolder = orDefault(ctx.payrollFolder, kPayrollFolder);
    c.accountingFolder = orDefault(ctx.accountingFolder, accounting::kAccountingFolder);
    c.commissionFolder = orDefault(ctx.commissionFolder, bills::kCommissionFolder);
    c.operatorName = ctx.operatorName;
    // The password is taken once here; a later change in the main context does not reach this
    // copy.
    c.tablePassword = ctx.tablePassword();
    c.commissionEnabled = true;
    return c;
}

}  // namespace payroll
