#pragma once
// The accounting area's public face: the one header other areas include. It gives the tables of
// the books (the chart of accounts, the voucher store, the balance and allocation tables), the
// context the accounting windows work on, the preset chart, and the entry that loads a window.

#include "accounting/core/accounting_context.h"
#include "accounting/core/chart_presets.h"
#include "accounting/core/sample_books.h"
#include "accounting/core/tables.h"
#include "accounting/core/voucher_numbers.h"

namespace accounting {

// Window types of the accounting module that this area opens.
inline constexpr int kSettingsWindowType = 4;  // 会计设置

// Loads the accounting window of the type on accountingContext(), not modal, owned by the host
// window; true when the type is one of this area's windows, false (nothing opened) otherwise.
bool loadAccountingWindow(int type);

}  // namespace accounting
