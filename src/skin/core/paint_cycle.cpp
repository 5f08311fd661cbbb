#include "skin/core/paint_cycle.h"

#include "skin/core/colour.h"
#include "skin/core/control_timers.h"
#include "skin/core/item_protocol.h"
#include "skin/core/skin_item.h"
#include "skin/core/skin_surfaces.h"
#include "skin/core/window_table.h"

namespace skin {

namespace {

constexpr double kTolerance = 1e-7;

// Paint (present 0) every visible control in [from, to] of the list that overlaps the area.
void paintOverlapping(int windowIndex, int from, int to, const RectF& area) {
    for (int j = from; j <= to; ++j) {
        const SkinItemRecord* r = itemRecord(windowIndex, j);
        if (!r)
            break;
        if (r->visible == 1 && rectsOverlap(r->bounds, area) == 1)
            sendItemMessage(windowIndex, j, ItemPaintMessage, 0, PaintCurrentState, PresentInside);
    }
}

}  // namespace

PixelRect pixelRect(const RectF& rect) {
    return {truncToInt(rect.left), truncToInt(rect.top), truncToInt(rect.width), truncToInt(rect.height)};
}

int frameInset(bool zoomed) { return zoomed ? 0 : 5; }

int rectsOverlap(const RectF& a, const RectF& b) {
    const double al = a.left, at = a.top, aw = a.width, ah = a.height;
    const double bl = b.left, bt = b.top, bw = b.width, bh = b.height;
    return al - (bl + bw) < -kTolerance && (al + aw) - bl > kTolerance && (at + ah) - bt > kTolerance &&
                   at - (bt + bh) < -kTolerance
               ? 1
               : 0;
}

int beginItemPaint(int windowIndex, int itemIndex, const RectF& rect, int fadeLevel, int present) {
    if (!isValidIndex(windowIndex, itemIndex, true))
        return 0;
    SkinWindow* w = windowAt(windowIndex);
    if (w->fullPaintBusy != 0)
        return 0;
    // Inside another cycle the area has just been restored from the background, so a control must
    // draw whether or not its own fade runs: left out, the composition would lose it there, and
    // each of its remaining fade steps, which blend the composition, would wipe it off the screen.
    if (present != PresentSelf)
        return 1;
    // A fade still running is finished on screen first, so the old look never blends into the new.
    if (fadeLevel != 0)
        fadeRect(windowIndex, rect, 255);
    if (w->surfaces) {
        w->surfaces->copyRect(Surface::Background, Surface::Composition, pixelRect(rect));
        w->surfaces->setCompositionClip(rect);
    }
    paintOverlapping(windowIndex, 1, itemIndex - 1, rect);
    return 1;
}

void endItemPaint(int windowIndex, int itemIndex, const RectF& rect, int level, int present, int noFade,
                  int noPresent) {
    if (present == PresentInside)
        return;
    SkinWindow* w = windowAt(windowIndex);
    if (!w)
        return;
    if (w->focusCue == 1 && itemIndex >= 1 && w->focusedItem() == itemIndex && w->surfaces)
        w->surfaces->drawFocusFrame(w->item(itemIndex)->bounds);
    paintOverlapping(windowIndex, itemIndex + 1, w->itemCount(), rect);
    redrawBorderIn(windowIndex, rect);
    if (w->surfaces)
        w->surfaces->resetCompositionClip();
    if (noPresent)
        return;
    if ((noFade & 1) == 0 && w->record.fadeEnabled != 0 && level != 1) {
        // Every repaint of a fading control restarts its timer, so the steps count from now.
        killItemTimer(windowIndex, itemIndex);
        startItemTimer(windowIndex, itemIndex);
        return;
    }
    fadeRect(windowIndex, rect, 255);
}

void presentRect(int windowIndex, const RectF& rect, int show, int fromBackground) {
    SkinWindow* w = windowAt(windowIndex);
    if (!w || w->fullPaintBusy == 1)
        return;
    const PixelRect area = pixelRect(rect);
    if (fromBackground && w->surfaces)
        w->surfaces->copyRect(Surface::Background, Surface::Composition, area);
    // Only the area was restored: a translucent control drawn past it would lay its look over the
    // composition's own copy of it, and a fade still running there would show the doubled look.
    if (w->surfaces)
        w->surfaces->setCompositionClip(rect);
    paintOverlapping(windowIndex, 1, w->itemCount(), rect);
    if (w->surfaces)
        w->surfaces->resetCompositionClip();
    redrawBorderIn(windowIndex, rect);
    if (show == 0 || !w->surfaces)
        return;
    if (w->record.layeredAlpha == -1) {
        w->surfaces->copyRect(Surface::Composition, Surface::Window, area);
    } else {
        w->surfaces->copyRect(Surface::Composition, Surface::Layer, area);
        updateLayered(windowIndex);
    }
}

void fadeRect(int windowIndex, const RectF& rect, int alpha) {
    SkinWindow* w = windowAt(windowIndex);
    if (!w || !w->surfaces)
        return;
    if (w->record.layeredAlpha == -1) {
        w->surfaces->blendRect(Surface::Window, pixelRect(rect), alpha);
    } else {
        w->surfaces->blendRect(Surface::Layer, pixelRect(rect), alpha);
        updateLayered(windowIndex);
    }
}

void stepItemFade(int windowIndex, SkinItem& item, int& fadeLevel) {
    if (fadeLevel > 254) {
        item.killTimer();
        fadeLevel = 0;
        return;
    }
    fadeLevel += 51;
    fadeRect(windowIndex, item.fields.bounds, fadeLevel);
}

int fadeLevelAfterPaint(int fadeStart, int present, int runningLevel) {
    return present == PresentSelf ? fadeStart : runningLevel;
}

void updateLayered(int windowIndex) {
    SkinWindow* w = windowAt(windowIndex);
    if (w && w->surfaces)
        w->surfaces->pushLayer(w->record.windowRect.width(), w->record.windowRect.height());
}

void redrawBorderIn(int windowIndex, const RectF& rect) {
    SkinWindow* w = windowAt(windowIndex);
    if (!w || w->frameStyle == 1)
        return;
    const int inset = frameInset(w->zoomed);
    const int width = w->record.windowRect.width(), height = w->record.windowRect.height();
    const double l = rect.left, t = rect.top, r = l + static_cast<double>(rect.width),
                 b = t + static_cast<double>(rect.height);
    const double band = inset + 3;
    const bool touches = l - band < -kTolerance || t - band < -kTolerance || r - (width - band) > kTolerance ||
                         b - (height - band) > kTolerance;
    if (!touches || !w->surfaces)
        return;
    w->surfaces->setCompositionClip(rect);
    drawWindowBorder(windowIndex, width, height, inset, w->frameStyle);
    w->surfaces->resetCompositionClip();
}

void drawWindowBorder(int windowIndex, int width, int height, int inset, int style) {
    SkinWindow* w = windowAt(windowIndex);
    if (w && w->surfaces)
        w->surfaces->drawWindowFrame(width, height, inset, style);
}

std::vector<FrameOutline> windowFrameOutlines(int width, int height, int inset, int style) {
    RectF outer;
    makeRect(outer, static_cast<float>(inset), static_cast<float>(inset), static_cast<float>(width - 2 * inset),
             static_cast<float>(height - 2 * inset));
    RectF inner = outer;
    makeRectF(inner, 1, 1, -2, -2);
    const bool square = style == 0;
    return {{outer, argb(0x000000, 110), square ? 0.0f : 7.0f}, {inner, argb(0xFFFFFF, 70), square ? 0.0f : 4.0f}};
}

}  // namespace skin
