#pragma once
// The ledger windows the accounting entry opens.

#include "accounting/ledgers/ui/detail_ledger_window.h"
#include "accounting/ledgers/ui/multi_column_ledger_window.h"
