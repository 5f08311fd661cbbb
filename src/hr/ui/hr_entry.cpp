#include "hr/hr_windows.h"
#include "hr/ui/roster_card_edit_window.h"
#include "hr/ui/roster_field_design_window.h"

namespace hr {

RosterSlots& rosterSlots() {
    // The other settings windows and the card editor fill their slots where they are built.
    static RosterSlots table = [] {
        RosterSlots t;
        t.fieldDesign = [](RosterWindow& roster) { openRosterFieldDesign(roster); };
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
