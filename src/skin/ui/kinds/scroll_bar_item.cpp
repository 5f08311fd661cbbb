/*
 * Runs a scroll bar: model keeps the position, range and drag state, and the code here turns
 * messages into model calls, repaints and change notices. Paint and mouse messages go through
 * paintPath, which handles a thumb drag first and otherwise lays out, draws and ends the paint;
 * timer and wheel messages go to the model directly. A change by drag, timer or wheel is repainted
 * before the callback hears of it. The callback may remove the bar, so code after notifyChange
 * must check for that.
 */
#include "skin/ui/kinds/scroll_bar_item.h"

#include <vector>

#include "skin/core/colour.h"
#include "skin/core/item_protocol.h"
#include "skin/core/paint_cycle.h"
#include "skin/core/window_messages.h"
#include "skin/core/window_table.h"
#include "skin/ui/primitives.h"
#include "skin/ui/qimage_surfaces.h"

namespace skin {

int ScrollBarItem::create(FormHandle hwnd, int left, int top, int width, int height, int orientation,
                          std::uint32_t baseColour, std::uint32_t backgroundColour, int visible) {
    const RectF bounds{static_cast<float>(left), static_cast<float>(top), static_cast<float>(width),
                       static_cast<float>(height)};
    addToWindow(hwnd, bounds, KindTab, visible, 1);
    // Filled in before redraw, so the paint asked for below sees the range 1 to 100 with the
    // position at 1.
    model.backgroundColour = backgroundColour;
    model.baseColour = baseColour;
    model.position = 1;
    model.minimum = 1;
    model.maximum = 100;
    model.spareValue = 1;
    model.wheelStep = 1;
    model.notifyWhileTracking = 1;
    model.orientation = orientation;
    model.thumbLength = 30.0f;
    if (visible != 0)
        redraw();
    return id();
}

int ScrollBarItem::position(std::optional<int> value) {
    if (value) {
        model.position = *value;
        redraw();
    }
    return model.position;
}

namespace {

int field(int& f, std::optional<int> value) {
    if (value)
        f = *value;
    return f;
}

}  // namespace

int ScrollBarItem::minimum(std::optional<int> value) { return field(model.minimum, value); }
int ScrollBarItem::maximum(std::optional<int> value) { return field(model.maximum, value); }
int ScrollBarItem::spareValue(std::optional<int> value) { return field(model.spareValue, value); }
int ScrollBarItem::wheelStep(std::optional<int> value) { return field(model.wheelStep, value); }
int ScrollBarItem::notifyWhileTracking(std::optional<int> value) { return field(model.notifyWhileTracking, value); }
int ScrollBarItem::orientation(std::optional<int> value) { return field(model.orientation, value); }

int ScrollBarItem::setRange(int windowIndex, int itemIndex, int maximum, int repaint) {
    if (!isValidIndex(windowIndex, itemIndex, true))
        return 0;
    // A bare pointer that owns nothing; notifyChange looks it up in the bar's form again before
    // handing it out. Wrong indexes return above, leaving the old binding and range.
    bound_ = itemRecord(windowIndex, itemIndex)->control;
    switch (model.setRange(maximum)) {
    case BarRange::Hide:
        visible(0);
        break;
    case BarRange::ThumbResized:
        if (repaint != 0)
            redraw();
        break;
    case BarRange::ThumbKept:
        break;
    }
    return 1;
}

void ScrollBarItem::notifyChange() {
    if (!changed_)
        return;
    // A bound control that has left the form is not handed out any more.
    SkinWindow* w = windowAt(fields.windowIndex);
    SkinItem* bound = w && bound_ && w->itemIndexOf(bound_) != 0 ? bound_ : nullptr;
    // A copy, so the function being run stays alive if the callback sets another one on this bar.
    const ChangeCallback cb = changed_;
    cb(bound, model.position);
}

void ScrollBarItem::repaintSelf(int windowIndex, int itemIndex, int wParam, int lParam) {
    sendItemMessage(windowIndex, itemIndex, ItemPaintMessage, wParam, lParam, PresentSelf);
}

void ScrollBarItem::draw(SkinWindow& window, const BarParts& parts, const BarLook& look) {
    QPainter* g = compositionPainterOf(window);
    if (!g)
        return;
    const RectF bounds = fields.bounds;
    if (model.backgroundColour != 0) {
        fillRect(*g, bounds, model.backgroundColour);
        drawBorderStyle(*g, bounds, model.backgroundColour);
    }
    const std::uint32_t bar = model.baseColour != 0 ? model.baseColour : window.themeColour;
    fillRect(*g, parts.inner, argb(bar, 90));
    const std::uint32_t glyph = isDarkColour(argb(bar)) ? 0xECECECu : 0u;
    // Laid over the first fill: with ordinary source-over blending, alpha 90 and then 120 cover
    // like one fill of about 168.
    if (look.hot)
        fillRect(*g, parts.inner, argb(bar, 120));
    if (look.firstArrowAlpha != 0)
        fillRect(*g, parts.first, argb(glyph, look.firstArrowAlpha));
    if (look.secondArrowAlpha != 0)
        fillRect(*g, parts.second, argb(glyph, look.secondArrowAlpha));
    const std::uint32_t ink = argb(glyph, 90);
    std::vector<PointF> first, second;
    // Each arrow is a six-point chevron. With parts.first at 0, 0 and 17 high, x0 is 2 and y0 is
    // 8, giving the tip at 2, 8, the outer ends at 6, 13 and 6, 3, and the notch at 4, 8: it
    // points left, and second mirrors it.
    if (model.horizontal()) {
        const float x0 = parts.first.left + 2, y0 = parts.first.top + parts.first.height / 2 - 0.5f;
        first = {{x0, y0}, {x0 + 4, y0 + 5}, {x0 + 4, y0 + 3}, {x0 + 2, y0}, {x0 + 4, y0 - 3}, {x0 + 4, y0 - 5}};
        const float x1 = parts.second.left + parts.second.width - 3;
        second = {{x1, y0}, {x1 - 4, y0 + 5}, {x1 - 4, y0 + 3}, {x1 - 2, y0}, {x1 - 4, y0 - 3}, {x1 - 4, y0 - 5}};
    } else {
        const float x0 = parts.first.left + parts.first.width / 2 - 0.5f, y0 = parts.first.top + 3;
        first = {{x0, y0}, {x0 + 5, y0 + 4}, {x0 + 3, y0 + 4}, {x0, y0 + 2}, {x0 - 3, y0 + 4}, {x0 - 5, y0 + 4}};
        const float y1 = parts.second.top + parts.second.height - 4;
        second = {{x0, y1}, {x0 + 5, y1 - 4}, {x0 + 3, y1 - 4}, {x0, y1 - 2}, {x0 - 3, y1 - 4}, {x0 - 5, y1 - 4}};
    }
    drawPolygon(*g, first, ink, ink);
    drawPolygon(*g, second, ink, ink);
    if (parts.thumbExists)
        drawRoundedRect(*g, parts.thumb, 11, argb(glyph, look.thumbFillAlpha), argb(glyph, look.thumbOutlineAlpha));
}

void ScrollBarItem::paintPath(SkinWindow& window, int message, int wParam, int lParam, int windowIndex,
                              int itemIndex, int present) {
    const int cx = truncToInt(window.cursor.x), cy = truncToInt(window.cursor.y);
    if (window.pressedItem() == itemIndex && message == ItemMouseMoveMessage && model.pressedPart == BarThumb) {
        // A drag that returns false ends here, with no repaint and no notice.
        if (!model.drag(model.horizontal() ? cx : cy))
            return;
        repaintSelf(windowIndex, itemIndex, wParam, lParam);
        if (model.notifyWhileTracking != 0)
            notifyChange();
        return;
    }
    // Paint messages always pass. As they are stored in lastMessage too, a mouse move after a
    // paint is handled even when the message before the paint was also a mouse move; of two
    // handled in a row with no paint between, the second is dropped.
    if (message != ItemPaintMessage &&
        ((fields.disabled != 0 && present == PresentSelf) || message == model.lastMessage))
        return;
    if (message == ItemLeftUpMessage && model.release())
        notifyChange();
    // The bar may have gone with what the callback did.
    if (!isValidIndex(windowIndex, itemIndex, true) || itemRecord(windowIndex, itemIndex)->control != this)
        return;
    const bool drawn = beginItemPaint(windowIndex, itemIndex, fields.bounds, model.fadeAlpha, present) == 1;
    const BarParts parts = model.layout(fields.bounds);
    // Needed even when nothing is drawn: it is the one model call here that is told of a button
    // press, and pressedPart is read below.
    const BarLook look = model.look(message, cx, cy, parts);
    lastParts = parts;
    if (drawn)
        draw(window, parts, look);
    // Only a paint with no part pressed works out a new fade level, from 153. With a part held the
    // level is left alone, and a paint with PresentSelf goes on to fadeRect at 255.
    if (message == ItemPaintMessage && model.pressedPart == BarNone) {
        model.fadeAlpha = fadeLevelAfterPaint(153, present, model.fadeAlpha);
        endItemPaint(windowIndex, itemIndex, fields.bounds, 153, present);
    } else if (message == ItemPaintMessage) {
        endItemPaint(windowIndex, itemIndex, fields.bounds, model.fadeAlpha, present, 0, 1);
        if (present == PresentSelf)
            fadeRect(windowIndex, fields.bounds, 255);
    } else {
        endItemPaint(windowIndex, itemIndex, fields.bounds, model.fadeAlpha, present, 1);
    }
    // The timer repeats the step while an arrow is held; the thumb follows mouse moves instead and
    // needs none.
    if (message == ItemLeftDownMessage &&
        (model.pressedPart == BarFirstArrow || model.pressedPart == BarSecondArrow))
        startTimer();
    model.lastMessage = message;
}

int ScrollBarItem::handleMessage(SkinWindow& window, int message, int wParam, int lParam, int windowIndex,
                                 int itemIndex, int present) {
    switch (message) {
    case ItemTimerMessage: {
        const BarTick t = model.tick();
        // A fading tick ends here, so the stop and step flags below are not looked at.
        if (t.fade) {
            stepItemFade(windowIndex, *this, model.fadeAlpha);
            break;
        }
        if (t.killTimer)
            killTimer();
        // The notice comes last, because the callback may take the bar off its form.
        if (t.stepped) {
            repaintSelf(windowIndex, itemIndex, 0, 0);
            notifyChange();
        }
        break;
    }
    case ItemWheelMessage:
        // A disabled bar stays where it is under the wheel as under the mouse.
        if (fields.disabled != 0)
            break;
        model.wheel(hiWord(wParam));
        repaintSelf(windowIndex, itemIndex, wParam, lParam);
        notifyChange();
        break;
    case ItemPaintMessage:
    case ItemMouseMoveMessage:
    case ItemLeftDownMessage:
    case ItemLeftUpMessage:
        paintPath(window, message, wParam, lParam, windowIndex, itemIndex, present);
        break;
    default:
        break;
    }
    return 0;
}

}  // namespace skin
