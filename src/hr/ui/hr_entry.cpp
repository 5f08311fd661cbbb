#include "hr/hr_windows.h"

#include "hr/ui/department_tree_window.h"
#include "hr/ui/option_list_window.h"
#include "hr/ui/roster_card_edit_window.h"
#include "hr/ui/roster_field_design_window.h"

namespace hr {

namespace {
RosterSlots defaultRosterSlots() {
    RosterSlots s;
    s.fieldDesign = [](RosterWindow& roster) { openRosterFieldDesign(roster); };
    // A saved rename moves employees to new paths, which the roster then shows.
    s.departments = [](RosterWindow& w) {
        if (openDepartmentTreeWindow(w.context(), &w)) w.fillRosterGrid();
    };
    s.options = [](RosterWindow& w) { openHrOptionListWindow(w.context(), &w); };
    fillCardSlots(s);
    return s;
}
}  // namespace

RosterSlots& rosterSlots() {
    // The settings windows and the card editor fill their slots where they are built.
    static RosterSlots table = defaultRosterSlots();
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
