#pragma once
// BusinessAddOnWindow: the business add-on objects and their share ratios.

#include "commission/core/commission_module.h"

class QWidget;

namespace commission {

// Opens the window modally over the module.
void openBusinessAddOnWindow(CommissionModule& module, QWidget* owner);

}  // namespace commission
