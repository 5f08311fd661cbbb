/*
 * Gives a control its place in a form: registration, geometry, visibility, stacking and its own
 * timer. The form's item list holds a record for the control, found through windowIndex and id,
 * and fields keeps a copy of the rectangle that move writes together with the record. Item
 * positions count from 1, with 0 for not found, and go stale when a handler removes or restacks
 * controls. Code that touches the record after sending a message therefore looks the position up
 * again.
 */
#include "skin/core/skin_item.h"

#include "skin/core/control_timers.h"
#include "skin/core/item_protocol.h"
#include "skin/core/paint_cycle.h"

namespace skin {

SkinItem::~SkinItem() {
    SkinWindow* w = windowAt(fields.windowIndex);
    if (!w)
        return;
    // The timer is keyed by this pointer, so it has to stop before the object goes; a later tick
    // would reach a destroyed control.
    killControlTimer(w->hwnd(), this);
    w->forgetControl(this);
    const int i = w->itemIndexOf(this);
    if (i != 0)
        w->record.itemList.erase(w->record.itemList.begin() + (i - 1));
}

void SkinItem::addToWindow(FormHandle window, const RectF& rect, int kind, std::optional<int> visible,
                           std::optional<int> tabStop, std::optional<int> cursor) {
    // An id marks a control that already has a record; adding it again would leave two records
    // pointing at one object.
    if (fields.id != 0)
        return;
    fields.bounds = rect;
    SkinItemRecord record;
    record.hwnd = window;
    record.bounds = rect;
    record.control = this;
    record.kind = kind;
    record.visible = visible.value_or(0);
    record.tabStop = tabStop.value_or(0);
    // The call returns the window position and fills in the id through its second argument.
    fields.windowIndex = insertItemRecord(record, fields.id);
    fields.active = 1;
    fields.text.clear();
    fields.cursor = cursor.value_or(ArrowCursor);
}

int SkinItem::disabled(std::optional<int> value) {
    if (value) {
        fields.disabled = *value;
        redraw();
    }
    return fields.disabled;
}

int SkinItem::left(std::optional<int> value) {
    if (value)
        move(value, {}, {}, {}, 1);
    return truncToInt(fields.bounds.left);
}

int SkinItem::top(std::optional<int> value) {
    if (value)
        move({}, value, {}, {}, 1);
    return truncToInt(fields.bounds.top);
}

int SkinItem::width(std::optional<int> value) {
    if (value)
        move({}, {}, value, {}, 1);
    return truncToInt(fields.bounds.width);
}

int SkinItem::height(std::optional<int> value) {
    if (value)
        move({}, {}, {}, value, 1);
    return truncToInt(fields.bounds.height);
}

int SkinItem::visible(std::optional<int> value) {
    const int w = fields.windowIndex;
    int i = findItemIndex(w, fields.id);
    if (i == 0)
        return 0;
    if (value) {
        if (*value == 0) {
            if (itemRecord(w, i)->visible == 0)
                return 0;
            // The message goes out while the record is still visible, since the delivery gate
            // holds back messages for hidden controls. Only then does the flag fall and the area
            // get shown without the control.
            sendItemMessage(w, i, ItemHiddenMessage, 0, 0, PresentSelf);
            i = findItemIndex(w, fields.id);
            if (i == 0)
                return 0;
            itemRecord(w, i)->visible = 0;
            presentRect(w, fields.bounds, 1);
        } else {
            // Showing works the other way round: the flag is raised first, or the gate would hold
            // back both messages.
            itemRecord(w, i)->visible = *value;
            sendItemMessage(w, i, ItemShownMessage, 0, 0, PresentSelf);
            sendItemMessage(w, findItemIndex(w, fields.id), ItemPaintMessage, 0, PaintCurrentState, PresentSelf);
        }
        i = findItemIndex(w, fields.id);
        if (i == 0)
            return 0;
    }
    return itemRecord(w, i)->visible;
}

void SkinItem::move(std::optional<int> left, std::optional<int> top, std::optional<int> width,
                    std::optional<int> height, std::optional<int> repaint) {
    const RectF old = fields.bounds;
    const int w = fields.windowIndex;
    const int i = findItemIndex(w, fields.id);
    if (i == 0)
        return;
    SkinItemRecord* r = itemRecord(w, i);
    if (left)
        r->bounds.left = static_cast<float>(*left);
    if (top)
        r->bounds.top = static_cast<float>(*top);
    if (width)
        r->bounds.width = static_cast<float>(*width);
    if (height)
        r->bounds.height = static_cast<float>(*height);
    if (r->bounds.width < -1e-7f)
        r->bounds.width = 0;
    if (r->bounds.height < -1e-7f)
        r->bounds.height = 0;
    // Copied back before the early return, so left, top, width and height agree with the record
    // even when nothing is repainted.
    fields.bounds = r->bounds;
    if (repaint.value_or(1) != 1 || windowAt(w)->fullPaintBusy == 1)
        return;
    const int wasVisible = r->visible;
    // Hidden for the moment, so that presenting the old rectangle shows what lies beneath and not
    // the control itself. wasVisible keeps the flag's value for the way back.
    if (wasVisible)
        r->visible = 0;
    presentRect(w, old, 1);
    const int now = findItemIndex(w, fields.id);
    if (now == 0 || !wasVisible)
        return;
    itemRecord(w, now)->visible = wasVisible;
    sendItemMessage(w, now, ItemPaintMessage, 0, PaintCurrentState, PresentSelf);
}

void SkinItem::redraw() {
    if (fields.active == 0 || fields.windowIndex < 1)
        return;
    sendItemMessage(fields.windowIndex, findItemIndex(fields.windowIndex, fields.id), ItemPaintMessage, 0,
                    PaintCurrentState, PresentSelf);
}

void SkinItem::changeZOrder(std::optional<int> position) {
    SkinWindow* w = windowAt(fields.windowIndex);
    const int i = findItemIndex(fields.windowIndex, fields.id);
    if (i == 0)
        return;
    std::vector<SkinItemRecord>& list = w->record.itemList;
    // Taken by value, because the erase would leave a reference into the vector pointing at
    // another record or past the end.
    const SkinItemRecord copy = list[static_cast<std::size_t>(i - 1)];
    list.erase(list.begin() + (i - 1));
    auto at = list.end();
    // The end of the list is the top. For the lowest place, a list of two caption buttons, a label
    // and a picture takes the record in before the label. When only caption buttons remain, the
    // insert still goes to the end.
    if (position.value_or(1) != 1) {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->kind != KindCaptionButton) {
                at = it;
                break;
            }
    }
    list.insert(at, copy);
    redraw();
}

