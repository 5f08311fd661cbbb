#pragma once
// Where the areas are joined. An area never includes one later in the build order, so where it
// opens a window of a later area it calls a slot (common::WindowSlot) or the shared dialogs of its
// module context. This file's connectModules() fills every such slot, and its SharedDialogs are
// the ones every module context carries: reading module_wiring.cpp shows every call that goes up
// the order. A slot left out here fails loudly when it is called, naming itself.

#include <memory>

class QWidget;

namespace common {
class SharedDialogs;
}

namespace app {

// Fills every slot through which an area opens a later area's window; run once at start-up, before
// any module opens. Window tests that open windows across areas call it too.
void connectModules();

// The dialogs the application lends the modules whose first window `mainWindow` owns.
std::unique_ptr<common::SharedDialogs> makeSharedDialogs(QWidget* mainWindow);

}  // namespace app
