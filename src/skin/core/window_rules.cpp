/*
 * Works out the rectangles, sample points, hit zones, key matches and fade steps of a form from
 * plain numbers, without drawing and without keeping state between calls. The accelerator
 * functions work on a table the caller owns. A fade runs by feeding each level back into
 * nextFadeTick until it reports the end, and fadeAlphas lists the same steps in advance.
 */
#include "skin/core/window_rules.h"

#include <algorithm>

#include "skin/core/caption_button_model.h"
#include "skin/core/window_table.h"

namespace skin {

namespace {

constexpr int kCaptionIconFlag = 1, kCaptionTitleFlag = 2;
// Has the same value as SkinWindow::kPictureOnly; captionRect gives no rectangle for it.
constexpr int kPictureOnlyCorner = 1;

// Folds the letters a to z only; every other code comes back unchanged.
int foldCase(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

bool isLetterOrDigitKey(int vk) { return (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'); }

}  // namespace

PixelPoint colourSamplePoint(int pictureWidth, int pictureHeight) {
    // Whole-number sums, so 85 % of 20 is 17 and never 16.999...
    return {pictureWidth * 85 / 100, pictureHeight * 85 / 100};
}

// The width jumps at the limit: a side of 100 gives 50, a side of 101 gives 100. A side of 1 gives
// no band.
int fadeBand(int pictureSide) { return pictureSide > 100 ? 100 : pictureSide / 2; }

FadeBands fadeBands(int pictureWidth, int pictureHeight, bool hasPicture, bool fadeEdges, bool stretch, bool layered) {
    if (!hasPicture || !fadeEdges || stretch || layered)
        return {};
    return {fadeBand(pictureWidth), fadeBand(pictureHeight)};
}

// For a 200 by 100 picture with inset 5 and band 50, the top is 100 + 5 - 50 + 1 = 56, so the band
// ends at 106, one pixel below the picture's bottom edge at 105. Its width of 205 takes it from 5
// to 210.
RectF bottomBandRect(int pictureWidth, int pictureHeight, int inset, int band) {
    return {static_cast<float>(inset), static_cast<float>(pictureHeight + inset - band + 1),
            static_cast<float>(pictureWidth + inset), static_cast<float>(band)};
}

RectF rightBandRect(int pictureWidth, int pictureHeight, int inset, int band) {
    return {static_cast<float>(pictureWidth + inset - band + 1), static_cast<float>(inset), static_cast<float>(band),
            static_cast<float>(pictureHeight + inset)};
}

RectF innerRect(int width, int height, int inset) {
    return {static_cast<float>(inset), static_cast<float>(inset), static_cast<float>(width - 2 * inset),
            static_cast<float>(height - 2 * inset)};
}

PixelRect regionRect(int width, int height, int inset) {
    return {inset, inset, width - 2 * inset + 1, height - 2 * inset + 1};
}

std::optional<RectF> captionRect(int width, bool zoomed, int captionMask, int buttonCount, int cornerSize) {
    if (cornerSize == kPictureOnlyCorner || captionMask == 0 || (captionMask & kCaptionTitleFlag) == 0)
        return std::nullopt;
    const int c = zoomed ? 0 : 5;
    const int x = c + ((captionMask & kCaptionIconFlag) ? 28 : 8);
    // With width 400, not maximised, icon, title and close flags set and three buttons: x is 5 +
    // 28 = 33, the reserve is 5 + 5 + 84 + 11 = 105 and the text gets 400 - 105 - 33 = 262. At
    // width 138 nothing is left and there is no rectangle.
    const int reserve = c + 5 + 28 * buttonCount + ((captionMask & CaptionClose) ? 11 : 0);
    const int w = width - reserve - x;
    if (w <= 0)
        return std::nullopt;
    return RectF{static_cast<float>(x), static_cast<float>(c + 6), static_cast<float>(w), 17.0f};
}

std::vector<PixelPoint> captionSamplePoints(const RectF& rect) {
    // Fractions are cut off: a rectangle at (33, 11) of 262 by 17 is sampled on row 19, at x 85,
    // 164 and 242.
    const int y = truncToInt(static_cast<double>(rect.top) + rect.height / 2.0);
    std::vector<PixelPoint> points;
    for (double f : {0.2, 0.5, 0.8})
        points.push_back({truncToInt(static_cast<double>(rect.left) + rect.width * f), y});
    return points;
}

BorderHit borderZoneAt(int width, int height, int x, int y) {
    // On a form 300 wide the right zone starts at x 291. The top is tested before the bottom and
    // the left corner before the right one, which settles the answer on a form so small that the
    // zones overlap.
    const bool nearRight = width - x < 10, nearBottom = height - y < 10;
    if (y < 8) {
        if (x < 10)
            return {BorderZone::TopLeft, kCursorSizeNwse};
        if (nearRight)
            return {BorderZone::TopRight, kCursorSizeNesw};
        return {BorderZone::Top, kCursorSizeNs};
    }
    if (nearBottom) {
        if (x < 10)
            return {BorderZone::BottomLeft, kCursorSizeNesw};
        if (nearRight)
            return {BorderZone::BottomRight, kCursorSizeNwse};
        return {BorderZone::Bottom, kCursorSizeNs};
    }
    if (x < 8)
        return {BorderZone::Left, kCursorSizeWe};
    if (nearRight)
        return {BorderZone::Right, kCursorSizeWe};
    return {};
}

bool acceleratorMatches(int registeredKey, int virtualKey) {
    // Without this test a registered '.' (46) would match the Delete key, whose virtual-key code
    // is also 46.
    if (!isLetterOrDigitKey(virtualKey))
        return false;
    return foldCase(registeredKey & 0xFF) == virtualKey;
}

int setAcceleratorEntry(std::vector<AcceleratorEntry>& table, int controlId, int key) {
    // The search goes by control, not by key: a control gets no second entry here, while several
    // controls may share one key and are then all returned by acceleratorCandidates.
    auto it = std::find_if(table.begin(), table.end(), [&](const AcceleratorEntry& e) { return e.controlId == controlId; });
    if (key == 0) {
        if (it == table.end())
            return 0;
        table.erase(it);
        return 1;
    }
    if (it != table.end())
        it->keyCode = key;
    else
        table.push_back({key, controlId});
    return 1;
}

std::vector<int> acceleratorCandidates(const std::vector<AcceleratorEntry>& table, int virtualKey) {
    std::vector<int> ids;
    for (const AcceleratorEntry& e : table)
        if (acceleratorMatches(e.keyCode, virtualKey))
            ids.push_back(e.controlId);
    return ids;
}

std::vector<int> fadeAlphas() {
    std::vector<int> alphas;
    // Gives 51, 102, 153, 204 and 255; the tick after 255 ends the loop and adds nothing.
    for (FadeTick t = nextFadeTick(0); !t.ends; t = nextFadeTick(t.level))
        alphas.push_back(t.level);
    return alphas;
}

FadeTick nextFadeTick(int level) {
    // The ending tick answers level 0, the level a new fade starts from.
    if (level >= 255)
        return {0, true};
    return {std::min(level + kFadeStep, 255), false};
}

std::vector<ShadowRing> shadowRings(const RectF& inner, int cornerSize) {
    static constexpr int kSquare[5] = {4, 7, 11, 14, 17}, kRounded[5] = {11, 14, 17, 20, 21};
    static constexpr std::uint32_t kAlpha[5] = {65, 55, 25, 15, 5};
    std::vector<ShadowRing> rings;
    RectF r = inner;
    for (int i = 0; i < 5; ++i) {
        // r carries over from one pass to the next, so each outline builds on the one before. The
        // alpha sits in the top byte over black and falls from 65 to 5.
        makeRectF(r, -1, -1, 2, 2);
        rings.push_back({r, static_cast<float>(cornerSize == 0 ? kSquare[i] : kRounded[i]), kAlpha[i] << 24});
    }
    return rings;
}

}  // namespace skin
