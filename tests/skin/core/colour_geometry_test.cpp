// Kit colours and the float rectangle.
#include <gtest/gtest.h>

#include <cstdint>

#include "skin/core/colour.h"
#include "skin/core/geometry.h"

namespace {

// Red and blue trade places while green stays put: 0x00C08040 has 0x40 in its low byte, which
// becomes the red byte of 0xFE4080C0. Alpha 300 is 0x12C, so only 0x2C (44) is left of it.
TEST(KitColour, ArgbTurnsWindowsOrderIntoPainterOrderAndNeverFullyOpaque) {
    struct Case {
        std::uint32_t colour;
        int alpha;  // -1: not given
        std::uint32_t expected;
    };
    const Case cases[] = {
        {0x00C08040, -1, 0xFE4080C0},  // default alpha 254
        {0x7F0000FF, 128, 0x80FF0000},  // the colour's top byte never reaches the result
        {0x00102030, 255, 0xFE302010},  // 255 becomes 254
        {0x0000FF00, 300, 0x2C00FF00},  // above 255 keeps the low eight bits
        {0x000000FF, 0, 0x00FF0000},
        {0x00123456, -1, 0xFE563412},
    };
    for (const Case& c : cases) {
        // A negative alpha selects the one-argument call, so the default itself is tested and no
        // negative value reaches the function.
        const std::uint32_t got = c.alpha < 0 ? skin::argb(c.colour) : skin::argb(c.colour, c.alpha);
        EXPECT_EQ(got, c.expected) << std::hex << c.colour << " alpha " << std::dec << c.alpha;
    }
}

TEST(KitColour, SplitArgbGivesFourUnsignedChannels) {
    EXPECT_EQ(skin::splitArgb(0xC0A1B2C3), (skin::ArgbParts{192, 0xA1, 0xB2, 0xC3}));
    EXPECT_EQ(skin::splitArgb(0x80000000).alpha, 128);
}

TEST(KitColour, DarkUnlessTwoChannelsAreAbove125) {
    struct Case {
        int r, g, b;
        bool dark;
    };
    // Channels are counted, not summed: 125,125,255 has just one above 125 and is dark, while
    // 126,126,0 has two and is light although its sum is far lower.
    const Case cases[] = {{126, 126, 0, false}, {125, 125, 255, true}, {0, 200, 130, false},
                          {255, 255, 255, false}, {200, 100, 100, true}, {200, 200, 0, false}};
    for (const Case& c : cases) {
        const std::uint32_t colour = 0xFE000000u | (c.r << 16) | (c.g << 8) | c.b;
        EXPECT_EQ(skin::isDarkColour(colour), c.dark) << c.r << "," << c.g << "," << c.b;
    }
    EXPECT_FALSE(skin::isDarkColour(0x00FFFFFF));  // alpha plays no part
}

TEST(KitRect, SettersChangeTheRectangleInPlaceWithoutClamping) {
    skin::RectF r;
    skin::makeRect(r, 0, 0, 10, 10);
    // makeRectF adds its arguments to the four fields, so {0, 0, 10, 10} with 1, 1, -2, -2 shrinks
    // by one on each side.
    skin::makeRectF(r, 1, 1, -2, -2);
    EXPECT_EQ(r, (skin::RectF{1, 1, 8, 8}));
    skin::makeRect(r, 3, 4, 1, 1);
    // A width of 1 less 2 stays at -1.
    skin::makeRectF(r, 1, 1, -2, -2);
    EXPECT_EQ(r, (skin::RectF{4, 5, -1, -1}));
    // Omitted arguments add nothing, so only left moves, from 4 to 4.5.
    skin::makeRectF(r, 0.5f);
    EXPECT_FLOAT_EQ(r.left, 4.5f);
    EXPECT_FLOAT_EQ(r.top, 5);
    EXPECT_FLOAT_EQ(skin::RectF({1.5f, 2, 3.25f, 4}).right(), 4.75f);
}

TEST(KitRect, WholeNumbersAreCutTowardZero) {
    // Negative values tell truncation from rounding down: -3.9 must give -3, not -4.
    EXPECT_EQ(skin::truncToInt(7.9), 7);
    EXPECT_EQ(skin::truncToInt(-0.7), 0);
    EXPECT_EQ(skin::truncToInt(-3.9), -3);
    EXPECT_EQ(skin::truncToInt(14.8f), 14);
}

}  // namespace
