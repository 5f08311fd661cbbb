#include "runtime/data/text_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// ---- GBK byte arithmetic ---------------------------------------------------------------

TEST(TextGbk, LengthCountsGbkBytes) {
    const struct { const char* text; int bytes; } cases[] = {
        {"", 0},
        {"A中", 3},
        {"张三李四王五", 12},
        {"a b", 3},
        {"€", 1},        // windows-936 holds the euro sign in one byte
        {"😀", 2},       // outside GBK: counts 2
        {"\xFF", 2},     // a broken UTF-8 byte is one unknown character
        {"ＡＢ", 4},     // full-width letters are double-byte in GBK
        {"张\u00AD三\u200B", 4},  // a soft hyphen and a zero-width space: the conversion drops them
    };
    for (const auto& c : cases) EXPECT_EQ(rt::gbkLength(c.text), c.bytes) << c.text;
}

// The widths the byte arithmetic uses are worked out for the whole plane at once; each must be
// what converting that one character writes, for every character: 2 for the substitute of one
// GBK cannot hold, nothing for the invisible formatting characters the conversion drops.
TEST(TextGbk, EveryCharacterCountsWhatItsConversionWrites) {
    int differ = 0;
    std::string firstDiffering;
    for (char32_t cp = 1; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        std::string utf8;
        if (cp < 0x80) {
            utf8 = {static_cast<char>(cp)};
        } else if (cp < 0x800) {
            utf8 = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
        } else {
            utf8 = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (cp & 0x3F))};
        }
        const int written = static_cast<int>(rt::toGbk(utf8).size());
        if (rt::gbkLength(utf8) != written && differ++ == 0) firstDiffering = utf8;
    }
    EXPECT_EQ(differ, 0) << "first at " << firstDiffering;
}

TEST(TextGbk, LeftAndMidCutOnCharacterBoundaries) {
    const struct { const char* text; int bytes; const char* left; } lefts[] = {
        {"张三李四王五", 10, "张三李四王"},
        {"张三李四王五", 9, "张三李四"},  // half of 王 is dropped
        {"A中B", 2, "A"},
        {"A中B", 3, "A中"},
        {"abc", 10, "abc"},
        {"abc", 0, ""},
        {"abc", -1, ""},
        {"张\u00AD三", 4, "张\u00AD三"},  // the soft hyphen takes no byte of the four
    };
    for (const auto& c : lefts) EXPECT_EQ(rt::gbkLeft(c.text, c.bytes), c.left) << c.text << " " << c.bytes;

    const struct { const char* text; int start, bytes; const char* mid; } mids[] = {
        {"ab中文cd", 3, 2, "中"},
        {"ab中文cd", 3, 4, "中文"},
        {"ab中文cd", 4, 4, "文c"},   // starts inside 中: that half is dropped
        {"ab中文cd", 3, 3, "中"},    // ends inside 文
        {"ab中文cd", 7, 10, "cd"},   // runs past the end
        {"ab中文cd", 9, 1, ""},      // starts beyond the end
        {"ab中文cd", 2, 1, "b"},
        {"ab中文cd", 0, 2, "ab"},    // a start below 1 counts as 1
        {"ab中文cd", 1, 0, ""},
    };
    for (const auto& c : mids)
        EXPECT_EQ(rt::gbkMid(c.text, c.start, c.bytes), c.mid) << c.text << " " << c.start << "," << c.bytes;
}

