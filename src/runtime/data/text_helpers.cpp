#include "runtime/data/text_helpers.h"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/uset.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace rt {
namespace {

// ---- ICU plumbing ---------------------------------------------------------------------

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// "？" in GBK: two bytes, so a character GBK cannot hold keeps the width gbkLength gives it.
constexpr char kGbkSubstitute[] = "\xA3\xBF";

// Converters are not thread-safe; each thread keeps its own.
UConverter* gbkConverter() {
    thread_local ConverterPtr conv = [] {
        UErrorCode status = U_ZERO_ERROR;
        ConverterPtr c(ucnv_open("windows-936", &status));
        if (U_SUCCESS(status)) ucnv_setSubstChars(c.get(), kGbkSubstitute, 2, &status);
        return c;
    }();
    return conv.get();
}

std::u16string toUtf16(std::string_view utf8) {
    if (utf8.empty()) return {};
    std::u16string out(utf8.size() + 1, u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &length,
                         utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<size_t>(length));
    return out;
}

std::string fromUtf16(const std::u16string& s) {
    if (s.empty()) return {};
    std::string out(s.size() * 3 + 1, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length,
                       reinterpret_cast<const UChar*>(s.data()), static_cast<int32_t>(s.size()), 0xFFFD,
                       nullptr, &status);
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<size_t>(length));
    return out;
}

// The bytes a conversion writes for each of the characters, one conversion for all of them (GBK
// keeps no state from one character to the next); the offsets tell which character each byte
// came from. Empty when the conversion fails.
std::vector<uint8_t> bytesWrittenFor(UConverter* conv, const std::vector<UChar>& chars) {
    std::vector<char> bytes(chars.size() * 4 + 4);
    std::vector<int32_t> offsets(bytes.size());
    const UChar* source = chars.data();
    char* target = bytes.data();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetFromUnicode(conv);
    ucnv_fromUnicode(conv, &target, bytes.data() + bytes.size(), &source, chars.data() + chars.size(), offsets.data(),
                     true, &status);
    if (U_FAILURE(status)) return {};
    std::vector<uint8_t> written(chars.size(), 0);
    for (ptrdiff_t i = 0; i < target - bytes.data(); ++i)
        if (offsets[i] >= 0 && static_cast<size_t>(offsets[i]) < written.size()) ++written[offsets[i]];
    return written;
}

// GBK width of every BMP code point, built once from the converter itself so that the
// byte arithmetic always agrees with what toGbk writes (U+20AC, for one, is a single byte).
// The characters the converter can write (those it maps both ways, and the private-use ones it
// may write through a one-way mapping) go through one conversion. A character it cannot write
// gets the substitute toGbk writes for it, 2 bytes, except the default-ignorable ones (the soft
// hyphen, the zero-width spaces and joiners, the variation selectors…), which the conversion
// drops and so count what it writes for them, nothing: they are converted too, as toGbk
// converts them. (One conversion per character cost a first table write about 45 million
// instructions; converting every character it cannot write costs most of the rest.)
const std::array<uint8_t, 0x10000>& gbkWidths() {
    static const std::array<uint8_t, 0x10000> widths = [] {
        std::array<uint8_t, 0x10000> w{};
        for (uint32_t cp = 0; cp < 0x10000; ++cp) w[cp] = cp < 0x80 ? 1 : 2;
        UErrorCode status = U_ZERO_ERROR;
        ConverterPtr conv(ucnv_open("windows-936", &status));
        if (U_SUCCESS(status)) ucnv_setSubstChars(conv.get(), kGbkSubstitute, 2, &status);
        std::unique_ptr<USet, decltype(&uset_close)> writable(uset_openEmpty(), &uset_close);
        if (U_SUCCESS(status)) ucnv_getUnicodeSet(conv.get(), writable.get(), UCNV_ROUNDTRIP_SET, &status);
        if (U_FAILURE(status)) return w;
        uset_addRange(writable.get(), 0xE000, 0xF8FF);
        std::vector<UChar> chars, ignorable;
        const int32_t ranges = uset_getItemCount(writable.get());
        for (int32_t i = 0; i < ranges; ++i) {
            UChar32 first = 0, last = 0;
            UErrorCode st = U_ZERO_ERROR;
            if (uset_getItem(writable.get(), i, &first, &last, nullptr, 0, &st) != 0) continue;  // a string
            for (UChar32 cp = std::max<UChar32>(first, 0x80); cp <= std::min<UChar32>(last, 0xFFFF); ++cp)
                if (cp < 0xD800 || cp > 0xDFFF) chars.push_back(static_cast<UChar>(cp));
        }
        for (UChar32 cp = 0x80; cp < 0x10000; ++cp)
            if ((cp < 0xD800 || cp > 0xDFFF) && u_hasBinaryProperty(cp, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) &&
                !uset_contains(writable.get(), cp))
                ignorable.push_back(static_cast<UChar>(cp));
        // The writable ones are written; a one that comes out at no byte or more than two keeps
        // the substitute's width, as before.
        const std::vector<uint8_t> written = bytesWrittenFor(conv.get(), chars);
        for (size_t i = 0; i < written.size(); ++i)
            if (written[i] >= 1 && written[i] <= 2) w[chars[i]] = written[i];
        const std::vector<uint8_t> dropped = bytesWrittenFor(conv.get(), ignorable);
        for (size_t i = 0; i < dropped.size(); ++i)
            if (dropped[i] <= 2) w[ignorable[i]] = dropped[i];
        return w;
    }();
    return widths;
}

