/*
 * Gathers the HR module's folder, password and unit name from the main context, and works out the
 * table and settings paths from that folder at each call.
 */
#include "hr/core/hr_context.h"

#include "hr/core/tables.h"

namespace hr {

std::string HrContext::rosterPath() const { return rosterTable().pathIn(hrDataFolder); }
std::string HrContext::departmentsPath() const { return departmentTable().pathIn(hrDataFolder); }
std::string HrContext::optionTreesPath() const { return optionTreeTable().pathIn(hrDataFolder); }
std::string HrContext::settingsPath() const { return hrDataFolder + "\\" + kHrSettingsFile; }

HrContext hrContextOf(const common::ModuleContext& ctx) {
    HrContext c;
    c.hrDataFolder = ctx.hrFolder.empty() ? std::string(kHrFolder) : ctx.hrFolder;
    c.hrDbPassword = ctx.tablePassword();
    c.hrUnitName = ctx.unitName;
    c.designSettingsPath = kDesignSettingsPath;
    return c;
}

bool departmentMatches(const std::string& path, const std::string& department) {
    if (path.empty() || department.size() < path.size()) return false;
    if (department.compare(0, path.size(), path) != 0) return false;
    // The character after the prefix must be a backslash, so the path A takes in A and A\B but not
    // AB, which is another department.
    return department.size() == path.size() || department[path.size()] == '\\';
}

}  // namespace hr
