#pragma once
// What every statistics window works on: a copy of the parts of the module context it needs,
// made by the launcher and handed to each window it opens. A window keeps its own copy, so a
// later request (or a window changing its year) never reaches another open window.

#include <string>
#include <vector>

#include "common/core/module_context.h"

namespace statistics {

// The goods statistics groups.
enum class StatisticsGroup : int { None = 0, Sales = 1, Purchases = 2 };

// One document source of the goods statistics: the two letters the bill numbers of that source
// begin with, and its name.
struct StatisticsSource {
    std::string code;
    std::string name;
};

// The sources of a group in the order the panel lists them; the last is the returns source.
const std::vector<StatisticsSource>& salesSources();     // LS 零售, PF 批发, XT 退货
const std::vector<StatisticsSource>& purchaseSources();  // CG 采购, RT 退货

struct StatisticsContext {
    // The handed module context itself: the shared dialogs and the operators.
    common::ModuleContext module;

    std::string level1Title = "一级参数";
    std::string level2Title = "二级参数";
    std::string goodsFolder;
    std::string goodsTablePath;  // the goods table in goodsFolder
    std::string salesFolder, purchaseFolder;
    std::string finDocFolder;
    std::string commissionFolder;
    std::string hrFolder;
    std::string supplierFolder, customerFolder;
    std::string userFolderName;  // "lykt"
    std::string dbPassword;
    std::string operatorName;

    // Set for goods statistics only.
    std::vector<StatisticsSource> sourceTypes;
    StatisticsGroup group = StatisticsGroup::None;
    std::string docFolder;  // salesFolder or purchaseFolder
};

// The statistics context of a module context, for no group yet.
StatisticsContext statisticsContext(const common::ModuleContext& ctx);

// Sets the sources, group and documents folder of the goods statistics of a group.
void prepareGoodsStatistics(StatisticsContext& ctx, StatisticsGroup group);

// The partner table of the group: the customers for sales, the suppliers for purchases.
std::string partnerTablePath(const StatisticsContext& ctx);

}  // namespace statistics