// One character of a UTF-8 text: its bytes and its GBK width. Invalid bytes count as one
// replacement character, which GBK cannot hold (width 2).
struct CharStep {
    size_t begin, end;
    int width;
};

// f(begin, end, cp) for each code point of a UTF-8 text; invalid bytes come as a negative cp.
// f returns false to stop.
template <class F>
void forEachCodePoint(std::string_view s, F&& f) {
    int32_t i = 0;
    const int32_t n = static_cast<int32_t>(s.size());
    while (i < n) {
        const int32_t start = i;
        UChar32 cp;
        U8_NEXT(s.data(), i, n, cp);
        if (!f(static_cast<size_t>(start), static_cast<size_t>(i), cp)) return;
    }
}

template <class F>
void forEachChar(std::string_view s, F&& f) {
    const auto& widths = gbkWidths();
    forEachCodePoint(s, [&](size_t begin, size_t end, UChar32 cp) {
        int width = (cp >= 0 && cp < 0x10000) ? widths[static_cast<size_t>(cp)] : 2;
        return f(CharStep{begin, end, width});
    });
}

// ---- Decimal digits -------------------------------------------------------------------

// x as 15 significant decimal digits: value = 0.d1d2...d15 * 10^(pointPos), sign apart.
struct Decimal15 {
    bool negative = false;
    char digits[16] = {};  // 15 digits and a terminator
    int pointPos = 0;       // digits before the decimal point (may be <= 0 or > 15)
    bool zero = true;
};

// Reads "[-]d.ddde±XX" as to_chars writes it into d: its digits, padded with zeros to 15. False
// when it has more than 15.
bool readScientific(const char* p, Decimal15& d) {
    d.negative = *p == '-';
    if (d.negative) ++p;
    std::size_t k = 0;
    for (; *p && *p != 'e'; ++p) {
        if (*p < '0' || *p > '9') continue;
        if (k == 15) return false;
        d.digits[k++] = *p;
    }
    while (k < 15) d.digits[k++] = '0';
    d.digits[15] = '\0';
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+'), p + std::strlen(p), exponent);
    d.pointPos = exponent + 1;
    d.zero = false;
    return true;
}

Decimal15 toDecimal15(double x) {
    Decimal15 d;
    if (!std::isfinite(x) || x == 0) return d;
    // The digits printf's "%.14e" gives, without printf's cost: the sums of a statistics table
    // turn thousands of numbers into text. A normal double whose shortest exact text has at most
    // 15 digits rounds to those digits (its neighbours among 15-digit numbers lie further off than
    // any neighbouring double), and most amounts a shop keeps have a short text; the others are
    // rounded to 15 digits as printf rounds them.
    char buf[40];
    if (std::isnormal(x)) {
        const auto written = std::to_chars(buf, buf + sizeof buf - 1, x, std::chars_format::scientific);
        *written.ptr = '\0';
        if (readScientific(buf, d)) return d;
    }
    const auto written = std::to_chars(buf, buf + sizeof buf - 1, x, std::chars_format::scientific, 14);
    *written.ptr = '\0';
    readScientific(buf, d);
    return d;
}

// Reads "[-]digits" scaled by 10^exp10 back to the nearest double.
double fromDigits(bool negative, const std::string& digits, int exp10) {
    std::string text = digits + "e" + std::to_string(exp10);
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    if (v == 0) return 0;
    return negative ? -v : v;
}

