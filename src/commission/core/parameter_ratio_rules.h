#pragma once
// Per-parameter commission ratios: one goods' ratios for one sales region, one row per combination
// of its first-level and second-level parameter values (colour by size), read from and written
// back into the region cell as a matrix text (rows by first-level value, cells by second-level
// position).

#include <optional>
#include <string>
#include <vector>

#include "common/core/rule_result.h"

namespace commission {

inline constexpr const char* kParameterPanelNoGoods = "未选择";
inline constexpr const char* kParameterLayoutError =
    "出现数据错误2，请重新操作一次，如果问题仍然存在，请返回商品录入窗口，不作其他操作，只将本条商品修改一次即可";

// How the panel opens for a goods, by item 1 of its "扩展方式" (goods::ExtensionFlags).
enum class ParameterPanelKind {
    Closed,        // "0": no colour or size parameters, the panel stays hidden
    HeaderOnly,    // an unknown mode: the panel shows its header row only
    Combinations,  // "1" (every pair of the header's values) or "2" (the pairs of the content)
};

struct ParameterRatioRow {
    std::string level1;  // shown on the first row of each first-level group only
    std::string level2;
    std::string ratio;
    bool hidden = false;
};

struct ParameterRatioLayout {
    ParameterPanelKind kind = ParameterPanelKind::Closed;
    int level1Count = 0, level2Count = 0;  // F and S
    // F × S rows: row d = (i − 1) × S + j for first-level value i and second-level position j.
    std::vector<ParameterRatioRow> rows;
    int level1Width = 50, level2Width = 50;  // pixels of the two value columns
    common::RuleResult notice;               // the layout error, when the cell cannot be laid out
};

// The panel's rows for a goods ("扩展方式", "表头", "内容") and the text of one region cell.
ParameterRatioLayout parameterRatioLayout(const std::string& flags, const std::string& header,
                                          const std::string& content, const std::string& regionCell);

// The ratio column back as the region cell's matrix text: F rows of S cells, cell (i, j) from row
// d, hidden rows included. nullopt when the goods has no first-level or no second-level values.
std::optional<std::string> collectParameterRatios(const std::vector<std::string>& ratios, int level1Count,
                                                  int level2Count);

// The panel's label for a goods and a region.
std::string parameterPanelLabel(const std::string& goodsName, const std::string& regionName);

}  // namespace commission
