#pragma once
// The payroll area's public windows; only window code and the application include it.

#include "common/core/module_context.h"
#include "payroll/payroll.h"

class QWidget;

namespace payroll {

// Takes the payroll context from the module context and opens the payroll window ("立店工资管理"),
// not modal; returns it. It deletes itself when closed.
QWidget* openPayrollModule(const common::ModuleContext& ctx);

}  // namespace payroll
