#include <gtest/gtest.h>

#include "common/core/next_free_code.h"

namespace {

// Ranges that count as full at the highest code: the first gap, else highest + 1, full as soon as
// the highest code has reached the maximum even with lower codes free.
TEST(NextFreeCodeAtHighest, GapsThenHighestPlusOneAndFullAtTheTop) {
    const struct {
        std::vector<double> codes;
        std::string expected;
    } cases[] = {
        {{}, "10001"},
        {{10001, 10002, 10003}, "10004"},
        {{10001, 10002, 10004}, "10003"},
        {{10001, 10003}, "10002"},
        {{10002, 10003}, "10004"},  // codes below the lowest are not given out again
        {{10005}, "10006"},
        {{19998}, "19999"},
    };
    for (const auto& c : cases) {
        const auto next = common::nextFreeCode(c.codes, 10001, 19999, common::FreeCodeRule::FullAtHighest);
        EXPECT_EQ(next.code, c.expected) << c.expected;
        EXPECT_TRUE(next.result.ok);
        EXPECT_TRUE(next.result.notices.empty());
    }
    for (const std::vector<double>& full : {std::vector<double>{10001, 19999}, std::vector<double>{19999}}) {
        const auto next = common::nextFreeCode(full, 10001, 19999, common::FreeCodeRule::FullAtHighest);
        EXPECT_EQ(next.code, "");
        EXPECT_FALSE(next.result.ok);
        EXPECT_EQ(next.result.message(), "编号已满，请另外分类");
        EXPECT_EQ(next.result.notices.front().icon, common::NoticeIcon::None);
    }
}

TEST(NextFreeCodeFromLowest, UsesAFreeCodeBelowTheEndEvenWhenTheTopIsTaken) {
    const auto next = common::nextFreeCode({401, 499}, 401, 499, common::FreeCodeRule::FirstFreeFromLowest,
                                           common::NoticeIcon::Question);
    EXPECT_EQ(next.code, "402");
    std::vector<double> all;
    for (int code = 401; code <= 499; ++code) all.push_back(code);
    const auto full = common::nextFreeCode(all, 401, 499, common::FreeCodeRule::FirstFreeFromLowest,
                                           common::NoticeIcon::Question);
    EXPECT_EQ(full.code, "");
    EXPECT_EQ(full.result.notices.front().icon, common::NoticeIcon::Question);
}

}  // namespace
