// What an order's deposit change reads of the reconciliation tables, which keep every row since
// the shop began (their archives above all): the rows of the order's number, found through the
// tables' number key.
#include <gtest/gtest.h>

#include <functional>

#include "bills/core/posting/held_bill_scan.h"
#include "bills/core/posting/order_deposit.h"
#include "bills/core/posting/posting_bill.h"
#include "bills_fixture.h"
#include "common/core/reconciliation.h"
#include "support/bill_shop_tables.h"
#include "support/query_plans.h"

namespace billstest {
namespace {

class OrderDepositReads : public BillsFixture {
protected:
    // A reconciliation table (made when missing, emptied else) of 300 rows of 10 under XD0 .. XD299,
    // with the rows `keep` takes, and after each hundredth row the copy `copy` makes of it, if any.
    void fillRows(const std::string& path, const std::function<bool(const common::ReconciliationRecord&)>& keep = {},
                  const std::function<bool(common::ReconciliationRecord&, int)>& copy = {}) {
        using Codec = common::RecordCodec<common::ReconciliationRecord>;
        if (!rt::exists(path)) makeTable(path, common::moneyInReconcileTable().fields);
        ASSERT_TRUE(fx_.open(path, password_)) << fx_.lastError();
        ASSERT_TRUE(fx_.empty() && fx_.pack());
        rt::TableBatch batch = fx_.batch();
        for (int i = 0; i < 300; ++i) {
            common::ReconciliationRecord r;
            r.date = {2026, 3, 1 + i % 28};
            r.docNo = "XD" + std::to_string(i);
            r.partner = "甲";
            r.payee = "A";
            r.cash = 10;
            if (!keep || keep(r)) ASSERT_TRUE(fx_.append(Codec::values(r)));
            if (copy && copy(r, i)) ASSERT_TRUE(fx_.append(Codec::values(r)));
        }
        ASSERT_TRUE(batch.commit());
        fx_.close(path);
    }
    // XD7's deposit of 20 on 甲, executed on 8 March.
    static bills::OrderDepositChange depositOfXD7() {
        bills::OrderDepositChange change;
        change.orderType = bills::kCustomerOrder;
        change.numberBefore = "XD7";
        change.executed = true;
        change.heldDate = change.bookedOn = {2026, 3, 8};
        change.after = bills::OrderDeposit{"XD7", "甲", 2000, std::nullopt, std::nullopt};
        return change;
    }
};

TEST_F(OrderDepositReads, TheOrdersRowsAreFoundThroughTheNumberKey) {
    const bills::DepositPlaces places =
        bills::depositPlacesIn(common::kReconcileFolder, bills::kCustomerOrder, "", password_, "操作员");
    const std::vector<std::string> tables{places.reconcilePath, places.archivePath, places.counterPath,
                                          places.counterArchivePath};
    for (const std::string& path : tables) fillRows(path);
    const bills::OrderDepositChange change = depositOfXD7();
    std::vector<rt::QueryPlan> plans = testsupport::queryPlansOf([&] {
        bills::planOrderDeposit(module_.session, places, change);
    });
    std::erase_if(plans, [&](const rt::QueryPlan& p) {
        return std::none_of(tables.begin(), tables.end(), [&](const std::string& t) { return p.file == rt::nativePath(t); });
    });
    EXPECT_GE(plans.size(), 4u);
    EXPECT_TRUE(testsupport::everyPlanSearches(plans, "key_", "f2=?")) << testsupport::shownPlans(plans);
}

// Carrying the change reads and rewrites the order's rows through the number key too: the first
// row under the number takes the deposit, the copies after it go, and no other row changes; so
// with the rows a hand-over archived (the rows since then carried) as without them.
TEST_F(OrderDepositReads, CarryingTheChangeRewritesTheOrdersRowsThroughTheNumberKey) {
    makeBooks();
    const bills::DepositPlaces places =
        bills::depositPlacesIn(common::kReconcileFolder, bills::kCustomerOrder,
                               testsupport::billShopContext().accountingFolder, password_, "操作员");
    const std::vector<std::string> tables{places.reconcilePath, places.archivePath, places.counterPath,
                                          places.counterArchivePath};
    using Codec = common::RecordCodec<common::ReconciliationRecord>;
    for (const bool handedOver : {false, true}) {
        SCOPED_TRACE(handedOver);
        for (const std::string& path : tables)
            fillRows(
                path,
                [&](const common::ReconciliationRecord& r) {
                    return path == places.reconcilePath || (handedOver && path == places.archivePath) || r.docNo != "XD7";
                },
                // Copies of the order's deposit row, later in the table.
                [&](common::ReconciliationRecord& r, int i) {
                    r.docNo = "XD7";
                    return path == places.reconcilePath && i % 100 == 99;
                });
        const bills::OrderDepositChange change = depositOfXD7();
        const bills::OrderDepositPlan plan = bills::planOrderDeposit(module_.session, places, change);
        ASSERT_TRUE(plan.result.ok) << plan.result.message();
        EXPECT_EQ(plan.countsSinceHandOver, handedOver);
        std::vector<rt::QueryPlan> plans = testsupport::queryPlansOf([&] {
            const common::RuleResult carried = bills::carryOrderDeposit(module_.session, plan);
            EXPECT_TRUE(carried.ok) << carried.message();
        });
        std::erase_if(plans, [&](const rt::QueryPlan& p) { return p.file != rt::nativePath(places.reconcilePath); });
        EXPECT_GE(plans.size(), 2u);
        EXPECT_TRUE(testsupport::everyPlanSearches(plans, "key_", "f2=?")) << testsupport::shownPlans(plans);

        ASSERT_TRUE(fx_.open(places.reconcilePath, password_));
        std::vector<double> under;
        int others = 0;
        fx_.countWhere([&](const rt::Row& row) {
            const common::ReconciliationRecord r = Codec::read(row);
            if (r.docNo == "XD7") under.push_back(r.cash);
            else ++others;
            return false;
        });
        fx_.close(places.reconcilePath);
        EXPECT_EQ(others, 299);
        // Without a hand-over the row holds the deposit; after one, what came since on top of it.
        EXPECT_EQ(under, handedOver ? std::vector<double>{10} : std::vector<double>{20});
    }
}

// A held bill the window opens by its number is found through the held bills' number key.
TEST_F(OrderDepositReads, AHeldBillIsFoundByItsNumberThroughTheKey) {
    const std::string path = bills::heldBillTableIn("xsk").programPath();
    if (!rt::exists(path)) makeTable(bills::heldBillTableIn("xsk"));
    ASSERT_TRUE(fx_.open(path, password_));
    {
        rt::TableBatch batch = fx_.batch();
        for (int i = 0; i < 300; ++i) {
            bills::HeldBillRecord r;
            r.number = "XS" + std::to_string(i);
            r.date = {2026, 3, 1 + i % 28};
            r.opinion = std::to_string(i);
            ASSERT_TRUE(fx_.append(common::RecordCodec<bills::HeldBillRecord>::values(r)));
        }
        ASSERT_TRUE(batch.commit());
    }
    fx_.close(path);
    std::optional<bills::HeldBillRecord> found, missing;
    bills::BillModule& m = fillModule(bills::BillGroup::Sales);
    const std::vector<rt::QueryPlan> plans = testsupport::queryPlansOf([&] {
        found = bills::findHeldBill(m, path, "XS150");
        missing = bills::findHeldBill(m, path, "XS1500");
    }, path);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->opinion, "150");
    EXPECT_FALSE(missing);
    ASSERT_EQ(plans.size(), 2u);
    EXPECT_TRUE(testsupport::everyPlanSearches(plans, "key_")) << testsupport::shownPlans(plans);
}

}  // namespace
}  // namespace billstest
