#include "hr/hr_windows.h"
#include "hr/ui/roster_card_edit_window.h"

namespace hr {

RosterSlots& rosterSlots() {
    static RosterSlots table = [] {
        RosterSlots t;
        fillCardSlots(t);
        return t;
    }();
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
