/*
 * Pins how yuan amounts turn into whole fen and back into text, and which typed amounts are
 * accepted. toFen takes a double and always gives a number, rounding it and holding it to the
 * bound, while parseMoney gives no value for a text it does not accept. readMoneyBox adds the
 * box's name and a sign rule, and carries either the amount or the refusal to show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/core/money.h"

namespace {

TEST(Money, RoundsToWholeFenAndPrintsPlainText) {
    EXPECT_EQ(common::toFen(18), 1800);
    // 0.905 yuan is 90.5 fen; the half goes away from zero, to 91 and -91.
    EXPECT_EQ(common::toFen(0.905), 91);
    EXPECT_EQ(common::toFen(-0.905), -91);
    EXPECT_EQ(common::toFen(123456.78), 12345678);
    // Trailing zeros are dropped (90 fen is "0.9"), and the sign survives when the yuan part is 0
    // (-5 fen is "-0.05").
    const std::pair<common::Fen, const char*> texts[] = {{1800, "18"}, {90, "0.9"}, {-5, "-0.05"}, {0, "0"},
                                                         {123456780, "1234567.8"}, {-101, "-1.01"}};
    for (const auto& [fen, text] : texts) EXPECT_EQ(common::fenText(fen), text);
}

TEST(Money, ToFenHoldsHugeAndUnreadableAmountsToTheBound) {
    using common::kMoneyBoundFen;
    EXPECT_EQ(common::toFen(1e17), kMoneyBoundFen);   // was the most negative 64-bit number
    EXPECT_EQ(common::toFen(-1e300), -kMoneyBoundFen);
    EXPECT_EQ(common::toFen(1e12), kMoneyBoundFen);
    // The bound is 1e12 yuan, or 1e14 fen; one fen less must come through exactly, not be held to
    // the bound.
    EXPECT_EQ(common::toFen(999999999999.99), kMoneyBoundFen - 1);
    // Infinity gives 0, unlike a huge finite amount, which gives the bound.
    EXPECT_EQ(common::toFen(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(common::toFen(std::nan("")), 0);
}

TEST(Money, ParseMoneyTakesPlainDecimalsWithTwoPlacesWithinTheBound) {
    // The bound itself passes, but one fen more is refused here where toFen would lower it. No
    // value differs from 0: "" is refused, "0" is an amount.
    const struct { const char* text; std::optional<common::Fen> fen; } cases[] = {
        {"18", 1800}, {" 0.9 ", 90}, {"-0.05", -5}, {"+3.", 300}, {".5", 50}, {"0", 0},
        {"1000000000000", common::kMoneyBoundFen}, {"-1000000000000.00", -common::kMoneyBoundFen},
        {"1000000000000.01", std::nullopt}, {"123456789012345678901234567890", std::nullopt},
        {"0.001", std::nullopt}, {"1.234", std::nullopt}, {"1e3", std::nullopt}, {"1e309", std::nullopt},
        {"1,000", std::nullopt}, {"", std::nullopt}, {" ", std::nullopt}, {".", std::nullopt},
        {"-", std::nullopt}, {"1.2.3", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
        {"0x10", std::nullopt}, {"1 2", std::nullopt},
        // as an input method types them
        {"１２", 1200}, {"－０．０５", -5}, {"　３。５　", 350}, {"１２ａ", std::nullopt}, {"１．２３４", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(common::parseMoney(c.text), c.fen) << c.text;
}

TEST(Money, AnAmountBoxRefusalNamesTheBox) {
    using common::MoneyRule;
    auto r = common::readMoneyBox("1e30", "充值金额");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.refusal.rfind("充值金额", 0), 0u) << r.refusal;
    EXPECT_FALSE(common::readMoneyBox("0", "充值金额", MoneyRule::AboveZero));
    // An empty box counts as 0, so AboveZero refuses it; without that rule it reads as 0 below.
    EXPECT_FALSE(common::readMoneyBox("", "充值金额", MoneyRule::AboveZero));
    EXPECT_EQ(common::readMoneyBox("0", "充值金额", MoneyRule::AboveZero).refusal, "充值金额须大于0");
    EXPECT_EQ(common::readMoneyBox("-1", "定金", MoneyRule::NotNegative).refusal, "定金不能小于0");
    EXPECT_EQ(*common::readMoneyBox("", "挂账金额").fen, 0);
    EXPECT_EQ(*common::readMoneyBox("　", "挂账金额").fen, 0);
    EXPECT_EQ(common::readMoneyBox(" 12.5", "挂账金额", MoneyRule::AboveZero).yuan(), 12.5);
}

}  // namespace
