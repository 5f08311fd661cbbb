#pragma once
// The kit's one rectangle type and its whole-number rule. Edges are formed in double precision and
// stored back as 32-bit floats, so a rectangle moved and grown in small steps lands where the same
// sums in one step would put it.

#include <cmath>

namespace skin {

struct RectF {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;

    float right() const { return static_cast<float>(static_cast<double>(left) + width); }
    float bottom() const { return static_cast<float>(static_cast<double>(top) + height); }
    bool operator==(const RectF&) const = default;
};

struct PointF {
    float x = 0;
    float y = 0;
    bool operator==(const PointF&) const = default;
};

// A float turned into a whole number is cut toward zero, never rounded: 7.9 is 7 and -0.7 is 0.
inline int truncToInt(double v) { return static_cast<int>(std::trunc(v)); }

// Sets the four fields, unchanged.
void makeRect(RectF& rect, float left, float top, float width, float height);
// Adds the amounts to the fields in place: (+1, +1, -2, -2) insets by one pixel on every side.
// Nothing clamps a width or height that goes negative.
void makeRectF(RectF& rect, float dx = 0, float dy = 0, float dw = 0, float dh = 0);

// A copy moved by (dx, dy), same size.
RectF offsetRect(const RectF& rect, float dx, float dy);

}  // namespace skin
