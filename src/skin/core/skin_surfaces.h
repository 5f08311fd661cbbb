#pragma once
// The buffers of one form as the paint cycle uses them, without pixels: the background (the form
// painted without controls, frame and caption text), the composition (what the form shows; every
// control draws into it), the layer (what a layered form last pushed) and the window surface
// (what the form's own paint draws on screen). A rectangle is always copied in place, the same
// point in both buffers.

#include <cstdint>

#include "skin/core/geometry.h"

namespace skin {

enum class Surface { Background, Composition, Layer, Window };

// A rectangle in whole pixels: each value of a float rectangle cut toward zero on its own.
struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

PixelRect pixelRect(const RectF& rect);

class SkinSurfaces {
public:
    virtual ~SkinSurfaces() = default;
    // Source copy of the rectangle, alpha included.
    virtual void copyRect(Surface from, Surface to, const PixelRect& rect) = 0;
    // The composition's rectangle over the window surface or the layer, every stored channel
    // weighted by the constant alpha (0..255), never by the composition's own alpha.
    virtual void blendRect(Surface to, const PixelRect& rect, int alpha) = 0;
    // Pushes the whole layer (width x height) to the layered form.
    virtual void pushLayer(int width, int height) = 0;
    // The clip of what the controls draw into the composition.
    virtual void setCompositionClip(const RectF& rect) = 0;
    virtual void resetCompositionClip() = 0;
    // The dashed frame round the focused control.
    virtual void drawFocusFrame(const RectF& rect) = 0;
    // The form's two frame outlines (see windowFrameOutlines), under the current clip.
    virtual void drawWindowFrame(int width, int height, int inset, int style) = 0;
    // 0xAARRGGBB as stored; 0 outside the buffer.
    virtual std::uint32_t pixel(Surface surface, int x, int y) const = 0;
};

}  // namespace skin
