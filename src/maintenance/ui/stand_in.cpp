#include "common/ui/stand_in_window.h"
#include "maintenance/maintenance_windows.h"

namespace maintenance {

QWidget* showMaintenanceStandIn(const std::string& title, QWidget* owner) {
    return common::showStandInWindow(title, owner);
}

}  // namespace maintenance
