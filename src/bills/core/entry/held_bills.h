#pragma once
// Held bills: a bill lives as one record of lszdt.edb in its bill folder from the first save of
// its header until it is posted. These rules create, renumber, update and delete that record
// and keep an order's deposit row in step with it. A number is never given to two bills: the
// held and the kept bills of the folder are searched before one is written.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bills/core/bill_module_state.h"
#include "bills/core/tables.h"
#include "common/core/money.h"
#include "common/core/reconciliation.h"
#include "common/core/rule_result.h"
#include "runtime/data/date_time.h"

namespace bills {

inline constexpr const char* kNumberRefusedMessage = "单据编号重复或保存错误";
inline constexpr const char* kCheckoutNumberMessage = "没有单据编号或编号重复。";
inline constexpr const char* kHeldSaveFailedMessage = "数据保存失败";
inline constexpr const char* kDeleteConfirmMessage = "即将删除单据，请确认";
inline constexpr const char* kProcessedMessage = "处理成功";
inline constexpr const char* kProcessFailedMessage = "单据处理失败";

// The two numbers the bill window shows: the current held bill's (正在编辑单据框, "" for none)
// and the header cell's (基本表 (0, 3)), which the operator may type.
struct BillNumberCells {
    std::string held, shown;
};

// The year, month and day texts of the bill date as the window shows them.
struct BillDateTexts {
    std::string year, month, day;
};

// The first value of the bill's header or lines that billTextRefusal refuses, under the label its
// window shows: the held bill's header and line texts are joined from them with nothing escaped.
std::optional<std::string> billDocumentTextRefusal(const BillDocument& bill);

// What a held-bill write takes from the window.
struct HeldBillHeader {
    rt::DateTime date;        // 基本表 (0, 5)
    std::string party;        // 基本表 (1, 1)
    rt::DateTime expiry;      // 基本表 (1, 5): orders only
    double deposit = 0;       // 定金金额框: orders only
    std::string headerText;   // the header text 基本
    std::string maker;        // 窗底表 (1, 5), written into the deposit row
    // Why the texts above may not be held (billDocumentTextRefusal): every write refuses them.
    std::optional<std::string> textRefusal;
};

// The header values a held-bill write takes of the bill document.
HeldBillHeader heldBillHeaderOf(const BillDocument& bill);

// The tables a bill number must be unique in: the folder's held bills and this year's kept bills.
std::vector<std::string> billNumberTables(const BillModule& module);

// A new number for the bill date: the type code, yymmdd and the next sequence over the held and
// kept bills of the date. nullopt when a table cannot be read.
std::optional<std::string> newBillNumber(BillModule& module, const std::string& typeCode, const BillDateTexts& date,
                                         const rt::DateTime& billDate);

// The number checkout uses, written into cells.shown. Fails with "没有单据编号或编号重复。" when a
// typed number is taken.
common::RuleResult ensureBillNumber(BillModule& module, BillNumberCells& cells, const std::string& typeCode,
                                    const BillDateTexts& date, const rt::DateTime& billDate);

// Saves the header as the current held bill (a new one, or the current one under a new hand
// number). On success both cells hold the number. Fails with "单据编号重复或保存错误".
common::RuleResult saveHeaderAsHeldBill(BillModule& module, BillNumberCells& cells, const HeldBillHeader& header,
                                        const std::string& typeCode, const BillDateTexts& date);

// Writes the header and the line text into the current held bill, under the number of the header
// cell when the operator changed it (refused when another bill has that number). An order takes
// its party too, and an executed order's deposit row and its books follow its deposit, party and
// number in the same transaction (order_deposit.h); a refusal of that (a chart that cannot book
// the deposit, a number holding another order's deposit) writes nothing.
common::RuleResult updateHeldBill(BillModule& module, BillNumberCells& cells, const HeldBillHeader& header,
                                  const std::string& contentText);

// What 修改 of an order refuses before anything is written: a deposit above the bill amount and
// freight (total), and, once the order is executed, one the unit's chart cannot book. nullopt
// for any other bill, and when it may be written.
std::optional<common::RuleResult> heldBillModifyRefusal(BillModule& module, const std::string& heldNumber,
                                                        common::Fen deposit, common::Fen total);

// Deletes the held bill and, for an order, its deposit rows, giving back what the books hold of
// its deposit, all or nothing.
common::RuleResult deleteBill(BillModule& module, const std::string& number);

// The party of a held bill: the one its header text names, which a loaded bill shows and posts;
// 单位名 for a record without a header text.
std::string heldBillParty(const HeldBillRecord& record);

// Opens the members (those not open yet: the transaction may not open a table), runs `write` in
// one transaction over them and closes what it opened. False when a member cannot be opened, the
// transaction does not start, `write` fails or the commit does; then nothing has changed.
bool inOneTransaction(BillModule& module, const std::vector<std::string>& members,
                      const std::function<bool()>& write);

// The deposit row of an order: the ten values a bill writes.
common::ReconciliationRecord depositRow(const std::string& number, const HeldBillHeader& header);

}  // namespace bills
