/*
 * Derives the table paths of the statistics year, readies the goods copy that the panel searches,
 * and reads and saves the parameter order. setStatisticsYear has to run before preparePanelTables,
 * which checks the header and line paths stored in the state. The goods copy comes from the
 * context's goods table and does not depend on the year.
 */
#include "statistics/core/goods_statistics_state.h"

#include "bills/bills.h"
#include "common/core/table_store.h"
#include "common/core/year_letters.h"
#include "goods/goods.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "statistics/core/collection.h"
#include "statistics/core/tables.h"

namespace statistics {

namespace {
// Joined to the goods folder and to the sales folder by separate functions, so one name serves two
// settings paths.
constexpr const char* kPrintSettingsFile = "dycc.ini";
}

void setStatisticsYear(GoodsStatisticsState& state, const StatisticsContext& ctx, int year) {
    // The year, its letters and both bill paths change together here; setting the year alone would
    // leave the paths on the earlier year's tables.
    state.year = year;
    state.yearPrefix = common::yearToLetters(year);
    state.billHeaderPath = bills::keptHeaderPath(ctx.docFolder, state.yearPrefix);
    state.billLinePath = bills::keptLinePath(ctx.docFolder, state.yearPrefix);
    state.partnerTablePath = partnerTablePath(ctx);
}

common::RuleResult preparePanelTables(rt::TableSession& session, const StatisticsContext& ctx,
                                      const GoodsStatisticsState& state) {
    common::RuleResult result;
    if (!rt::exists(state.billHeaderPath)) result.notify(kNoHeaderTable, common::NoticeIcon::Error);
    if (!rt::exists(state.billLinePath)) result.notify(kNoLineTable, common::NoticeIcon::Error);
    if (!rt::exists(ctx.goodsTablePath)) {
        result.notify(kNoGoodsTable, common::NoticeIcon::Error);
        // Without a goods table there is nothing to copy, and a goods copy from an earlier opening
        // stays untouched.
        return result;
    }
    const std::string copy = goodsCopyTable().programPath();
    std::string error;
    {
        common::TableUse use(session, ctx.goodsTablePath, ctx.dbPassword, error);
        if (use) {
            // The old copy is closed before the sort writes a new one at the same path.
            session.close(copy);
            if (rt::isFolder(goodsCopyTable().folder) || rt::createFolder(goodsCopyTable().folder))
                if (session.sortTo(copy, goods::kGoodsCode, {}, goodsCopyFields()) < 0) error = session.lastError();
        }
    }
    if (!error.empty()) result.notify(error, common::NoticeIcon::Error);
    return result;
}

std::string goodsPrintSettingsPath(const StatisticsContext& ctx) { return ctx.goodsFolder + "\\" + kPrintSettingsFile; }
std::string parameterOrder(const StatisticsContext& ctx) {
    return rt::IniFile::read(goodsPrintSettingsPath(ctx), kStatisticsSection, kParameterOrderKey, "1");
}

bool saveParameterOrder(const StatisticsContext& ctx, const std::string& order) {
    return rt::IniFile::write(goodsPrintSettingsPath(ctx), kStatisticsSection, kParameterOrderKey, order);
}

std::string salesPrintSettingsPath(const StatisticsContext& ctx) { return ctx.salesFolder + "\\" + kPrintSettingsFile; }

}  // namespace statistics
