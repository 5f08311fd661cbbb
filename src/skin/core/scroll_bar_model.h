#pragma once
// The scroll bar's rules without pixels: where its arrows, track and thumb lie, how a position
// becomes a pixel along the track and back, the range a bound control gives it, and what a press,
// a drag, a tick of a held arrow and a wheel notch do to the position. The drawing and the message
// handling are the ui's ScrollBarItem, which keeps one of these.

#include <cstdint>

#include "skin/core/geometry.h"

namespace skin {

// Which part a press went down on.
enum BarPart : int { BarNone = 0, BarFirstArrow = 1, BarSecondArrow = 2, BarThumb = 3 };

// The parts of a bar, in window pixels.
struct BarParts {
    RectF inner;
    RectF first;   // left or top arrow
    RectF second;  // right or bottom arrow
    RectF track;
    RectF thumb;
    bool thumbExists = false;  // a bar too short for its thumb shows only its arrows
};

// How one paint draws the bar. The alphas go with the bar's glyph colour; 0 draws nothing.
struct BarLook {
    bool hot = false;  // the inner rectangle once more at alpha 120
    int firstArrowAlpha = 0;
    int secondArrowAlpha = 0;
    int thumbFillAlpha = 60;
    int thumbOutlineAlpha = 80;
};

// What setRange decided.
enum class BarRange { Hide, ThumbResized, ThumbKept };

// What a tick of the bar's timer asks for.
struct BarTick {
    bool fade = false;     // one step of the idle look's fade
    bool killTimer = false;
    bool stepped = false;  // a held arrow stepped: repaint and notify
};

class ScrollBarModel {
public:
    int lastMessage = 0;  // the item message last drawn for
    int position = 1;
    int orientation = 0;  // 1 horizontal, anything else vertical
    int minimum = 1;
    int maximum = 100;
    int spareValue = 1;
    int wheelStep = 1;
    int notifyWhileTracking = 1;
    int fadeAlpha = 0;
    std::uint32_t backgroundColour = 0;  // ARGB; 0 none
    std::uint32_t baseColour = 0;        // 0x00BBGGRR; 0 the form's colour
    float thumbLength = 30.0f;
    int pressedPart = BarNone;
    RectF trackRect;  // left by the last layout; the conversions read it between paints
    int dragOffset = 0;

    bool horizontal() const { return orientation == 1; }

    // The parts for the bounds at the current position; stores the track for the conversions.
    BarParts layout(const RectF& bounds);
    // Pixels per unit of value, 0 for an empty range.
    float scale() const;
    int valueToPixel(int value) const;
    int pixelToValue(float pixel) const;
    void clampPosition();
    // The range 0 .. maximum on the track last laid out: hidden when the run is shorter than the
    // track, else a thumb as long as the track's share of it, never below 30 pixels.
    BarRange setRange(int newMaximum);

    // A drag of the pressed thumb to the cursor coordinate along the bar; true when the position
    // changed.
    bool drag(int cursorAlong);
    // The look of a paint for the message at the cursor (window pixels); a press (513) takes the
    // arrow or the thumb under the cursor.
    BarLook look(int message, int cursorX, int cursorY, const BarParts& parts);
    // The left button came up: nothing is pressed any more. True when the change is told now
    // (only while changes are not told during a drag).
    bool release();
    BarTick tick();
    // A notch of the wheel; delta > 0 turned away from the user, toward the first arrow.
    void wheel(int delta);

private:
    void stepBack();
    void stepForward();
};

}  // namespace skin
