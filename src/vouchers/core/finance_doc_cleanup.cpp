/*
 * Deletes the finance documents of a period through the shared dated-row helper, matching on the
 * document date field. An inactive transaction ends the call before the table is touched, and both
 * refusals carry the session's last error.
 */
#include "vouchers/core/finance_doc_cleanup.h"

#include "common/core/dated_rows.h"
#include "vouchers/core/tables.h"

namespace vouchers {

common::RuleResult deleteFinanceDocsBetween(const rt::TableTransaction& tx, rt::TableSession& session,
                                            const std::string& docTablePath, const std::string& password,
                                            const rt::DateTime& from, const rt::DateTime& to) {
    if (!tx.active() || !common::deleteRowsDatedBetween(session, docTablePath, password, kFinanceDocDate, from, to))
        return common::RuleResult::failure(session.lastError(), common::NoticeIcon::Error);
    return common::RuleResult::success();
}

}  // namespace vouchers
