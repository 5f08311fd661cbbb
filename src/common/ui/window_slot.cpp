/*
 * Makes a call to an empty window slot visible in the log, in the running test and on screen.
 */
#include "common/ui/window_slot.h"

#include <QtGlobal>

#include "runtime/ui/dialogs.h"
#include "runtime/ui/test_mode.h"

namespace common {

std::string unfilledSlotMessage(const std::string& slotName) {
    return "程序内部错误：窗口入口未连接（" + slotName + "），请联系软件供应商";
}

void reportUnfilledSlot(const char* slotName) {
    // A std::string must not be built from a null pointer.
    const std::string name = slotName ? slotName : "?";
    // Logged before the modal box, which waits for the user.
    qCritical("window slot %s was called but never filled at start-up", name.c_str());
    if (rt::testMode()) rt::reportTestFailure("window slot " + name + " was called but never filled");
    rt::messageBox(unfilledSlotMessage(name), "错误", rt::kIconError);
}

}  // namespace common
