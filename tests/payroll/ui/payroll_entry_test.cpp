// The module entry opens the payroll window and makes the work folder the saves copy into.
#include <QWidget>
#include <gtest/gtest.h>

#include "common/core/module_context.h"
#include "payroll/payroll_windows.h"
#include "runtime/data/file_ops.h"
#include "support/data_root_test.h"

namespace {

class PayrollEntry : public testsupport::DataRootTest {};

TEST_F(PayrollEntry, OpensThePayrollWindowAndMakesTheWorkFolder) {
    common::ModuleContext ctx;
    QWidget* w = payroll::openPayrollModule(ctx);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), "立店工资管理");
    EXPECT_TRUE(rt::isFolder("lsk"));
    w->close();
}

}  // namespace
