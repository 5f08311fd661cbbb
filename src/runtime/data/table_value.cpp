/*
 * Reads a table field's variant value as text, number, logical, date or bytes, and builds the byte
 * keys that the table collation sorts by. The readers switch on type(); integer() and the numeric
 * cases of logical() go through number(), and bytes() falls back to text(), so a change to
 * number() or text() reaches them as well. gbkSortKey walks UTF-8 text with nextCodePoint and
 * hands non-ASCII characters to a converter kept per thread.
 */
#include "runtime/data/table_value.h"

#include <unicode/ucnv.h>

#include <cmath>
#include <climits>
#include <string>

#include "runtime/data/text_helpers.h"

namespace rt {

// The cases repeat the FieldKind enumerators by number, so a kind added to the enum has to be
// added here too, or its stored code is turned down.
bool isFieldKind(int code) {
    switch (code) {
    case 1: case 3: case 6: case 7: case 8: case 10: case 11: case 12:
        return true;
    default:
        return false;
    }
}

bool Value::isEmpty() const {
    switch (type()) {
    case Type::Empty: return true;
    case Type::Text: return std::get<std::string>(v_).empty();
    case Type::Date: return std::get<DateTime>(v_).isNull();
    case Type::Bytes: return std::get<Bytes>(v_).data.empty();
    default: return false;
    }
}

std::string Value::text() const {
    switch (type()) {
    case Type::Empty: return {};
    case Type::Text: return std::get<std::string>(v_);
    case Type::Number: return numberText(std::get<double>(v_));
    case Type::Single: return numberText(std::get<float>(v_));
    case Type::Integer: return std::to_string(std::get<int>(v_));
    case Type::Logical: return std::get<bool>(v_) ? "真" : "假";
    case Type::Date: return dateTimeText(std::get<DateTime>(v_));
    case Type::Bytes: return std::get<Bytes>(v_).data;
    }
    return {};
}

// Nothing, dates and bytes read as 0 through the default, so bytes holding "12" give 0 where the
// text "12" is parsed.
double Value::number() const {
    switch (type()) {
    case Type::Text: return textToNumber(std::get<std::string>(v_));
    case Type::Number: return std::get<double>(v_);
    case Type::Single: return std::get<float>(v_);
    case Type::Integer: return std::get<int>(v_);
    case Type::Logical: return std::get<bool>(v_) ? 1 : 0;
    default: return 0;
    }
}

int Value::integer() const {
    if (type() == Type::Integer)
        return std::get<int>(v_);
    double x = std::trunc(number());
    // The NaN and range tests come before the cast because casting a double that int cannot hold
    // is undefined in C++. -2.7 gives -2, 3e9 gives INT_MAX, and NaN, which would slip past both
    // range comparisons, gives 0.
    if (std::isnan(x))
        return 0;
    if (x >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (x <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(x);
}

bool Value::logical() const {
    switch (type()) {
    case Type::Logical: return std::get<bool>(v_);
    case Type::Text: {
        const auto& s = std::get<std::string>(v_);
        // The match is exact: the text "2" is false although the number 2 is true.
        return s == "真" || s == "1";
    }
    case Type::Number: case Type::Single: case Type::Integer: return number() != 0;
    default: return false;
    }
}

DateTime Value::date() const {
    if (type() == Type::Date)
        return std::get<DateTime>(v_);
    if (type() == Type::Text) {
        if (auto d = parseDate(std::get<std::string>(v_)))
            return *d;
    }
    return {};
}

std::string Value::bytes() const {
    if (type() == Type::Bytes)
        return std::get<Bytes>(v_).data;
    return text();
}

// The pointer leads into this Value, so it holds only until the Value is assigned to or destroyed.
const std::string* Value::rawText() const {
    if (type() == Type::Text)
        return &std::get<std::string>(v_);
    if (type() == Type::Bytes)
        return &std::get<Bytes>(v_).data;
    return nullptr;
}

bool textEq(std::string_view a, std::string_view b) { return a == b; }

// substr stops at the end of the text, so a text shorter than the prefix compares unequal, and an
// empty prefix matches any text.
bool bytePrefix(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool dayInRange(const DateTime& d, const DateTime& from, const DateTime& to) {
    if (d.isNull())
        return false;
    // Packs a date so that integer order is calendar order: 5 April 2024 becomes 20240405. The
    // time of day is left out, so a moment late on the last day still counts.
    auto day = [](const DateTime& x) { return x.year * 10000 + x.month * 100 + x.day; };
    if (!from.isNull() && day(d) < day(from))
        return false;
    if (!to.isNull() && day(d) > day(to))
        return false;
    return true;
}

namespace {

// Decodes one UTF-8 sequence; malformed bytes come back as themselves so no input is lost.
char32_t nextCodePoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // A sequence cut off by the end of the text is read as a single byte, which keeps the loop
    // below inside the view.
    if (i + len > s.size())
        len = 1;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    // Each further byte adds six bits: E7 9C 9F starts as 7, becomes 0x1DC and ends as 0x771F, the
    // character 真.
    for (int k = 1; k < len; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += len;
    return cp;
}

struct GbkEncoder {
    UConverter* cnv = nullptr;
    GbkEncoder() {
        UErrorCode err = U_ZERO_ERROR;
        cnv = ucnv_open("windows-936", &err);
        if (U_FAILURE(err)) {
            cnv = nullptr;
            return;
        }
        // A character GBK lacks must be reported, not replaced by a substitute that would sort
        // among the real characters.
        ucnv_setFromUCallBack(cnv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    }
    ~GbkEncoder() {
        if (cnv)
            ucnv_close(cnv);
    }
};

}  // namespace

std::string gbkSortKey(std::string_view utf8) {
    // An ICU converter carries state and must not be used by two threads at once, so each thread
    // opens its own, once.
    thread_local GbkEncoder enc;
    std::string key;
    key.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = nextCodePoint(utf8, i);
        if (cp < 0x80) {
            key.push_back(static_cast<char>(cp));
            continue;
        }
        bool done = false;
        // Four-byte sequences can decode to values above the Unicode limit; those skip the
        // converter and take the fallback key.
        if (enc.cnv && cp <= 0x10FFFF) {
            UChar u[2];
            int32_t n = 0;
            // ICU takes UTF-16, so characters above 0xFFFF become a surrogate pair: U+20000 gives
            // D840 DC00.
            if (cp >= 0x10000) {
                u[0] = static_cast<UChar>(0xD800 + ((cp - 0x10000) >> 10));
                u[1] = static_cast<UChar>(0xDC00 + ((cp - 0x10000) & 0x3FF));
                n = 2;
            } else {
                u[0] = static_cast<UChar>(cp);
                n = 1;
            }
            char out[8];
            UErrorCode err = U_ZERO_ERROR;
            ucnv_resetFromUnicode(enc.cnv);
            int32_t len = ucnv_fromUChars(enc.cnv, out, sizeof out, u, n, &err);
            if (U_SUCCESS(err) && len > 0) {
                key.append(out, len);
                done = true;
            }
        }
        if (!done) {
            // 0xFF never starts a GBK character, so these follow every GBK text in byte order.
            key.push_back(static_cast<char>(0xFF));
            // High byte first, so that byte comparison follows code-point order: U+1F600 becomes
            // FF 01 F6 00.
            key.push_back(static_cast<char>((cp >> 16) & 0xFF));
            key.push_back(static_cast<char>((cp >> 8) & 0xFF));
            key.push_back(static_cast<char>(cp & 0xFF));
        }
    }
    return key;
}

}  // namespace rt