// Rounds (half away from zero) or cuts the 15-digit form of x at `decimals` places.
double roundDecimal(double x, int decimals, bool roundHalfUp) {
    if (!std::isfinite(x)) return x;
    // Beyond these a double has no digits left to round; the clamp keeps the sums below in range.
    decimals = std::clamp(decimals, -400, 400);
    const Decimal15 d = toDecimal15(x);
    if (d.zero) return 0;
    const int keep = d.pointPos + decimals;  // significant digits that survive
    if (keep >= 15) return fromDigits(d.negative, d.digits, d.pointPos - 15);
    if (keep < 0) return 0;
    std::string kept(d.digits, static_cast<size_t>(keep));
    if (roundHalfUp && d.digits[keep] >= '5') {
        // Add one to the kept digits; a carry out of the top digit lengthens them.
        int i = keep - 1;
        for (; i >= 0 && kept[static_cast<size_t>(i)] == '9'; --i) kept[static_cast<size_t>(i)] = '0';
        if (i >= 0)
            ++kept[static_cast<size_t>(i)];
        else
            kept.insert(kept.begin(), '1');
    }
    if (kept.empty()) return 0;
    return fromDigits(d.negative, kept, -decimals);
}

std::string_view trimBlanks(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

bool isDecimalNumber(std::string_view s) {
    size_t i = 0;
    auto digitsFrom = [&](size_t& at) {
        size_t begin = at;
        while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
        return at - begin;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t mantissa = digitsFrom(i);
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissa += digitsFrom(i);
    }
    if (mantissa == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (digitsFrom(i) == 0) return false;
    }
    return i == s.size();
}

const char* const kCapitalDigits[] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};

// Integer yuan (below 1e12) in capitals: 拾 佰 仟 inside groups of 万 and 亿.
std::string yuanCapitals(long long yuan) {
    static const char* const kPlace[] = {"", "拾", "佰", "仟"};
    static const char* const kGroup[] = {"", "万", "亿"};
    const std::string digits = std::to_string(yuan);
    std::string out;
    bool zeroPending = false;
    bool groupHasDigit = false;
    const int len = static_cast<int>(digits.size());
    for (int i = 0; i < len; ++i) {
        const int d = digits[static_cast<size_t>(i)] - '0';
        const int pos = len - 1 - i;
        if (d == 0) {
            zeroPending = true;
        } else {
            // A run of zeros inside or across groups reads as one 零.
            if (zeroPending) out += "零";
            zeroPending = false;
            out += kCapitalDigits[d];
            out += kPlace[pos % 4];
            groupHasDigit = true;
        }
        if (pos % 4 == 0) {
            if (groupHasDigit) out += kGroup[pos / 4];
            groupHasDigit = false;
        }
    }
    return out;
}

} // namespace

// ---- GBK -------------------------------------------------------------------------------

int gbkLength(std::string_view utf8) {
    int total = 0;
    forEachChar(utf8, [&](const CharStep& c) {
        total += c.width;
        return true;
    });
    return total;
}

std::string gbkLeft(std::string_view utf8, int bytes) {
    if (bytes <= 0) return {};
    int used = 0;
    size_t end = 0;
    forEachChar(utf8, [&](const CharStep& c) {
        if (used + c.width > bytes) return false;
        used += c.width;
        end = c.end;
        return true;
    });
    return std::string(utf8.substr(0, end));
}

bool fitsFieldWidth(const std::string& text, int width) { return width <= 0 || gbkLength(text) <= width; }

std::string gbkMid(std::string_view utf8, int startByte1Based, int bytes) {
    if (bytes <= 0) return {};
    const long long from = std::max(startByte1Based, 1) - 1LL;
    const long long to = from + bytes;
    long long pos = 0;
    size_t begin = std::string_view::npos, end = 0;
    forEachChar(utf8, [&](const CharStep& c) {
        if (pos + c.width > to) return false;
        if (pos >= from) {
            if (begin == std::string_view::npos) begin = c.begin;
            end = c.end;
        }
        pos += c.width;
        return true;
    });
    if (begin == std::string_view::npos) return {};
    return std::string(utf8.substr(begin, end - begin));
}

