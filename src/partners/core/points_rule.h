#pragma once
// The points rule: the one record of jfsz.edb that turns money into points and points into money.

#include <array>
#include <optional>
#include <string>

#include "common/core/rule_result.h"
#include "common/core/setting_entry.h"
#include "partners/core/partners_module_state.h"
#include "partners/core/tables.h"

namespace partners {

// The table's first record; nullopt when it has none or cannot be opened.
std::optional<PointsRuleRecord> loadPointsRule(PartnersModule& module);

// The first of the four boxes (field order) that is no amount of 0 or more: the points a bill earns
// and spends are reckoned from them, so an "abc" would silently earn nothing.
std::optional<common::ListEntryRefusal> pointsRuleRefusal(const std::array<std::string, 4>& boxes);

// The four boxes in field order (sales amount, points earned, money paid, points paid); a box
// pointsRuleRefusal refuses writes nothing and gives its message. Overwrites the first record, or appends one to an empty table,
// so the table never holds more than one. "保存完成" or "保存失败".
common::RuleResult savePointsRule(PartnersModule& module, const std::array<std::string, 4>& boxes);

}  // namespace partners
