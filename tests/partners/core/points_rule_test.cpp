// The points rule keeps one record, however often it is saved.

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "partners/core/points_rule.h"
#include "partners_fixture.h"
#include "runtime/data/file_ops.h"

namespace partnerstest {
namespace {

using PointsRuleTest = PartnersFixture;

TEST_F(PointsRuleTest, SavingTwiceLeavesOneRecordWithTheLastValues) {
    // With no record saved yet, loading gives an empty result and not a rule made of zeros.
    EXPECT_FALSE(partners::loadPointsRule(module()));
    const auto first = partners::savePointsRule(module(), {"100", "1", "1", "10"});
    EXPECT_TRUE(first.ok);
    EXPECT_EQ(first.message(), "保存完成");
    // A box that is no amount would be stored as 0 and earn nothing: it is refused, the record kept.
    for (const auto& [boxes, message] : std::vector<std::pair<std::array<std::string, 4>, std::string>>{
             {{"200", "abc", "1", "5"}, "填写有误：所换积分"},
             {{"200", "1", "", "5"}, "填写有误：抵扣金额"},
             {{"200", "1", "1", "-100"}, "填写有误：所用积分"}}) {
        // Each case spoils one box and keeps the others valid, and the message names the spoiled
        // one: "abc" in the second box, nothing in the third, a negative amount in the fourth.
        const auto refused = partners::savePointsRule(module(), boxes);
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.message(), message);
        EXPECT_EQ(rows(partners::pointsRuleTable().programPath()),
                  (std::vector<std::vector<std::string>>{{"100", "1", "1", "10"}}));
    }
    // Zero is a valid amount in the middle boxes. The new values replace the row, so the table
    // holds one row of 200, 0, 0, 5 and not two rows.
    const auto second = partners::savePointsRule(module(), {"200", "0", "0", "5"});
    EXPECT_TRUE(second.ok);
    EXPECT_EQ(rows(partners::pointsRuleTable().programPath()),
              (std::vector<std::vector<std::string>>{{"200", "0", "0", "5"}}));
    const auto loaded = partners::loadPointsRule(module());
    ASSERT_TRUE(loaded);
    // The first box comes back as sales and the last as paidPoints, now as numbers.
    EXPECT_DOUBLE_EQ(loaded->sales, 200);
    EXPECT_DOUBLE_EQ(loaded->paidPoints, 5);
}

TEST_F(PointsRuleTest, AMissingTableFailsTheSave) {
    // The table file is removed first, so the save has nothing to write to. It must report the
    // failure, and the load afterwards still finds no rule.
    ASSERT_TRUE(rt::deleteFile(partners::pointsRuleTable().programPath()));
    const auto r = partners::savePointsRule(module(), {"100", "1", "1", "10"});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message(), "保存失败");
    EXPECT_FALSE(partners::loadPointsRule(module()));
}

}  // namespace
}  // namespace partnerstest
