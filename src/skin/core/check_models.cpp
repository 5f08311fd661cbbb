/*
 * Computes where the marks and captions of check boxes and round items lie, keeps their checked
 * state, and decides when they repaint. Each create stores the state first and then goes through
 * addControl, which registers the control and paints it when shown. Messages enter at
 * handleMessage: a click changes the state and sends the control a further message, which comes
 * back into handleMessage and reaches paintLook. paintLook brackets the drawLook hook with the
 * paint cycle's begin and end, and moves on fadeAlpha and lastMessage, which the timer branch and
 * the repaint filter read.
 */
#include "skin/core/check_models.h"

#include <cstdint>

#include "skin/core/button_rules.h"
#include "skin/core/control_timers.h"
#include "skin/core/item_protocol.h"
#include "skin/core/paint_cycle.h"

namespace skin {

namespace {

// The 15 x 15 square the box and the circle are drawn from.
RectF markSquare(const RectF& bounds, int alignment) {
    const int left = truncToInt(bounds.left), top = truncToInt(bounds.top), height = truncToInt(bounds.height);
    // The division is in floating point, so an odd height gives a half pixel: top 0 and height 21
    // put the square at y 2.5.
    const float y = alignment <= 2 ? static_cast<float>(top + 2)
                                   : static_cast<float>(top + static_cast<double>(height - 16) / 2.0);
    return {static_cast<float>(left + 2), y, 15, 15};
}

// The caption starts 20 px in, clear of the mark that ends at 17, and its width shrinks by 22,
// which leaves 2 px free on the right.
RectF captionRect(const RectF& bounds) {
    RectF r = bounds;
    makeRectF(r, 20, 2, -22, -4);
    return r;
}

// Moving the corner by the margin and shrinking both sizes by twice that keeps the centre: 15 x 15
// inset by 1 is 13 x 13, and that inset by 3 is 7 x 7.
RectF inset(const RectF& r, float by) {
    RectF out = r;
    makeRectF(out, by, by, -2 * by, -2 * by);
    return out;
}

bool isHoverMessage(int message) {
    return message == ItemMouseMoveMessage || message == ItemLeftDownMessage || message == ItemLeftUpMessage;
}

bool isPaintMessage(int message) { return message == ItemPaintMessage || isHoverMessage(message); }

}  // namespace

const CheckLookColours& checkLookColours() {
    static const CheckLookColours colours;
    return colours;
}

CheckBoxGeometry checkBoxGeometry(const RectF& bounds, int alignment) {
    CheckBoxGeometry g;
    g.box = inset(markSquare(bounds, alignment), 1);
    const double bx = g.box.left, by = g.box.top, bw = g.box.width, bh = g.box.height;
    auto p = [](double x, double y) { return PointF{static_cast<float>(x), static_cast<float>(y)}; };
    // For bounds 0, 0, 100 x 20 and alignment 3 the box is at 3, 3, so the tick runs (3, 7.5),
    // (8.5, 9.8), (17, 2), (8.5, 14). The third point passes the box's right edge at 16 and its
    // top at 3.
    g.tick = {p(bx, by + bh / 2 - 2), p(bx + bw / 2 - 1, by + bh / 2 + 0.3), p(bx + bw + 1, by - 1),
              p(bx + bw / 2 - 1, by + bh - 2)};
    g.partSquare = inset(g.box, 3);
    g.caption = captionRect(bounds);
    return g;
}

RoundGeometry roundGeometry(const RectF& bounds, int alignment) {
    RoundGeometry g;
    g.circle = markSquare(bounds, alignment);
    g.disc = inset(g.circle, 1);
    g.dot = inset(g.disc, 3);
    g.caption = captionRect(bounds);
    return g;
}

int checkStateAfterClick(int state) { return state == Unchecked ? Checked : Unchecked; }

// Keeps the low 32 bits of the handle, so the value fits the int parameter of the group message.
// Two forms may share a value without harm, because a click sends that message only to items of
// its own form.
int groupOfForm(FormHandle hwnd) {
    return static_cast<int>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(hwnd)));
}

// --- what both share ---

int CheckKindModel::addControl(FormHandle hwnd, const std::string& caption, int x, int y, int width, int height,
                               int kind, const CheckCaptionStyle& captionStyle, int show) {
    // Style and caption are stored ahead of the registration and the redraw, so the first paint
    // already finds them.
    style = captionStyle;
    captionText = caption;
    addToWindow(hwnd, {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height)},
                kind, show, 1);
    registerCaptionAccelerator(*this, captionText);
    if (show != 0)
        redraw();
    return id();
}

std::string CheckKindModel::caption(std::optional<std::string> text) {
    if (text) {
        captionText = std::move(*text);
        registerCaptionAccelerator(*this, captionText);
        redraw();
    }
    return captionText;
}

void CheckKindModel::paintLook(SkinWindow& window, int message, int windowIndex, int itemIndex, int present,
                               int start) {
    const SkinItemRecord* r = itemRecord(windowIndex, itemIndex);
    if (!r)
        return;
    // A copy, so the steps after the drawing hook do not lean on the record pointer.
    const RectF bounds = r->bounds;
    if (beginItemPaint(windowIndex, itemIndex, bounds, fadeAlpha, present) == 1)
        drawLook(window, {bounds, isHoverMessage(message)});
    // The level moves on only after beginItemPaint has used the old one, and endItemPaint follows.
    // Both this and lastMessage are updated even when beginItemPaint asked for no drawing.
    fadeAlpha = fadeLevelAfterPaint(start, present, fadeAlpha);
    endItemPaint(windowIndex, itemIndex, bounds, start, present);
    lastMessage = message;
}

