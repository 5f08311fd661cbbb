/*
 * Holds the forms and their control records, and carries out the lookups, removals and message
 * delivery that depend on list positions. Removing a record or a form shifts the positions after
 * it, so an id is looked up again once a handler has run. removeItemRecord stops the timer, clears
 * the input state, sends the leaving message and then erases the record; closeWindow puts every
 * control through this before it drops the form. Records hold plain pointers to their controls,
 * and nothing here deletes a control.
 */
#include "skin/core/window_table.h"

#include "skin/core/caption_button_model.h"
#include "skin/core/control_timers.h"
#include "skin/core/picture_model.h"
#include "skin/core/item_protocol.h"
#include "skin/core/paint_cycle.h"
#include "skin/core/skin_item.h"

namespace skin {

namespace {
constexpr double kWindowTableTolerance = 1e-7;
}

SkinWindow::SkinWindow(FormHandle hwnd) { record.hwnd = hwnd; }

SkinItemRecord* SkinWindow::item(int i) {
    if (i < 1 || i > itemCount())
        return nullptr;
    // The pointer leads into the vector, so it holds only until a record is added or removed.
    return &record.itemList[static_cast<std::size_t>(i - 1)];
}

const SkinItemRecord* SkinWindow::item(int i) const {
    if (i < 1 || i > itemCount())
        return nullptr;
    return &record.itemList[static_cast<std::size_t>(i - 1)];
}

int SkinWindow::itemIndexOf(const SkinItem* control) const {
    if (!control)
        return 0;
    for (int i = 0; i < itemCount(); ++i)
        if (record.itemList[static_cast<std::size_t>(i)].control == control)
            return i + 1;
    return 0;
}

SkinItem* SkinWindow::controlAt(int i) const {
    const SkinItemRecord* r = item(i);
    return r ? r->control : nullptr;
}

void SkinWindow::forgetControl(const SkinItem* control) {
    if (!control)
        return;
    if (pressed_ == control) {
        pressed_ = nullptr;
        if (captureFlag == 1) {
            // Cleared before the callback runs, so code reached from releaseCapture already sees
            // the form without the capture.
            captureFlag = 0;
            if (releaseCapture)
                releaseCapture();
        }
    }
    if (focused_ == control)
        focused_ = nullptr;
    if (hovered_ == control)
        hovered_ = nullptr;
}

SkinWindow* WindowTable::window(int index) const {
    if (index < 1 || index > count())
        return nullptr;
    return windows_[static_cast<std::size_t>(index - 1)].get();
}

int WindowTable::openWindow(std::unique_ptr<SkinWindow> window) {
    if (!window)
        return 0;
    windows_.push_back(std::move(window));
    // The count already includes the new form, so it equals that form's position counted from 1.
    windows_.back()->windowIndex = count();
    return count();
}

void WindowTable::closeWindow(int index) {
    SkinWindow* w = window(index);
    if (!w)
        return;
    // The form lets go of the mouse whoever holds it, before any control leaves.
    if (w->captureFlag == 1) {
        w->captureFlag = 0;
        if (w->releaseCapture)
            w->releaseCapture();
    }
    // Position 0 finds no control, so these three calls store null. With nothing pressed,
    // forgetControl has no capture to release as the controls leave below.
    w->setPressedItem(0);
    w->setFocusedItem(0);
    w->setHoveredItem(0);
    // Every control leaves while its form is still in the table, last record first.
    while (w->itemCount() > 0)
        removeItemRecord(index, w->item(w->itemCount())->id);
    // This destroys the window object, so w must not be used after it.
    windows_.erase(windows_.begin() + (index - 1));
    // The loop starts at index itself, which now holds the next form. When form 2 of 4 closes, the
    // old 3 becomes 2 and the old 4 becomes 3; their controls keep a copy of the number and need
    // it changed too.
    for (int i = index; i <= count(); ++i) {
        SkinWindow* later = window(i);
        later->windowIndex = i;
        for (SkinItemRecord& r : later->record.itemList)
            if (r.control)
                r.control->fields.windowIndex = i;
    }
}

WindowTable& windowTable() {
    // Built on the first call and shared by every later one.
    static WindowTable table;
    return table;
}

SkinWindow* windowAt(int windowIndex) { return windowTable().window(windowIndex); }

int windowIndexOfHwnd(FormHandle hwnd) {
    WindowTable& table = windowTable();
    for (int i = 1; i <= table.count(); ++i)
        if (table.window(i)->hwnd() == hwnd)
            return i;
    return 0;
}

int findItemIndex(int windowIndex, int id) {
    SkinWindow* w = windowAt(windowIndex);
    if (!w)
        return 0;
    for (int i = 1; i <= w->itemCount(); ++i)
        if (w->item(i)->id == id)
            return i;
    return 0;
}

int findItemIndexByHwnd(FormHandle hwnd, int id) { return findItemIndex(windowIndexOfHwnd(hwnd), id); }

int nextFreeId(FormHandle hwnd) {
    int n = 1;
    // Gaps are filled first: with ids 1, 2 and 4 in use the answer is 3. The id of a removed
    // control can therefore come back on a different one.
    while (findItemIndexByHwnd(hwnd, n) != 0)
        ++n;
    return n;
}

bool isValidIndex(int windowIndex, int itemIndex, bool checkItem) {
    SkinWindow* w = windowAt(windowIndex);
    if (!w)
        return false;
    // With checkItem false only the form's position counts and itemIndex is ignored.
    return !checkItem || (itemIndex >= 1 && itemIndex <= w->itemCount());
}

SkinItemRecord* itemRecord(int windowIndex, int itemIndex) {
    SkinWindow* w = windowAt(windowIndex);
    return w ? w->item(itemIndex) : nullptr;
}

int insertItemRecord(const SkinItemRecord& record, int& outId) {
    const int w = windowIndexOfHwnd(record.hwnd);
    if (w == 0)
        return 0;
    SkinItemRecord copy = record;
    // An id already set in the caller's record is ignored; only the stored copy gets the new one.
    copy.id = nextFreeId(record.hwnd);
    windowAt(w)->record.itemList.push_back(copy);
    outId = copy.id;
    return w;
}

bool removeItemRecord(int windowIndex, int id) {
    const int i = findItemIndex(windowIndex, id);
    if (i == 0)
        return false;
    SkinWindow* w = windowAt(windowIndex);
    SkinItem* control = w->item(i)->control;
    // The timer and the input state go before the leaving message, so the handler runs when its
    // control no longer has the focus, the hover or the capture.
    killControlTimer(w->hwnd(), control);
    w->forgetControl(control);
    // The leaving message passes no gate: a hidden or deactivated control holds its font, image
    // and timer as much as a shown one.
    if (control)
        control->handleMessage(*w, ItemDestroyMessage, 0, 0, windowIndex, i, PresentSelf);
    // The handler may have changed the list; find the record again.
    const int now = findItemIndex(windowIndex, id);
    // The handler took the record out itself, which still counts as removed.
    if (now == 0)
        return true;
    SkinItemRecord* r = w->item(now);
    // Copied now because r points into the list and is no longer valid after the erase, while the
    // area is presented only once the record is gone.
    const RectF area = r->bounds;
    if (r->control) {
        r->control->fields.windowIndex = 0;
        r->control->fields.id = 0;
    }
    w->record.itemList.erase(w->record.itemList.begin() + (now - 1));
    presentRect(windowIndex, area, 1);
    return true;
}

int sendItemMessage(int windowIndex, int itemIndex, int message, int wParam, int lParam, int present) {
    if (!isValidIndex(windowIndex, itemIndex, true))
        return 0;
    SkinWindow* w = windowAt(windowIndex);
    const SkinItemRecord* r = w->item(itemIndex);
    // Visible has to be exactly 1, whereas any active value other than 0 will do. A handler may
    // answer 0 as well, so a 0 does not tell whether the message was delivered.
    if (!r->control || r->control->fields.active == 0 || r->visible != 1)
        return 0;
    return r->control->handleMessage(*w, message, wParam, lParam, windowIndex, itemIndex, present);
}

bool pointInRect(const RectF& rect, int x, int y) {
    const double l = rect.left, t = rect.top;
    const double r = l + static_cast<double>(rect.width), b = t + static_cast<double>(rect.height);
    // The left and top edges belong to the rectangle, the right and bottom ones do not: with left
    // 10 and width 20, x 10 and 29 are inside and 30 is outside. A rectangle of no width or height
    // holds no point.
    return x - l > -kWindowTableTolerance && r - x > kWindowTableTolerance && y - t > -kWindowTableTolerance && b - y > kWindowTableTolerance;
}

int itemAtPoint(int windowIndex, int x, int y, int* outId) {
    SkinWindow* w = windowAt(windowIndex);
    if (!w)
        return 0;
    // Goes from the last record down, so the topmost one wins. The active field is not looked at:
    // a deactivated control is still hit and covers those below it. On a miss outId keeps its old
    // value.
    for (int i = w->itemCount(); i >= 1; --i) {
        const SkinItemRecord* r = w->item(i);
        if (r->visible == 1 && pointInRect(r->bounds, x, y)) {
            if (outId)
                *outId = r->id;
            return i;
        }
    }
    return 0;
}

}  // namespace skin
