// The rules of a skinned form's whole-window paint and edge handling, each as a table.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "skin/core/caption_button_model.h"
#include "skin/core/window_rules.h"
#include "skin/core/window_table.h"

namespace skin {
namespace {

TEST(WindowRulesTest, SamplePointAndFadeBands) {
    // The point lies at 85 % of each side with the fraction dropped: 150 gives 127.5 and so 127,
    // 70 gives 59.5 and so 59.
    EXPECT_EQ(colourSamplePoint(120, 80), (PixelPoint{102, 68}));
    EXPECT_EQ(colourSamplePoint(150, 70), (PixelPoint{127, 59}));
    EXPECT_EQ(colourSamplePoint(20, 20), (PixelPoint{17, 17}));
    struct Case {
        int w, h;
        bool picture, fade, stretch, layered;
        FadeBands bands;
    };
    // A side of up to 100 gets a band of half its length, rounded down (99 gives 49, 1 gives 0); a
    // longer one gets 100, so 101 jumps to 100. Without a picture or without fading, or when
    // stretched or layered, both bands are 0.
    const Case cases[] = {
        {30, 99, true, true, false, false, {15, 49}},
        {150, 101, true, true, false, false, {100, 100}},
        {100, 40, true, true, false, false, {50, 20}},
        {600, 1, true, true, false, false, {100, 0}},
        {150, 101, true, false, false, false, {0, 0}},
        {150, 101, true, true, true, false, {0, 0}},
        {150, 101, true, true, false, true, {0, 0}},
        {150, 101, false, true, false, false, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fadeBands(c.w, c.h, c.picture, c.fade, c.stretch, c.layered), c.bands) << c.w << "x" << c.h;
    // The bottom band runs the inset past the picture's right edge.
    EXPECT_EQ(bottomBandRect(30, 99, 5, 49), (RectF{5, 56, 35, 49}));
    // The left edge is 5 + 30 - 15 + 1 = 21. The height 99 + 5 = 104 takes this band the inset
    // past the picture's bottom edge.
    EXPECT_EQ(rightBandRect(30, 99, 5, 15), (RectF{21, 5, 15, 104}));
}

TEST(WindowRulesTest, RegionAndInnerRectangles) {
    // The region is one wider and one higher than the inner rectangle below: 360 - 10 + 1 = 351
    // against 350.
    EXPECT_EQ(regionRect(360, 240, 5), (PixelRect{5, 5, 351, 231}));
    EXPECT_EQ(regionRect(360, 240, 0), (PixelRect{0, 0, 361, 241}));
    EXPECT_EQ(innerRect(360, 240, 5), (RectF{5, 5, 350, 230}));
}

TEST(WindowRulesTest, CaptionRectangle) {
    struct Case {
        int width;
        bool zoomed;
        int mask, buttons, corner;
        std::optional<RectF> rect;
    };
    // Each button takes 28 off the right: in a form that is not maximised the caption ends 49
    // before the edge with one button, 77 with two and 105 with three. For 640 that is 535, so the
    // width is 535 - 33 = 502.
    const Case cases[] = {
        {640, false, 1 | 2 | 4 | 8 | 16, 3, 5, RectF{33, 11, 502, 17}},
        {800, true, 255, 6, 5, RectF{28, 6, 588, 17}},
        {300, false, 2 | 4, 1, 5, RectF{13, 11, 238, 17}},
        {400, false, 1 | 2 | 4 | 16, 2, 5, RectF{33, 11, 290, 17}},
        {400, true, 2, 0, 5, RectF{8, 6, 387, 17}},
        {100, false, 255, 6, 5, std::nullopt},
        {640, false, 1 | 4, 1, 5, std::nullopt},   // no title
        {640, false, 255, 6, 1, std::nullopt},     // picture only
        {640, false, 0, 0, 5, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(captionRect(c.width, c.zoomed, c.mask, c.buttons, c.corner), c.rect) << c.width << " " << c.mask;
    // The points sit at a fifth, a half and four fifths of the width, halfway down, with fractions
    // dropped: 33 + 100.4 gives 133 and 11 + 8.5 gives 19.
    EXPECT_EQ(captionSamplePoints({33, 11, 502, 17}),
              (std::vector<PixelPoint>{{133, 19}, {284, 19}, {434, 19}}));
}

TEST(WindowRulesTest, BorderZones) {
    struct Case {
        int x, y;
        BorderHit hit;
    };
    // In this 400x300 form the left band ends at x 7 and the right one begins at 391. Corners
    // reach further along the edge than the band is deep: at y 7, x 9 is still the corner and x 10
    // the plain top edge.
    const Case cases[] = {
        {7, 150, {BorderZone::Left, kCursorSizeWe}},
        {8, 150, {}},
        {391, 150, {BorderZone::Right, kCursorSizeWe}},
        {390, 150, {}},
        {9, 7, {BorderZone::TopLeft, kCursorSizeNwse}},
        {10, 7, {BorderZone::Top, kCursorSizeNs}},
        {391, 7, {BorderZone::TopRight, kCursorSizeNesw}},
        {150, 291, {BorderZone::Bottom, kCursorSizeNs}},
        {150, 290, {}},
        {9, 295, {BorderZone::BottomLeft, kCursorSizeNesw}},
        {391, 295, {BorderZone::BottomRight, kCursorSizeNwse}},
        {200, 150, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(borderZoneAt(400, 300, c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(WindowRulesTest, AcceleratorMatchAndTable) {
    struct Case {
        int registered, vk;
        bool match;
    };
    // Letters match in either case and bits above the low byte are ignored, as 0x100 with k shows.
    // The ampersand fails although its number equals the key code: 0x26 is the up arrow.
    const Case cases[] = {
        {'s', 'S', true}, {'S', 'S', true}, {'1', '1', true}, {0x100 | 'k', 'K', true},
        {'s', 0x73, false},  // F4
        {'a', 0x61, false},  // number pad 1
        {'a', 'B', false},   {'&', 0x26, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(acceleratorMatches(c.registered, c.vk), c.match) << c.registered << " " << c.vk;

    std::vector<AcceleratorEntry> table;
    EXPECT_EQ(setAcceleratorEntry(table, 7, 'a'), 1);
    EXPECT_EQ(setAcceleratorEntry(table, 8, 'a'), 1);
    EXPECT_EQ(setAcceleratorEntry(table, 9, 'b'), 1);
    EXPECT_EQ(setAcceleratorEntry(table, 7, 'A'), 1);  // replaced in place
    // Control 7 kept its place when its key was set again; had it been added anew, 8 would come
    // first.
    EXPECT_EQ(acceleratorCandidates(table, 'A'), (std::vector<int>{7, 8}));
    EXPECT_EQ(setAcceleratorEntry(table, 8, 0), 1);
    EXPECT_EQ(setAcceleratorEntry(table, 8, 0), 0);
    EXPECT_EQ(acceleratorCandidates(table, 'A'), (std::vector<int>{7}));
    // Removing 8 closes the gap and keeps the order, so 9 is now at index 1.
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[1].controlId, 9);
}

TEST(WindowRulesTest, FadeSteps) {
    EXPECT_EQ(fadeAlphas(), (std::vector<int>{51, 102, 153, 204, 255}));
    // The tick after 204 shows the full 255 without ending the fade; one more tick resets the
    // level to 0 and reports the end. That makes six ticks for five blends.
    EXPECT_EQ(nextFadeTick(204), (FadeTick{255, false}));
    EXPECT_EQ(nextFadeTick(255), (FadeTick{0, true}));
}

TEST(WindowRulesTest, ShadowRings) {
    const std::vector<ShadowRing> square = shadowRings({5, 5, 100, 50}, 0);
    ASSERT_EQ(square.size(), 5u);
    // Each ring lies further out: the first is 1 outside the rectangle, the fifth 5 outside. The
    // alpha in the top byte falls from 0x41 to 0x05 on the way.
    EXPECT_EQ(square[0], (ShadowRing{{4, 4, 102, 52}, 4, 0x41000000}));
    EXPECT_EQ(square[4], (ShadowRing{{0, 0, 110, 60}, 17, 0x05000000}));
    const std::vector<ShadowRing> round = shadowRings({5, 5, 100, 50}, 5);
    EXPECT_EQ(round[0].corner, 11);
    EXPECT_EQ(round[4].corner, 21);
}

}  // namespace
}  // namespace skin
