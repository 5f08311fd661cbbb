#pragma once
// The start-up's share of the held bills: which held bill the bill window reopens, and reading a
// held bill back by its number.

#include <optional>
#include <string>

#include "bills/core/bill_module_state.h"
#include "bills/core/tables.h"

namespace bills {

// The newest held bill still in entry that belongs to the group (the purchase and warehouse
// groups share one table: purchase bills are those numbered CG or CD); "" when there is none.
std::string newestHeldBillInEntry(BillModule& module);

// The held bill with that number in the table at path; nullopt when there is none.
std::optional<HeldBillRecord> findHeldBill(BillModule& module, const std::string& path, const std::string& number);

// All held bills of a table in table order; empty when the table is missing.
std::vector<HeldBillRecord> listHeldBills(BillModule& module, const std::string& path);

}  // namespace bills
