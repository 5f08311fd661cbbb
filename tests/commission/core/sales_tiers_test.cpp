// The tier rule by sales total, the tier loader and the tier save.
#include <gtest/gtest.h>

#include "commission_fixture.h"

namespace commissiontest {
namespace {

using commission::SalesTier;

// A range excludes its lower bound and includes its upper one, so 2000 still belongs to the first
// tier. The ratio applies to the whole amount, not just to the part above the bound.
TEST(SalesTierRule, TheFirstTierWhoseRangeHoldsTheAmountGivesItsRatio) {
    const std::vector<SalesTier> tiers = {{0, 2000, 0.02}, {2000, 8000, 0.03}};
    struct Case {
        double amount, commission;
    };
    // The result is rounded to cents: 2000.01 * 0.03 = 60.0003 gives 60, and 2000.5 * 0.03 =
    // 60.015 gives 60.02. Past the last upper bound, 8000.5 earns nothing.
    for (const Case& c : {Case{2000, 40}, Case{2000.01, 60}, Case{2000.5, 60.02}, Case{8000, 240}, Case{0, 0},
                          Case{-150, 0}, Case{8000.5, 0}, Case{1500, 30}, Case{2500, 75}}) {
        SCOPED_TRACE(c.amount);
        EXPECT_DOUBLE_EQ(commission::salesTierCommission(tiers, c.amount), c.commission);
    }
    // Overlapping tiers give the first one's ratio; a tier whose bounds meet never matches; a gap pays nothing.
    const std::vector<SalesTier> odd = {{100, 100, 0.5}, {0, 1000, 0.01}, {500, 2000, 0.04}, {3000, 4000, 0.05}};
    // With both bounds inclusive, the first tier would match 100 and give 0.5.
    EXPECT_DOUBLE_EQ(commission::salesTierRatio(odd, 100), 0.01);
    EXPECT_DOUBLE_EQ(commission::salesTierRatio(odd, 800), 0.01);
    EXPECT_DOUBLE_EQ(commission::salesTierRatio(odd, 2500), 0);
    EXPECT_DOUBLE_EQ(commission::salesTierRatio({}, 2500), 0);
}

class SalesTiers : public CommissionFixture {};

TEST_F(SalesTiers, ASaveStoresTheRowsInOrderAndAnEmptySaveLeavesNoTierInForce) {
    make(commission::salesTierTable());
    EXPECT_TRUE(commission::loadCommissionTiers(session, "tck", kPassword).empty());
    // Texts are parsed leniently: blanks around 8000 are dropped, and an empty or non-numeric text
    // becomes 0.
    const std::vector<SalesTier> tiers = {commission::tierFromTexts("0", "2000", "0.02"),
                                          commission::tierFromTexts("2000", " 8000 ", "0.03"),
                                          commission::tierFromTexts("", "abc", "")};
    const common::RuleResult saved = commission::saveSalesTiers(session, "tck", kPassword, tiers);
    EXPECT_TRUE(saved.ok);
    EXPECT_EQ(saved.message(), "完成");
    const auto loaded = commission::loadCommissionTiers(session, "tck", kPassword);
    // The all-zero row is stored too, not skipped. It can match no amount, because its bounds
    // meet.
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(commission::tierTexts(loaded[1]), (std::vector<std::string>{"2000", "8000", "0.03"}));
    EXPECT_EQ(commission::tierTexts(loaded[2]), (std::vector<std::string>{"0", "0", "0"}));

    // A save replaces the earlier rows, so saving an empty list removes all three.
    ASSERT_TRUE(commission::saveSalesTiers(session, "tck", kPassword, {}).ok);
    EXPECT_TRUE(commission::loadCommissionTiers(session, "tck", kPassword).empty());
    EXPECT_DOUBLE_EQ(commission::salesTierCommission(commission::loadCommissionTiers(session, "tck", kPassword), 1500), 0);
}

// The narrow table makes the save fail.
TEST_F(SalesTiers, AFailedSaveSaysSoAndLeavesTheTableAsItWas) {
    makeNarrow(commission::salesTierTable(), {rt::Value(5.0)});
    // The rows are captured before the attempt, so a save that cleared them and then failed to
    // write would be noticed.
    const auto before = records(commission::salesTierTable());
    const common::RuleResult saved =
        commission::saveSalesTiers(session, "tck", kPassword, {commission::tierFromTexts("0", "100", "0.1")});
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.message(), "保存失败！");
    EXPECT_EQ(records(commission::salesTierTable()), before);
    // A missing table gives no tiers.
    EXPECT_TRUE(commission::loadCommissionTiers(session, "nowhere", kPassword).empty());
}

}  // namespace
}  // namespace commissiontest
