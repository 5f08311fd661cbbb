#pragma once
// What the formula editor (StatementFormulaWindow) composes with: a cell's text split into its
// form and the text the user works on, the cell text a write gives, and the accounts it offers.

#include <string>
#include <vector>

#include "accounting/core/accounting_context.h"
#include "accounting/statements/core/statement_formula.h"
#include "runtime/data/table_database.h"

namespace accounting {

inline constexpr const char* kAccountFormChoice = "科目余额计算";  // "$"
inline constexpr const char* kRowFormChoice = "表内合计";          // "%"

// A cell as the editor loaded it: the text the cell held, the form its first character names
// ("$" Account, "%" Row, anything else None) and the text shown in the result box, which leaves
// the form character out.
struct LoadedFormulaCell {
    std::string cell;
    FormulaForm form = FormulaForm::None;
    std::string box;
};
LoadedFormulaCell loadFormulaCell(const std::string& cell);

// The text "添加(F5)" writes: the cell as it was loaded while the box is unchanged, nothing for an
// empty box, else the prefix ("$", "%" or "") and the box.
std::string formulaCellText(const LoadedFormulaCell& loaded, const std::string& prefix, const std::string& box);

// The box with a term appended after "，", or the term alone in an empty box.
std::string appendFormulaTerm(const std::string& box, const std::string& term);

// The first-level accounts in table order, those whose names cannot stand in a term left out.
std::vector<std::string> formulaAccounts(rt::TableSession& session, const AccountingContext& ctx);
// The first-level accounts whose 快捷方式 begins with the typed text (bytewise), in table order.
std::vector<std::string> formulaAccountsByShortcut(rt::TableSession& session, const AccountingContext& ctx,
                                                   const std::string& typed);
// "留空", then the account's detail accounts and then its columns, in table order; names that
// cannot stand in a term are left out.
std::vector<std::string> formulaDetailChoices(rt::TableSession& session, const AccountingContext& ctx,
                                              const std::string& account);
inline constexpr const char* kNoDetailChoice = "留空";

}  // namespace accounting
