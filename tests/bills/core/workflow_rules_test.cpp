// The approval workflow: the action of each caption, the state change stored with an executed
// order's deposit row in one transaction, the rows of the four held-bill tables and the captions
// of a picked bill.
#include "bills/core/posting/workflow_rules.h"

#include <gtest/gtest.h>

#include "bills/core/entry/bill_settings.h"
#include "bills/core/entry/document_types.h"
#include "bills/core/entry/held_bills.h"
#include "bills/core/posting/held_bill_scan.h"
#include "bills_fixture.h"
#include "support/query_plans.h"

namespace billstest {
namespace {

using bills::BillGroup;
using bills::HeldBillRecord;
using bills::HeldBillState;
using bills::HeldTable;

// The state is the stored integer, not the enum: 1 is a running order, 2 awaits acceptance, 3 is a
// requested return and 4 a rejection, while 0 is a bill in none of these. A default expiry stands
// for a bill that has none.
HeldBillRecord held(const std::string& number, rt::DateTime date, rt::DateTime expiry = {}, int state = 0,
                    const std::string& opinion = "") {
    HeldBillRecord r;
    r.number = number;
    r.date = date;
    r.expiry = expiry;
    r.state = state;
    r.party = "甲公司";
    r.opinion = opinion;
    return r;
}

TEST(WorkflowTransitions, EachCaptionNamesItsStateTableAndReason) {
    struct Case {
        const char* caption;
        HeldBillState state;
        bills::HeldTableKind kind;
        bool asks;
        const char* word;
    };
    // Submitting and resubmitting share one state and table, so 交库验收 and 重新提交 differ in caption
    // alone. The two captions that lead to the returned table ask for a reason and carry a state
    // word; the others leave that word empty.
    const Case cases[] = {
        {"执行订货", HeldBillState::OrderRunning, bills::HeldTableKind::Orders, false, ""},
        {"交库验收", HeldBillState::AwaitingAcceptance, bills::HeldTableKind::Awaiting, false, ""},
        {"重新提交", HeldBillState::AwaitingAcceptance, bills::HeldTableKind::Awaiting, false, ""},
        {"申请退回", HeldBillState::ReturnRequested, bills::HeldTableKind::Returned, true, "自退"},
        {"审验驳回", HeldBillState::Rejected, bills::HeldTableKind::Returned, true, "驳回"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const auto t = bills::workflowTransition(c.caption);
        // The result is optional and is dereferenced below, so a missing transition must end the
        // test here.
        ASSERT_TRUE(t);
        EXPECT_EQ(t->newState, c.state);
        EXPECT_EQ(t->kind, c.kind);
        EXPECT_EQ(t->asksReason, c.asks);
        EXPECT_EQ(t->stateWord, c.word);
    }
    EXPECT_EQ(bills::workflowTransition("审验驳回")->prompt, "请简要填写驳回原因");
    EXPECT_EQ(bills::workflowTransition("申请退回")->title, "申请退回采购报库单");
    // Captions without a state change, the empty one included, must give no transition instead of
    // falling back to some default.
    for (const char* other : {"不可用", "结账", "直接入库", ""}) EXPECT_FALSE(bills::workflowTransition(other)) << other;
}

TEST(WorkflowTableRows, AnOrderGoesByItsExpiryAgainstItsOwnDate) {
    struct Case {
        rt::DateTime expiry;
        HeldTable table;
        const char* days;
    };
    // The days are the distance without a sign, and the table tells the side: an expiry on the
    // 20th against the 10th is 10 days left, one on the 8th is 2 days over. An expiry on the
    // bill's own day still counts as in period, with 0 days.
    const Case cases[] = {
        {{2026, 5, 20}, HeldTable::InPeriod, "10"},
        {{2026, 5, 8}, HeldTable::Expired, "2"},
        {{2026, 5, 10}, HeldTable::InPeriod, "0"},
    };
    for (const Case& c : cases) {
        // The time of 9:30 matters. Calendar days must be compared, because an expiry at midnight
        // of the 20th is less than ten full days after it, and one at midnight of the 10th already
        // lies before it.
        HeldBillRecord r = held("XD260510t1", {2026, 5, 10, 9, 30, 0}, c.expiry, 1);
        r.deposit = 50;
        const auto row = bills::orderTableRow(r);
        EXPECT_EQ(row.table, c.table);
        EXPECT_EQ(row.cells, (std::vector<std::string>{"XD260510t1", "2026年5月10日", rt::dateText(c.expiry), "50",
                                                       c.days}));
    }
}

TEST(WorkflowTableRows, ARefreshListsEachStateInItsTableWithItsWord) {
    const rt::DateTime d{2026, 3, 1};
    // One bill for each state from 0 to 4, plus a second running order that expired before its own
    // date. CG1, in state 0, must turn up in neither listing.
    const std::vector<HeldBillRecord> all = {
        held("CG1", d, {}, 0),       held("CD2", d, {2026, 3, 9}, 1), held("CG3", d, {}, 2, "急"),
        held("CG4", d, {}, 3, "错"), held("CG5", d, {}, 4, "坏"),      held("CD6", d, {2026, 2, 1}, 1),
    };
    const auto orders = bills::orderTableRows(all);
    // Only the two bills in state 1 are orders here, CD2 and CD6, and they keep their input order
    // although they go to different tables.
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].table, HeldTable::InPeriod);
    EXPECT_EQ(orders[1].table, HeldTable::Expired);
    const auto approval = bills::approvalTableRows(all);
    // States 2, 3 and 4 give one row each, in input order. Cell 3 holds the word for the state and
    // cell 4 the opinion.
    ASSERT_EQ(approval.size(), 3u);
    EXPECT_EQ(approval[0].table, HeldTable::Awaiting);
    EXPECT_EQ(approval[0].cells, (std::vector<std::string>{"CG3", "甲公司", "2026年3月1日", "待审", "急"}));
    EXPECT_EQ(approval[1].cells[3], "申请退回");
    EXPECT_EQ(approval[2].table, HeldTable::Returned);
    EXPECT_EQ(approval[2].cells[3], "不合格");
    EXPECT_EQ(approval[2].cells[4], "坏");
}

TEST(WorkflowPicks, GuardsFollowTheGroupAndDirectStockIn) {
    // The warehouse may pick from the awaiting table alone, which is where it accepts or rejects.
    EXPECT_FALSE(bills::heldTablePickAllowed(BillGroup::Warehouse, HeldTable::InPeriod, true));
    EXPECT_FALSE(bills::heldTablePickAllowed(BillGroup::Warehouse, HeldTable::Expired, true));
    EXPECT_FALSE(bills::heldTablePickAllowed(BillGroup::Warehouse, HeldTable::Returned, true));
    EXPECT_TRUE(bills::heldTablePickAllowed(BillGroup::Warehouse, HeldTable::Awaiting, true));
    // With direct stock-in off, the purchase group is kept out of the awaiting and returned tables
    // but can still pick an order in period.
    EXPECT_FALSE(bills::heldTablePickAllowed(BillGroup::Purchases, HeldTable::Awaiting, false));
    EXPECT_FALSE(bills::heldTablePickAllowed(BillGroup::Purchases, HeldTable::Returned, false));
    EXPECT_TRUE(bills::heldTablePickAllowed(BillGroup::Purchases, HeldTable::InPeriod, false));
}

TEST(WorkflowPicks, APickedBillOffersTheActionsOfItsStateAndGroup) {
    using bills::kButtonUnused;
    struct Case {
        BillGroup group;
        HeldTable table;
        int type;
        bool direct;
        std::optional<std::string> action, main, detail;
    };
    // An empty optional means the function names no caption for that button, which differs from
    // kButtonUnused, a caption it does return.
    const std::optional<std::string> none;
    // The first two rows differ only in the direct flag, which turns the main button from 直接入库 to
    // unused. The last two differ only in the type: in the returned table the sales group gets the
    // warehouse's captions for a purchase but an unused action for a retail bill.
    const Case cases[] = {
        {BillGroup::Purchases, HeldTable::InPeriod, bills::kPurchaseOrder, true, "交库验收", "直接入库", none},
        {BillGroup::Purchases, HeldTable::InPeriod, bills::kPurchaseOrder, false, "交库验收", kButtonUnused, none},
        {BillGroup::Sales, HeldTable::InPeriod, bills::kCustomerOrder, true, kButtonUnused, "结账", none},
        {BillGroup::Purchases, HeldTable::Expired, bills::kPurchase, true, none, none, none},
        {BillGroup::Sales, HeldTable::Expired, bills::kCustomerOrder, true, kButtonUnused, "结账", none},
        {BillGroup::Purchases, HeldTable::Awaiting, bills::kPurchase, true, "申请退回", none, kButtonUnused},
        {BillGroup::Warehouse, HeldTable::Awaiting, bills::kPurchase, true, "审验驳回", "开始入库", kButtonUnused},
        {BillGroup::Purchases, HeldTable::Returned, bills::kPurchase, true, "重新提交", none, "商品明细"},
        {BillGroup::Sales, HeldTable::Returned, bills::kPurchase, true, "审验驳回", "开始入库", "商品明细"},
        {BillGroup::Sales, HeldTable::Returned, bills::kRetail, true, kButtonUnused, none, "商品明细"},
    };
    int i = 0;
    for (const Case& c : cases) {
        // The cases have no name of their own, so the trace gives the zero-based row.
        SCOPED_TRACE(i++);
        const auto got = bills::heldTablePickCaptions(c.group, c.table, c.type, c.direct);
        EXPECT_EQ(got.action, c.action);
        EXPECT_EQ(got.main, c.main);
        EXPECT_EQ(got.goodsDetail, c.detail);
    }
}

// Gives the storing tests a filled module and reads the results back from the tables by path, so
// that they check what was written and not what the call returned.
class WorkflowStore : public BillsFixture {
protected:
    bills::BillModule& open(BillGroup group) {
        auto& m = fillModule(group);
        bills::loadBillSettings(m);
        // Set after the settings are loaded, to the year of the bills' dates used below.
        bills::setBillYear(m, "2026");
        return m;
    }
    // The tests index the result by the order in which they added the bills, so the first bill
    // added is expected at 0.
    std::vector<HeldBillRecord> heldIn(const std::string& path) {
        common::TableStore<HeldBillRecord> store(module_.session, path, password_);
        return store.list();
    }
    std::vector<common::ReconciliationRecord> rowsIn(const std::string& path) {
        common::TableStore<common::ReconciliationRecord> store(module_.session, path, password_);
        return store.list();
    }
    // Builds the change that executes a customer order. The deposit is in yuan here, whereas
    // orderExecutionRefusal takes cents, so 30 here matches 3000 there.
    bills::HeldStateChange executeWithDeposit(const std::string& number, double deposit) {
        bills::HeldStateChange c;
        c.number = number;
        c.state = HeldBillState::OrderRunning;
        c.deposit = deposit;
        bills::HeldBillHeader h;
        h.date = {2026, 5, 10};
        h.party = "甲公司";
        h.expiry = {2026, 5, 20};
        h.headerText = "2$甲公司$K01$主仓库$$张三$$1$401$2026年5月10日$$ ";
        h.maker = "张三";
        // The deposit goes into the shown header as well as the change itself, so the two agree as
        // they would for one bill.
        h.deposit = deposit;
        c.shown = h;
        // Decides which account the deposit waits on; the chart test overrides it for a purchase
        // order.
        c.orderType = bills::kCustomerOrder;
        return c;
    }
};

TEST_F(WorkflowStore, ExecutingAnOrderStoresItsStateAndOneDepositRowAndKeepsABackup) {
    auto& m = open(BillGroup::Sales);
    makeBooks();
    addHeldBill("xsk", held("XD260510t1", {2026, 5, 10}, {2026, 5, 20}));
    // A second held bill shows that the execution touches only the bill whose number it was given.
    addHeldBill("xsk", held("LS260510t2", {2026, 5, 10}));
    const auto stored = bills::storeHeldBillState(m, executeWithDeposit("XD260510t1", 80));
    ASSERT_TRUE(stored);
    EXPECT_EQ(m.state.billOperationOk, 1);
    EXPECT_EQ(stored->state, 1);
    EXPECT_TRUE(rt::exists(bills::workflowBackupPath()));
    // Executed again (a retry after a print failure, say): still the one row, rewritten.
    ASSERT_TRUE(bills::storeHeldBillState(m, executeWithDeposit("XD260510t1", 90)));
    const auto all = heldIn(m.state.heldBillTablePath);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].state, 1);
    // The retry replaces the deposit: 90, not 80 + 90 = 170.
    EXPECT_EQ(all[0].deposit, 90);
    EXPECT_EQ(all[1].state, 0);
    const auto rows = rowsIn(m.context.salesReconcilePath);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].docNo, "XD260510t1");
    EXPECT_EQ(rows[0].cash, 90);
    EXPECT_EQ(rows[0].partner, "甲公司");
    // The books hold what the row holds: 80 taken in at the first execution, 10 more at the retry.
    using Line = testsupport::BookedLine;
    EXPECT_EQ(bookedLines(), (std::vector<Line>{{"现金", "", 80, 0}, {"其他应付款", "定金", 0, 80},
                                                {"现金", "", 10, 0}, {"其他应付款", "定金", 0, 10}}));
}

