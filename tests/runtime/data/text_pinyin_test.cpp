#include "runtime/data/pinyin.h"
#include "runtime/data/text_helpers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextPinyin, InitialOfTheFirstReading) {
    const struct { const char* text; const char* initial; } cases[] = {
        {"张", "z"}, {"安", ""}, {"长", "c"}, {"A", ""},
        {"鄂", ""}, {"欧", ""}, {"阿", ""},                 // readings that start with a vowel
        {"中", "z"}, {"陈", "c"}, {"沈", "s"},              // zh, ch, sh
        {"杨", "y"}, {"王", "w"}, {"吴", "w"},              // y and w are initials
        {"调", "t"},                                          // 调料: the dictionary's first reading
        {"一", "y"}, {"龥", "y"},                            // both ends of the main block
        {"〇", "l"},                                          // a GBK ideograph outside the block
        {"", ""}, {"1", ""}, {"，", ""}, {"ａ", ""}, {"\xFF", ""}, {"😀", ""},
        {"唐山", "t"}, {"张家口", "z"}, {"ab", ""},        // only the first character counts
        {"布", "b"}, {"鞋", "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::pinyinInitial(c.text), c.initial) << c.text;
}

// The first letter keeps the vowel readings the initial drops; everything else agrees with it.
TEST(TextPinyin, FirstLetterOfTheFirstReading) {
    const struct { const char* text; const char* letter; } cases[] = {
        {"安", "a"}, {"鄂", "e"}, {"欧", "o"}, {"阿", "a"}, {"爱心", "a"},
        {"张", "z"}, {"长", "c"}, {"调", "t"}, {"〇", "l"}, {"心", "x"},
        {"", ""}, {"A", ""}, {"1", ""}, {"，", ""}, {"\xFF", ""}, {"😀", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::pinyinFirstLetter(c.text), c.letter) << c.text;
    // Every character with an initial gives that initial as its first letter.
    for (const char* ch : {"张", "布", "鞋", "杨", "一", "龥", "沈"})
        EXPECT_EQ(rt::pinyinFirstLetter(ch), rt::pinyinInitial(ch)) << ch;
}

// The demonstration data builds shortcut codes from these surnames, place and trade names;
// each expected string is the concatenated initials of the first characters.
TEST(TextPinyin, InitialsOfTheSampleNames) {
    const struct { const char* list; const char* initials; } cases[] = {
        {"张王刘罗赵钱孙李周武吴匡谭梦童阿皮过齐潘", "zwllzqslzwwktmtpgqp"},
        {"河山辽江浙福江湖广", "hsljzfjhg"},
        {"唐秦保承张廊衡沧邢石", "tqbczlhcxs"},
        {"大朔忻太阳晋吕长临晋", "dsxtyjlclj"},
        {"沈大丹盘葫铁鞍阜锦营", "sddphtfjy"},
        {"徐连淮盐扬泰南镇常无", "xlhyytnzcw"},
        {"杭宁温嘉湖绍金衢舟台", "hnwjhsjqzt"},
        {"福厦莆宁泉漳龙三南龙", "fspnqzlsnl"},  // 厦 keeps its first reading, shà
        {"南九赣吉萍鹰新宜上景", "njgjpyxysj"},
        {"武黄宜襄老应鄂潜枣丹", "whyxlyqzd"},
        {"珠汕佛韶湛肇江茂惠梅", "zsfszzjmhm"},
        {"服糖酒香蔬水建粮调电", "ftjxssjltd"},
    };
    for (const auto& c : cases) {
        std::string initials;
        const std::string list = c.list;
        for (size_t i = 0; i < list.size(); i += 3) initials += rt::pinyinInitial(list.substr(i, 3));
        EXPECT_EQ(initials, c.initials) << c.list;
    }
}

// Shortcut codes walk a name two GBK bytes at a time.
TEST(TextPinyin, InitialsOverBytePairs) {
    const struct { const char* name; const char* code; } cases[] = {
        {"张三李四", "zsls"},
        {"布鞋", "bx"},
        {"安徽", "h"},
        {"张三a", "zs"},
        {"ab张", "z"},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string code;
        for (const std::string& pair : rt::gbkPairs(c.name)) code += rt::pinyinInitial(pair);
        EXPECT_EQ(code, c.code) << c.name;
    }
}

} // namespace
