#pragma once
// Proposing the next free number code of a table whose codes run in a fixed range (warehouses
// 401 to 499, sales regions 10001 to 19999).

#include <string>
#include <vector>

#include "common/core/rule_result.h"

namespace common {

inline constexpr const char* kCodesFullMessage = "编号已满，请另外分类";

// A proposed code, or "" with the reason in result.
struct CodeProposal {
    std::string code;
    common::RuleResult result;
};

// How a range counts as full.
enum class FreeCodeRule {
    // The smallest free code from the smallest used code on; full only when no code up to last
    // is free.
    FirstFreeFromLowest,
    // Full as soon as the highest used code has reached last, even when lower codes are free; else
    // the first gap between the lowest and the highest code, else highest + 1.
    FullAtHighest,
};

// The next free code of the used codes (first when none is used). Codes below the smallest used
// code are never proposed. fullIcon is the icon of the kCodesFullMessage notice.
CodeProposal nextFreeCode(const std::vector<double>& usedCodes, int first, int last, FreeCodeRule rule,
                          NoticeIcon fullIcon = NoticeIcon::None);

}  // namespace common
