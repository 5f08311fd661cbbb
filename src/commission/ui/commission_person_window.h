#pragma once
// CommissionPersonWindow: the commission persons and the standard each follows.

#include "commission/core/commission_module.h"

class QWidget;

namespace commission {

// Opens the window modally over the module.
void openCommissionPersonWindow(CommissionModule& module, QWidget* owner);

}  // namespace commission
