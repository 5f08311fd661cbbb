#pragma once
// What every HR window works on: the HR folder, the table password and the unit's name, copied
// from the main context when the module opens.

#include <string>

#include "common/core/module_context.h"

namespace hr {

struct HrContext {
    std::string hrDataFolder;  // holds hmc.edb, rsbm.edb, rssz.edb, dycc.ini and the card files
    std::string hrDbPassword;  // the table password
    std::string hrUnitName;
    std::string designSettingsPath;  // rsk\dycc.ini of the program folder: the field design

    std::string rosterPath() const;        // hmc.edb of the HR folder
    std::string departmentsPath() const;   // rsbm.edb
    std::string optionTreesPath() const;   // rssz.edb
    std::string settingsPath() const;      // dycc.ini of the HR folder
};

// The context of a module opened from the main context; an empty HR folder of the main context
// stands for rsk under the data root.
HrContext hrContextOf(const common::ModuleContext& ctx);

// True when the department path of an employee (部门) is the path itself or lies below it: equal,
// or beginning with path followed by "\". An empty path matches nobody.
bool departmentMatches(const std::string& path, const std::string& department);

}  // namespace hr
