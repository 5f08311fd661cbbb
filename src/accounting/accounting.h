#pragma once
// The accounting area's public core: what other areas' rules and stores may include. It gives the
// tables of the books (the chart of accounts, the voucher store, the balance and allocation
// tables), the voucher line the cost allocation works on, the context the accounting windows work
// on, the preset chart and the voucher store's cleanup for data maintenance, and the books as the
// ledgers, statements, trial balance and year-end carry forward read them, so a run over every
// area can check that they agree. The entry that loads a window is in accounting/accounting_windows.h.

#include "accounting/core/account_files.h"
#include "accounting/core/accounting_context.h"
#include "accounting/core/chart_presets.h"
#include "accounting/core/sample_books.h"
#include "accounting/core/tables.h"
#include "accounting/core/voucher_cleanup.h"
#include "accounting/core/voucher_numbers.h"
#include "accounting/ledgers/core/cost_allocation.h"
#include "accounting/ledgers/core/detail_ledger.h"
#include "accounting/ledgers/core/first_level_ledger.h"
#include "accounting/ledgers/core/ledger_books.h"
#include "accounting/ledgers/core/year_end_carry.h"
#include "accounting/statements/core/auxiliary_reports.h"
#include "accounting/statements/core/statement_computation.h"
#include "accounting/statements/core/statement_template.h"
