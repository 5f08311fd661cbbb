#pragma once
// The payroll area's public core: the payroll folder's tables (the account sets and the saved
// salary sheets) with their stores, the module context, the account-set rules, and the salary
// sheet as a value with its loading, its saving and the month's payroll voucher; the column
// auto-fill, the payslips and the payroll statistics. No Qt.

#include "payroll/core/account_sets.h"
#include "payroll/core/payroll_context.h"
#include "payroll/core/payroll_statistics.h"
#include "payroll/core/payslips.h"
#include "payroll/core/salary_autofill.h"
#include "payroll/core/salary_save.h"
#include "payroll/core/salary_sheet.h"
#include "payroll/core/salary_voucher.h"
#include "payroll/core/tables.h"
