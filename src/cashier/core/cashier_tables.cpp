/*
 * Defines the cashier tables, bundles their program paths for the shift hand-over and the
 * collection history, and creates those that are absent. The work tables borrow their fields from
 * common's reconciliation layout, which is also what ensureCashierTables gives to every file it
 * makes.
 */
#include "cashier/core/cashier_tables.h"

#include "common/core/template_tables.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"

namespace cashier {

namespace {

const std::vector<rt::FieldDef>& reconcileFields() { return common::moneyInReconcileTable().fields; }

}  // namespace

// The archives are common's: an order's deposit rows are counted over them too.
const common::TableDef& cashInArchiveTable() { return common::moneyInArchiveTable(); }

const common::TableDef& cashOutArchiveTable() { return common::moneyOutArchiveTable(); }

// The definition is built on the first call and the same object is returned afterwards, so the
// reference stays valid for callers.
const common::TableDef& shiftWorkTable() {
    static const common::TableDef def = common::defineTable({common::kWorkTableFolder, "lsjbb.edb", reconcileFields()});
    return def;
}

const common::TableDef& historyIncomeTable() {
    static const common::TableDef def = common::defineTable({common::kWorkTableFolder, "lsskd.edb", reconcileFields()});
    return def;
}

const common::TableDef& historyPaymentTable() {
    static const common::TableDef def = common::defineTable({common::kWorkTableFolder, "lsfkd.edb", reconcileFields()});
    return def;
}

const common::TableDef& historyAllTable() {
    static const common::TableDef def = common::defineTable({common::kWorkTableFolder, "lshbk.edb", reconcileFields()});
    return def;
}

void addTemplateTables() {
    for (const common::TableDef* t : {&cashInArchiveTable(), &cashOutArchiveTable()})
        common::addTemplateTable({t->programPath(), t->fields});
}

// The braces fill CashierPaths by position and all its members are strings, so a swapped pair
// would still compile and send rows to the wrong table.
CashierPaths cashierPaths() {
    return {common::moneyInReconcileTable().programPath(), common::moneyOutReconcileTable().programPath(),
            cashInArchiveTable().programPath(), cashOutArchiveTable().programPath(),
            shiftWorkTable().programPath()};
}

HistoryPaths historyPaths() {
    return {cashInArchiveTable().programPath(), cashOutArchiveTable().programPath(),
            historyIncomeTable().programPath(), historyPaymentTable().programPath(),
            historyAllTable().programPath()};
}

// A path without a folder part needs nothing made and counts as success.
bool ensureFolderOf(const std::string& path) {
    const std::string folder = rt::folderOf(path);
    return folder.empty() || rt::isFolder(folder) || rt::createFolder(folder);
}

// Stops at the first failure, and tables made earlier in the list stay. A file that already exists
// is skipped without a look at its layout.
bool ensureCashierTables(rt::TableSession& session, const std::vector<std::string>& paths,
                         const std::string& password) {
    for (const std::string& path : paths) {
        if (rt::exists(path)) continue;
        if (!ensureFolderOf(path)) return false;
        if (!session.createTable(path, reconcileFields())) return false;
        // The new table has no password yet, so it is opened with an empty one before setPassword.
        // Closing comes before the result is tested, so that neither outcome leaves the table
        // open.
        if (!session.open(path, "")) return false;
        const bool locked = password.empty() || session.setPassword(password);
        session.close(path);
        if (!locked) return false;
    }
    return true;
}

namespace {
// Every table of the area is defined as the program starts, so what its texts refuse is declared
// before any file of it is written, whoever writes one first (some writers know a file by its path).
[[maybe_unused]] const bool kCashierTablesDefined = (cashInArchiveTable(), cashOutArchiveTable(), true);
}  // namespace

}  // namespace cashier