// Resetting the fade along with the timer leaves no half-finished fade behind if the object is
// added to a form again.
void CheckKindModel::leave() {
    killTimer();
    fadeAlpha = 0;
    releaseFont();
}

// --- the check box ---

int CheckBoxModel::create(FormHandle hwnd, const std::string& caption, int x, int y, int width, int height,
                          int checked, const CheckCaptionStyle& captionStyle, int show) {
    // Set before addControl, which may paint at once and would otherwise draw the old state. A
    // nonzero argument counts as checked; the third state is set through partlyChecked.
    checkState = checked != 0 ? Checked : Unchecked;
    return addControl(hwnd, caption, x, y, width, height, KindCheckBox, captionStyle, show);
}

bool CheckBoxModel::checked(std::optional<int> value) {
    if (value) {
        checkState = *value != 0 ? Checked : Unchecked;
        redraw();
    }
    return checkState == Checked;
}

// The setter replaces whatever state was there: passing 0 also clears a plainly checked box, just
// as checked with 0 clears the third state.
bool CheckBoxModel::partlyChecked(std::optional<int> value) {
    if (value) {
        checkState = *value != 0 ? PartlyChecked : Unchecked;
        redraw();
    }
    return checkState == PartlyChecked;
}

void CheckBoxModel::setTextColour(std::uint32_t colour) {
    style.textColour = colour;
    redraw();
}

int CheckBoxModel::handleMessage(SkinWindow& window, int message, int wParam, int lParam, int windowIndex,
                                 int itemIndex, int present) {
    (void)lParam;
    switch (message) {
    case ItemDestroyMessage:
        leave();
        break;
    case ItemTimerMessage:
        (void)wParam;
        stepItemFade(windowIndex, *this, fadeAlpha);
        break;
    case ItemClickMessage:
        if (fields.disabled != 0)
            break;
        // The state changes before the message goes out, since the repaint it causes reads
        // checkState. The flag is up only around that one send; left set, it would let later mouse
        // messages past the filter.
        checkState = checkStateAfterClick(checkState);
        clickRepaint_ = true;
        sendItemMessage(windowIndex, itemIndex, ItemMouseMoveMessage, 0, 0, PresentSelf);
        clickRepaint_ = false;
        break;
    default:
        // The repaint after a click always shows the new state: at that moment the form still
        // counts the control as pressed, and a click by key may follow a hover paint of the same
        // message.
        if (isPaintMessage(message) &&
            (clickRepaint_ || !dropsLookMessage(message, lastMessage, fields.disabled != 0, present,
                                                window.pressedItem() == itemIndex)))
            paintLook(window, message, windowIndex, itemIndex, present, kCheckBoxFadeStart);
        break;
    }
    return 0;
}

// --- the round item ---

int RoundModel::create(FormHandle hwnd, const std::string& caption, int x, int y, int width, int height,
                       int checked, std::optional<int> groupValue, const CheckCaptionStyle& captionStyle, int show) {
    // An explicit 0 is a group of its own; only an absent value falls back to the form's.
    group = groupValue ? *groupValue : groupOfForm(hwnd);
    checkedValue = checked;
    return addControl(hwnd, caption, x, y, width, height, KindRound, captionStyle, show);
}

int RoundModel::checked(std::optional<int> value) {
    // An unchanged value causes no repaint. The number is kept as given, and other code here
    // treats a nonzero one as checked.
    if (value && *value != checkedValue) {
        checkedValue = *value;
        redraw();
    }
    return checkedValue;
}

// A checked item ignores clicks, so the user can clear it only by choosing a mate. Mates are told
// first, then this item takes its mark and paints. Hidden round items are not sent the group
// message and keep their value.
void RoundModel::click(SkinWindow& window, int windowIndex) {
    if (fields.disabled != 0 || checkedValue != 0)
        return;
    // Positions are read again on every step: a mate's repaint may not move the list, but nothing
    // here counts on it.
    for (int i = 1; i <= window.itemCount(); ++i) {
        const SkinItemRecord* r = window.item(i);
        if (r && r->kind == KindRound && r->visible != 0)
            sendItemMessage(windowIndex, i, ItemGroupMessage, id(), group, PresentSelf);
    }
    checkedValue = 1;
    // The index is looked up afresh, because the one the click arrived with may no longer hold
    // after the messages to the mates.
    sendItemMessage(windowIndex, window.itemIndexOf(this), ItemPaintMessage, 0, PaintPlain, PresentSelf);
}

int RoundModel::handleMessage(SkinWindow& window, int message, int wParam, int lParam, int windowIndex,
                              int itemIndex, int present) {
    switch (message) {
    case ItemDestroyMessage:
        leave();
        break;
    case ItemTimerMessage:
        stepItemFade(windowIndex, *this, fadeAlpha);
        break;
    case ItemClickMessage:
        click(window, windowIndex);
        break;
    case ItemGroupMessage:
        // wParam carries the sender's id and lParam its group. If item 3 of group 7 is clicked, a
        // checked item 5 of group 7 clears and repaints, while one of group 8 stays; unchecked
        // mates skip the repaint.
        if (lParam == group && wParam != id() && checkedValue != 0) {
            checkedValue = 0;
            sendItemMessage(windowIndex, itemIndex, ItemPaintMessage, 0, PaintPlain, PresentSelf);
        }
        break;
    default:
        // Mouse moves during a press are not drawn.
        if (isPaintMessage(message) &&
            !dropsLookMessage(message, lastMessage, fields.disabled != 0, present, window.pressedItem() == itemIndex))
            paintLook(window, message, windowIndex, itemIndex, present, kRoundItemFadeStart);
        break;
    }
    return 0;
}

}  // namespace skin
