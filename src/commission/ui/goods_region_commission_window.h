#pragma once
// The goods × region ratio editor; a stand-in window until it is built.

#include "commission/core/commission_module.h"

class QWidget;

namespace commission {

// Opens the window modally over the module.
void openGoodsRegionCommissionWindow(CommissionModule& module, QWidget* owner);

}  // namespace commission
