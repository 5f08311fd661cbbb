#pragma once
// Which window the ratio-setting item and the commission statistics open for the stored scheme,
// and how the scheme window's radios map to the stored values.

#include <string>

#include "common/core/commission_scheme.h"

namespace commission {

inline constexpr const char* kRatiosClosedMessage = "提成已经关闭，请在提成方案中打开";
inline constexpr const char* kStatisticsClosedMessage = "提成已经关闭，如果需要，请从提成设置中打开。";
inline constexpr const char* kStatisticsClosedTitle = "提示";

// The ratio-setting item reads the scheme with this default: a shop without tc.ini sets ratios by
// goods and region.
inline constexpr const char* kRatioItemDefaultScheme = common::kSchemeByRegion;

// What a scheme opens. Choose: both schemes apply, so the user picks one of the two windows.
enum class SchemeWindow { SalesTotal, GoodsRegion, Choose, Closed };
SchemeWindow ratioWindowFor(const common::CommissionScheme& scheme);
// The commission statistics (read without a default: a missing key is closed).
SchemeWindow commissionStatisticsFor(const common::CommissionScheme& scheme);
// The business add-on statistics: closed only under "3".
bool addOnStatisticsOpen(const common::CommissionScheme& scheme);

// The scheme window's radios from top to bottom, with the values they store.
struct SchemeRadio {
    const char* caption;
    const char* value;
};
inline constexpr SchemeRadio kSchemeRadios[] = {
    {"1、按销售总额定比例", common::kSchemeBySalesTotal},
    {"2、按分区和商品结合定比例", common::kSchemeByRegion},
    {"4、关闭系统提成", common::kSchemeClosed},
    {"3、按1、2结合定比例", common::kSchemeBoth},
};
inline constexpr int kSchemeRadioCount = 4;
// The radio (0 = top) selected for a stored value; anything unknown, missing included, shows closed.
int schemeRadioFor(const std::string& value);

}  // namespace commission

namespace commission {

// The statistics of the commission area the statistics module asks for: its types 3 and 4.
enum class CommissionStatistics : int { Commission = 3, AddOn = 4 };

inline constexpr const char* kSalesTotalStatsCaption = "按销售总额统计";
inline constexpr const char* kRegionGoodsStatsCaption = "按商品与区域统计";
inline constexpr const char* kAddOnStatsCaption = "业务附加统计";
inline constexpr const char* kCommissionStatsChooserTitle = "提成统计";

// The captions of the two ratio windows, which the chooser of the ratio item offers.
inline constexpr const char* kSalesTotalCommissionCaption = "按销售总额设置提成标准";
inline constexpr const char* kGoodsRegionCommissionCaption = "按商品与区域制定提成比例";
inline constexpr const char* kRatioChooserTitle = "提成设置";

}  // namespace commission
