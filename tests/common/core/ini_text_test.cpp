#include <gtest/gtest.h>

#include "common/core/ini_keys.h"

namespace {

using common::IniText;

// A sequence of writes on one text, each followed by the text it must give.
struct WriteStep {
    std::string section, key, value;
    std::string expected;  // "" with refused = true: the call must be refused
    bool refused = false;
};

void runSteps(std::string text, const std::vector<WriteStep>& steps) {
    for (const auto& s : steps) {
        auto out = IniText::set(text, s.section, s.key, s.value);
        if (s.refused) {
            EXPECT_FALSE(out.has_value()) << s.section << "/" << s.key;
            continue;
        }
        ASSERT_TRUE(out.has_value()) << s.section << "/" << s.key;
        EXPECT_EQ(*out, s.expected) << s.section << "/" << s.key;
        text = *out;
    }
}

TEST(IniText, WritesInsertReplaceAndAppendInPlace) {
    runSteps("", {
        {"A", "x", "1", "[A]\r\nx=1\r\n"},
        {"B", "y", "2", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
        // A missing key goes just before the next header, so it stays in its section.
        {"A", "z", "3", "[A]\r\nx=1\r\nz=3\r\n[B]\r\ny=2\r\n"},
        // Section names match without regard to case; the key of the last section is appended.
        {"b", "w", " 4 ", "[A]\r\nx=1\r\nz=3\r\n[B]\r\ny=2\r\nw= 4 \r\n"},
        {"A", "x", "9", "[A]\r\nx=9\r\nz=3\r\n[B]\r\ny=2\r\nw= 4 \r\n"},
        {"A", "x", "  ", "", true},
        {"A", "x", "", "", true},
        {" ", "x", "1", "", true},
        {"A", "k=v", "1", "", true},
        {"A", "x", "1\r\n[C]", "", true},
    });
}

TEST(IniText, ReplaceKeepsTheKeyAsTheFileSpellsIt) {
    runSteps("[S]\r\n key = old\r\nk=1\r\nk=2\r\n", {
        {"S", "key", "new", "[S]\r\n key =new\r\nk=1\r\nk=2\r\n"},
        {"S", "k", "3", "[S]\r\n key =new\r\nk=3\r\nk=2\r\n"},  // the first of two lines
    });
}

TEST(IniText, HandlesAnUnterminatedLastLine) {
    runSteps("[S]\r\na=1", {
        {"S", "a", "2", "[S]\r\na=2\r\n"},
    });
    runSteps("[S]\r\na=1", {
        {"S", "b", "2", "[S]\r\na=1\r\nb=2\r\n"},
    });
    EXPECT_EQ(IniText::find("[S]\r\na=1", "S", "a"), "1");
}

TEST(IniText, ReadFindsTheFirstMatchOfSectionAndKey) {
    const std::string text =
        "[lower]\r\n"
        " key = spaced\r\n"
        "eq=a=b\r\n"
        "dup=1\r\n"
        "dup=2\r\n"
        " [Next]\r\n"
        "inner=x\r\n"
        "[LOWER]\r\n"
        "late=y\r\n";
    struct Case { std::string section, key; std::optional<std::string> expected; };
    const Case cases[] = {
        {"LOWER", "key", " spaced"},   // the value keeps the blank after "="
        {"lower", "eq", "a=b"},        // a value holding "=" reads back whole
        {"lower", "dup", "1"},
        {"lower", "inner", std::nullopt},  // a header with a leading blank ends the section...
        {"Next", "inner", std::nullopt},   // ...but is not found itself
        {"lower", "late", std::nullopt},   // a second block of the section is never read
        {"lower", "Key", std::nullopt},    // keys are case-sensitive
        {"none", "key", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(IniText::find(text, c.section, c.key), c.expected) << c.section << "/" << c.key;
    EXPECT_EQ(IniText::find("", "a", "b"), std::nullopt);
}

TEST(IniText, AValueWithEqualsWrittenIsReadBackWhole) {
    auto text = IniText::set("", "S", "url", "http://x/?a=1&b=2");
    ASSERT_TRUE(text);
    EXPECT_EQ(IniText::find(*text, "S", "url"), "http://x/?a=1&b=2");
}

}  // namespace
