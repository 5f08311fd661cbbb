// The kit's face choice over families handed in.
#include <gtest/gtest.h>

#include "skin/core/font_rules.h"

namespace {

TEST(FontRules, AFaceExistsWhenInstalledOrMapped) {
    // The first list holds installed families, the second maps a face name to its substitutes. A
    // name counts through either one, and the installed names are matched without regard to case.
    skin::FontFamilies families{{"DejaVu Sans"}, {{"微软雅黑", {"DejaVu Sans"}}, {"Empty", {}}}};
    EXPECT_TRUE(families.exists("DejaVu Sans"));
    EXPECT_TRUE(families.exists("dejavu sans"));
    EXPECT_TRUE(families.exists("微软雅黑"));
    EXPECT_FALSE(families.exists("Empty"));  // a substitute list with nothing in it maps nothing
    EXPECT_FALSE(families.exists(""));
    EXPECT_FALSE(families.exists("宋体"));
}

TEST(FontRules, DefaultFaceFirstTheModernFaceThenTheCaptionFace) {
    // 微软雅黑 is not installed here but has a substitute, and that is enough for it to win over the
    // caption face.
    const skin::FontFamilies mapped{{"DejaVu Sans"}, {{"微软雅黑", {"DejaVu Sans"}}}};
    EXPECT_EQ(skin::defaultFaceChoice(6, "DejaVu Sans", mapped), "微软雅黑");
    const skin::FontFamilies plain{{"DejaVu Sans", "宋体"}, {}};
    EXPECT_EQ(skin::defaultFaceChoice(6, "DejaVu Sans", plain), "DejaVu Sans");
    EXPECT_EQ(skin::defaultFaceChoice(5, "DejaVu Sans", plain), "宋体");  // older systems start from 宋体
    // With neither the modern face nor the caption face available there is no choice at all; the
    // one installed family is not picked instead.
    EXPECT_EQ(skin::defaultFaceChoice(6, "Nothing", skin::FontFamilies{{"DejaVu Sans"}, {}}), std::nullopt);
}

TEST(FontRules, TheCaptionFaceTahomaBecomesSongtiInThatCaseOnly) {
    // Both spellings are in the list, so the 宋体 result for "Tahoma" comes from the special rule
    // and not from a missing face.
    const skin::FontFamilies families{{"Tahoma", "tahoma", "DejaVu Sans"}, {}};
    EXPECT_EQ(skin::systemFaceRule("Tahoma", families, false), "宋体");
    EXPECT_EQ(skin::systemFaceRule("tahoma", families, false), "tahoma");
    EXPECT_EQ(skin::systemFaceRule("DejaVu Sans", families, false), "DejaVu Sans");
    // A face nothing can be made of is 宋体 before the default font exists, and kept after.
    EXPECT_EQ(skin::systemFaceRule("Nothing", families, false), "宋体");
    EXPECT_EQ(skin::systemFaceRule("Nothing", families, true), "Nothing");
    // An empty name gives 宋体 even with the flag set, unlike "Nothing", which is then kept.
    EXPECT_EQ(skin::systemFaceRule("", families, true), "宋体");
}

TEST(FontRules, AnUnknownFaceTakesTheDefaultFamily) {
    const skin::FontFamilies families{{"DejaVu Sans", "Liberation Serif"}, {}};
    EXPECT_EQ(skin::fontFamilyFor("Liberation Serif", families, std::string("DejaVu Sans")), "Liberation Serif");
    EXPECT_EQ(skin::fontFamilyFor("NoSuchFace", families, std::string("DejaVu Sans")), "DejaVu Sans");
    // Without a default family the unknown face yields no family, so a caller must handle the
    // empty result.
    EXPECT_EQ(skin::fontFamilyFor("NoSuchFace", families, std::nullopt), std::nullopt);
}

}  // namespace
