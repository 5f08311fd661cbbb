#pragma once
// The rules of the chart of accounts: adding, deleting and renaming first-level accounts and
// three-column detail accounts. Each checks the module's rights flag first and returns the notices
// the window shows; a refusal changes nothing.

#include <string>

#include "accounting/core/accounting_module.h"
#include "common/core/rule_result.h"

namespace accounting {

// The three partner accounts whose details the partner editors keep.
bool isPartnerAccount(const std::string& firstLevel);
inline constexpr const char* kPartnerDetailRefusal =
    "往来单位名称不能在此添加，如果是客户，请从客户设置中添加，如果是供应商，请从供应设置中添加，系统会自动在此添加科目明细";

// A first-level name is also part of file names (its ledger tables): "\", "/", NUL, a control
// character, "." and ".." are refused.
bool isValidFileNamePart(const std::string& name);

inline constexpr const char* kIllegalNameCharacters = "科目名称含有非法字符";

// Amounts at most this far from zero count as zero.
inline constexpr double kAmountTolerance = 1e-7;

// What the first-level editor holds: name, shortcut and the direction of the radio buttons
// ("真", "假", or "" when neither is selected).
struct FirstLevelInput {
    std::string name, shortcut, direction;
};

// Appends the account to zzkm.edb. Sets currentDirection to the input's direction once the
// input is complete.
common::RuleResult addFirstLevelAccount(AccountingModule& module, const FirstLevelInput& input);

// Deletes the account with its detail accounts and columns, after a backup of the four tables it
// touches into the work folder. Its ledger tables, partner data and balances stay.
common::RuleResult deleteFirstLevelAccount(AccountingModule& module, const std::string& name);

// Renames oldName through the books: zzkm in place (name, direction, shortcut), and the name in
// slkm, pz (总账科目 and 核算科目 each on its own), dlkm, bb, mxbb, dwxx and fpfa in one
// transaction; its two ledger files and the statement formulas of bbbj.ini that name it are
// rewritten first and put back when the rest fails. A new name holding "/", "，" or "。", which
// the formulas could not name, is refused.
common::RuleResult renameFirstLevelAccount(AccountingModule& module, const std::string& oldName,
                                           const FirstLevelInput& input);

// Appends a detail account under firstLevel with currentDirection. hasColumns: the account
// already has columns (a first-level account has details or columns, never both).
common::RuleResult addDetailAccount(AccountingModule& module, const std::string& firstLevel, const std::string& name,
                                    bool hasColumns);

// Deletes every record of the pair from slkm.edb unless a voucher line uses it.
common::RuleResult deleteDetailAccount(AccountingModule& module, const std::string& firstLevel,
                                       const std::string& name);

// Renames a detail account (and writes currentDirection as its direction) in slkm, and its name
// in the voucher lines posted to firstLevel and in mxbb, in one transaction; the statement formulas
// naming the pair follow as for a first-level rename, and so does the refusal of the separators.
common::RuleResult renameDetailAccount(AccountingModule& module, const std::string& firstLevel,
                                       const std::string& oldName, const std::string& newName);

}  // namespace accounting
