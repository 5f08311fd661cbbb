/*
 * Removes one kept table's rows of a period as a step of a transaction that the caller opens and
 * commits.
 */
#include "bills/core/kept_bill_cleanup.h"

#include "bills/core/tables.h"
#include "common/core/dated_rows.h"

namespace bills {

common::RuleResult deleteKeptBillsBetween(const rt::TableTransaction& tx, rt::TableSession& session,
                                          const std::string& keptTablePath, const std::string& password,
                                          const rt::DateTime& from, const rt::DateTime& to) {
    // The transaction is tested first, so without an active one the deletion is not even tried.
    if (!tx.active() || !common::deleteRowsDatedBetween(session, keptTablePath, password, kKeptDate, from, to))
        return common::RuleResult::failure(session.lastError(), common::NoticeIcon::Error);
    return common::RuleResult::success();
}

}  // namespace bills
