#pragma once
// Program start and end: the command line, the window system, the hand-over to the main window.

#include "app/core/start_options.h"

namespace app {

// The entry point: returns the process exit code.
int startProgram(int argc, char** argv);

}  // namespace app
