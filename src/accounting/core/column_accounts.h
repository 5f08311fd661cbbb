#pragma once
// Multi-column accounts: the columns of a first-level account (dlkm.edb) and the two ledger tables
// built from them, "<account>fzpz.edb" (the rows the vouchers allocate) and "<account>fzpzmb.edb"
// (an always-empty template whose presence says the tables are built).

#include <string>
#include <vector>

#include "accounting/core/accounting_module.h"
#include "common/core/rule_result.h"

namespace accounting {

// Appends one column of the account. detailAccounts: the account's three-column details shown
// beside it (an account has one kind or the other). direction: the current 资金类型, "真"/"假".
common::RuleResult addColumnAccount(AccountingModule& module, const std::string& account,
                                    const std::vector<std::string>& detailAccounts, const std::string& column,
                                    const std::string& direction);

// Rewrites the account's columns in list order and rebuilds both ledger tables, every earlier
// row kept with its amounts by column name. The account's allocation schemes are dropped when the
// columns differ from those the tables were built with (a column added or gone; an order alone
// keeps them). All of it happens, or (with "<account>创建失败") none of it.
common::RuleResult createMultiColumnAccount(AccountingModule& module, const std::string& account,
                                            const std::vector<std::string>& columns, const std::string& direction);

// Whether a save of these columns drops allocation schemes of the account: it has some and the
// columns are not the ones its tables were built with. The window asks columnSchemesQuestion first.
bool multiColumnSaveDropsSchemes(AccountingModule& module, const std::string& account,
                                 const std::vector<std::string>& columns);
inline std::string columnSchemesQuestion(const std::string& account) {
    return "多栏明细科目已改变，保存将删除" + account + "的全部分配方案，是否继续？";
}

// Deletes one column of the account when no voucher line names it and no ledger row holds an
// amount in it.
common::RuleResult deleteColumnAccount(AccountingModule& module, const std::string& account,
                                       const std::string& column);

// Columns every multi-column account may hold that only rights mode 1 may delete.
bool isBuiltInColumn(const std::string& column);

}  // namespace accounting
