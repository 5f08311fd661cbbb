#include "hr/hr_windows.h"

namespace hr {

RosterSlots& rosterSlots() {
    static RosterSlots table;
    return table;
}

RosterWindow* openHrModule(const common::ModuleContext& ctx) {
    auto* w = new RosterWindow(hrContextOf(ctx));
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->loadWindow(nullptr, false);
    w->maximise();
    return w;
}

}  // namespace hr
