#pragma once
// Money as whole 分 (hundredths of a 元). Sums of amounts are kept in 分 so that adding many
// rounded line amounts gives an exact total; a single-precision or double sum of decimal amounts
// drifts by fractions of a 分 and shows as a wrong last digit.

#include <cstdint>
#include <string>

namespace common {

using Fen = std::int64_t;

// The amount rounded to whole 分, halves away from zero (as rt::roundTo rounds to 2 decimals).
Fen toFen(double yuan);

// The amount as a plain decimal text without trailing zeros: 1800 gives "18", 90 "0.9",
// -5 "-0.05", 0 "0". It reads back through the text-to-number conversion as the same amount.
std::string fenText(Fen fen);

// The amount as a double, for fields and routines that take one.
inline double fenToYuan(Fen fen) { return static_cast<double>(fen) / 100.0; }

}  // namespace common
