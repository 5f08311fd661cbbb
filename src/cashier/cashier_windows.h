#pragma once
// The cashier area's public windows; only window code and the application include it: the shift
// hand-over window the statistics entry opens, and the cash document list that it and the
// collection history open for one payee.

#include <string>

#include "cashier/cashier.h"
#include "cashier/ui/cash_doc_stats_window.h"
#include "cashier/ui/collection_history_window.h"
#include "cashier/ui/shift_handover_window.h"

class QWidget;

namespace rt { class Grid; }

namespace cashier {

// Fills the payee grid (eight columns, header in row 0) with one row per payee who holds cash,
// from the work table; earlier data rows go first. A missing work table leaves the header alone.
void fillPayeeSummary(rt::Grid& grid, rt::TableSession& session, const std::string& workPath,
                      const std::string& password);

// Opens ShiftHandoverWindow on the module context, not modal and without an owner; returns it.
ShiftHandoverWindow* openShiftHandover(const common::ModuleContext& ctx);

// Opens CashDocStatsWindow for the context. The shift hand-over opens it modal without an owner
// (the call returns when it has closed, and returns null); the collection history opens it
// modeless, owned by its window (the call returns the window).
CashDocStatsWindow* openCashDocStats(const CashDocStatsContext& ctx, QWidget* owner, bool modal);

}  // namespace cashier
