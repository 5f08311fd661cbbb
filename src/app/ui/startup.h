#pragma once
// Program start and end: the command line, the window system, the hand-over to the main window.

#include "app/core/start_options.h"

namespace app {

// The entry point: returns the process exit code.
int startProgram(int argc, char** argv);

// From now on, each time a window closes, what lies free in the heap goes back to the system once
// the closing is done (giveBackFreeMemory): the memory a closed window leaves is not kept all day.
// Call once the application object exists.
void giveBackMemoryAsWindowsClose();

}  // namespace app
