#pragma once
// The removal of finance documents by period, which data maintenance runs with the bills' cleanup.

#include <string>

#include "common/core/rule_result.h"
#include "runtime/data/date_time.h"
#include "runtime/data/table_database.h"

namespace vouchers {

// Deletes the documents of a year's table (financeDocTablePath) dated on a day from `from` to
// `to`, both included, and packs the table. The table is a member of the caller's transaction,
// which commits it with the others. A failure carries the table error.
common::RuleResult deleteFinanceDocsBetween(const rt::TableTransaction& tx, rt::TableSession& session,
                                            const std::string& docTablePath, const std::string& password,
                                            const rt::DateTime& from, const rt::DateTime& to);

}  // namespace vouchers
