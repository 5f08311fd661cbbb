/*
 * Fills, adjusts and copies rectangles field by field, with offsetRect moving its copy through
 * makeRectF so both use the same sums.
 */
#include "skin/core/geometry.h"

namespace skin {

namespace {
float sum(float a, float b) { return static_cast<float>(static_cast<double>(a) + static_cast<double>(b)); }
}  // namespace

void makeRect(RectF& rect, float left, float top, float width, float height) {
    rect.left = left;
    rect.top = top;
    rect.width = width;
    rect.height = height;
}

void makeRectF(RectF& rect, float dx, float dy, float dw, float dh) {
    rect.left = sum(rect.left, dx);
    rect.top = sum(rect.top, dy);
    rect.width = sum(rect.width, dw);
    rect.height = sum(rect.height, dh);
}

RectF offsetRect(const RectF& rect, float dx, float dy) {
    RectF r = rect;
    // dw and dh are left at their default 0, which keeps the size.
    makeRectF(r, dx, dy);
    return r;
}

}  // namespace skin
