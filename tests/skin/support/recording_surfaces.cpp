/*
 * Turns each drawing call into a text line that starts with its kind and appends it to a log owned
 * by the caller. Two helpers write the surface name and the rectangle inside those lines, and
 * calls() picks the lines of one kind back out, so line format and filter must stay in step.
 */
#include "skin/support/recording_surfaces.h"

#include <sstream>

namespace skin::testing {

std::string surfaceName(Surface s) {
    switch (s) {
    case Surface::Background: return "background";
    case Surface::Composition: return "composition";
    case Surface::Layer: return "layer";
    case Surface::Window: break;
    }
    return "window";
}

std::string rectText(const PixelRect& r) {
    std::ostringstream out;
    out << r.left << ',' << r.top << ',' << r.width << ',' << r.height;
    return out.str();
}

// Whole floats print without a decimal point, so {100, 100, 80, 92} becomes "100,100,80,92".
std::string rectText(const RectF& r) {
    std::ostringstream out;
    out << r.left << ',' << r.top << ',' << r.width << ',' << r.height;
    return out.str();
}

void RecordingSurfaces::copyRect(Surface from, Surface to, const PixelRect& rect) {
    log_->push_back("copy " + surfaceName(from) + ">" + surfaceName(to) + " " + rectText(rect));
}

void RecordingSurfaces::blendRect(Surface to, const PixelRect& rect, int alpha) {
    log_->push_back("blend " + surfaceName(to) + " " + rectText(rect) + " " + std::to_string(alpha));
}

void RecordingSurfaces::pushLayer(int width, int height) {
    log_->push_back("push " + std::to_string(width) + "x" + std::to_string(height));
}

void RecordingSurfaces::setCompositionClip(const RectF& rect) { log_->push_back("clip " + rectText(rect)); }

void RecordingSurfaces::resetCompositionClip() { log_->push_back("unclip"); }

void RecordingSurfaces::drawFocusFrame(const RectF& rect) { log_->push_back("focus " + rectText(rect)); }

void RecordingSurfaces::drawWindowFrame(int width, int height, int inset, int style) {
    log_->push_back("frame " + std::to_string(width) + "x" + std::to_string(height) + " inset " +
                    std::to_string(inset) + " style " + std::to_string(style));
}

// Nothing is drawn, so there is no pixel to read: the answer is 0 everywhere and the query leaves
// no line.
std::uint32_t RecordingSurfaces::pixel(Surface, int, int) const { return 0; }

std::vector<std::string> RecordingSurfaces::calls(const std::string& kind) const {
    std::vector<std::string> out;
    // The added space keeps a kind from matching a longer word, and the equality lets in "unclip",
    // which has no arguments.
    for (const std::string& line : *log_)
        if (line.rfind(kind + " ", 0) == 0 || line == kind)
            out.push_back(line);
    return out;
}

}  // namespace skin::testing
