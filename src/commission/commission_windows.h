#pragma once
// The commission area's public windows; only window code and the application include it: the
// module entry, the commission statistics the statistics module asks for, and the slots of the
// statistics windows.

#include <functional>

#include "commission/commission.h"
#include "common/core/module_context.h"

namespace commission {

// Opens the window of a module item modally: the scheme, the persons, the business add-ons, or
// the ratio window of the stored scheme (by goods and region when none is stored; a chooser of
// both windows under "4"; "提成已经关闭，请在提成方案中打开" when commission is closed).
void openCommissionModule(const common::ModuleContext& ctx, CommissionItem item);

// The statistics module's types 3 and 4: checks the stored scheme (read with no default), shows
// "提成已经关闭，如果需要，请从提成设置中打开。" where it allows no such statistics, offers both
// commission statistics under "4", and opens the chosen window through its slot.
void openCommissionStatistics(const common::ModuleContext& ctx, CommissionStatistics kind);

// The statistics windows, each opened on the module context; tests put their own in a slot.
struct CommissionStatisticsWindows {
    std::function<void(const common::ModuleContext& ctx)> salesTotal;   // by sales total
    std::function<void(const common::ModuleContext& ctx)> regionGoods;  // by goods and region
    std::function<void(const common::ModuleContext& ctx)> addOn;        // business add-ons
};
CommissionStatisticsWindows& commissionStatisticsWindows();
// Puts the program's own windows back into every slot.
void restoreCommissionStatisticsWindows();

}  // namespace commission
