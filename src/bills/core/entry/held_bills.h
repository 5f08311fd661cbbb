#pragma once
// The held bills of the bill folder: creating, renumbering, updating and deleting a held bill
// and the deposit row of an order.

#include <string>

#include "bills/core/bill_module_state.h"
#include "bills/core/tables.h"

namespace bills {

// True when a held bill of that number exists in the table at path.
bool heldBillNumberTaken(BillModule& module, const std::string& path, const std::string& number);

}  // namespace bills
