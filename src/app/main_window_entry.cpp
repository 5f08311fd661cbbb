#include "app/main_window_entry.h"

namespace app {

void showMainWindow(MainContext&) {}

}  // namespace app
