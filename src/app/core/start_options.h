#pragma once
// What the program is asked to do at start and what start-up must decide before any window: the
// command line, and whether the start-up backup is due.

#include <string>
#include <vector>

#include "runtime/data/date_time.h"

namespace app {

struct StartOptions {
    std::string dataRoot;  // "" for the folder of the program
    bool showHelp = false;
    bool showVersion = false;
    std::string error;  // an argument that was not understood
};
StartOptions parseStartOptions(const std::vector<std::string>& args);  // args without the program name
std::string startHelpText();
std::string versionText();

// Whether the close writes the exit archive: [是否关机备份] 1 reads "0".
bool exitBackupWanted(const std::string& settingsPath, const std::string& settingsPassword);

}  // namespace app
