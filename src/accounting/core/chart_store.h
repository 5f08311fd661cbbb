#pragma once
// Reads of the chart of accounts of one unit, in table order, for the lists of the settings window.
// A missing table reads as empty. One that is there but cannot be read gives nothing, with *error
// set to what the user is told: a chart that cannot be read is no chart without accounts.

#include <string>
#include <vector>

#include "accounting/core/accounting_module.h"

namespace accounting {

std::vector<FirstLevelAccount> listFirstLevelAccounts(AccountingModule& module, std::string* error);
// The 明细科目 of the detail accounts (slkm.edb) under a first-level account.
std::vector<std::string> detailNamesOf(AccountingModule& module, const std::string& firstLevel, std::string* error);
// The columns (dlkm.edb) of a multi-column account.
std::vector<std::string> columnNamesOf(AccountingModule& module, const std::string& firstLevel, std::string* error);
// The first-level names of slkm.edb and of dwxx.edb, each once, in order of first occurrence.
std::vector<std::string> detailFirstLevelNames(AccountingModule& module, std::string* error);
std::vector<std::string> partnerFirstLevelNames(AccountingModule& module, std::string* error);

}  // namespace accounting
