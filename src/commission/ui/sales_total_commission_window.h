#pragma once
// SalesTotalCommissionWindow: the tiers by sales total.

#include "commission/core/commission_module.h"

class QWidget;

namespace commission {

// Opens the window modally over the module.
void openSalesTotalCommissionWindow(CommissionModule& module, QWidget* owner);

}  // namespace commission
