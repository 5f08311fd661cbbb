#pragma once
// Program start and end: command line, the program-wide objects, the start-up of the seven
// drawn-kit contexts in their fixed order, the hand-over to the main window and the teardown.

#include <optional>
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

// One drawn-kit context. Each keeps its own state; windows of a context share it.
struct KitContext {
    int id = 0;
    bool started = false;
    std::string defaultFont;
    int hoverTimerInterval = 0;  // ms
    std::vector<int> windowTable;     // attached windows
    std::vector<int> menuWindowList;  // popup menus taken over by the menu hook
    std::vector<int> tabControlList;  // context 4 only
    bool hasTabControlList = false;
};

// Which context serves a window class ("MainWindow" -> 3), 0 for a window outside the kit.
int kitContextOf(const std::string& windowClass);

// The fixed order in which the kit contexts start.
inline constexpr int kKitStartOrder[7] = {3, 6, 4, 1, 5, 7, 2};

// Program-wide objects: exist from initGlobals until onProgramExit.
void initGlobals();  // createGlobalObjects, then createKitGlobalLists
void createGlobalObjects();
void createKitGlobalLists();
bool globalsExist();
KitContext* kitContext(int id);  // nullptr outside 1..7 or before initGlobals
int kitListCount();              // 15 while the globals exist
// The contexts in the order their start-up ran, for diagnostics and tests.
const std::vector<int>& kitStartUpOrder();
int kitModuleInit(int contextId);  // starts one context; 0
void runModuleInitialisers();

void onProgramExit();  // freeGlobalObjects, then freeKitGlobalLists; safe to call twice
void freeGlobalObjects();
void freeKitGlobalLists();

// Start-up backup: on when [是否开机备份] 1 reads "0", due when the last start-up backup is dated
// before today (whole dates; a missing or unreadable date counts as due).
bool startupBackupDue(const std::string& backupOnStartSetting, const std::string& lastBackupTime,
                      const rt::DateTime& today);

// The entry point: returns the process exit code.
int startProgram(int argc, char** argv);

}  // namespace app
