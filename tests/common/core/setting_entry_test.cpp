#include <gtest/gtest.h>

#include "common/core/setting_entry.h"

namespace {

// What a print settings box accepts as a whole number, and the refusal it shows otherwise.
TEST(SettingEntry, OnlyPlainWholeNumbersAtTheirLeastPass) {
    struct Case {
        const char* text;
        int least;
        bool emptyAllowed;
        bool passes;
    } cases[] = {
        {"0", 0, false, true},   {" 120 ", 0, false, true}, {"007", 0, false, true},  {"", 0, false, false},
        {"", 1, true, true},     {"   ", 1, true, true},    {"0", 1, true, false},    {"-1", 0, false, false},
        {"+1", 0, false, false}, {"1.0", 0, false, false},  {"1e3", 0, false, false}, {"1O", 0, false, false},
        {"9999999999", 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const auto refusal = common::wholeNumberRefusal("每页行数", c.text, c.least, c.emptyAllowed);
        EXPECT_EQ(!refusal.has_value(), c.passes);
        if (refusal) {
            EXPECT_EQ(*refusal, "填写有误：每页行数");
        }
    }
    EXPECT_EQ(common::badEntryMessage("页眉："), "填写有误：页眉");
    EXPECT_EQ(common::badEntryMessage("线条类别:"), "填写有误：线条类别");
}

}  // namespace