std::string SkinItem::text(std::optional<std::string> value) {
    if (value)
        fields.text = std::move(*value);
    return fields.text;
}

bool SkinItem::isFocused() const {
    const SkinWindow* w = windowAt(fields.windowIndex);
    return w && isAdded() && w->focusedControl() == this && w->focusedItem() >= 1;
}

int SkinItem::tabStop(std::optional<int> value) {
    SkinItemRecord* r = itemRecord(fields.windowIndex, findItemIndex(fields.windowIndex, fields.id));
    if (!r)
        return 0;
    if (value)
        r->tabStop = *value;
    return r->tabStop;
}

bool SkinItem::remove() {
    if (fields.id == 0)
        return true;
    // Cleared before the record goes, so a handler of the leaving message that reads fields.bounds
    // finds zeros.
    fields.bounds = RectF{};
    return removeItemRecord(fields.windowIndex, fields.id);
}

int SkinItem::cursor(std::optional<int> value) {
    if (value)
        fields.cursor = *value;
    return fields.cursor;
}

std::string SkinItem::tag(std::optional<std::string> value) {
    if (value)
        fields.tag = std::move(*value);
    return fields.tag;
}

int SkinItem::active(std::optional<int> value) {
    if (value)
        fields.active = *value;
    return fields.active;
}

bool SkinItem::startTimer(int intervalMs) {
    return startItemTimer(fields.windowIndex, findItemIndex(fields.windowIndex, fields.id), intervalMs);
}

void SkinItem::killTimer() {
    // Once the form is gone there is no handle to name the timer by, and nothing is done.
    if (SkinWindow* w = windowAt(fields.windowIndex))
        killControlTimer(w->hwnd(), this);
}

}  // namespace skin
