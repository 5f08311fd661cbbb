#include "commission/core/commission_tables.h"

#include "common/core/template_tables.h"

namespace commission {

using K = rt::FieldKind;

const common::TableDef& salesTierTable() {
    static const common::TableDef def =
        common::defineTable({kCommissionFolder,
                             "zetc.edb",
                             {{kTierLower, K::Double, 0}, {kTierUpper, K::Double, 0}, {kTierRatio, K::Double, 0}}});
    return def;
}

void addTemplateTables() {
    const common::TableDef& t = salesTierTable();
    common::addTemplateTable({t.programPath(), t.fields});
}

namespace {
// Every table of the area is defined as the program starts, so what its texts refuse is declared
// before any file of it is written, whoever writes one first (some writers know a file by its path).
[[maybe_unused]] const bool kCommissionTablesDefined = (salesTierTable(), true);
}  // namespace

}  // namespace commission
