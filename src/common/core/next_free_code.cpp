/*
 * Scans the used codes once for the lowest, the highest and the whole numbers taken, then counts
 * upward to the first number not taken.
 */
#include "common/core/next_free_code.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace common {

CodeProposal nextFreeCode(const std::vector<double>& usedCodes, int first, int last, FreeCodeRule rule,
                          NoticeIcon fullIcon) {
    if (usedCodes.empty()) return {std::to_string(first), {}};
    std::set<long long> used;
    double lo = usedCodes.front(), hi = usedCodes.front();
    for (double v : usedCodes) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        // A fractional code such as 401.5 blocks no number, yet it still moves lo and hi.
        if (std::fabs(v - std::llround(v)) <= 1e-7) used.insert(std::llround(v));
    }
    const auto full = [&] { return CodeProposal{"", RuleResult::failure(kCodesFullMessage, fullIcon)}; };
    const long long from = std::max<long long>(first, static_cast<long long>(std::ceil(lo - 1e-7)));
    if (rule == FreeCodeRule::FullAtHighest) {
        const long long top = static_cast<long long>(std::floor(hi + 1e-7));
        if (static_cast<double>(top + 1) > last + 1e-7) return full();
        for (long long c = from; c <= top; ++c)
            if (!used.count(c)) return {std::to_string(c), {}};
        // No gap was left. The max matters when all used codes lie below first: 300 alone with
        // first 401 gives 401, not 301.
        return {std::to_string(std::max<long long>(top + 1, first)), {}};
    }
    for (long long c = from; c <= last; ++c)
        if (!used.count(c)) return {std::to_string(c), {}};
    return full();
}

}  // namespace common
