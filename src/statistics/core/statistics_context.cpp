/*
 * Turns the module context into the plain copy of folders, titles and password that a statistics
 * window works on, then adapts that copy to a goods statistics group. statisticsContext comes
 * first, since prepareGoodsStatistics picks between folders it has filled, and partnerTablePath
 * reads the group set there.
 */
#include "statistics/core/statistics_context.h"

#include "goods/goods.h"
#include "partners/partners.h"
#include "runtime/data/paths.h"

namespace statistics {

const std::vector<StatisticsSource>& salesSources() {
    static const std::vector<StatisticsSource> sources{{"LS", "零售"}, {"PF", "批发"}, {"XT", "退货"}};
    return sources;
}

const std::vector<StatisticsSource>& purchaseSources() {
    static const std::vector<StatisticsSource> sources{{"CG", "采购"}, {"RT", "退货"}};
    return sources;
}

StatisticsContext statisticsContext(const common::ModuleContext& ctx) {
    // Sources, group and document folder keep their defaults here; prepareGoodsStatistics sets
    // them.
    StatisticsContext s;
    s.module = ctx;
    s.level1Title = ctx.level1TitleLayout;
    s.level2Title = ctx.level2TitleLayout;
    s.goodsFolder = ctx.goodsFolder;
    s.goodsTablePath = goods::goodsTable().pathIn(ctx.goodsFolder);
    s.salesFolder = ctx.salesDocFolder;
    s.purchaseFolder = ctx.purchaseDocFolder;
    s.finDocFolder = ctx.financeDocFolder;
    s.commissionFolder = ctx.commissionFolder;
    s.hrFolder = ctx.hrFolder;
    s.supplierFolder = ctx.supplierFolder;
    s.customerFolder = ctx.customerFolder;
    s.userFolderName = rt::fileNameOf(ctx.userDataFolder);
    s.dbPassword = ctx.tablePassword();
    s.operatorName = ctx.operatorName;
    return s;
}

void prepareGoodsStatistics(StatisticsContext& ctx, StatisticsGroup group) {
    ctx.group = group;
    const bool sales = group == StatisticsGroup::Sales;
    ctx.sourceTypes = sales ? salesSources() : purchaseSources();
    // A copy of the path, so a later change to salesFolder or purchaseFolder does not reach
    // docFolder until this runs again.
    ctx.docFolder = sales ? ctx.salesFolder : ctx.purchaseFolder;
}

std::string partnerTablePath(const StatisticsContext& ctx) {
    // Group None also gets the customer table.
    return ctx.group == StatisticsGroup::Purchases ? partners::supplierTable().pathIn(ctx.supplierFolder)
                                                   : partners::customerTable().pathIn(ctx.customerFolder);
}

}  // namespace statistics
