#include "common/core/money.h"

#include <cmath>

#include "runtime/data/text_helpers.h"

namespace common {

Fen toFen(double yuan) {
    if (!std::isfinite(yuan)) return 0;
    return static_cast<Fen>(std::llround(rt::roundTo(yuan, 2) * 100.0));
}

std::string fenText(Fen fen) {
    const bool negative = fen < 0;
    // Work on the unsigned magnitude so the most negative value cannot overflow.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(fen) : static_cast<std::uint64_t>(fen);
    std::string text = std::to_string(magnitude / 100);
    const unsigned cents = static_cast<unsigned>(magnitude % 100);
    if (cents != 0) {
        text += '.';
        text += static_cast<char>('0' + cents / 10);
        if (cents % 10 != 0) text += static_cast<char>('0' + cents % 10);
    }
    return negative && magnitude != 0 ? "-" + text : text;
}

}  // namespace common