std::string toGbk(std::string_view utf8) {
    const std::u16string u = toUtf16(utf8);
    if (u.empty()) return {};
    UConverter* conv = gbkConverter();
    if (!conv) return {};
    std::string out(u.size() * 2 + 2, '\0');
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(conv);
    int32_t n = ucnv_fromUChars(conv, out.data(), static_cast<int32_t>(out.size()),
                                reinterpret_cast<const UChar*>(u.data()), static_cast<int32_t>(u.size()), &status);
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<std::string> firstCharacterGbkLacks(std::string_view utf8) {
    // What the converter writes both ways, and the private-use characters it writes through a
    // one-way mapping, as the byte arithmetic counts them.
    static const std::unique_ptr<USet, decltype(&uset_close)> writable = [] {
        std::unique_ptr<USet, decltype(&uset_close)> set(uset_openEmpty(), &uset_close);
        UErrorCode status = U_ZERO_ERROR;
        ConverterPtr conv(ucnv_open("windows-936", &status));
        if (U_SUCCESS(status)) ucnv_getUnicodeSet(conv.get(), set.get(), UCNV_ROUNDTRIP_SET, &status);
        uset_addRange(set.get(), 0xE000, 0xF8FF);
        uset_freeze(set.get());
        return set;
    }();
    std::optional<std::string> lacked;
    forEachCodePoint(utf8, [&](size_t begin, size_t end, UChar32 cp) {
        if (cp >= 0 && cp < 0x80) return true;
        if (cp >= 0 && uset_contains(writable.get(), cp)) return true;
        lacked = std::string(utf8.substr(begin, end - begin));
        return false;
    });
    return lacked;
}

std::string fromGbk(std::string_view gbk) {
    if (gbk.empty()) return {};
    UConverter* conv = gbkConverter();
    if (!conv) return {};
    std::u16string u(gbk.size() + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(conv);
    int32_t n = ucnv_toUChars(conv, reinterpret_cast<UChar*>(u.data()), static_cast<int32_t>(u.size()), gbk.data(),
                              static_cast<int32_t>(gbk.size()), &status);
    if (U_FAILURE(status)) return {};
    u.resize(static_cast<size_t>(n));
    return fromUtf16(u);
}

std::vector<std::string> gbkPairs(std::string_view utf8) {
    const std::string bytes = toGbk(utf8);
    std::vector<std::string> pairs;
    if (bytes.size() < 2) return pairs;
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr strict(ucnv_open("windows-936", &status));
    if (U_SUCCESS(status))
        ucnv_setToUCallBack(strict.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return pairs;
    pairs.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        UChar out[4];
        UErrorCode st = U_ZERO_ERROR;
        ucnv_reset(strict.get());
        int32_t n = ucnv_toUChars(strict.get(), out, 4, bytes.data() + i, 2, &st);
        if (U_FAILURE(st) || n <= 0) {
            pairs.emplace_back();
            continue;
        }
        pairs.push_back(fromUtf16(std::u16string(reinterpret_cast<const char16_t*>(out), static_cast<size_t>(n))));
    }
    return pairs;
}

// ---- Characters ------------------------------------------------------------------------

std::string toHalfWidth(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    forEachCodePoint(utf8, [&](size_t begin, size_t end, UChar32 cp) {
        if (cp >= 0xFF01 && cp <= 0xFF5E)
            out += static_cast<char>(cp - 0xFF01 + 0x21);
        else if (cp == 0x3000)
            out += ' ';
        else
            out.append(utf8.data() + begin, end - begin);
        return true;
    });
    return out;
}

std::string upperNumeral(int digit) {
    if (digit < 1 || digit > 9) return {};
    return kCapitalDigits[digit];
}

std::string moneyToCapitals(double amount) {
    // Checked after rounding too: 999999999999.999 rounds up to a 13-digit yuan part.
    const double rounded = std::isfinite(amount) ? roundTo(amount, 2) : amount;
    if (!std::isfinite(rounded) || std::fabs(rounded) >= 1e12) return numberText(amount);
    const long long fen = std::llround(std::fabs(rounded) * 100);
    if (fen == 0) return "零元整";
    const long long yuan = fen / 100;
    const int jiao = static_cast<int>(fen / 10 % 10);
    const int cents = static_cast<int>(fen % 10);
    std::string out = rounded < 0 ? "负" : "";
    if (yuan > 0) out += yuanCapitals(yuan) + "元";
    if (jiao > 0) out += std::string(kCapitalDigits[jiao]) + "角";
    if (cents > 0) {
        if (jiao == 0 && yuan > 0) out += "零";
        out += std::string(kCapitalDigits[cents]) + "分";
    } else {
        out += "整";
    }
    return out;
}

// ---- Numbers ---------------------------------------------------------------------------

std::string numberText(double x) {
    if (!std::isfinite(x)) return "0";
    const Decimal15 d = toDecimal15(x);
    if (d.zero) return "0";
    std::string digits(d.digits);
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) return "0";
    std::string out = d.negative ? "-" : "";
    const int point = d.pointPos;
    const int count = static_cast<int>(digits.size());
    if (point <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-point), '0');
        out += digits;
    } else if (point >= count) {
        out += digits;
        out.append(static_cast<size_t>(point - count), '0');
    } else {
        out += digits.substr(0, static_cast<size_t>(point));
        out += '.';
        out += digits.substr(static_cast<size_t>(point));
    }
    return out;
}

