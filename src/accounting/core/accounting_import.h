#pragma once
// Copies the chart of accounts (zzkm.edb, slkm.edb) or the statement templates (bbbj.ini) of
// another accounting unit over the current unit's.

#include <string>
#include <vector>

#include "accounting/core/accounting_module.h"
#include "common/core/rule_result.h"

namespace accounting {

// What the import copies.
inline constexpr int kImportChart = 1;
inline constexpr int kImportStatements = 2;

struct AccountingUnitEntry {
    std::string name, code;
};

// The units of the unit list (hsdw.edb in the context's user-data folder), in table order; empty
// when there is no list. A list that is there but cannot be read gives none either, with *error
// set to what the user is told: it is no shop without other units.
std::vector<AccountingUnitEntry> loadAccountingUnitList(AccountingModule& module, std::string* error);

// The folder of the unit with the code, under the data root: "hsk\<code>".
std::string unitFolderOf(const std::string& unitCode);

// Imports from the unit with the code; selected false when no unit is chosen. Mode 1 copies both
// chart tables or neither.
common::RuleResult importAccountingSettings(AccountingModule& module, int importMode, bool selected,
                                            const std::string& unitCode);

}  // namespace accounting
