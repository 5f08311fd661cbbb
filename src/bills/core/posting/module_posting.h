#pragma once
// Where the bill module posts: the folders and files of its context and state.

#include "bills/core/bill_module_state.h"
#include "bills/core/posting/post_bill.h"

namespace bills {

posting::PostingPlaces postingPlacesOf(const BillModule& module);

}  // namespace bills
