#pragma once
// The voucher window's work tables. Each has the layout of the voucher store (VoucherLine, whose
// one definition belongs to the books), so every copy between them matches field for field.

#include <string>

#include "accounting/accounting.h"
#include "common/core/table_def.h"

namespace vouchers {

// The working year's lines, in the unit's folder.
inline constexpr const char* kYearTableFile = "dnpzxsk.edb";
// The selected month's lines, sorted by voucher number.
inline constexpr const char* kMonthTableFile = "dypzxsk.edb";

// The year and month tables of a unit folder: the store's fields under their own file names.
common::TableDef yearTable(const std::string& unitFolder);
common::TableDef monthTable(const std::string& unitFolder);

// An account name is used as part of a file name (<name>fzpz.edb, ftk\<name>lspz.edb); only a
// name that is one plain file-name component may be: not empty, no "/" or "\", not "." or "..",
// no control characters.
bool isPlainFileComponent(const std::string& name);

// ftk\<account>lspz.edb: the account's allocations for the voucher being edited.
std::string allocationWorkTablePath(const std::string& account);
// lsk\<account>fzpz.edb: the copy of the account's ledger taken before a save changes it.
std::string ledgerBackupPath(const std::string& account);

// Empties <run>\ftk, which must lie inside the data folder: a folder that resolves anywhere else
// (a link) is unlinked rather than followed. False when it could not be made empty.
bool emptyAllocationFolder();

}  // namespace vouchers
