#include "commission/ui/sales_total_commission_window.h"

#include "commission/core/scheme_choice.h"
#include "commission/ui/stand_in_window.h"

namespace commission {

void openSalesTotalCommissionWindow(CommissionModule&, QWidget* owner) { showCommissionStandIn(kSalesTotalCommissionCaption, owner); }

}  // namespace commission
