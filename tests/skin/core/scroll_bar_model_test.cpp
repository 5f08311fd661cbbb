// The scroll bar's rules without pixels: its parts, the conversions between values and pixels, the
// range a bound control gives it, and what presses, drags, held arrows and the wheel do.
#include <gtest/gtest.h>

#include "skin/core/item_protocol.h"
#include "skin/core/scroll_bar_model.h"

namespace skin {
namespace {

ScrollBarModel horizontalBar() {
    ScrollBarModel m;
    m.orientation = 1;
    return m;
}

const RectF kBar{20, 20, 160, 14};

TEST(ScrollBarModel, PartsFollowTheBounds) {
    struct Case {
        RectF bounds;
        int orientation;
        RectF inner, first, second, track;
        bool thumb;
    } cases[] = {
        {kBar, 1, {21, 21, 158, 12}, {21, 21, 12, 12}, {167, 21, 12, 12}, {34, 21, 132, 12}, true},
        // Too short for a thumb: arrows two pixels apart, an empty track.
        {{111, 15, 28, 14}, 1, {112, 16, 26, 12}, {112, 16, 12, 12}, {126, 16, 12, 12}, {125, 16, 0, 12}, false},
        {{5, 10, 14, 100}, 2, {6, 11, 12, 98}, {6, 11, 12, 12}, {6, 97, 12, 12}, {6, 24, 12, 72}, true},
    };
    for (const Case& c : cases) {
        ScrollBarModel m;
        m.orientation = c.orientation;
        const BarParts p = m.layout(c.bounds);
        EXPECT_EQ(p.inner, c.inner);
        EXPECT_EQ(p.first, c.first);
        EXPECT_EQ(p.second, c.second);
        EXPECT_EQ(p.track, c.track);
        EXPECT_EQ(m.trackRect, c.track);
        EXPECT_EQ(p.thumbExists, c.thumb);
    }
}

TEST(ScrollBarModel, ValuesAndPixelsConvertAlongTheTrack) {
    ScrollBarModel m = horizontalBar();
    m.layout(kBar);
    EXPECT_EQ(m.valueToPixel(1), 34);
    EXPECT_EQ(m.valueToPixel(50), 84);
    const struct {
        float pixel;
        int value;
    } cases[] = {{33, 1}, {34, 1}, {85, 50}, {136, 100}, {137, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(m.pixelToValue(c.pixel), c.value) << c.pixel;

    // An empty range: every value at the track's start, every pixel the minimum.
    m.minimum = m.maximum = 7;
    EXPECT_EQ(m.scale(), 0.0f);
    EXPECT_EQ(m.valueToPixel(7), 34);
    EXPECT_EQ(m.valueToPixel(50), 34);
    EXPECT_EQ(m.pixelToValue(80), 7);
}

TEST(ScrollBarModel, TheRangeSetsTheThumbOrHidesTheBar) {
    const struct {
        int maximum;
        BarRange result;
        float thumb;
    } cases[] = {{300, BarRange::ThumbResized, 58}, {600, BarRange::ThumbKept, 30}, {100, BarRange::Hide, 30}};
    for (const auto& c : cases) {
        ScrollBarModel m = horizontalBar();
        m.layout(kBar);
        EXPECT_EQ(m.setRange(c.maximum), c.result) << c.maximum;
        EXPECT_EQ(m.thumbLength, c.thumb) << c.maximum;
        EXPECT_EQ(m.minimum, 0);
        EXPECT_EQ(m.maximum, c.maximum);
    }
}

TEST(ScrollBarModel, AHeldArrowStepsOnEachTickAndStopsAtTheEnd) {
    ScrollBarModel m = horizontalBar();
    BarParts p = m.layout(kBar);
    const BarLook pressed = m.look(ItemLeftDownMessage, 172, 27, p);
    EXPECT_EQ(m.pressedPart, BarSecondArrow);
    EXPECT_EQ(pressed.secondArrowAlpha, 120);
    EXPECT_EQ(pressed.firstArrowAlpha, 60);
    EXPECT_EQ(m.position, 1);  // the press itself does not move
    for (int expected : {2, 3}) {
        const BarTick t = m.tick();
        EXPECT_TRUE(t.stepped);
        EXPECT_FALSE(t.killTimer);
        EXPECT_EQ(m.position, expected);
    }
    m.lastMessage = ItemLeftUpMessage;
    EXPECT_FALSE(m.release());
    const BarTick after = m.tick();
    EXPECT_TRUE(after.killTimer);
    EXPECT_FALSE(after.stepped);
    EXPECT_EQ(m.position, 3);

    // Held at the minimum: one last step that keeps the position and ends the repeat.
    m.minimum = 3;
    m.pressedPart = BarFirstArrow;
    const BarTick atEnd = m.tick();
    EXPECT_TRUE(atEnd.killTimer);
    EXPECT_TRUE(atEnd.stepped);
    EXPECT_EQ(m.position, 3);

    // Idle after a paint, a tick steps the fade instead.
    m.pressedPart = BarNone;
    m.lastMessage = ItemPaintMessage;
    EXPECT_TRUE(m.tick().fade);
}

TEST(ScrollBarModel, TheWheelStepsAndClamps) {
    const struct {
        int position, delta, expected;
    } cases[] = {
        {100, -120, 100},  // toward the user at the maximum
        {50, -120, 60},    {50, 120, 40}, {5, 120, 1}, {1, 120, 1},
        {150, 120, 100},   // set beyond the range, clamped by the next step
    };
    for (const auto& c : cases) {
        ScrollBarModel m = horizontalBar();
        m.wheelStep = 10;
        m.position = c.position;
        m.wheel(c.delta);
        EXPECT_EQ(m.position, c.expected) << c.position << " " << c.delta;
    }
}

TEST(ScrollBarModel, AThumbDragFollowsTheCursorFromWhereItWasTaken) {
    ScrollBarModel m = horizontalBar();
    BarParts p = m.layout(kBar);
    const BarLook look = m.look(ItemLeftDownMessage, 40, 27, p);
    EXPECT_EQ(m.pressedPart, BarThumb);
    EXPECT_EQ(m.dragOffset, 6);
    EXPECT_EQ(look.thumbFillAlpha, 90);
    EXPECT_EQ(look.thumbOutlineAlpha, 110);
    EXPECT_TRUE(m.drag(60));
    EXPECT_EQ(m.position, 20);
    EXPECT_EQ(m.layout(kBar).thumb.left, 53);
    EXPECT_FALSE(m.drag(60));  // the same position: nothing to redraw or tell
    EXPECT_TRUE(m.drag(0));
    EXPECT_EQ(m.position, 1);
    EXPECT_TRUE(m.drag(400));
    EXPECT_EQ(m.position, 100);

    m.notifyWhileTracking = 0;
    EXPECT_TRUE(m.release());
    EXPECT_EQ(m.pressedPart, BarNone);
}

TEST(ScrollBarModel, OnlyAPressHighlightsAnArrow) {
    ScrollBarModel m = horizontalBar();
    BarParts p = m.layout(kBar);
    const BarLook move = m.look(ItemMouseMoveMessage, 172, 27, p);
    EXPECT_TRUE(move.hot);
    EXPECT_EQ(move.secondArrowAlpha, 60);
    EXPECT_EQ(m.pressedPart, BarNone);
    const BarLook idle = m.look(ItemPaintMessage, 40, 27, p);
    EXPECT_FALSE(idle.hot);
    EXPECT_EQ(idle.firstArrowAlpha, 0);
    EXPECT_EQ(idle.thumbFillAlpha, 90);  // resting on the thumb
}

}  // namespace
}  // namespace skin
