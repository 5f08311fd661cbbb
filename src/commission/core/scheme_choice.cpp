/*
 * Maps the stored commission scheme to the windows it opens and to the radio that shows it.
 */
#include "commission/core/scheme_choice.h"

namespace commission {

SchemeWindow ratioWindowFor(const common::CommissionScheme& scheme) {
    if (scheme.both()) return SchemeWindow::Choose;
    if (scheme.value == common::kSchemeBySalesTotal) return SchemeWindow::SalesTotal;
    if (scheme.value == common::kSchemeByRegion) return SchemeWindow::GoodsRegion;
    return SchemeWindow::Closed;
}

SchemeWindow commissionStatisticsFor(const common::CommissionScheme& scheme) { return ratioWindowFor(scheme); }

bool addOnStatisticsOpen(const common::CommissionScheme& scheme) { return !scheme.closed(); }

int schemeRadioFor(const std::string& value) {
    for (int i = 0; i < kSchemeRadioCount; ++i)
        if (value == kSchemeRadios[i].value) return i;
    // The index of the closing radio in kSchemeRadios, third from the top; it has to follow any
    // reordering of that array.
    return 2;
}

}  // namespace commission
