#include "commission/ui/commission_person_window.h"

#include "commission/core/scheme_choice.h"
#include "commission/ui/stand_in_window.h"

namespace commission {

void openCommissionPersonWindow(CommissionModule&, QWidget* owner) { showCommissionStandIn("提成人管理", owner); }

}  // namespace commission
