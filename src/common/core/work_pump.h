#pragma once
// Long copies and folder walks run on the window thread. They call pumpWork() between steps so
// that a window program can keep its busy windows painting, and hold a BusyScope around a long
// walk so the program can show its busy cursor. A program without windows installs nothing and
// both cost nothing.

#include <functional>

namespace common {

struct WorkPump {
    std::function<void()> pump;              // let pending paint events run
    std::function<void(bool busy)> busyCursor;  // show or hide the busy cursor
};

void setWorkPump(WorkPump pump);
void pumpWork();

class BusyScope {
public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

}  // namespace common
