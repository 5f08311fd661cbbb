// A new bill starts without the payment amounts of the bill loaded before it, so its receipt
// shows none of them.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <memory>

#include "bills/core/bills_fixture.h"
#include "bills/ui/entry/bill_window.h"

namespace billstest {
namespace {

class ReceiptAmountsReset : public BillsFixture {};

TEST_F(ReceiptAmountsReset, ResetClearsTheSixPaymentBoxes) {
    fillModule(bills::BillGroup::Sales);
    auto window = std::make_unique<bills::BillWindow>(module_);
    const char* const boxes[] = {"应收金额", "现收金额", "挂账金额", "储卡金额", "积分金额", "赠送金额"};
    for (const char* name : boxes) rt::find<QLineEdit>(window.get(), name)->setText("50");
    window->resetBillForm();
    for (const char* name : boxes) EXPECT_EQ(rt::find<QLineEdit>(window.get(), name)->text().toStdString(), "") << name;
}

}  // namespace
}  // namespace billstest
