/*
 * Converts money between yuan numbers, typed text and whole fen, keeping results of the first two
 * within kMoneyBoundFen. The two ways in treat excess differently: toFen holds a number at the
 * bound, while parseMoney refuses the text. readMoneyBox builds on parseMoney and returns either
 * an amount or the message to show, worded with fenText.
 */
#include "common/core/money.h"

#include <cmath>

#include "runtime/data/text_helpers.h"

namespace common {

// NaN and the infinities become 0.
Fen toFen(double yuan) {
    if (!std::isfinite(yuan)) return 0;
    // Held before the conversion: llround of a value beyond 64 bits is undefined.
    const double bound = static_cast<double>(kMoneyBoundFen) / 100.0;
    if (yuan >= bound) return kMoneyBoundFen;
    if (yuan <= -bound) return -kMoneyBoundFen;
    // llround takes up the binary error of the multiplication: 0.29 * 100.0 falls just below 29
    // and still gives 29 fen.
    return static_cast<Fen>(std::llround(rt::roundTo(yuan, 2) * 100.0));
}

// "-12.5" is read as negative, whole 12 and cents 5; the single decimal place makes that 50, so
// the result is -1250.
std::optional<Fen> parseMoney(std::string_view typed) {
    const std::string plain = rt::plainNumberText(typed);
    std::string_view text = plain;
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    Fen whole = 0, cents = 0;
    int digits = 0, places = 0;
    bool point = false;
    for (char c : text) {
        // A second point falls through to the digit test and is refused there.
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        if (point) {
            // A third decimal is refused, not rounded, even when it is 0.
            if (++places > 2) return std::nullopt;
            cents = cents * 10 + (c - '0');
        } else {
            whole = whole * 10 + (c - '0');
            // Checked on every digit, so the sum never leaves 64 bits however long the text.
            if (whole > kMoneyBoundFen / 100) return std::nullopt;
        }
        ++digits;
    }
    // Refuses a text without digits, such as a lone sign or point.
    if (digits == 0) return std::nullopt;
    if (places == 1) cents *= 10;
    const Fen fen = whole * 100 + cents;
    // Needed besides the check in the loop, which lets whole reach the bound itself before the
    // cents are added.
    if (fen > kMoneyBoundFen) return std::nullopt;
    return negative ? -fen : fen;
}

// An empty box counts as 0, so NotNegative accepts it and AboveZero refuses it. fen is set only
// when there is no refusal.
MoneyReading readMoneyBox(std::string_view text, const std::string& box, MoneyRule rule) {
    MoneyReading r;
    const bool empty = rt::plainNumberText(text).empty();
    const std::optional<Fen> fen = empty ? std::optional<Fen>(0) : parseMoney(text);
    if (!fen) {
        r.refusal = box + "须是金额：最多两位小数，不超过" + fenText(kMoneyBoundFen) + "元";
    } else if (rule == MoneyRule::AboveZero && *fen <= 0) {
        r.refusal = box + "须大于0";
    } else if (rule == MoneyRule::NotNegative && *fen < 0) {
        r.refusal = box + "不能小于0";
    } else {
        r.fen = fen;
    }
    return r;
}

// Trailing zeros are dropped: 1200 gives "12", 1250 gives "12.5" and 1205 gives "12.05".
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
