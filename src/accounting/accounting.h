#pragma once
// The accounting area's public core: what other areas' rules and stores may include. It gives the
// tables of the books (the chart of accounts, the voucher store, the balance and allocation
// tables), the voucher line the cost allocation works on, the context the accounting windows work
// on, the preset chart and the voucher store's cleanup for data maintenance. The entry that loads a
// window is in accounting/accounting_windows.h.

#include "accounting/core/account_files.h"
#include "accounting/core/accounting_context.h"
#include "accounting/core/chart_presets.h"
#include "accounting/core/sample_books.h"
#include "accounting/core/tables.h"
#include "accounting/core/voucher_cleanup.h"
#include "accounting/core/voucher_numbers.h"
#include "accounting/ledgers/core/cost_allocation.h"
