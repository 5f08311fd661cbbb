#pragma once
// Initial letter of a Chinese character's first reading, for shortcut codes.

#include <string>
#include <string_view>

namespace rt {

// One lower-case letter for the first character of the text: "z" for 张 or 张家口
// (zh/ch/sh give z/c/s; y and w count as initials), so 布 and 鞋 give the shortcut code
// "bx". "" when that reading starts with a vowel (安, 鄂, 欧), when the first character is
// not a Chinese character, and for "".
std::string pinyinInitial(std::string_view oneCharUtf8);

// One lower-case letter for the first character of the text: the first letter of its first
// reading, vowels included (安 gives "a", 张 "z"). "" when the first character is not a Chinese
// character or has no reading, and for "".
std::string pinyinFirstLetter(std::string_view oneCharUtf8);

} // namespace rt
