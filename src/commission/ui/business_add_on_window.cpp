#include "commission/ui/business_add_on_window.h"

#include "commission/core/scheme_choice.h"
#include "commission/ui/stand_in_window.h"

namespace commission {

void openBusinessAddOnWindow(CommissionModule&, QWidget* owner) { showCommissionStandIn("业务附加管理", owner); }

}  // namespace commission
