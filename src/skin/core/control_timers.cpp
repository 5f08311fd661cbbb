/*
 * Starts, stops and delivers the timers of controls. Starting turns a window and item index into
 * the form handle and control pointer, which key the timer and travel in its callback. Each tick
 * looks the indexes up again before it sends the timer message.
 */
#include "skin/core/control_timers.h"

#include "skin/core/item_protocol.h"
#include "skin/core/skin_item.h"
#include "skin/core/timer_service.h"

namespace skin {

namespace {
TimerKey keyOf(FormHandle form, const SkinItem* control) { return {form, control, ControlTimerPurpose}; }
}  // namespace

bool startItemTimer(int windowIndex, int itemIndex, int intervalMs) {
    TimerService* timers = windowTable().timers();
    const SkinItemRecord* r = itemRecord(windowIndex, itemIndex);
    if (!timers || !r || !r->control)
        return false;
    const FormHandle form = windowAt(windowIndex)->hwnd();
    SkinItem* control = r->control;
    timers->start(keyOf(form, control), [form, control] { deliverControlTick(form, control); },
                  intervalMs > 0 ? intervalMs : kHoverTimerInterval);
    return true;
}

void killItemTimer(int windowIndex, int itemIndex) {
    const SkinItemRecord* r = itemRecord(windowIndex, itemIndex);
    if (r)
        killControlTimer(windowAt(windowIndex)->hwnd(), r->control);
}

void killControlTimer(FormHandle form, const SkinItem* control) {
    if (TimerService* timers = windowTable().timers(); timers && control)
        timers->kill(keyOf(form, control));
}

bool controlTimerRunning(FormHandle form, const SkinItem* control) {
    TimerService* timers = windowTable().timers();
    return timers && control && timers->running(keyOf(form, control));
}

void deliverControlTick(FormHandle form, SkinItem* control) {
    const int w = windowIndexOfHwnd(form);
    SkinWindow* window = windowAt(w);
    // Until this lookup succeeds the pointer serves only as a key here, so a tick for a departed
    // control does not reach into it. Position 0 means not found, as items count from 1.
    const int i = window ? window->itemIndexOf(control) : 0;
    if (i == 0) {
        killControlTimer(form, control);
        return;
    }
    // The timer is left running, so a later tick carries the fade on after the full paint.
    if (window->fullPaintBusy == 1)
        return;
    sendItemMessage(w, i, ItemTimerMessage, itemTimerId(w, i), 0, PresentSelf);
}

}  // namespace skin
