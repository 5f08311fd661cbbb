#pragma once
// The arithmetic of a skinned form's whole-window paint and of its keyboard and edge handling,
// kept apart from drawing so each rule is checked on its own: where the colour is sampled from a
// picture and how wide the faded bands are, the window region and the caption text's rectangle,
// the sizing zones of the edge band, the accelerator table and the steps of the fade-in.

#include <optional>
#include <vector>

#include "skin/core/geometry.h"
#include "skin/core/skin_surfaces.h"

namespace skin {

struct AcceleratorEntry;

// The pixel a picture's colour is taken from: 85 % of its width and height, cut toward zero.
struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};
PixelPoint colourSamplePoint(int pictureWidth, int pictureHeight);

// How far an unstretched picture fades into the form's colour at its right and bottom edges:
// 100 px for a side of more than 100 px, else half of it.
struct FadeBands {
    int right = 0;
    int bottom = 0;
    bool operator==(const FadeBands&) const = default;
};
int fadeBand(int pictureSide);
// No bands without a picture, with fading off, for a stretched picture or a layered form.
FadeBands fadeBands(int pictureWidth, int pictureHeight, bool hasPicture, bool fadeEdges, bool stretch, bool layered);
// The two bands' rectangles over a picture drawn at (inset, inset): the bottom one runs the inset
// past the picture's right edge, so the corner fades too.
RectF bottomBandRect(int pictureWidth, int pictureHeight, int inset, int band);
RectF rightBandRect(int pictureWidth, int pictureHeight, int inset, int band);

// The form's inner rectangle: the inset on every side.
RectF innerRect(int width, int height, int inset);
// The rectangle an ordinary form's region rounds: from (inset, inset) to (width - inset + 1,
// height - inset + 1), its right and bottom edges outside.
PixelRect regionRect(int width, int height, int inset);

// The caption text's rectangle: after the icon (or the inset), before the caption buttons, 17 px
// high. None when it has no positive width, no title is shown or the form shows its picture only.
std::optional<RectF> captionRect(int width, bool zoomed, int captionMask, int buttonCount, int cornerSize);
// The three points of the background the caption's colour is chosen by: at a fifth, a half and
// four fifths of its width, on its middle row.
std::vector<PixelPoint> captionSamplePoints(const RectF& rect);

// A point of the edge band: the sizing direction (the system's numbering) and its cursor.
enum class BorderZone { None = 0, Left = 1, Right = 2, Top = 3, TopLeft = 4, TopRight = 5, Bottom = 6,
                        BottomLeft = 7, BottomRight = 8 };
inline constexpr int kCursorSizeNwse = 32642, kCursorSizeNesw = 32643, kCursorSizeWe = 32644,
                     kCursorSizeNs = 32645;
struct BorderHit {
    BorderZone zone = BorderZone::None;
    int cursor = 0;  // 0 outside the band
    bool operator==(const BorderHit&) const = default;
};
// The top band is 8 px high, the bottom 9; the right band is 9 px wide, the left one 8 beside the
// middle rows and 10 in the corners.
BorderHit borderZoneAt(int width, int height, int x, int y);

// Alt with a letter or digit key only: the virtual-key code of a letter is its capital, of a digit
// the digit, and the registered key's low byte matches either case of the letter. Function and
// number-pad keys share codes with lower-case letters and never match.
bool acceleratorMatches(int registeredKey, int virtualKey);
// Registers, replaces (in place) or removes (key 0) the control's entry. 1 when something was
// stored or removed, 0 when a removal found nothing.
int setAcceleratorEntry(std::vector<AcceleratorEntry>& table, int controlId, int key);
// The ids of the controls whose key matches, in registration order.
std::vector<int> acceleratorCandidates(const std::vector<AcceleratorEntry>& table, int virtualKey);

// The constant alphas of a fade-in, one per tick, each blended over the result of the last; the
// tick after the last ends the fade.
inline constexpr int kFadeStep = 51;
std::vector<int> fadeAlphas();
// The level after a tick at level, and whether that tick ends the fade instead of blending.
struct FadeTick {
    int level = 0;
    bool ends = false;
    bool operator==(const FadeTick&) const = default;
};
FadeTick nextFadeTick(int level);

// The soft shadow of a layered form: five outlines growing out of the inner rectangle.
struct ShadowRing {
    RectF rect;
    float corner = 0;
    std::uint32_t colour = 0;  // 0xAARRGGBB
    bool operator==(const ShadowRing&) const = default;
};
std::vector<ShadowRing> shadowRings(const RectF& inner, int cornerSize);

}  // namespace skin
