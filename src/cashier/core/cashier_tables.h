#pragma once
// The cashier tables. All six share the reconciliation layout of the live tables dzk\spdzd.edb
// (money in) and dzk\gjdzd.edb (money out): the archives dzk\cjdzd.edb and dzk\cxdzd.edb receive a
// cashier's live rows at each hand-over, and the work tables under lsk\ combine a money-in and a
// money-out table with the money-out amounts negated, so that a sum over one is money in minus
// money out.

#include <string>

#include "common/core/reconciliation.h"
#include "common/core/table_def.h"
#include "runtime/data/table_database.h"

namespace cashier {

// A row of the archives and work tables: the reconciliation record, field for field.
using CashierRecord = common::ReconciliationRecord;

// 单据编号 of the hand-over and opening rows, whose 收款 is true.
inline constexpr const char* kHandoverDocNo = "交班移交";
// Amounts within this bound count as zero.
inline constexpr double kMoneyTolerance = 1e-7;
inline bool isZeroAmount(double x) { return x <= kMoneyTolerance && x >= -kMoneyTolerance; }

const common::TableDef& cashInArchiveTable();     // dzk\cjdzd.edb
const common::TableDef& cashOutArchiveTable();    // dzk\cxdzd.edb
const common::TableDef& shiftWorkTable();         // lsk\lsjbb.edb, the current shift of every cashier
const common::TableDef& historyIncomeTable();     // lsk\lsskd.edb, the chosen rows of the money-in archive
const common::TableDef& historyPaymentTable();    // lsk\lsfkd.edb, the chosen rows of the money-out archive
const common::TableDef& historyAllTable();        // lsk\lshbk.edb, the two combined

// The archives belong in the template folder beside the live tables.
void addTemplateTables();

// The tables of the shift hand-over, as program paths under the data root.
struct CashierPaths {
    std::string cashInTable, cashOutTable, cashInArchive, cashOutArchive, shiftWorkTable;
};
CashierPaths cashierPaths();

// The work tables of the collection history, as program paths under the data root.
struct HistoryPaths {
    std::string cashInArchive, cashOutArchive;
    std::string historyIncomeTable, historyPaymentTable, historyAllTable;
};
HistoryPaths historyPaths();

// Makes the folder of a table's program path when it is missing; false when it cannot be made.
bool ensureFolderOf(const std::string& path);

// Creates the tables of the list that do not exist yet, empty, with the reconciliation layout and
// the table password; the live tables of older data folders may lack an archive. False when one
// could not be made (the session's lastError() says why).
bool ensureCashierTables(rt::TableSession& session, const std::vector<std::string>& paths,
                         const std::string& password);

}  // namespace cashier
