#pragma once
// The cashier area's public core: the archives and work tables of the cashier shifts, the
// operations that fill them, the payee sums, the shift hand-over and the cash document list. No Qt.

#include "cashier/core/cash_doc_stats.h"
#include "cashier/core/cashier_tables.h"
#include "cashier/core/cashier_work.h"
#include "cashier/core/payee_summary.h"
#include "cashier/core/shift_handover.h"
