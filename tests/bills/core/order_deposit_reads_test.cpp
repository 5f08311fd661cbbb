// What an order's deposit change reads of the reconciliation tables, which keep every row since
// the shop began (their archives above all): the rows of the order's number, found through the
// tables' number key.
#include <gtest/gtest.h>

#include "bills/core/posting/order_deposit.h"
#include "bills/core/posting/posting_bill.h"
#include "bills_fixture.h"
#include "common/core/reconciliation.h"
#include "support/query_plans.h"

namespace billstest {
namespace {

class OrderDepositReads : public BillsFixture {};

TEST_F(OrderDepositReads, TheOrdersRowsAreFoundThroughTheNumberKey) {
    const bills::DepositPlaces places =
        bills::depositPlacesIn(common::kReconcileFolder, bills::kCustomerOrder, "", password_, "操作员");
    const std::vector<std::string> tables{places.reconcilePath, places.archivePath, places.counterPath,
                                          places.counterArchivePath};
    for (const std::string& path : tables) {
        if (!rt::exists(path)) makeTable(path, common::moneyInReconcileTable().fields);
        ASSERT_TRUE(fx_.open(path, password_)) << fx_.lastError();
        rt::TableBatch batch = fx_.batch();
        for (int i = 0; i < 300; ++i) {
            common::ReconciliationRecord r;
            r.date = {2026, 3, 1 + i % 28};
            r.docNo = "XD" + std::to_string(i);
            r.partner = "甲";
            r.payee = "A";
            r.cash = 10;
            ASSERT_TRUE(fx_.append(common::RecordCodec<common::ReconciliationRecord>::values(r)));
        }
        ASSERT_TRUE(batch.commit());
        fx_.close(path);
    }
    bills::OrderDepositChange change;
    change.orderType = bills::kCustomerOrder;
    change.numberBefore = "XD7";
    change.executed = true;
    change.heldDate = change.bookedOn = {2026, 3, 8};
    change.after = bills::OrderDeposit{"XD7", "甲", 2000, std::nullopt, std::nullopt};
    std::vector<rt::QueryPlan> plans = testsupport::queryPlansOf([&] {
        bills::planOrderDeposit(module_.session, places, change);
    });
    std::erase_if(plans, [&](const rt::QueryPlan& p) {
        return std::none_of(tables.begin(), tables.end(), [&](const std::string& t) { return p.file == rt::nativePath(t); });
    });
    EXPECT_GE(plans.size(), 4u);
    EXPECT_TRUE(testsupport::everyPlanSearches(plans, "key_", "f2=?")) << testsupport::shownPlans(plans);
}

}  // namespace
}  // namespace billstest
