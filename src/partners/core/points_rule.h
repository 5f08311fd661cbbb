#pragma once
// The points rule: the one record of jfsz.edb that turns money into points and points into money.

#include <array>
#include <optional>
#include <string>

#include "common/core/rule_result.h"
#include "partners/core/partners_module_state.h"
#include "partners/core/tables.h"

namespace partners {

// The table's first record; nullopt when it has none or cannot be opened.
std::optional<PointsRuleRecord> loadPointsRule(PartnersModule& module);

// The four boxes in field order (sales amount, points earned, money paid, points paid), each read
// as a number (anything else is 0). Overwrites the first record, or appends one to an empty table,
// so the table never holds more than one. "保存完成" or "保存失败".
common::RuleResult savePointsRule(PartnersModule& module, const std::array<std::string, 4>& boxes);

}  // namespace partners
