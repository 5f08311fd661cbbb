#pragma once
// The bill module's public core: what other areas' rules and stores may include. It gives the bill
// tables (registered for the template folder), the module a bill window runs on, the bill document
// and its posting (postBill), the held bills with an order's execution and its deposit (its row
// and its books on every road), and the kept bills' cleanup by period. Nothing here takes or
// returns a widget; the bill window, its entry and the slots through which it reaches the windows
// and routines that settle, print and post a bill are in bills/bills_windows.h.

#include "bills/core/bill_document.h"
#include "bills/core/bill_module_state.h"
#include "bills/core/entry/checkout_entry.h"
#include "bills/core/entry/held_bills.h"
#include "bills/core/kept_bill_cleanup.h"
#include "bills/core/posting/deposit_voucher.h"
#include "bills/core/posting/module_posting.h"
#include "bills/core/posting/held_bill_scan.h"
#include "bills/core/posting/order_deposit.h"
#include "bills/core/posting/post_bill.h"
#include "bills/core/posting/stock_posting.h"
#include "bills/core/posting/workflow_rules.h"
#include "bills/core/tables.h"
#include "common/core/module_context.h"
