#pragma once
// The two table operations every cashier window shares: moving a cashier's live rows into the
// archives at a hand-over, and combining a money-in and a money-out table into one work table.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cashier/core/cashier_tables.h"
#include "runtime/data/table_database.h"

namespace cashier {

// The rows archiveCashierRows moved, each in the order of its live table.
struct ArchivedRows {
    std::vector<CashierRecord> moneyIn, moneyOut;
};

// Moves every live row whose 收款人 is payee (exact text) into the archive of the same direction:
// appended to cashInArchive / cashOutArchive in table order, then removed from the live table,
// which is packed. Earlier hand-over rows received by the payee move too, so the payee has no
// live rows afterwards. Runs inside the caller's transaction over the four tables; nullopt when a
// step failed (the session's lastError() says why), after which the caller rolls back.
std::optional<ArchivedRows> archiveCashierRows(rt::TableSession& session, const CashierPaths& paths,
                                               const std::string& password, const std::string& payee);

// Every record of a cashier table that passes the tests, which SQLite finds through the table's
// keys, and then matches (all when both are empty), in table order; a missing table gives none.
// So does one that is there but cannot be read, with *error set to what the user is told.
std::vector<CashierRecord> readCashierRows(rt::TableSession& session, const std::string& path,
                                           const std::string& password, std::string* error,
                                           const std::vector<rt::StoredTest>& tests = {},
                                           const std::function<bool(const rt::Row&)>& match = {});

// The rows of a work table built from these: the money-out rows with their six amounts negated,
// then the money-in rows, each in table order.
std::vector<CashierRecord> combinedRows(const std::vector<CashierRecord>& moneyIn,
                                        const std::vector<CashierRecord>& moneyOut);

// Rebuilds the work table from the money-in and money-out tables as combinedRows says, with the
// reconciliation layout and the table password. Both sources empty give a work table without rows;
// a missing source counts as empty. False when the work table could not be written.
bool buildCashierWorkTable(rt::TableSession& session, const std::string& cashInPath, const std::string& cashOutPath,
                           const std::string& workPath, const std::string& password);

}  // namespace cashier
