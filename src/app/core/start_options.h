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

// Start-up backup: on when [是否开机备份] 1 reads "0", due when the last start-up backup is dated
// before today (whole dates; a missing or unreadable date counts as due).
bool startupBackupDue(const std::string& backupOnStartSetting, const std::string& lastBackupTime,
                      const rt::DateTime& today);
// Whether the close writes the exit archive: [是否关机备份] 1 reads "0".
bool exitBackupWanted(const std::string& settingsPath, const std::string& settingsPassword);
// The start-up check read from the shop settings file.
bool startupBackupDueIn(const std::string& settingsPath, const std::string& settingsPassword, const rt::DateTime& today);

}  // namespace app
