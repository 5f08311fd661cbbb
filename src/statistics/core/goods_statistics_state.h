#pragma once
// What the goods statistics window and its navigation panel share while they are open: which grid
// is in front, the statistics year with its table paths, and the caption texts of the current
// result. One value per open statistics window; nothing global.

#include <string>

#include "common/core/rule_result.h"
#include "runtime/data/table_database.h"
#include "statistics/core/goods_search.h"
#include "statistics/core/goods_table.h"
#include "statistics/core/statistics_context.h"

namespace statistics {

inline constexpr const char* kNoHeaderTable = "尚未建立数据1";
inline constexpr const char* kNoLineTable = "尚未建立数据2";
inline constexpr const char* kNoGoodsTable = "尚未建立仓库数据库";
// The print settings file of the goods folder holds the parameter order of the detail listing.
inline constexpr const char* kStatisticsSection = "统计";
inline constexpr const char* kParameterOrderKey = "颜色尺码排序";

enum class ViewLevel : int { Main = 1, Detail = 2 };

struct GoodsStatisticsState {
    ViewLevel viewLevel = ViewLevel::Main;
    // The statistics year: the year of the date box changed last.
    int year = 0;
    std::string yearPrefix;        // yearToLetters of the year
    std::string billHeaderPath;    // the year's kept headers of the group's folder
    std::string billLinePath;      // the year's kept lines
    std::string partnerTablePath;  // customers for sales, suppliers for purchases
    std::string itemSeparators[2] = {"&", "!"};
    // Captions of the current result, printed under the title.
    std::string timeText, scopeText, objectText;
    // The goods last found or picked, whose cell grid the parameter statistics choose in, and the
    // category last picked.
    PickedGoods pickedGoods;
    std::string categoryPath;
    // The sorted lines behind the goods table on show, written when something reads them.
    SortedLinesOnDemand sortedLines;
};

// Sets the statistics year and the paths derived from it.
void setStatisticsYear(GoodsStatisticsState& state, const StatisticsContext& ctx, int year);

// What the panel does as it opens: the year's kept tables are looked for ("尚未建立数据1" and
// "尚未建立数据2" when missing) and the goods table is copied into lskj.edb sorted by 商品编号
// ("尚未建立仓库数据库" when there is none). The notices do not stop the panel opening.
common::RuleResult preparePanelTables(rt::TableSession& session, const StatisticsContext& ctx,
                                      const GoodsStatisticsState& state);

// The goods folder's print settings file, whose 统计 section holds the parameter order.
std::string goodsPrintSettingsPath(const StatisticsContext& ctx);
// The parameter order of the detail listing: "1" (the default) the level-1 parameter first, "2"
// the level-2 parameter first; the stored text as it stands otherwise.
std::string parameterOrder(const StatisticsContext& ctx);
bool saveParameterOrder(const StatisticsContext& ctx, const std::string& order);
// The sales folder's print settings file, whose 商品统计表 section the main grid prints with.
std::string salesPrintSettingsPath(const StatisticsContext& ctx);

}  // namespace statistics
