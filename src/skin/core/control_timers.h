#pragma once
// Control timers on the kit's timer service, owned by (form, control): never found by position, so
// a tick reaches the control that started it wherever it stands in its list now, and a control
// that leaves takes its timer with it.

#include "skin/core/window_table.h"

namespace skin {

// The one timer purpose of a control (fades, held arrows, animation frames).
inline constexpr int ControlTimerPurpose = 1;

// Starts (or restarts from now) the timer of the control at (window, item); a non-positive
// interval takes the hover interval. False when the indexes name no control or no clock is set.
bool startItemTimer(int windowIndex, int itemIndex, int intervalMs = 0);
void killItemTimer(int windowIndex, int itemIndex);
void killControlTimer(FormHandle form, const SkinItem* control);
bool controlTimerRunning(FormHandle form, const SkinItem* control);

// One tick of the control's timer: dropped while the form's full paint runs; delivered as
// ItemTimerMessage (wParam the control's current timer id, present 1) while the control is on the
// form; killed once the form or the control has gone.
void deliverControlTick(FormHandle form, SkinItem* control);

}  // namespace skin
