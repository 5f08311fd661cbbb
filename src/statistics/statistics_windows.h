#pragma once
// The statistics area's public windows; only window code and the application include it: the
// launcher of the statistics module and the goods statistics window with its navigation panel.

#include "common/core/module_context.h"
#include "statistics/statistics.h"
#include "statistics/ui/fund_doc_query_window.h"
#include "statistics/ui/goods_statistics_window.h"
#include "statistics/ui/reconciliation_summary_window.h"
#include "statistics/ui/statistics_panel_window.h"

namespace statistics {

// The statistics module's launcher. type 1 sales and 2 purchase goods statistics, 3 commission
// and 4 business add-on statistics (both windows of the commission module); any other type with
// kind 1 the reconciliation-note summary, 2 the collection history, 3 the fund document query, 4
// the shift hand-over. Any other combination opens nothing.
void openStatisticsModule(const common::ModuleContext& ctx, int type, int kind);

// Opens the goods statistics window of a group with its panel, not modal; returns the window.
GoodsStatisticsWindow* openGoodsStatistics(const StatisticsContext& ctx);

// The query windows of the entry (kinds 1 and 3), each opened on its own copy of the context.
void openReconciliationSummary(const StatisticsContext& ctx);
void openFundDocQuery(const StatisticsContext& ctx);

}  // namespace statistics
