#pragma once
// How a control's paint reaches the screen. A control paints between beginItemPaint and
// endItemPaint: the area is restored from the background, the overlapping visible controls below
// it are drawn first and those above it after, the frame is redrawn where the area lies in the
// frame band, and the result is shown at once or faded in on the control's own timer. An area with
// no owner (a control hidden, moved or removed) is recomposed and shown with presentRect.

#include <cstdint>
#include <vector>

#include "skin/core/geometry.h"

namespace skin {

class SkinItem;

// 1 when the control should draw, 0 when painting is suppressed (bad indexes or a full paint
// running). Inside another cycle (present 0) a control draws also while its own fade runs; the
// fade goes on and its steps blend the composition, which then holds the control.
int beginItemPaint(int windowIndex, int itemIndex, const RectF& rect, int fadeLevel, int present);
// Finishes a control's cycle. Present 0 returns at once. Level 1 alone, a set noFade bit or a form
// without fades shows the area at once; otherwise the control's timer (re)starts and the area is
// shown through the fade steps. noPresent leaves the showing to the caller.
void endItemPaint(int windowIndex, int itemIndex, const RectF& rect, int level, int present, int noFade = 0,
                  int noPresent = 0);
// Recomposes the area from the background (unless fromBackground is 0) with every visible
// control over it, clipped to it, and the frame; shows it when show is not 0. Nothing while a full
// paint runs.
void presentRect(int windowIndex, const RectF& rect, int show, int fromBackground = 1);
// Blends the composition's area over the screen at the alpha; 255 shows it at once.
void fadeRect(int windowIndex, const RectF& rect, int alpha);
// One tick of a control's timed fade, the same for every kind that fades: past 254 its timer
// stops and the level goes back to 0; else the level rises by 51 and the composed look is blended
// over the screen at that level.
void stepItemFade(int windowIndex, SkinItem& item, int& fadeLevel);
// The fade level after a look is drawn: a control that shows itself fades its new look in from the
// start; drawn inside a larger paint it keeps the level of its running fade, whose remaining steps
// bring the rest of its area to the screen (dropping them would leave that part never shown).
int fadeLevelAfterPaint(int fadeStart, int present, int runningLevel);
// Pushes the form's whole layer.
void updateLayered(int windowIndex);
// 1 when the two overlap by more than an edge or a corner (tolerance 1e-7), else 0.
int rectsOverlap(const RectF& a, const RectF& b);
// Redraws the form's frame clipped to the area when the area reaches into the frame band.
void redrawBorderIn(int windowIndex, const RectF& rect);
// The whole frame of a width x height form at the inset, into the composition.
void drawWindowBorder(int windowIndex, int width, int height, int inset, int style);

// One outline of the form's frame: a plain rectangle when corner is 0, else rounded.
struct FrameOutline {
    RectF rect;
    std::uint32_t colour = 0;  // 0xAARRGGBB
    float corner = 0;
    bool operator==(const FrameOutline&) const = default;
};
// The dark outer line and the light line just inside it.
std::vector<FrameOutline> windowFrameOutlines(int width, int height, int inset, int style);

// The frame inset: 0 on a maximised form, else 5.
int frameInset(bool zoomed);

}  // namespace skin