std::string numberText(float x) {
    if (!std::isfinite(x)) return "0";
    if (x == 0) return "0";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
    if (res.ec != std::errc()) return numberText(static_cast<double>(x));
    return std::string(buf, res.ptr);
}

namespace {

bool hasNonAscii(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The ASCII character a typed number's character stands for, 0 for none.
char asciiNumberChar(UChar32 cp) {
    if (cp >= 0xFF10 && cp <= 0xFF19) return static_cast<char>('0' + (cp - 0xFF10));
    switch (cp) {
    case 0xFF0B: return '+';
    case 0xFF0D: return '-';
    case 0xFF0E:
    case 0x3002: return '.';   // the point of a Chinese input method's own punctuation
    case 0x3000: return ' ';
    default: return 0;
    }
}

bool isPlainDecimal(std::string_view trimmed) {
    // Plain decimals only: nothing this program writes has an exponent, and a typed "1e309" or
    // "1e30" would otherwise read as 0 or as a number no field can hold.
    return isDecimalNumber(trimmed) && trimmed.find_first_of("eE") == std::string_view::npos;
}

double plainDecimalValue(std::string_view s) {
    if (!isPlainDecimal(s)) return 0;
    bool negative = false;
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    double v = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size() || !std::isfinite(v) || v == 0) return 0;
    return negative ? -v : v;
}

}  // namespace

std::string asciiNumberChars(std::string_view utf8) {
    if (!hasNonAscii(utf8)) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    forEachCodePoint(utf8, [&](size_t begin, size_t end, UChar32 cp) {
        if (const char ascii = asciiNumberChar(cp)) out += ascii;
        else out.append(utf8.data() + begin, end - begin);
        return true;
    });
    return out;
}

std::string plainNumberText(std::string_view utf8) {
    const std::string ascii = asciiNumberChars(trimBlanks(utf8));
    return std::string(trimBlanks(ascii));
}

bool isPlainNumber(std::string_view text) {
    const std::string_view s = trimBlanks(text);
    // Most numbers are typed and stored in ASCII: those need no copy.
    if (!hasNonAscii(s)) return isPlainDecimal(s);
    return isPlainDecimal(plainNumberText(s));
}

double textToNumber(std::string_view text) {
    const std::string_view s = trimBlanks(text);
    if (!hasNonAscii(s)) return plainDecimalValue(s);
    return plainDecimalValue(plainNumberText(s));
}

std::string moneyText(double x) {
    double r = roundTo(x, 2);
    if (!std::isfinite(r) || r == 0) return "0.00";
    // Two decimals of the rounded amount as printf's "%.2f" writes them, without its cost: every
    // amount cell of a ledger or a bill goes through here.
    char buf[400];
    const auto written = std::to_chars(buf, buf + sizeof buf, std::fabs(r), std::chars_format::fixed, 2);
    std::string plain(buf, written.ptr);
    const size_t dot = plain.find('.');
    std::string out = r < 0 ? "-" : "";
    for (size_t i = 0; i < dot; ++i) {
        if (i > 0 && (dot - i) % 3 == 0) out += ',';
        out += plain[i];
    }
    out += plain.substr(dot);
    return out;
}

double roundTo(double x, int decimals) { return roundDecimal(x, decimals, true); }

double truncTo(double x, int decimals) { return roundDecimal(x, decimals, false); }

namespace {
constexpr double kTolerance = 1e-7;
}

bool isPathAtOrBelow(std::string_view path, std::string_view top) {
    return path.substr(0, top.size()) == top && (path.size() == top.size() || path[top.size()] == '\\');
}

bool numEq(double a, double b) { return std::fabs(a - b) <= kTolerance; }
bool numLt(double a, double b) { return a - b < -kTolerance; }
bool numLe(double a, double b) { return a - b <= kTolerance; }

} // namespace rt
