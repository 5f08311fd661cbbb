/*
 * Adds and averages figures kept as text, converting them to numbers and the result back to text.
 */
#include "stock/core/sheet_totals.h"

#include <cmath>

#include "runtime/data/text_helpers.h"

namespace stock {

std::string totalText(const std::string& here, const std::string& others) {
    return rt::numberText(rt::textToNumber(here) + rt::textToNumber(others));
}

std::optional<std::string> averagePriceText(const std::string& totalAmount, const std::string& totalQuantity) {
    const double quantity = rt::textToNumber(totalQuantity);
    // Quantities this close to zero, of either sign, give no price. An amount of 10 over 4 gives
    // 2.5.
    if (std::fabs(quantity) <= 1e-7) return std::nullopt;
    return rt::numberText(rt::roundTo(rt::textToNumber(totalAmount) / quantity, 2));
}

}  // namespace stock
