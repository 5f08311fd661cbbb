/*
 * Moves held bills between their workflow states and works out how the held tables show and offer
 * them. A button caption is looked up as a transition; storeHeldBillState plans what an order's
 * deposit needs, then writes the new state and the deposit in one transaction. The row functions
 * turn stored records into table rows by state, and the pick functions decide which rows may be
 * opened and what the buttons then say. The workflow captions they put on buttons are the lookup
 * keys of the transitions, so both places must spell them alike.
 */
#include "bills/core/posting/workflow_rules.h"

#include <cmath>
#include <cstdlib>

#include "bills/core/entry/checkout_entry.h"
#include "bills/core/entry/document_types.h"
#include "bills/core/entry/held_bills.h"
#include "bills/core/posting/deposit_voucher.h"
#include "bills/core/posting/order_deposit.h"
#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/text_helpers.h"

namespace bills {

namespace {

using common::NoticeIcon;
using common::RuleResult;

// A held bill's number as a test, which the held bills' number key finds.
std::vector<rt::StoredTest> numberTests(const std::string& number) { return {rt::StoredTest::textIs(kHeldNumber, number)}; }

std::string dateOnly(const rt::DateTime& d) { return rt::dateText({d.year, d.month, d.day}); }

}  // namespace

// Matches the whole caption exactly. Captions such as 结账 and 直接入库 have no row and give nullopt,
// while 交库验收 and 重新提交 both lead to AwaitingAcceptance.
std::optional<WorkflowTransition> workflowTransition(const std::string& caption) {
    using S = HeldBillState;
    using K = HeldTableKind;
    static const WorkflowTransition kTransitions[] = {
        {"执行订货", S::OrderRunning, K::Orders, false, "", "", "", std::nullopt},
        {"交库验收", S::AwaitingAcceptance, K::Awaiting, false, "", "", "", HeldTable::Returned},
        {"重新提交", S::AwaitingAcceptance, K::Awaiting, false, "", "", "", HeldTable::Returned},
        {"申请退回", S::ReturnRequested, K::Returned, true, "请简要填写申请原因", "申请退回采购报库单", "自退",
         HeldTable::Awaiting},
        {"审验驳回", S::Rejected, K::Returned, true, "请简要填写驳回原因", "驳回采购报库单", "驳回",
         HeldTable::Awaiting},
    };
    for (const auto& t : kTransitions)
        if (t.caption == caption) return t;
    return std::nullopt;
}

// storeHeldBillState creates this folder from its own copy of the path, so the two must change
// together.
std::string workflowBackupPath() { return rt::dataRoot() + "\\bak\\xsk\\" + kHeldBillFile; }

// Returns the record as stored, or nullopt. A message in refusal means a rule turned the change
// down; if refusal is left untouched, the bill was not found or a step failed.
std::optional<HeldBillRecord> storeHeldBillState(BillModule& module, const HeldStateChange& change,
                                                 std::string* refusal) {
    rt::TableSession& s = module.session;
    const std::string& pw = module.context.billDbPassword;
    const std::string heldPath = module.state.heldBillTablePath;
    // Cleared first and set to 1 only after the transaction has succeeded, so every early return
    // leaves it at 0.
    module.state.billOperationOk = 0;
    auto refuse = [&](const std::string& message) -> std::optional<HeldBillRecord> {
        if (refusal) *refusal = message;
        return std::nullopt;
    };
    const bool order = isOrderType(change.orderType);
    // A deposit taken on any other type would be booked on an account no settlement takes it off.
    if (change.shown && !order && std::fabs(change.deposit) > 1e-7) return refuse(posting::kDepositOrderTypeMessage);

    common::TableStore<HeldBillRecord> held(s, heldPath, pw);
    const std::optional<HeldBillRecord> before = held.findPassing(numberTests(change.number));
    if (!before) return std::nullopt;
    // Every state after entry is an executed order's: its deposit row and its books follow the
    // deposit stored with the state, whichever step stores it. A later step that leaves the
    // deposit as it was changes neither (an order executed before deposits were booked keeps
    // waiting for its settlement to book it).
    const bool depositChanges = change.shown || common::toFen(change.deposit) != common::toFen(before->deposit);
    // Stays empty when the deposit needs no work, and then adds no files to the transaction. The
    // comparison above is in whole 分, so noise in the stored double does not count as a change.
    OrderDepositPlan deposit;
    if (order && change.state != HeldBillState::InEntry && depositChanges) {
        OrderDepositChange c;
        c.orderType = change.orderType;
        c.numberBefore = change.number;
        c.partyBefore = heldBillParty(*before);
        c.executed = true;
        // Judged by the state stored before this step: only a bill still in entry is being
        // executed for the first time.
        c.firstExecution = before->state == static_cast<int>(HeldBillState::InEntry);
        // Starts from the stored bill; the values shown in the window then replace party, date and
        // maker. The copy into c.after has to come after that.
        OrderDeposit after{change.number, c.partyBefore, common::toFen(change.deposit), before->date, std::nullopt};
        if (change.shown) {
            after.party = change.shown->party;
            after.date = change.shown->date;
            after.maker = change.shown->maker;
        }
        c.after = after;
        c.heldDate = before->date;
        // On the order's 开单日期, the one it is stored under, like every other booking of it.
        c.bookedOn = after.date.value_or(before->date);
        deposit = planOrderDeposit(s, depositPlacesOf(module, change.orderType), c);
        // A refused plan hands its message on, any other failure ends without one. The held bill
        // has not been written yet in either case.
        if (!deposit.result) return deposit.refused ? refuse(deposit.result.message()) : std::nullopt;
    }

    // The visible copy comes first: the transaction refuses file operations on its members.
    const std::string backup = workflowBackupPath();
    rt::createFolder(rt::dataRoot() + "\\bak\\xsk");
    // Copied before the change, so the backup holds the bills as they stood before this step, even
    // when the transaction then fails.
    rt::copyTableFiles(heldPath, backup);

    // The deposit's files join the held table as members, so that the state and the deposit are
    // stored together or not at all.
    std::vector<std::string> members{heldPath};
    members.insert(members.end(), deposit.files.begin(), deposit.files.end());
    std::optional<HeldBillRecord> stored;
    const bool ok = inOneTransaction(module, members, [&] {
        // Read again inside the transaction, so the record written back is the one that stands
        // now, not the earlier copy the plan was made from.
        auto record = held.findPassing(numberTests(change.number));
        if (!record) return false;
        record->state = static_cast<int>(change.state);
        record->deposit = change.deposit;
        // An empty reason keeps the opinion an earlier step left.
        if (!change.reason.empty()) record->opinion = change.reason;
        // Only an order takes over the window's header values; for other types just state, deposit
        // and opinion change.
        if (change.shown && order) {
            record->date = change.shown->date;
            record->party = change.shown->party;
            record->header = change.shown->headerText;
            record->expiry = change.shown->expiry;
        }
        if (held.replacePassing(numberTests(change.number), *record) < 1) return false;
        if (!carryOrderDeposit(s, deposit).ok) return false;
        stored = std::move(record);
        return true;
    });
    // The step may have filled stored before the transaction failed as a whole, so it counts only
    // together with ok.
    if (!ok) stored.reset();
    if (stored) module.state.billOperationOk = 1;
    return stored;
}

// Checks the deposit against the total first. A zero deposit books nothing, so the chart of
// accounts is looked at only for a non-zero one.
std::optional<RuleResult> orderExecutionRefusal(BillModule& module, int orderType, common::Fen deposit,
                                                common::Fen total) {
    if (auto refusal = depositOverTotalRefusal(deposit, total)) return refusal;
    if (deposit == 0) return std::nullopt;
    if (auto missing = posting::depositChartRefusal(module.session, module.context.billAcctFolder,
                                                    module.context.billDbPassword, orderType))
        return RuleResult::failure(*missing, NoticeIcon::Warning);
    return std::nullopt;
}

RuleResult heldBillResult(bool stored) {
    if (!stored) return RuleResult::failure(kProcessFailedMessage, NoticeIcon::Error);
    RuleResult r;
    r.notify(kProcessedMessage, NoticeIcon::Question);
    return r;
}

HeldTableRow orderTableRow(const HeldBillRecord& record) {
    HeldTableRow row;
    // An order held without an expiry date counts as in period, with no day count.
    const bool dated = !record.expiry.isNull() && !record.date.isNull();
    // Counted from the bill's own date to its expiry: ten days later gives 10 and InPeriod, the
    // same day 0 and still InPeriod, three days earlier -3 and Expired, shown as 3.
    const int days = dated ? rt::daysBetween(record.date, record.expiry) : 0;
    row.table = days < 0 ? HeldTable::Expired : HeldTable::InPeriod;
    row.cells = {record.number, dateOnly(record.date), dateOnly(record.expiry), rt::numberText(record.deposit),
                 dated ? std::to_string(std::abs(days)) : std::string()};
    return row;
}

HeldTableRow awaitingTableRow(const HeldBillRecord& record) {
    return {HeldTable::Awaiting, {record.number, record.party, dateOnly(record.date), "待审", ""}};
}

HeldTableRow returnedTableRow(const HeldBillRecord& record, const std::string& word, const std::string& opinion) {
    return {HeldTable::Returned, {record.number, record.party, dateOnly(record.date), word, opinion}};
}

namespace {
// The state is stored as a plain number; one that matches no tested state simply yields no row in
// the lists below.
bool stateIs(const HeldBillRecord& r, HeldBillState s) { return r.state == static_cast<int>(s); }
}  // namespace

std::vector<HeldTableRow> orderTableRows(const std::vector<HeldBillRecord>& records) {
    std::vector<HeldTableRow> rows;
    for (const auto& r : records)
        if (stateIs(r, HeldBillState::OrderRunning)) rows.push_back(orderTableRow(r));
    return rows;
}

std::vector<HeldTableRow> approvalTableRows(const std::vector<HeldBillRecord>& records) {
    std::vector<HeldTableRow> rows;
    for (const auto& r : records) {
        if (stateIs(r, HeldBillState::AwaitingAcceptance)) {
            HeldTableRow row = awaitingTableRow(r);
            // Fills the fifth cell, which awaitingTableRow leaves empty; the index relies on that
            // row having five cells.
            row.cells[4] = r.opinion;
            rows.push_back(row);
        } else if (stateIs(r, HeldBillState::ReturnRequested)) {
            rows.push_back(returnedTableRow(r, "申请退回", r.opinion));
        } else if (stateIs(r, HeldBillState::Rejected)) {
            rows.push_back(returnedTableRow(r, "不合格", r.opinion));
        }
    }
    return rows;
}

// The warehouse group can pick from the awaiting table alone, and only with directStockInAllowed;
// the other groups need that flag for the awaiting and returned tables but not for the order
// tables.
bool heldTablePickAllowed(BillGroup group, HeldTable table, bool directStockInAllowed) {
    switch (table) {
    case HeldTable::InPeriod:
    case HeldTable::Expired:
        return group != BillGroup::Warehouse;
    case HeldTable::Awaiting:
        return directStockInAllowed;
    case HeldTable::Returned:
        return directStockInAllowed && group != BillGroup::Warehouse;
    }
    return false;
}

// Sets only the captions that the table, group and type call for; the rest keep the defaults of
// PickCaptions.
PickCaptions heldTablePickCaptions(BillGroup group, HeldTable table, int type, bool directStockInAllowed) {
    PickCaptions c;
    const bool purchase = type == kPurchase || type == kPurchaseOrder;
    const auto handIn = [&] {
        c.action = "交库验收";
        c.main = directStockInAllowed ? "直接入库" : kButtonUnused;
    };
    const auto settleOrder = [&] {
        c.action = kButtonUnused;
        c.main = "结账";
    };
    switch (table) {
    case HeldTable::InPeriod:
        if (purchase) handIn();
        else if (type == kCustomerOrder) settleOrder();
        break;
    case HeldTable::Expired:
        // Narrower than the in-period case: here a plain kPurchase gets no captions of its own,
        // only a purchase order can still be handed in.
        if (type == kPurchaseOrder) handIn();
        else if (type == kCustomerOrder) settleOrder();
        break;
    case HeldTable::Awaiting:
        if (group == BillGroup::Purchases) {
            c.action = "申请退回";
        } else if (group == BillGroup::Warehouse) {
            c.action = "审验驳回";
            c.main = "开始入库";
        } else {
            c.action = kButtonUnused;
        }
        // Outside the sales group a bill awaiting acceptance can be neither changed nor removed
        // from here.
        if (group != BillGroup::Sales) c.goodsDetail = c.modify = c.remove = kButtonUnused;
        break;
    case HeldTable::Returned:
        // The group is asked before the type: the purchase side resubmits, while another group
        // looking at a purchase type gets the acceptance buttons.
        if (group == BillGroup::Purchases) {
            c.action = "重新提交";
        } else if (purchase) {
            c.action = "审验驳回";
            c.main = "开始入库";
        } else {
            c.action = kButtonUnused;
        }
        c.modify = "修改";
        c.remove = "删除";
        c.goodsDetail = "商品明细";
        break;
    }
    return c;
}

}  // namespace bills