// Every cut, at every width, is a prefix that ends between two characters, is no wider than
// asked, and keeps every character that still fits. Covers four-byte UTF-8 (outside GBK, as GB18030
// four-byte characters are), characters GBK lacks, a one-byte euro and broken UTF-8.
TEST(TextGbk, LeftNeverSplitsACharacterAtAnyWidth) {
    const std::string texts[] = {
        "张三李四王五", "A中B€c", "a😀b𠀀c", "ḿ中ǹ", "\xE5\xBC" "ab", "a\xFF中z", "ＡＢ，。", "",
    };
    auto isContinuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    for (const std::string& text : texts) {
        const int total = rt::gbkLength(text);
        std::string previous;
        for (int width = 0; width <= total + 2; ++width) {
            SCOPED_TRACE(text + " / " + std::to_string(width));
            const std::string left = rt::gbkLeft(text, width);
            ASSERT_EQ(text.compare(0, left.size(), left), 0);
            EXPECT_LE(rt::gbkLength(left), width);
            EXPECT_TRUE(rt::fitsFieldWidth(left, width));
            if (left.size() < text.size()) {
                EXPECT_FALSE(isContinuation(text[left.size()]));
                // The next character does not fit.
                const std::string more = rt::gbkLeft(text, rt::gbkLength(left) + 2);
                EXPECT_GT(rt::gbkLength(more.empty() ? left : more), width);
            }
            EXPECT_GE(left.size(), previous.size());
            previous = left;
        }
        EXPECT_EQ(rt::gbkLeft(text, total), text);
    }
}

TEST(TextGbk, FitsFieldWidthCountsGbkBytes) {
    const struct { const char* text; int width; bool fits; } cases[] = {
        {"ABCD", 4, true}, {"ABCDE", 4, false}, {"张三", 4, true}, {"张三李", 4, false}, {"a张", 2, false},
        {"€€€", 3, true},       // one byte each in GBK
        {"😀", 1, false}, {"😀", 2, true},
        {"", 0, true}, {"anything at all", 0, true}, {"x", -1, true},  // 0 or less: no limit
    };
    for (const auto& c : cases) EXPECT_EQ(rt::fitsFieldWidth(c.text, c.width), c.fits) << c.text << " " << c.width;
}

TEST(TextGbk, ConversionRoundTripsAndMarksUnmappable) {
    EXPECT_EQ(rt::toGbk("A中"), std::string("A\xD6\xD0"));
    EXPECT_EQ(rt::fromGbk("A\xD6\xD0"), "A中");
    for (const char* text : {"", "plain ascii", "管理人员2024年4月", "软件说明", "ＡＢ　，€"})
        EXPECT_EQ(rt::fromGbk(rt::toGbk(text)), text) << text;

    // A character GBK cannot hold becomes a two-byte "？", so widths computed before and
    // after the conversion agree.
    const std::string withEmoji = "a😀b";
    EXPECT_EQ(rt::toGbk(withEmoji), std::string("a\xA3\xBF" "b"));
    EXPECT_EQ(static_cast<int>(rt::toGbk(withEmoji).size()), rt::gbkLength(withEmoji));

    // A dangling lead byte must not swallow the text that follows it or fail the whole text.
    const std::string decoded = rt::fromGbk("ab\xD6");
    EXPECT_EQ(decoded.substr(0, 2), "ab");
    EXPECT_FALSE(decoded.empty());
}

TEST(TextGbk, PairsAreTakenByPositionNotByCharacter) {
    using Pairs = std::vector<std::string>;
    const struct { const char* text; Pairs pairs; } cases[] = {
        {"", {}},
        {"a", {}},
        {"张", {"张"}},
        {"张三李", {"张", "三", "李"}},
        {"张三a", {"张", "三"}},   // the odd last byte is dropped
        {"ab张", {"ab", "张"}},    // two ASCII bytes make one pair
    };
    for (const auto& c : cases) EXPECT_EQ(rt::gbkPairs(c.text), c.pairs) << c.text;

    // An ASCII character shifts the pairing. "a张三" is 61 D5C5 C8FD: the pairs are
    // (61 D5), which is no complete text, and (C5 C8), a character of its own.
    const Pairs shifted = rt::gbkPairs("a张三");
    ASSERT_EQ(shifted.size(), 2u);
    EXPECT_EQ(shifted[0], "");
    EXPECT_EQ(shifted[1], rt::fromGbk("\xC5\xC8"));
    EXPECT_EQ(rt::gbkLength(shifted[1]), 2);
}

// ---- Characters ------------------------------------------------------------------------

