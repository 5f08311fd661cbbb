#pragma once
// Windows that open once at a time. A window that loads records others may edit too and writes
// them back whole holds a copy of them until it saves; a second copy of the same window would
// write what it loaded over what the first one saved. Choosing such a window while it is open
// brings the open one to the front instead, as a person expects of a desktop program.

#include <functional>
#include <string>

class QWidget;

namespace common {

// The open, visible window of a kind, or nullptr. A window whose close has run is no longer
// open, even while its deletion is still pending.
QWidget* openWindowOf(const std::string& kind);

// When a window of the kind is open: shows it again if it was minimised, raises and activates it
// and returns it. Otherwise runs open, which shows the window (or opens none, or a modal one that
// is gone again when it returns), remembers its window as the kind's and returns it.
QWidget* openOnce(const std::string& kind, const std::function<QWidget*()>& open);

}  // namespace common
