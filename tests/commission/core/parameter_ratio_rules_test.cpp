// The per-parameter panel's rows for a goods and a region cell, and the cell written back.
#include <gtest/gtest.h>

#include "commission/core/parameter_ratio_rules.h"

namespace commissiontest {
namespace {

using commission::ParameterPanelKind;
using commission::ParameterRatioLayout;

std::vector<std::string> ratiosOf(const ParameterRatioLayout& layout) {
    std::vector<std::string> out;
    for (const auto& r : layout.rows) out.push_back(r.ratio);
    return out;
}

// Three colours by two sizes: row d = (i − 1) × 2 + j, so row 3 is colour 2 in size 1, and a
// matrix of every combination comes back as it went in.
TEST(ParameterRatios, ThreeColoursByTwoSizesGiveSixRowsThatWriteTheCellBackUnchanged) {
    const std::string cell = "0.02!0.03&0.04!0.05&0.06!0.07";
    const ParameterRatioLayout layout = commission::parameterRatioLayout("1|1|0|0|0|0|0|0", "红!蓝!白&S!M", "", cell);
    ASSERT_EQ(layout.kind, ParameterPanelKind::Combinations);
    EXPECT_EQ(layout.level1Count, 3);
    EXPECT_EQ(layout.level2Count, 2);
    ASSERT_EQ(layout.rows.size(), 6u);
    EXPECT_EQ(layout.rows[2].level1, "蓝");
    EXPECT_EQ(layout.rows[2].level2, "S");
    EXPECT_EQ(layout.rows[2].ratio, "0.04");
    EXPECT_EQ(layout.rows[3].level1, "");  // a group names its value on its first row only
    EXPECT_EQ(layout.rows[3].level2, "M");
    EXPECT_TRUE(layout.notice.ok);
    EXPECT_EQ(commission::collectParameterRatios(ratiosOf(layout), 3, 2), cell);
    EXPECT_EQ(commission::collectParameterRatios({"０．０２", "0.03", "0.04", "0.05", "0.06", "０．０７"}, 3, 2), cell);
    EXPECT_EQ(layout.level1Width, 50);
}

TEST(ParameterRatios, TheRatiosOfEachColourFollowItsSizes) {
    const ParameterRatioLayout layout =
        commission::parameterRatioLayout("1|1|0|0|0|0|0|0", "红!蓝&S!M!L", "", "0.05!0.06!0.07&0.05!0.05!0.05");
    EXPECT_EQ(ratiosOf(layout), (std::vector<std::string>{"0.05", "0.06", "0.07", "0.05", "0.05", "0.05"}));
    // An empty region cell opens with every ratio empty, and writes a matrix of empty cells.
    const ParameterRatioLayout empty = commission::parameterRatioLayout("1|1|0|0|0|0|0|0", "红!蓝&S!M!L", "", "");
    EXPECT_EQ(ratiosOf(empty), std::vector<std::string>(6));
    const auto written = commission::collectParameterRatios(ratiosOf(empty), 2, 3);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(commission::parameterRatioLayout("1|1|0|0|0|0|0|0", "红!蓝&S!M!L", "", *written).rows.size(), 6u);
    EXPECT_EQ(ratiosOf(commission::parameterRatioLayout("1|1|0|0|0|0|0|0", "红!蓝&S!M!L", "", *written)),
              std::vector<std::string>(6));
}

// Mode "2" takes the pairs from the content: a missing pair's row is hidden and holds no ratio.
TEST(ParameterRatios, ContentPairsHideTheCombinationsThatDoNotExist) {
    const ParameterRatioLayout layout = commission::parameterRatioLayout(
        "2|1|0|0|0|0|0|0", "红!蓝&1!2", "大号!!&中号!小号", "0.01!0.02&0.03!0.04");
    ASSERT_EQ(layout.rows.size(), 4u);
    EXPECT_EQ(layout.rows[0].level2, "大号");
    EXPECT_FALSE(layout.rows[0].hidden);
    EXPECT_TRUE(layout.rows[1].hidden);
    EXPECT_EQ(layout.rows[1].ratio, "");
    EXPECT_EQ(layout.rows[3].level2, "小号");
    EXPECT_EQ(ratiosOf(layout), (std::vector<std::string>{"0.01", "", "0.03", "0.04"}));
    EXPECT_EQ(layout.level2Width, 50);
}

TEST(ParameterRatios, GoodsWithoutParametersOrWithAnUnknownModeOpenNoCombinations) {
    EXPECT_EQ(commission::parameterRatioLayout("0|1|0|0|0|0|0|0", "红&S", "", "0.1").kind, ParameterPanelKind::Closed);
    const ParameterRatioLayout odd = commission::parameterRatioLayout("7|1|0|0|0|0|0|0", "红&S", "", "0.1");
    EXPECT_EQ(odd.kind, ParameterPanelKind::HeaderOnly);
    EXPECT_TRUE(odd.rows.empty());
    // A header without second-level values cannot lay a stored matrix out.
    const ParameterRatioLayout broken = commission::parameterRatioLayout("1|1|0|0|0|0|0|0", "红!蓝", "", "0.1!0.2");
    EXPECT_FALSE(broken.notice.ok);
    EXPECT_EQ(broken.notice.message(), commission::kParameterLayoutError);
    EXPECT_TRUE(broken.rows.empty());
    EXPECT_FALSE(commission::collectParameterRatios({}, 2, 0).has_value());
}

TEST(ParameterRatios, TheValueColumnsWidenWithTheLongestValue) {
    const ParameterRatioLayout layout =
        commission::parameterRatioLayout("1|1|0|0|0|0|0|0", "深蓝色条纹款!红&S", "", "");
    EXPECT_EQ(layout.level1Width, 90);  // 12 bytes at 7.5 pixels
    EXPECT_EQ(commission::parameterPanelLabel("衬衫", "东区"), "/商品名称：衬衫\r\n/当前区域：东区");
}

}  // namespace
}  // namespace commissiontest
