#pragma once
// Money as whole 分 (hundredths of a 元). Sums of amounts are kept in 分 so that adding many
// rounded line amounts gives an exact total; a single-precision or double sum of decimal amounts
// drifts by fractions of a 分 and shows as a wrong last digit.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace common {

using Fen = std::int64_t;

// The largest amount any box takes or any sum of the shop's books needs: 1e12 元, in 分. Every
// product and sum of a few such amounts stays far inside 64 bits.
inline constexpr Fen kMoneyBoundFen = 100'000'000'000'000;

// The amount rounded to whole 分, halves away from zero (as rt::roundTo rounds to 2 decimals),
// held to ±kMoneyBoundFen; not a finite number gives 0.
Fen toFen(double yuan);

// A typed amount: a plain decimal (an optional sign, digits with at most one point and at most
// two places after it, no exponent, no group commas) within ±kMoneyBoundFen; blanks around it
// are allowed, and the full-width forms an input method types read as their ASCII ones
// (rt::plainNumberText). nullopt for anything else, the empty text included.
std::optional<Fen> parseMoney(std::string_view text);

// What an amount box must hold beyond a money text.
enum class MoneyRule { Any, NotNegative, AboveZero };

// The amount typed into the box named `box` (its label without the colon). An empty box is 0
// unless the rule asks for an amount above 0. On a refusal `fen` is empty and `refusal` says
// which box and why, so the caller writes nothing and shows it.
struct MoneyReading {
    std::optional<Fen> fen;
    std::string refusal;
    explicit operator bool() const { return fen.has_value(); }
    double yuan() const { return fen ? static_cast<double>(*fen) / 100.0 : 0.0; }
};
MoneyReading readMoneyBox(std::string_view text, const std::string& box, MoneyRule rule = MoneyRule::Any);

// The amount as a plain decimal text without trailing zeros: 1800 gives "18", 90 "0.9",
// -5 "-0.05", 0 "0". It reads back through the text-to-number conversion as the same amount.
std::string fenText(Fen fen);

// The amount as a double, for fields and routines that take one.
inline double fenToYuan(Fen fen) { return static_cast<double>(fen) / 100.0; }

}  // namespace common
