/*
 * Handles the paint, timer and destroy messages of a one-colour control: a paint fills the
 * rectangle between beginItemPaint and endItemPaint, and a timer message steps the fade that the
 * paint set back to 0.
 */
#include "skin/support/fill_item.h"

#include <QPainter>

#include "skin/core/item_protocol.h"
#include "skin/core/paint_cycle.h"
#include "skin/ui/qimage_surfaces.h"

namespace skin::testing {

int FillItem::handleMessage(SkinWindow& window, int message, int, int, int windowIndex, int itemIndex, int present) {
    switch (message) {
    case ItemPaintMessage: {
        beginItemPaint(windowIndex, itemIndex, fields.bounds, fadeLevel, present);
        if (present == PresentSelf)
            fadeLevel = 0;  // a new look fades in from the start
        // Without a painter nothing is filled and paints keeps its count, but endItemPaint still
        // runs to close the cycle.
        if (QPainter* p = compositionPainterOf(window)) {
            ++paints;
            p->fillRect(QRectF(fields.bounds.left, fields.bounds.top, fields.bounds.width, fields.bounds.height),
                        colour_);
        }
        endItemPaint(windowIndex, itemIndex, fields.bounds, 0, present);
        break;
    }
    case ItemTimerMessage:
        stepItemFade(windowIndex, *this, fadeLevel);
        break;
    case ItemDestroyMessage:
        killTimer();
        break;
    default:
        break;
    }
    return 0;
}

}  // namespace skin::testing
