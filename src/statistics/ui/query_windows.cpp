// The query windows of the statistics entry that have no window yet: each one's definition stands
// here until its window replaces it.

#include "statistics/statistics_windows.h"

namespace statistics {

void openReconciliationSummary(const StatisticsContext&) {}
void openFundDocQuery(const StatisticsContext&) {}

}  // namespace statistics
