#pragma once
// Per-year tables are named with the year written in letters ("bjbd" for 2024), so the prefix
// sorts and matches like a word in file patterns.

#include <string>
#include <string_view>

namespace common {

// One letter per byte of the year text: digits 1..9 become a..i, 0 and anything that is not a
// digit become j.
std::string yearToLetters(std::string_view year);
std::string yearToLetters(int year);

}  // namespace common
