#include "commission/core/commission_tables.h"

#include "common/core/template_tables.h"

namespace commission {

using K = rt::FieldKind;

const common::TableDef& salesTierTable() {
    static const common::TableDef def{
        kCommissionFolder, "zetc.edb", {{kTierLower, K::Double, 0}, {kTierUpper, K::Double, 0}, {kTierRatio, K::Double, 0}}};
    return def;
}

void addTemplateTables() {
    const common::TableDef& t = salesTierTable();
    common::addTemplateTable({t.programPath(), t.fields});
}

}  // namespace commission
