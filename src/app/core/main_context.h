#pragma once
// The state every module is handed after start-up and login: who is logged in, which rights
// the operator's group holds, where the data folders are and how the passwords are obtained.

#include <string>
#include <vector>

#include "common/core/module_context.h"

namespace app {

// The edition the program runs as; its title names the caption and the single-instance lock.
inline constexpr const char* kEditionTitle = "立店商业批零全面管理";
inline constexpr int kEditionCode = 4;
// The folder of the operator tables and the start-up marker, under the data root.
inline constexpr const char* kUserDataFolderName = "lykt";

// The main window's context: what every module is handed (a copy of its ModuleContext part) and
// what only the application core keeps.
struct MainContext : common::ModuleContext {
    int editionCode = kEditionCode;
    std::string editionTitle = kEditionTitle;
    std::string dataFolderName = kUserDataFolderName;
};

// Sets the data folders of the context under the current data root.
void fillDataFolders(MainContext& ctx);

// "<run>\\lykt.ini": the shop settings file, opened with the settings password.
std::string shopSettingsPath();

// The two parameter captions from the shop settings file.
void readTitleLayout(MainContext& ctx);

}  // namespace app
