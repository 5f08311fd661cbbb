#include "runtime/data/pinyin.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <iterator>

namespace rt {
namespace {
#include "runtime/data/pinyin_table.inc"

// The table letter of the first character: upper case for a consonant initial, lower case for a
// reading that starts with a vowel, '-' for none.
char tableLetter(std::string_view text) {
    // Callers hand over a whole name part or a byte pair; only the first character counts.
    if (text.empty()) return '-';
    int32_t i = 0;
    UChar32 cp;
    U8_NEXT(text.data(), i, static_cast<int32_t>(text.size()), cp);
    if (cp < 0) return '-';
    const char32_t c = static_cast<char32_t>(cp);
    char letter = '-';
    if (c >= kPinyinBlockFirst && c <= kPinyinBlockLast) {
        letter = kPinyinBlock[c - kPinyinBlockFirst];
    } else {
        auto it = std::lower_bound(std::begin(kPinyinOthers), std::end(kPinyinOthers), c,
                                   [](const PinyinOther& o, char32_t v) { return o.codePoint < v; });
        if (it != std::end(kPinyinOthers) && it->codePoint == c) letter = it->initial;
    }
    return letter;
}

} // namespace

std::string pinyinInitial(std::string_view text) {
    const char letter = tableLetter(text);
    if (letter < 'A' || letter > 'Z') return {};
    return std::string(1, static_cast<char>(letter - 'A' + 'a'));
}

std::string pinyinFirstLetter(std::string_view text) {
    const char letter = tableLetter(text);
    if (letter >= 'A' && letter <= 'Z') return std::string(1, static_cast<char>(letter - 'A' + 'a'));
    if (letter >= 'a' && letter <= 'z') return std::string(1, letter);
    return {};
}

} // namespace rt
