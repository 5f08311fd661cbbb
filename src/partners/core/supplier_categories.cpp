/*
 * Reads the supplier category tree, replaces it whole, and tells whether a category may be
 * removed. A supplier stores its category as a path of titles, so the removal check searches the
 * supplier table and not the tree. Saving does not repeat that check, so it belongs before a
 * category is taken out of the rows.
 */
#include "partners/core/supplier_categories.h"

#include "common/core/table_def.h"
#include "common/core/table_store.h"
#include "partners/core/partner_accounts.h"
#include "partners/core/tables.h"

namespace partners {

using common::NoticeIcon;
using common::RuleResult;

RuleResult categoryRemovalCheck(PartnersModule& module, const std::string& path) {
    const PartnersModuleState& st = module.state;
    std::string error;
    common::TableUse use(module.session, st.supplierTablePath(), st.partnersDbPassword, error);
    if (!use) return RuleResult::success();  // no supplier table, no supplier in any category
    const int held = module.session.countWhere(
        [&](const rt::Row& row) { return categoryHolds(path, row.text(kSupplierCategory)); });
    if (held > 0) return RuleResult::failure(kCategoryInUse, NoticeIcon::Error);
    return RuleResult::success();
}

RuleResult saveSupplierCategories(PartnersModule& module, const std::vector<common::TreeRowRecord>& rows) {
    // All titles are checked before the table is opened, so one bad title leaves the stored tree
    // as it was.
    for (const auto& r : rows) {
        if (r.title.empty()) return RuleResult::failure(kEmptyCategoryTitle, NoticeIcon::Error);
        if (auto refusal = common::widthRefusal(common::kTreeTitle, r.title, common::kTreeTitleWidth))
            return RuleResult::failure(*refusal, NoticeIcon::Error);
    }
    const PartnersModuleState& st = module.state;
    rt::TableSession& s = module.session;
    std::string error;
    common::TableUse use(s, st.supplierCategoryTablePath(), st.partnersDbPassword, error);
    if (!use) return RuleResult::failure(kCategorySaveFailed, NoticeIcon::Error);
    rt::TableBatch batch = s.batch();
    // The old rows are cleared inside the batch, so the clearing and the new rows stand or fall
    // together. An empty tree is valid and leaves an empty table.
    bool ok = batch.active() && s.empty();
    // Rows go in as the caller ordered them, and supplierCategories reads them back in that order.
    // The first append that fails ends the loop.
    for (size_t i = 0; ok && i < rows.size(); ++i) ok = s.append(common::treeRowValues(rows[i]));
    if (!ok) return common::writeFailure(s.lastRefusal(), kCategorySaveFailed);
    if (!batch.commit()) return RuleResult::failure(kCategorySaveFailed, NoticeIcon::Error);
    return RuleResult::success();
}

std::vector<common::TreeRowRecord> supplierCategories(PartnersModule& module) {
    const PartnersModuleState& st = module.state;
    std::string error;
    common::TableUse use(module.session, st.supplierCategoryTablePath(), st.partnersDbPassword, error);
    if (!use) return {};
    return common::readTreeRows(module.session);
}

}  // namespace partners
