#pragma once
// The start-up's share of the held bills: which held bill the bill window reopens, and reading a
// held bill back by its number.

#include <optional>
#include <string>

#include "bills/core/bill_module_state.h"
#include "bills/core/tables.h"
#include "common/core/module_context.h"
#include "common/core/rule_result.h"

namespace bills {

// The newest held bill still in entry that belongs to the group (the purchase and warehouse
// groups share one table: purchase bills are those numbered CG or CD); "" when there is none, or,
// with *error set, when the table is there but cannot be read.
std::string newestHeldBillInEntry(BillModule& module, std::string* error = nullptr);

// The held bill with that number in the table at path; nullopt when there is none.
std::optional<HeldBillRecord> findHeldBill(BillModule& module, const std::string& path, const std::string& number);

// All held bills of a table in table order; empty when the table is missing. One that is there but
// cannot be read gives none with *error set (common::damagedTableMessage for a damaged one), so
// that it is not taken for a table without held bills.
std::vector<HeldBillRecord> listHeldBills(BillModule& module, const std::string& path, std::string* error = nullptr);

// A held bill that holds nothing anyone entered: no line, no party chosen (none, or the walk-in
// 默认 without a code), no deposit, still in entry.
// The goods detail saves the header before it opens, so a detail left without a line leaves one.
bool isEmptyHeldBill(const HeldBillRecord& record);

// Removes the held bill with that number when it is empty (isEmptyHeldBill), so that the bill
// window, which reopens the newest bill in entry, does not open on it again and again. Anything
// else is left as it is; a table that cannot be read or written fails with its message.
common::RuleResult removeEmptyHeldBill(BillModule& module, const std::string& number);

// The numbers of the shop's held bills (of the sales and the purchase folder, which the warehouse
// bills share) holding a line of the goods or a kit line one of whose components it is: a delete
// of the goods names them, since none of them could be posted afterwards. A table that is missing
// or cannot be read gives none.
std::vector<std::string> heldBillsWithGoods(rt::TableSession& session, const common::ModuleContext& ctx,
                                            const std::string& password, const std::string& goodsCode);

// The type a held bill is loaded as: the one its number's type code names, whichever group's
// window held it and whichever loads it. Field 1 of the header text (positionField) is the type's
// position in the type list of the window that held it; the groups list different types (1 is
// 采购订货 in the purchase list, 入库退货 in the warehouse list), so it names the type only for a
// number that begins with no type code, read in the loading window's list. 0 when neither names
// a type.
int heldBillType(const BillModuleState& state, const std::string& number, const std::string& positionField);

}  // namespace bills
