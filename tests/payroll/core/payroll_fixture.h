#pragma once
// A payroll folder, an accounting folder with its voucher store and a work folder under a fresh
// data root, with the tables made empty and locked with the fixture's password.

#include <gtest/gtest.h>

#include "accounting/accounting.h"
#include "payroll/payroll.h"
#include "support/data_root_test.h"
#include "support/table_fixture.h"

namespace paytest {

inline constexpr const char* kPassword = "pw";

class PayrollFixture : public testsupport::DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        for (const char* folder : {"gzk", "hsk", "lsk", "rsk"}) ASSERT_TRUE(rt::createFolder(at(folder)));
        rt::TableSession s;
        testsupport::makeLockedTable(s, payroll::payrollSetTable().programPath(), payroll::payrollSetTable().fields,
                                     kPassword);
        testsupport::makeLockedTable(s, payroll::salarySheetTable().programPath(),
                                     payroll::salarySheetTable().fields, kPassword);
        testsupport::makeLockedTable(s, accounting::voucherLineTable().programPath(),
                                     accounting::voucherLineTable().fields, kPassword);
        ctx.hrFolder = "rsk";
        ctx.dataFolder = "gzk";
        ctx.accountingFolder = "hsk";
        ctx.commissionFolder = "tck";
        ctx.operatorName = "张会计";
        ctx.tablePassword = kPassword;
    }

    payroll::PayrollContext ctx;
};

}  // namespace paytest
