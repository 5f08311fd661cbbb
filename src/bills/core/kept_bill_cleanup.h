#pragma once
// The removal of kept bills by period, which data maintenance runs after copying the tables.

#include <string>

#include "common/core/rule_result.h"
#include "runtime/data/date_time.h"
#include "runtime/data/table_database.h"

namespace bills {

// Deletes the rows of a year's kept header or line table (keptHeaderPath / keptLinePath) dated on
// a day from `from` to `to`, both included, and packs the table. The table is a member of the
// caller's transaction, which commits it with the others. A failure carries the table error.
common::RuleResult deleteKeptBillsBetween(const rt::TableTransaction& tx, rt::TableSession& session,
                                          const std::string& keptTablePath, const std::string& password,
                                          const rt::DateTime& from, const rt::DateTime& to);

}  // namespace bills
