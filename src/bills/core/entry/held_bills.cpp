#include "bills/core/entry/held_bills.h"

namespace bills {

bool heldBillNumberTaken(BillModule&, const std::string&, const std::string&) { return false; }

}  // namespace bills