TEST(TextCharacters, HalfWidthMapsOnlyTheFullWidthAsciiBlock) {
    const struct { const char* in; const char* out; } cases[] = {
        {"ＡＢＣ１２３", "ABC123"},
        {"！～", "!~"},            // both ends of U+FF01..U+FF5E
        {"a　b", "a b"},          // ideographic space
        {"中文，。", "中文,。"},   // 。 (U+3002) is not in the block
        {"｟￥", "｟￥"},          // just past the block, and the full-width yen
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::toHalfWidth(c.in), c.out) << c.in;
}

TEST(TextCharacters, UpperNumerals) {
    const char* expected[] = {"", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖", ""};
    for (int d = 0; d <= 10; ++d) EXPECT_EQ(rt::upperNumeral(d), expected[d]) << d;
    EXPECT_EQ(rt::upperNumeral(-1), "");
}

TEST(TextCharacters, MoneyToCapitals) {
    const struct { double amount; const char* text; } cases[] = {
        {0, "零元整"},
        {10, "壹拾元整"},
        {15.5, "壹拾伍元伍角整"},
        {100.07, "壹佰元零柒分"},
        {1005, "壹仟零伍元整"},
        {10010, "壹万零壹拾元整"},
        {120000000, "壹亿贰仟万元整"},
        {0.05, "伍分"},
        {-3.2, "负叁元贰角整"},
        {1234.56, "壹仟贰佰叁拾肆元伍角陆分"},
        // Zero runs across group boundaries and rounding to 分.
        {100000001, "壹亿零壹元整"},
        {102000000, "壹亿零贰佰万元整"},
        {100010000, "壹亿零壹万元整"},
        {0.5, "伍角整"},
        {0.125, "壹角叁分"},           // half away from zero on the decimal form
        {-0.004, "零元整"},            // rounds to nothing: no 负
        {999999999999.99, "玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
        {1e12, "1000000000000"},       // too large for capitals
        {999999999999.999, "999999999999.999"},  // rounds up to 1e12 yuan: still too large
    };
    for (const auto& c : cases) EXPECT_EQ(rt::moneyToCapitals(c.amount), c.text) << c.amount;
}

// ---- Numbers ---------------------------------------------------------------------------

TEST(TextNumbers, NumberTextOfDouble) {
    const struct { double x; const char* text; } cases[] = {
        {0.1 + 0.2, "0.3"},
        {10001, "10001"},
        {1200.5, "1200.5"},
        {1e-8, "0.00000001"},
        {0, "0"},
        {-0.0, "0"},
        {-2.5, "-2.5"},
        {1e20, "100000000000000000000"},
        {123456789012345678.0, "123456789012346000"},  // 15 significant digits
        {1.0 / 3, "0.333333333333333"},
        {1234567.125, "1234567.125"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::numberText(c.x), c.text) << c.text;
}

// The text of a number is its 15 significant digits as printf rounds them, whichever way they
// are found: checked against printf over doubles of every size, subnormal ones and ties included.
TEST(TextNumbers, NumberTextHasTheDigitsPrintfRoundsTo) {
    auto printfText = [](double x) {
        if (x == 0) return std::string("0");
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.14e", x);
        std::string digits;
        const char* p = buf + (buf[0] == '-');
        for (; *p != 'e'; ++p)
            if (*p != '.') digits += *p;
        const int point = std::atoi(p + 1) + 1;
        while (digits.back() == '0') digits.pop_back();
        const int count = static_cast<int>(digits.size());
        std::string out = buf[0] == '-' ? "-" : "";
        if (point <= 0) return out + "0." + std::string(static_cast<size_t>(-point), '0') + digits;
        if (point >= count) return out + digits + std::string(static_cast<size_t>(point - count), '0');
        return out + digits.substr(0, static_cast<size_t>(point)) + "." + digits.substr(static_cast<size_t>(point));
    };
    std::vector<double> values = {0.1 + 0.2, 123456789012345.5, 1e15 - 0.5, 999999999999999.5, 5e-324,
                                  2.2250738585072014e-308, 2.225073858507201e-308, 1.7976931348623157e308, 0.125,
                                  1e-5 * 3, 1.0 / 7, 100.0 / 3, 2.675, 1.005};
    std::mt19937_64 bits(20261217);
    for (int i = 0; i < 20000; ++i) {
        double x = 0;
        const std::uint64_t u = bits();
        std::memcpy(&x, &u, sizeof x);
        if (std::isfinite(x)) values.push_back(x);
        values.push_back(static_cast<double>(static_cast<std::int64_t>(u % 2000000000) - 1000000000) / 1000);
    }
    for (double x : values) ASSERT_EQ(rt::numberText(x), printfText(x)) << std::hexfloat << x;
}

TEST(TextNumbers, NumberTextOfFloatReadsBackAsTheSameFloat) {
    EXPECT_EQ(rt::numberText(0.1f), "0.1");
    EXPECT_EQ(rt::numberText(-0.0f), "0");
    EXPECT_EQ(rt::numberText(3.25f), "3.25");
    for (float f : {0.1f, 1.0f / 3, 16777217.0f, 1e-7f, 3.4e38f, -123.456f, FLT_MIN}) {
        const std::string text = rt::numberText(f);
        EXPECT_EQ(text.find('e'), std::string::npos) << text;
        float back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, f) << text;
    }
}

TEST(TextNumbers, TextToNumberNeedsTheWholeTextToBeANumber) {
    const struct { const char* text; double value; } cases[] = {
        {"A0111", 0}, {"12abc", 0}, {"", 0}, {" 1", 1}, {"1.", 1}, {".5", 0.5},
        {"１２", 12},                // full-width digits, as an input method types them
        {"1,234.50", 0},             // money text is not a number
        {"  -3.25\t", -3.25}, {"+7", 7},
        {"1e3", 0}, {"2.5E-1", 0}, {"1e309", 0}, {"1E30", 0},  // no exponents: only plain decimals
        {".", 0}, {"-", 0}, {"1e", 0}, {"e5", 0}, {"1 2", 0}, {"0x10", 0}, {"inf", 0}, {"nan", 0},
        {"1e999", 0},
        {"1000000000000000000000000000000", 1e30},  // plain digits read as they are
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(rt::textToNumber(c.text), c.value) << c.text;
    EXPECT_FALSE(std::signbit(rt::textToNumber("-0")));
}

// What a Chinese input method types for a number reads as the ASCII number; what is no number in
// ASCII stays none in full width.
TEST(TextNumbers, FullWidthFormsReadAsTheirAsciiNumber) {
    const struct {
        const char* typed;
        const char* plain;  // plainNumberText
        bool number;
        double value;
    } cases[] = {
        {"123", "123", true, 123},
        {"１２３", "123", true, 123},
        {"０", "0", true, 0},
        {"１２.５", "12.5", true, 12.5},            // mixed
        {"１２．５０", "12.50", true, 12.5},        // full-width point
        {"３。５", "3.5", true, 3.5},               // the ideographic full stop of Chinese punctuation
        {"－５", "-5", true, -5},
        {"＋７", "+7", true, 7},
        {"-８", "-8", true, -8},
        {"　１２　", "12", true, 12},              // ideographic spaces around it
        {" \t９ ", "9", true, 9},
        {"１２ａ", "12ａ", false, 0},              // a full-width letter stays a letter
        {"１，２３４", "1，234", false, 0},         // no group commas, in either width
        {"１ｅ３", "1ｅ3", false, 0},
        {"１　２", "1 2", false, 0},
        {"－", "-", false, 0},
        {"．", ".", false, 0},
        {"一二三", "一二三", false, 0},             // numerals in words are no typed number
        {"", "", false, 0},
        {"　", "", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(rt::plainNumberText(c.typed), c.plain);
        EXPECT_EQ(rt::isPlainNumber(c.typed), c.number);
        EXPECT_DOUBLE_EQ(rt::textToNumber(c.typed), c.value);
    }
    // Character for character, blanks kept: a cursor's place in a box stays where it was.
    EXPECT_EQ(rt::asciiNumberChars("　１２．５ 件"), " 12.5 件");
}

TEST(TextNumbers, MoneyTextGroupsAndNeverShowsMinusZero) {
    const struct { double x; const char* text; } cases[] = {
        {-1234.5, "-1,234.50"},
        {0, "0.00"},
        {-0.004, "0.00"},
        {-0.0, "0.00"},
        {0.125, "0.13"},
        {999.995, "1,000.00"},
        {1234567.891, "1,234,567.89"},
        {100, "100.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::moneyText(c.x), c.text) << c.x;
    // Every amount's figures are what printf writes for it, grouped.
    std::mt19937_64 bits(1217);
    for (int i = 0; i < 20000; ++i) {
        const double x = static_cast<double>(static_cast<std::int64_t>(bits() % 4000000000000) - 2000000000000) / 1000;
        const double r = rt::roundTo(x, 2);
        char plain[64];
        std::snprintf(plain, sizeof plain, "%.2f", std::fabs(r));
        std::string digits = rt::moneyText(x);
        digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
        ASSERT_EQ(digits, (r < 0 ? "-" : "") + std::string(r == 0 ? "0.00" : plain)) << x;
    }
}

TEST(TextNumbers, RoundAndTruncateOnTheDecimalForm) {
    const struct { double x; int decimals; double rounded, truncated; } cases[] = {
        {0.125, 2, 0.13, 0.12},
        {3.335, 2, 3.34, 3.33},
        {-2.5, 0, -3, -2},
        {2.5, 0, 3, 2},
        {-0.125, 2, -0.13, -0.12},
        {0.1 + 0.2, 1, 0.3, 0.3},     // the 15-digit form is 0.3, so truncation keeps it
        {9.995, 2, 10, 9.99},
        {1234.5, -2, 1200, 1200},
        {1250, -2, 1300, 1200},
        {0.004, 2, 0, 0},
        {7, 3, 7, 7},
        {123.456, 1000, 123.456, 123.456},
        {123.456, -1000, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(rt::roundTo(c.x, c.decimals), c.rounded) << c.x << " @" << c.decimals;
        EXPECT_DOUBLE_EQ(rt::truncTo(c.x, c.decimals), c.truncated) << c.x << " @" << c.decimals;
    }
    EXPECT_FALSE(std::signbit(rt::roundTo(-0.001, 2)));
}

TEST(TextNumbers, ComparisonsTolerateStorageNoise) {
    const struct { double a, b; bool eq, lt, le; } cases[] = {
        {1.00000001, 1, true, false, true},
        {1, 1.00000001, true, false, true},
        {1, 1.000001, false, true, true},
        {1.000001, 1, false, false, false},
        {0.1 + 0.2, 0.3, true, false, true},
        {-5, 5, false, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::numEq(c.a, c.b), c.eq) << c.a << " " << c.b;
        EXPECT_EQ(rt::numLt(c.a, c.b), c.lt) << c.a << " " << c.b;
        EXPECT_EQ(rt::numLe(c.a, c.b), c.le) << c.a << " " << c.b;
    }
}

} // namespace

namespace {

TEST(TextGbk, FirstCharacterGbkLacksIsTheOneToGbkWouldNotWrite) {
    struct Case {
        const char* text;
        std::optional<std::string> lacked;
    } cases[] = {
        {"衬衫 A-1", std::nullopt}, {"€", std::nullopt}, {"", std::nullopt}, {"衬😀衫", "😀"},
        {"a\xff", "\xff"},  // bytes that are no UTF-8
        {"lǜ", std::nullopt}, {"衬？衫", std::nullopt}, {"😀衬", "😀"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::firstCharacterGbkLacks(c.text), c.lacked) << c.text;
        // What it lets through comes back from GBK as it was.
        if (!c.lacked) EXPECT_EQ(rt::fromGbk(rt::toGbk(c.text)), c.text) << c.text;
    }
}

}  // namespace
