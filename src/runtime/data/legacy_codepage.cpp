/*
 * Checks whether bytes are well-formed UTF-8 and converts CP936 bytes to UTF-8 with ICU. The check
 * decodes each sequence by hand and rejects the whole string at the first bad one. The conversion
 * goes through UTF-16 and gives either the complete text or nullopt, never a partial result.
 */
#include "runtime/data/legacy_codepage.h"

#include <unicode/ucnv.h>

#include <cstdint>
#include <vector>

namespace rt {

bool isValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len;
        uint32_t cp;
        // The top bits 110, 1110 or 11110 give the length; a stray continuation byte or a lead
        // from 0xF8 up matches none and fails.
        if ((c >> 5) == 6) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c >> 4) == 14) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c >> 3) == 30) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + static_cast<size_t>(len) > s.size())
            return false;
        for (int k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E5 BC A0 goes 0x5, 0x17C, 0x5F20.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
            (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += static_cast<size_t>(len);
    }
    return true;
}

std::optional<std::string> decodeCp936(std::string_view bytes) {
    if (bytes.empty())
        return std::string();
    UErrorCode status = U_ZERO_ERROR;
    UConverter* from = ucnv_open("windows-936", &status);
    if (U_FAILURE(status))
        return std::nullopt;
    // Stop at the first unmappable byte instead of writing substitution characters into settings.
    ucnv_setToUCallBack(from, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // A CP936 character takes one or two bytes and gives one UTF-16 unit, so the byte count
    // suffices, plus one for the terminator.
    std::vector<UChar> wide(bytes.size() + 1);
    int32_t wideLen = ucnv_toUChars(from, wide.data(), static_cast<int32_t>(wide.size()), bytes.data(),
                                    static_cast<int32_t>(bytes.size()), &status);
    ucnv_close(from);
    // ICU calls do nothing once status holds a failure, so this check covers the callback setup
    // too.
    if (U_FAILURE(status))
        return std::nullopt;

    UConverter* utf8 = ucnv_open("UTF-8", &status);
    if (U_FAILURE(status))
        return std::nullopt;
    // A UTF-16 unit needs at most three UTF-8 bytes; a surrogate pair needs four for its two
    // units.
    std::string out(static_cast<size_t>(wideLen) * 3 + 1, '\0');
    int32_t outLen = ucnv_fromUChars(utf8, out.data(), static_cast<int32_t>(out.size()), wide.data(), wideLen,
                                     &status);
    ucnv_close(utf8);
    if (U_FAILURE(status))
        return std::nullopt;
    out.resize(static_cast<size_t>(outLen));
    return out;
}

}  // namespace rt