// A deposit is booked on the unit's own chart; a chart without 现金 or the account the deposit
// waits on refuses the execution with a message naming the account, and nothing is written.
TEST_F(WorkflowStore, AChartWithoutTheDepositsAccountsRefusesTheExecution) {
    struct Case {
        int orderType;
        std::vector<std::string> chart;
        const char* message;
    };
    // A customer's deposit waits on 其他应付款 and one paid to a supplier on 其他应收款, so each of the
    // first two charts holds the other's account and lacks the needed one. The third lacks 现金,
    // which either kind needs.
    const Case cases[] = {
        {bills::kCustomerOrder, {"现金", "其他应收款"}, "会计科目中缺少其他应付款，订金无法记账"},
        {bills::kPurchaseOrder, {"现金", "其他应付款"}, "会计科目中缺少其他应收款，订金无法记账"},
        {bills::kCustomerOrder, {"其他应付款"}, "会计科目中缺少现金，订金无法记账"},
    };
    auto& m = open(BillGroup::Sales);
    addHeldBill("xsk", held("XD260510t1", {2026, 5, 10}, {2026, 5, 20}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        makeBooks(c.chart);
        auto change = executeWithDeposit("XD260510t1", 30);
        change.orderType = c.orderType;
        std::string refusal;
        EXPECT_FALSE(bills::storeHeldBillState(m, change, &refusal));
        EXPECT_EQ(refusal, c.message);
        // The same refusal can be had without storing anything. Deposit and total are both 3000,
        // which passes the check against the total, so the chart alone is the cause.
        const auto reason = bills::orderExecutionRefusal(m, c.orderType, 3000, 3000);
        ASSERT_TRUE(reason);
        EXPECT_EQ(reason->message(), c.message);
        EXPECT_EQ(m.state.billOperationOk, 0);
        // After the refusal the state, the deposit row and the vouchers must all be as before,
        // which the next lines check one by one.
        EXPECT_EQ(heldIn(m.state.heldBillTablePath).at(0).state, 0);
        EXPECT_TRUE(rowsIn(m.context.salesReconcilePath).empty());
        EXPECT_TRUE(bookedLines().empty());
        // The next round builds the books again with another chart, so both sessions let go of
        // their tables first.
        m.session.closeAll();
        fx_.closeAll();
    }
    // Without a deposit nothing is booked, so the chart is not asked.
    EXPECT_FALSE(bills::orderExecutionRefusal(m, bills::kCustomerOrder, 0, 3000));
}

// A deposit above the bill amount and freight is refused at execution (and at checkout) before the
// chart is read; one equal to it pays the whole bill.
TEST_F(WorkflowStore, ADepositAboveTheBillIsRefused) {
    auto& m = open(BillGroup::Sales);
    makeBooks();
    // The amounts are cents: a deposit of 100.00 against a bill of 22.50. The books are complete
    // here, so the chart cannot be what refuses.
    const auto over = bills::orderExecutionRefusal(m, bills::kCustomerOrder, 10000, 2250);
    ASSERT_TRUE(over);
    EXPECT_EQ(over->message(), "订金不能超过单据金额（小计加运费），请修改订金");
    EXPECT_FALSE(bills::orderExecutionRefusal(m, bills::kCustomerOrder, 2250, 2250));
    // The limit itself is allowed, even at zero: 0 against 0 passes and a single cent against 0
    // does not.
    EXPECT_FALSE(bills::depositOverTotalRefusal(0, 0));
    EXPECT_TRUE(bills::depositOverTotalRefusal(1, 0));
}

TEST_F(WorkflowStore, AFailedDepositWriteLeavesTheStateAsItWas) {
    auto& m = open(BillGroup::Sales);
    makeBooks();
    addHeldBill("xsk", held("XD260510t1", {2026, 5, 10}, {2026, 5, 20}));
    // The deposit row has no table to go into.
    auto change = executeWithDeposit("XD260510t1", 80);
    // Removing the table makes the deposit write fail, and the state change must then go with it.
    // If the two were stored apart, the order would count as running with no record of its
    // deposit.
    ASSERT_TRUE(rt::deleteFile(m.context.salesReconcilePath));
    EXPECT_FALSE(bills::storeHeldBillState(m, change));
    EXPECT_EQ(m.state.billOperationOk, 0);
    EXPECT_EQ(heldIn(m.state.heldBillTablePath).at(0).state, 0);
    // The books must not keep a deposit whose row was never stored.
    EXPECT_TRUE(bookedLines().empty());
    EXPECT_EQ(bills::heldBillResult(false).message(), "单据处理失败");
    EXPECT_EQ(bills::heldBillResult(true).message(), "处理成功");
}

TEST_F(WorkflowStore, AnUnknownNumberStoresNothing) {
    auto& m = open(BillGroup::Purchases);
    addHeldBill("cgk", held("CG260301t1", {2026, 3, 1}));
    bills::HeldStateChange c;
    // Differs from the stored number in its last digit only, so a loose match on the number would
    // be caught.
    c.number = "CG260301t9";
    c.state = HeldBillState::AwaitingAcceptance;
    EXPECT_FALSE(bills::storeHeldBillState(m, c));
    EXPECT_EQ(m.state.billOperationOk, 0);
    // The one bill present stays in state 0: a number that is not found neither changes another
    // bill nor adds one.
    EXPECT_EQ(heldIn(m.state.heldBillTablePath).at(0).state, 0);
}

// A state stored among many held bills reaches the bill through the held bills' number key.
TEST_F(WorkflowStore, AStateIsStoredThroughTheNumberKey) {
    auto& m = open(BillGroup::Warehouse);
    // Bill RKi is added at position i, so RK150 can be checked at index 150 below.
    for (int i = 0; i < 200; ++i) addHeldBill("cgk", held("RK" + std::to_string(i), {2026, 3, 1}));
    bills::HeldStateChange c;
    c.number = "RK150";
    c.state = HeldBillState::Rejected;
    c.reason = "数量不符";
    bool stored = false;
    // The store runs inside the lambda so that the plans of its queries on the held-bill table are
    // collected. The result alone would not show a slow lookup, since a scan of all 200 bills
    // would find the same one.
    const std::vector<rt::QueryPlan> plans = testsupport::queryPlansOf(
        [&] { stored = bills::storeHeldBillState(m, c).has_value(); }, m.state.heldBillTablePath);
    ASSERT_TRUE(stored);
    const auto all = heldIn(m.state.heldBillTablePath);
    EXPECT_EQ(all[150].opinion, "数量不符");
    // The neighbour's opinion must stay empty, which shows that the reason reached one bill only.
    EXPECT_EQ(all[149].opinion, "");
    // It is found before and inside the write, rewritten, and looked past for another of its number.
    ASSERT_EQ(plans.size(), 4u) << testsupport::shownPlans(plans);
    EXPECT_TRUE(testsupport::everyPlanSearches(plans, "key_")) << testsupport::shownPlans(plans);
}

TEST_F(WorkflowStore, ARejectionKeepsTheStoredOpinionWhenNoReasonIsGiven) {
    auto& m = open(BillGroup::Warehouse);
    addHeldBill("cgk", held("RK260301t1", {2026, 3, 1}, {}, 2, "先前意见"));
    addHeldBill("cgk", held("RK260301t2", {2026, 3, 1}, {}, 2, "先前意见"));
    // The reason is left empty for the first bill. The same change is then used again for the
    // second, with a new number and a reason.
    bills::HeldStateChange c;
    c.number = "RK260301t1";
    c.state = HeldBillState::Rejected;
    ASSERT_TRUE(bills::storeHeldBillState(m, c));
    c.number = "RK260301t2";
    c.reason = "数量不符";
    ASSERT_TRUE(bills::storeHeldBillState(m, c));
    const auto all = heldIn(m.state.heldBillTablePath);
    // The state moves from 2 to 4 even without a reason; only the opinion is kept. A given reason
    // replaces the old text and is not appended to it.
    EXPECT_EQ(all[0].state, 4);
    EXPECT_EQ(all[0].opinion, "先前意见");
    EXPECT_EQ(all[1].opinion, "数量不符");
}

// The type a held bill loads as comes from its number's code, whatever list position its header
// kept; the position is read, in the loading window's list, only for a number without a code.
TEST(HeldBillType, TheNumbersCodeWinsOverTheStoredListPosition) {
    // The lookup needs no stored data, just the type table and the bounds of the window's list, so
    // a bare state will do.
    bills::BillModuleState s;
    s.documentTypeTable = bills::buildDocumentTypeTable();
    struct Case {
        int first, last;  // the loading window's list
        const char* number;
        const char* position;
        int type;
    };
    // Positions count from 0 within the window's own list, so the same position means different
    // types in different windows: 0 in the list from 8 to 12 is kStockIn, while 1 in the list from
    // 5 to 7 is kPurchaseOrder. That list has three entries, so position 3 lies outside it and
    // gives 0, meaning no type, as does -1.
    const Case cases[] = {
        {8, 12, "CD260510t1", "1", bills::kPurchaseOrder},   // not 入库退货 of the warehouse list
        {8, 12, "CG260510t1", "0", bills::kPurchase},        // not 商品入库
        {6, 7, "CD260510t1", "1", bills::kPurchaseOrder},    // a shorter purchase list
        {1, 4, "XD260510t1", "", bills::kCustomerOrder},     // a header that kept no position
        {5, 7, "260510t1", "1", bills::kPurchaseOrder},      // no code: the list position
        {8, 12, "260510t1", "0", bills::kStockIn},
        {5, 7, "260510t1", "3", 0},                          // past the list's end
        {5, 7, "x", "-1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " at " + c.position);
        // The bounds change with each case while the type table stays, as when the same bill is
        // loaded from different windows.
        s.firstAllowedBillType = c.first;
        s.lastAllowedBillType = c.last;
        EXPECT_EQ(bills::heldBillType(s, c.number, c.position), c.type);
    }
}

}  // namespace
}  // namespace billstest
