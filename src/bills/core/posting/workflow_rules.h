#pragma once
// The approval workflow of held orders and purchases: which action the workflow button's caption
// names, the state change it stores (with an executed order's deposit row, in one transaction),
// the rows of the four held-bill tables of the bill window, and the captions a picked bill gets.

#include <optional>
#include <string>
#include <vector>

#include "bills/core/bill_module_state.h"
#include "bills/core/entry/held_bills.h"
#include "bills/core/tables.h"
#include "common/core/rule_result.h"

namespace bills {

// The four tables a held bill waits in, and the table kinds an action adds its row to.
enum class HeldTable : int { InPeriod, Expired, Awaiting, Returned };
enum class HeldTableKind : int { Orders = 1, Awaiting = 2, Returned = 3 };

// One row of the transition table: what a caption of button 0 does.
struct WorkflowTransition {
    std::string caption;
    HeldBillState newState = HeldBillState::InEntry;
    HeldTableKind kind = HeldTableKind::Orders;
    bool asksReason = false;
    std::string prompt, title;  // the reason's input box
    std::string stateWord;      // the 提示 of the row added at once (退回表格)
    // The table whose cursor row leaves after a stored action; nullopt: the history list entry.
    std::optional<HeldTable> rowRemovedFrom;
};

// The transition of a caption; nullopt for any other caption ("不可用" included).
std::optional<WorkflowTransition> workflowTransition(const std::string& caption);

// <run>\bak\xsk\lszdt.edb: the one copy of the held bills a workflow action takes first, for the
// sales as for the purchase and warehouse folders.
std::string workflowBackupPath();

// A state change of one held bill.
struct HeldStateChange {
    std::string number;
    HeldBillState state = HeldBillState::InEntry;
    double deposit = 0;   // 定金金额框
    std::string reason;   // the new 审核意见; empty keeps the stored one
    // The bill's type. An order's (客户订货, 采购订货) deposit follows every state change of the
    // executed order into its deposit row and the books; no other type takes a deposit.
    int orderType = 0;
    // An order's execution: its header as the window shows it. The held bill takes its date,
    // party, header text and expiry, and the deposit's row and voucher carry the same date and
    // party: one date for the held bill and its deposit, the one shown when executing.
    std::optional<HeldBillHeader> shown;
};

// Takes the backup copy, then stores 审核, 定金 and the reason in the bill's record (and, for an
// execution, the header shown) and brings an executed order's deposit row and its books to the
// deposit it now holds (order_deposit.h), all in one transaction. The stored record on success;
// nullopt when the bill is not held, the change is refused or a write failed, and then no table
// has changed. *refusal, when given, gets the message of a refusal: a deposit on a type other than
// the two orders, a number that holds another order's deposit, a chart that cannot book it. Sets
// billOperationOk.
std::optional<HeldBillRecord> storeHeldBillState(BillModule& module, const HeldStateChange& change,
                                                 std::string* refusal = nullptr);

// Why an order may not be executed with this deposit: one above the bill amount and freight, or
// one the unit's chart has no accounts to book on (the chart is read only for a deposit). nullopt
// when it may.
std::optional<common::RuleResult> orderExecutionRefusal(BillModule& module, int orderType, common::Fen deposit,
                                                        common::Fen total);

// "处理成功" (question icon) when stored, else "单据处理失败" (error icon).
common::RuleResult heldBillResult(bool stored);

// The texts of a held-bill table row from column 1 on (the serial is the table's to give).
struct HeldTableRow {
    HeldTable table = HeldTable::InPeriod;
    std::vector<std::string> cells;  // 单据编号 and the four columns after it
};
// An executed order: 期内表格 when its expiry is not before its own bill date, else 过期表格,
// with the days between them (their absolute value in 过期表格).
HeldTableRow orderTableRow(const HeldBillRecord& record);
HeldTableRow awaitingTableRow(const HeldBillRecord& record);
HeldTableRow returnedTableRow(const HeldBillRecord& record, const std::string& word, const std::string& opinion);

// The rows a refresh rebuilds from the held bills in table order: states 1 go to the order tables,
// 2 to 待验表格 ("待审"), 3 and 4 to 退回表格 ("申请退回", "不合格") with their stored opinion.
std::vector<HeldTableRow> orderTableRows(const std::vector<HeldBillRecord>& records);
std::vector<HeldTableRow> approvalTableRows(const std::vector<HeldBillRecord>& records);

// Whether a pick of a row of the table does anything in the group.
bool heldTablePickAllowed(BillGroup group, HeldTable table, bool directStockInAllowed);

// The captions a bill picked from a table gets; an unset caption stays as the load left it.
struct PickCaptions {
    std::optional<std::string> action, main, goodsDetail, modify, remove;  // buttons 0, 1, 3, 7, 8
};
PickCaptions heldTablePickCaptions(BillGroup group, HeldTable table, int billType, bool directStockInAllowed);

}  // namespace bills
