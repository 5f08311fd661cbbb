#pragma once
// A SkinSurfaces that draws nothing and writes each call as one line into a log, the same log the
// spy controls write their messages into, so a test reads the order of a whole paint cycle.

#include <string>
#include <vector>

#include "skin/core/skin_surfaces.h"

namespace skin::testing {

class RecordingSurfaces : public SkinSurfaces {
public:
    explicit RecordingSurfaces(std::vector<std::string>* log) : log_(log) {}

    void copyRect(Surface from, Surface to, const PixelRect& rect) override;
    void blendRect(Surface to, const PixelRect& rect, int alpha) override;
    void pushLayer(int width, int height) override;
    void setCompositionClip(const RectF& rect) override;
    void resetCompositionClip() override;
    void drawFocusFrame(const RectF& rect) override;
    void drawWindowFrame(int width, int height, int inset, int style) override;
    std::uint32_t pixel(Surface surface, int x, int y) const override;

    // Only the lines of one kind: "copy", "blend", "push", "clip", "unclip", "focus", "frame".
    std::vector<std::string> calls(const std::string& kind) const;

private:
    std::vector<std::string>* log_;
};

std::string surfaceName(Surface s);
std::string rectText(const PixelRect& r);
std::string rectText(const RectF& r);

}  // namespace skin::testing
