#pragma once
// Reads of the chart of accounts of one unit, in table order, for the lists of the settings window.
// A table that cannot be opened reads as empty.

#include <string>
#include <vector>

#include "accounting/core/accounting_module.h"

namespace accounting {

std::vector<FirstLevelAccount> listFirstLevelAccounts(AccountingModule& module);
// The 明细科目 of the detail accounts (slkm.edb) under a first-level account.
std::vector<std::string> detailNamesOf(AccountingModule& module, const std::string& firstLevel);
// The columns (dlkm.edb) of a multi-column account.
std::vector<std::string> columnNamesOf(AccountingModule& module, const std::string& firstLevel);
// The first-level names of slkm.edb and of dwxx.edb, each once, in order of first occurrence.
std::vector<std::string> detailFirstLevelNames(AccountingModule& module);
std::vector<std::string> partnerFirstLevelNames(AccountingModule& module);

}  // namespace accounting
