/*
 * Keeps the callbacks in one function-local static, built on first use; setWorkPump replaces both
 * together, and an unset one is skipped.
 */
#include "common/core/work_pump.h"

namespace common {

namespace {
WorkPump& installed() {
    static WorkPump pump;
    return pump;
}
}  // namespace

void setWorkPump(WorkPump pump) { installed() = std::move(pump); }

void pumpWork() {
    if (installed().pump) installed().pump();
}

BusyScope::BusyScope() {
    if (installed().busyCursor) installed().busyCursor(true);
}

BusyScope::~BusyScope() {
    if (installed().busyCursor) installed().busyCursor(false);
}

}  // namespace common
