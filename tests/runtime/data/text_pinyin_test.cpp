#include "runtime/data/pinyin.h"
#include "runtime/data/text_helpers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextPinyin, InitialOfTheFirstReading) {
    const struct { const char* text; const char* initial; } cases[] = {
        {"张", "Z"}, {"安", ""}, {"长", "C"}, {"A", ""},
        {"鄂", ""}, {"欧", ""}, {"阿", ""},                 // readings that start with a vowel
        {"中", "Z"}, {"陈", "C"}, {"沈", "S"},              // zh, ch, sh
        {"杨", "Y"}, {"王", "W"}, {"吴", "W"},              // y and w are initials
        {"调", "T"},                                          // 调料: the dictionary's first reading
        {"一", "Y"}, {"龥", "Y"},                            // both ends of the main block
        {"〇", "L"},                                          // a GBK ideograph outside the block
        {"", ""}, {"1", ""}, {"，", ""}, {"ａ", ""}, {"\xFF", ""}, {"😀", ""},
        {"唐山", "T"}, {"张家口", "Z"}, {"ab", ""},        // only the first character counts
    };
    for (const auto& c : cases) EXPECT_EQ(rt::pinyinInitial(c.text), c.initial) << c.text;
}

// The demonstration data builds shortcut codes from these surnames, place and trade names;
// each expected string is the concatenated initials of the first characters.
TEST(TextPinyin, InitialsOfTheSampleNames) {
    const struct { const char* list; const char* initials; } cases[] = {
        {"张王刘罗赵钱孙李周武吴匡谭梦童阿皮过齐潘", "ZWLLZQSLZWWKTMTPGQP"},
        {"河山辽江浙福江湖广", "HSLJZFJHG"},
        {"唐秦保承张廊衡沧邢石", "TQBCZLHCXS"},
        {"大朔忻太阳晋吕长临晋", "DSXTYJLCLJ"},
        {"沈大丹盘葫铁鞍阜锦营", "SDDPHTFJY"},
        {"徐连淮盐扬泰南镇常无", "XLHYYTNZCW"},
        {"杭宁温嘉湖绍金衢舟台", "HNWJHSJQZT"},
        {"福厦莆宁泉漳龙三南龙", "FSPNQZLSNL"},  // 厦 keeps its first reading, shà
        {"南九赣吉萍鹰新宜上景", "NJGJPYXYSJ"},
        {"武黄宜襄老应鄂潜枣丹", "WHYXLYQZD"},
        {"珠汕佛韶湛肇江茂惠梅", "ZSFSZZJMHM"},
        {"服糖酒香蔬水建粮调电", "FTJXSSJLTD"},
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
        {"张三李四", "ZSLS"},
        {"安徽", "H"},
        {"张三a", "ZS"},
        {"ab张", "Z"},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string code;
        for (const std::string& pair : rt::gbkPairs(c.name)) code += rt::pinyinInitial(pair);
        EXPECT_EQ(code, c.code) << c.name;
    }
}

} // namespace
