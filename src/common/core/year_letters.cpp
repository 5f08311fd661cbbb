#include "common/core/year_letters.h"

#include "common/core/text_items.h"
#include "runtime/data/text_helpers.h"

namespace common {

std::string yearToLetters(std::string_view year) {
    // Counted over GBK bytes so a stray double-byte character takes the same room as stored texts.
    const std::string bytes = rt::toGbk(year);
    std::string letters;
    letters.reserve(bytes.size());
    for (unsigned char c : bytes) {
        if (c >= '1' && c <= '9')
            letters += static_cast<char>('a' + (c - '1'));
        else
            letters += 'j';
    }
    return trimSpaces(letters);
}

std::string yearToLetters(int year) { return yearToLetters(std::to_string(year)); }

}  // namespace common
