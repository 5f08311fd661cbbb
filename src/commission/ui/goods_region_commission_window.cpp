#include "commission/ui/goods_region_commission_window.h"

#include "commission/core/scheme_choice.h"
#include "commission/ui/stand_in_window.h"

namespace commission {

void openGoodsRegionCommissionWindow(CommissionModule&, QWidget* owner) { showCommissionStandIn(kGoodsRegionCommissionCaption, owner); }

}  // namespace commission
