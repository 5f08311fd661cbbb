#pragma once

namespace app {

struct MainContext;

// Builds and shows the main window for a started, logged-in-or-not context.
// Start-up calls this once; the window then owns navigation until the program closes.
void showMainWindow(MainContext& ctx);

}  // namespace app
