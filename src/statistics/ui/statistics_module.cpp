/*
 * Opens a statistics window chosen by two numbers: a known type decides alone, and kind counts
 * when type matches none. Goods statistics, the reconciliation summary and the fund documents open
 * on a context built from the module; the other windows go to the module's dialogs, and nothing
 * happens without them.
 */
#include "common/ui/shared_dialogs.h"
#include "statistics/statistics_windows.h"

namespace statistics {

namespace {

enum Type { kSales = 1, kPurchases = 2, kCommission = 3, kAddOn = 4 };
enum Kind { kReconciliation = 1, kCollectionHistory = 2, kFundDocs = 3, kShiftHandover = 4 };

}  // namespace

// The window deletes itself on closing, so the returned pointer is good until then.
GoodsStatisticsWindow* openGoodsStatistics(const StatisticsContext& ctx) {
    auto* w = new GoodsStatisticsWindow(ctx);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->loadWindow(nullptr, false);
    w->maximise();
    return w;
}

void openStatisticsModule(const common::ModuleContext& module, int type, int kind) {
    StatisticsContext ctx = statisticsContext(module);
    switch (type) {
        case kSales:
        case kPurchases:
            // Comes first, because the window keeps its own copy of the context.
            prepareGoodsStatistics(ctx, type == kSales ? StatisticsGroup::Sales : StatisticsGroup::Purchases);
            openGoodsStatistics(ctx);
            return;
        case kCommission:
        case kAddOn:
            if (module.dialogs) module.dialogs->openCommissionStatistics(module, type);
            return;
        default:
            break;
    }
    switch (kind) {
        case kReconciliation: openReconciliationSummary(ctx); return;
        case kFundDocs: openFundDocQuery(ctx); return;
        case kCollectionHistory:
        case kShiftHandover:
            if (module.dialogs) module.dialogs->openCashierWindow(module, kind);
            return;
        default: return;
    }
}

}  // namespace statistics
