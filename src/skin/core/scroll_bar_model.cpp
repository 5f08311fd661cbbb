/*
 * Keeps a scroll bar's position and pressed part, and converts between values and pixels along the
 * track. layout comes first: it places the parts and stores trackRect, from which scale,
 * valueToPixel, pixelToValue and setRange work until the next layout. look then picks the
 * highlights and also records a press in pressedPart, on which tick depends, and the grip offset
 * that drag uses. The position moves by dragging the thumb, by ticks while an arrow is held, and
 * by the wheel.
 */
#include "skin/core/scroll_bar_model.h"

#include "skin/core/item_protocol.h"
#include "skin/core/window_table.h"

namespace skin {

namespace {

constexpr double kScrollTolerance = 1e-7;
constexpr float kArrow = 12.0f;
constexpr float kMinThumb = 30.0f;

}  // namespace

BarParts ScrollBarModel::layout(const RectF& bounds) {
    BarParts p;
    p.inner = bounds;
    makeRectF(p.inner, 1, 1, -2, -2);
    p.first = p.inner;
    p.second = p.inner;
    p.track = p.inner;
    if (horizontal()) {
        p.first.width = kArrow;
        p.second.left = static_cast<float>(static_cast<double>(p.inner.left) + p.inner.width - kArrow);
        p.second.width = kArrow;
        // Each arrow takes 12 pixels and one more separates it from the track, so 13 go at each
        // end: an inner width of 200 leaves a track of 174.
        p.track.left = p.first.left + 13;
        p.track.width = p.inner.width - 26;
    } else {
        p.first.height = kArrow;
        p.second.top = static_cast<float>(static_cast<double>(p.inner.top) + p.inner.height - kArrow);
        p.second.height = kArrow;
        p.track.top = p.first.top + 13;
        p.track.height = p.inner.height - 26;
    }
    // Stored before valueToPixel runs, since that reads trackRect and would otherwise place the
    // thumb on the previous track.
    trackRect = p.track;
    p.thumb = p.track;
    const float at = static_cast<float>(valueToPixel(position));
    if (horizontal()) {
        p.thumb.left = at;
        p.thumb.width = thumbLength;
    } else {
        p.thumb.top = at;
        p.thumb.height = thumbLength;
    }
    const double gap = horizontal() ? static_cast<double>(p.second.left) - (p.first.left + kArrow)
                                    : static_cast<double>(p.second.top) - (p.first.top + kArrow);
    // The thumb must fit between the arrows: an inner length of 54 leaves 30, just enough for a
    // thumb of 30. The tolerance absorbs float rounding.
    p.thumbExists = gap - thumbLength >= -kScrollTolerance;
    return p;
}

float ScrollBarModel::scale() const {
    const double length = horizontal() ? trackRect.width : trackRect.height;
    const int range = maximum - minimum;
    // An empty range has no scale: every value sits at the track's start.
    if (range == 0)
        return 0.0f;
    // The thumb's start can travel only the track less the thumb: a track of 130 with a thumb of
    // 30 over a range of 200 gives 0.5 pixels per value.
    return static_cast<float>((length - thumbLength) / range);
}

int ScrollBarModel::valueToPixel(int value) const {
    const double start = horizontal() ? trackRect.left : trackRect.top;
    return truncToInt(start + static_cast<double>(value - minimum) * scale());
}

int ScrollBarModel::pixelToValue(float pixel) const {
    const double start = horizontal() ? trackRect.left : trackRect.top;
    const double length = horizontal() ? trackRect.width : trackRect.height;
    // Pixels outside the thumb's travel are handled first, so a cursor dragged off the bar gives
    // an end value and not an extrapolated one.
    if (pixel - start < -kScrollTolerance)
        return minimum;
    if (pixel - (start + length - thumbLength) > kScrollTolerance)
        return maximum;
    const float s = scale();
    // An empty range, or a thumb as long as the track, gives scale 0 and would divide by zero
    // below.
    if (s == 0.0f)
        return minimum;
    return truncToInt(minimum + (pixel - start) / s);
}

void ScrollBarModel::clampPosition() {
    if (position < minimum)
        position = minimum;
    else if (position > maximum)
        position = maximum;
}

BarRange ScrollBarModel::setRange(int newMaximum) {
    minimum = 0;
    maximum = newMaximum;
    const double length = horizontal() ? trackRect.width : trackRect.height;
    if (maximum - length < -kScrollTolerance)
        return BarRange::Hide;
    // maximum is at least the track length here, and so above 0 unless the track is empty.
    const int t = maximum == 0 ? 0 : truncToInt(length / maximum * length);
    // A track of 100 and a maximum of 200 give a thumb of 50. With a maximum of 1000 the share is
    // 10, under the floor, and thumbLength stays as it was. The position is not clamped here.
    if (t >= kMinThumb) {
        thumbLength = static_cast<float>(t);
        return BarRange::ThumbResized;
    }
    return BarRange::ThumbKept;
}

bool ScrollBarModel::drag(int cursorAlong) {
    // Taking off the point where the press gripped the thumb keeps the thumb from jumping to the
    // cursor.
    const int v = pixelToValue(static_cast<float>(cursorAlong - dragOffset));
    if (v == position)
        return false;
    position = v;
    return true;
}

BarLook ScrollBarModel::look(int message, int cursorX, int cursorY, const BarParts& parts) {
    BarLook k;
    if (!(message == ItemPaintMessage && pressedPart == BarNone)) {
        k.hot = true;
        k.firstArrowAlpha = k.secondArrowAlpha = 60;
        if (message == ItemLeftDownMessage || pressedPart != BarNone) {
            // Only a fresh press may claim a part; while one is held, its highlight stays wherever
            // the cursor goes.
            if (pressedPart == BarNone) {
                if (pointInRect(parts.first, cursorX, cursorY)) {
                    pressedPart = BarFirstArrow;
                    k.firstArrowAlpha = 120;
                }
                if (pointInRect(parts.second, cursorX, cursorY)) {
                    pressedPart = BarSecondArrow;
                    k.secondArrowAlpha = 120;
                }
            } else if (pressedPart == BarFirstArrow) {
                k.firstArrowAlpha = 120;
            } else if (pressedPart == BarSecondArrow) {
                k.secondArrowAlpha = 120;
            }
        }
    }
    if (parts.thumbExists) {
        if (pressedPart == BarThumb) {
            k.thumbFillAlpha = 90;
            k.thumbOutlineAlpha = 110;
        } else if (pressedPart == BarNone && pointInRect(parts.thumb, cursorX, cursorY)) {
            k.thumbFillAlpha = 90;
            k.thumbOutlineAlpha = 110;
            if (message == ItemLeftDownMessage) {
                pressedPart = BarThumb;
                dragOffset = horizontal() ? truncToInt(cursorX - static_cast<double>(parts.thumb.left))
                                          : truncToInt(cursorY - static_cast<double>(parts.thumb.top));
            }
        }
    }
    return k;
}

bool ScrollBarModel::release() {
    pressedPart = BarNone;
    return notifyWhileTracking == 0;
}

void ScrollBarModel::stepBack() {
    // A step longer than the way left lands on the end: position 2 less a step of 5 is clamped to
    // the minimum.
    position -= wheelStep;
    clampPosition();
}

void ScrollBarModel::stepForward() {
    position += wheelStep;
    clampPosition();
}

BarTick ScrollBarModel::tick() {
    BarTick t;
    if (lastMessage == ItemPaintMessage && pressedPart != BarFirstArrow && pressedPart != BarSecondArrow) {
        t.fade = true;
    } else if (pressedPart == BarFirstArrow) {
        if (position > minimum) {
            stepBack();
        } else {
            // At the end the timer stops, yet stepped is still set below, so this tick also asks
            // for a repaint and a notification.
            t.killTimer = true;
            position = minimum;
        }
        t.stepped = true;
    } else if (pressedPart == BarSecondArrow) {
        if (position < maximum) {
            stepForward();
        } else {
            t.killTimer = true;
            position = maximum;
        }
        t.stepped = true;
    } else {
        t.killTimer = true;
    }
    return t;
}

void ScrollBarModel::wheel(int delta) {
    // A delta of 0 takes the else branch and counts as a step forward.
    if (delta > 0) {
        if (position > minimum)
            stepBack();
        else
            position = minimum;
    } else {
        if (position < maximum)
            stepForward();
        else
            position = maximum;
    }
}

}  // namespace skin
