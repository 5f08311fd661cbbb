#include <gtest/gtest.h>

#include "common/core/money.h"

namespace {

TEST(Money, RoundsToWholeFenAndPrintsPlainText) {
    EXPECT_EQ(common::toFen(18), 1800);
    EXPECT_EQ(common::toFen(0.905), 91);
    EXPECT_EQ(common::toFen(-0.905), -91);
    EXPECT_EQ(common::toFen(123456.78), 12345678);
    const std::pair<common::Fen, const char*> texts[] = {{1800, "18"}, {90, "0.9"}, {-5, "-0.05"}, {0, "0"},
                                                         {123456780, "1234567.8"}, {-101, "-1.01"}};
    for (const auto& [fen, text] : texts) EXPECT_EQ(common::fenText(fen), text);
}

}  // namespace
