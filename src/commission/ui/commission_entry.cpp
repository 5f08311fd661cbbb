/*
 * Turns a chosen commission item or statistics kind into the window that serves it. For ratios and
 * statistics the stored scheme is read afresh at each opening and mapped to one window, to a
 * choice between two, or to a message that the function is closed. Statistics windows are called
 * through a shared table of functions that callers can replace and later restore, while the
 * management windows are called directly.
 */
#include "commission/commission_windows.h"

#include "commission/ui/add_on_stats_window.h"
#include "commission/ui/business_add_on_window.h"
#include "commission/ui/commission_person_window.h"
#include "commission/ui/commission_scheme_window.h"
#include "commission/ui/commission_stats_window.h"
#include "commission/ui/goods_region_commission_window.h"
#include "commission/ui/sales_total_commission_window.h"
#include "commission/ui/window_chooser.h"
#include "common/ui/shared_dialogs.h"
#include "runtime/ui/dialogs.h"

namespace commission {

namespace {

// Builds a fresh table on each call, so it serves both the first setup and a later restore.
CommissionStatisticsWindows statisticsWindows() {
    CommissionStatisticsWindows w;
    w.salesTotal = openSalesTotalCommissionStats;
    w.regionGoods = openRegionGoodsCommissionStats;
    w.addOn = [](const common::ModuleContext& ctx) { openAddOnStatsWindow(ctx); };
    return w;
}

// Unlike the statistics route, this one passes its own default scheme to the read.
void openRatioWindow(CommissionModule& module, QWidget* owner) {
    const common::CommissionScheme scheme =
        common::readCommissionScheme(module.context.commDataFolder, kRatioItemDefaultScheme);
    switch (ratioWindowFor(scheme)) {
    case SchemeWindow::SalesTotal: openSalesTotalCommissionWindow(module, owner); return;
    case SchemeWindow::GoodsRegion: openGoodsRegionCommissionWindow(module, owner); return;
    case SchemeWindow::Choose: {
        // The answer is the position in the caption list, so the order of the captions must match
        // the tests below. Any other answer opens nothing.
        const int chosen =
            chooseWindow(kRatioChooserTitle, {kSalesTotalCommissionCaption, kGoodsRegionCommissionCaption}, owner);
        if (chosen == 0) openSalesTotalCommissionWindow(module, owner);
        if (chosen == 1) openGoodsRegionCommissionWindow(module, owner);
        return;
    }
    case SchemeWindow::Closed: rt::messageBox(kRatiosClosedMessage); return;
    }
}

void showStatisticsClosed() { rt::messageBox(kStatisticsClosedMessage, kStatisticsClosedTitle, rt::kIconQuestion); }

}  // namespace

// The table is built on the first call and lives until the program ends. A reference is returned,
// so an entry replaced by a caller takes effect at the next opening.
CommissionStatisticsWindows& commissionStatisticsWindows() {
    static CommissionStatisticsWindows windows = statisticsWindows();
    return windows;
}

// Assigns into the same object, so references obtained earlier stay valid and see the restored
// entries.
void restoreCommissionStatisticsWindows() { commissionStatisticsWindows() = statisticsWindows(); }

void openCommissionModule(const common::ModuleContext& ctx, CommissionItem item) {
    // The windows keep a reference to this local module. That holds because they are modal and
    // gone before the function returns.
    CommissionModule module(ctx);
    ensureWorkFolder();
    QWidget* owner = common::ownerWindow(ctx);
    switch (item) {
    case CommissionItem::Schemes: openCommissionSchemeWindow(module, owner); return;
    case CommissionItem::Persons: openCommissionPersonWindow(module, owner); return;
    case CommissionItem::AddOns: openBusinessAddOnWindow(module, owner); return;
    case CommissionItem::Ratios: openRatioWindow(module, owner); return;
    }
}

void openCommissionStatistics(const common::ModuleContext& ctx, CommissionStatistics kind) {
    const common::CommissionScheme scheme = common::readCommissionScheme(ctx.commissionFolder);
    const CommissionStatisticsWindows& windows = commissionStatisticsWindows();
    // Add-on statistics have their own test of the scheme and skip the mapping below, so the
    // chooser never appears for them.
    if (kind == CommissionStatistics::AddOn) {
        if (!addOnStatisticsOpen(scheme)) return showStatisticsClosed();
        return windows.addOn(ctx);
    }
    switch (commissionStatisticsFor(scheme)) {
    case SchemeWindow::SalesTotal: return windows.salesTotal(ctx);
    case SchemeWindow::GoodsRegion: return windows.regionGoods(ctx);
    case SchemeWindow::Choose: {
        const int chosen = chooseWindow(kCommissionStatsChooserTitle, {kSalesTotalStatsCaption, kRegionGoodsStatsCaption},
                                        common::ownerWindow(ctx));
        if (chosen == 0) windows.salesTotal(ctx);
        if (chosen == 1) windows.regionGoods(ctx);
        return;
    }
    case SchemeWindow::Closed: return showStatisticsClosed();
    }
}

}  // namespace commission
