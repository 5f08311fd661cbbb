/*
 * Models a title-bar button: it picks the glyph cell for the button's kind and state, runs the
 * paint and fade cycle, and turns clicks into commands for the form's host. After create has
 * placed the button, handleMessage drives everything, sending look changes through paintLook and
 * ticks to the fade. lastMessage and the form's pressed item decide whether a mouse message
 * repaints, and fadeAlpha carries the fade from one paint or tick to the next.
 */
#include "skin/core/caption_button_model.h"

#include "skin/core/control_timers.h"
#include "skin/core/item_protocol.h"
#include "skin/core/paint_cycle.h"

namespace skin {

GlyphCell glyphCell(int flag, CaptionLook look, bool zoomed) {
    int normal = 0, step = 29, width = 28;
    switch (flag) {
    case CaptionClose: normal = 0, step = 40, width = 39; break;
    case CaptionMaximise: normal = zoomed ? 207 : 120; break;
    case CaptionMinimise: normal = 294; break;
    case CaptionMenu: normal = 381; break;
    case CaptionSkin: normal = 468; break;
    case CaptionAbout: normal = 555; break;
    default: return {};
    }
    // Each kind has its three looks side by side, step apart and one pixel wider than the cell.
    // Hover on a zoomed maximise button gives 207 + 29 = 236, and a pressed close button 0 + 2 *
    // 40 = 80.
    const int k = look == CaptionLook::Normal ? 0 : look == CaptionLook::Hover ? 1 : 2;
    return {normal + k * step, width};
}

int CaptionButtonModel::create(FormHandle hwnd, int x, int y, int width, int height, int flag, int show) {
    // Set before the button is added and redrawn, since painting picks the glyph by it.
    flag_ = flag;
    addToWindow(hwnd, {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height)},
                KindCaptionButton, show, 1);
    if (show != 0 && id() != 0)
        redraw();
    return id();
}

void CaptionButtonModel::drawCell(SkinWindow& window, const RectF& dest, const GlyphCell& cell) {
    (void)window;
    (void)dest;
    (void)cell;
}

void CaptionButtonModel::paintLook(SkinWindow& window, CaptionLook look, int newFade, int windowIndex, int itemIndex,
                                   int present) {
    const SkinItemRecord* r = itemRecord(windowIndex, itemIndex);
    if (!r)
        return;
    const RectF dest = r->bounds;
    // The old fade level goes into the begin call and is replaced only afterwards. Both the new
    // level and the end call follow even when nothing was drawn.
    if (beginItemPaint(windowIndex, itemIndex, dest, fadeAlpha, present) == 1) {
        lastCell = glyphCell(flag_, look, window.host ? window.host->isZoomed() : window.zoomed);
        drawCell(window, dest, lastCell);
    }
    fadeAlpha = fadeLevelAfterPaint(newFade, present, fadeAlpha);
    endItemPaint(windowIndex, itemIndex, dest, 0, present);
}

int CaptionButtonModel::handleMessage(SkinWindow& window, int message, int wParam, int lParam, int windowIndex,
                                      int itemIndex, int present) {
    (void)lParam;
    switch (message) {
    case ItemTimerMessage:
        (void)wParam;
        stepItemFade(windowIndex, *this, fadeAlpha);
        break;
    case ItemClickMessage:
        // Needs a host to carry out the command. Menu, skin and about buttons send none from here.
        if (fields.disabled == 0 && window.host) {
            FormHost& host = *window.host;
            if (flag_ == CaptionClose)
                host.windowCommand(WindowCommand::Close);
            else if (flag_ == CaptionMaximise)
                host.windowCommand(host.isZoomed() ? WindowCommand::Restore : WindowCommand::Maximise);
            else if (flag_ == CaptionMinimise && !host.isIconic())
                host.windowCommand(WindowCommand::Minimise);
        }
        break;
    case ItemPaintMessage:
        paintLook(window, CaptionLook::Normal, 102, windowIndex, itemIndex, present);
        break;
    case ItemMouseMoveMessage:
    case ItemLeftUpMessage:
        if (fields.disabled == 1)
            return 0;
        // While this button is the pressed one, neither a move nor a release replaces the pressed
        // look with hover.
        if (window.pressedItem() != itemIndex && message != lastMessage)
            paintLook(window, CaptionLook::Hover, 153, windowIndex, itemIndex, present);
        break;
    case ItemLeftDownMessage:
        if (fields.disabled == 1)
            return 0;
        if (message != lastMessage)
            paintLook(window, CaptionLook::Pressed, 153, windowIndex, itemIndex, present);
        break;
    default:
        break;
    }
    // Mouse messages refused by a disabled button return earlier, so they never count as the last
    // one.
    lastMessage = message;
    return 0;
}

}  // namespace skin
