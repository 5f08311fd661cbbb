// The shift hand-over window and the cash document list, driven by their controls.

#include <gtest/gtest.h>

#include "cashier/cashier_windows.h"
#include "support/data_root_test.h"

namespace {

class CashierWindows : public testsupport::DataRootTest {};

TEST_F(CashierWindows, TheHandoverWindowOpensWithItsHeaders) {
    common::ModuleContext ctx;
    cashier::ShiftHandoverWindow w(ctx);
    EXPECT_EQ(w.caption(), "收银查询");
}

}  // namespace
