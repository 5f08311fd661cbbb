#pragma once
// The one place a window shows what a rule returned.

#include "common/core/rule_result.h"

namespace common {

// Shows every notice of the result in order, each as a modal message box; returns result.ok.
bool showResult(const RuleResult& result);

}  // namespace common
