/*
 * Records each message before reacting to it, in messages_ and, when there is a log, as a text
 * line too. Paints then run the cycle, timer messages step fadeLevel, and destroy stops the timer.
 */
#include "skin/support/spy_item.h"

#include "skin/core/item_protocol.h"
#include "skin/core/paint_cycle.h"

namespace skin::testing {

int SpyItem::handleMessage(SkinWindow&, int message, int wParam, int lParam, int windowIndex, int itemIndex,
                           int present) {
    // The order is that of SpyMessage, with present before itemIndex, the reverse of the
    // parameters.
    messages_.push_back({message, wParam, lParam, present, itemIndex});
    if (log_)
        log_->push_back(name_ + " " + std::to_string(message) + " " + std::to_string(lParam) + " p" +
                        std::to_string(present));
    switch (message) {
    case ItemPaintMessage:
        // A paint with another present value is recorded but runs no cycle and leaves fadeLevel
        // alone.
        if (present == PresentSelf) {
            beginItemPaint(windowIndex, itemIndex, fields.bounds, fadeLevel, present);
            fadeLevel = 0;  // a new look fades in from the start
            if (log_)
                log_->push_back(name_ + " draws");
            endItemPaint(windowIndex, itemIndex, fields.bounds, 0, present);
        }
        break;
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

std::vector<int> SpyItem::messageNumbers() const {
    std::vector<int> out;
    for (const SpyMessage& m : messages_)
        out.push_back(m.message);
    return out;
}

}  // namespace skin::testing
