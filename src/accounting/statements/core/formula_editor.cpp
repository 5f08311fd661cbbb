/*
 * Turns the text of a formula cell into the text a user edits and back again, and gathers the
 * account names that can go into a term. The split keeps the original cell beside the editable
 * text, and the write-back compares against it to tell whether anything changed. The list
 * functions read their tables anew on each call and keep only names that pass fitsFormulaTerm.
 */
#include "accounting/statements/core/formula_editor.h"

#include "accounting/core/tables.h"
#include "common/core/table_store.h"

namespace accounting {

LoadedFormulaCell loadFormulaCell(const std::string& cell) {
    LoadedFormulaCell l;
    l.cell = cell;
    if (cell.rfind(kAccountFormulaPrefix, 0) == 0) {
        l.form = FormulaForm::Account;
        l.box = cell.substr(1);
    } else if (cell.rfind(kRowFormulaPrefix, 0) == 0) {
        l.form = FormulaForm::Row;
        l.box = cell.substr(1);
    } else if (cell != kNoFormula) {
        // Text without a known prefix stays whole with form None; a cell equal to kNoFormula skips
        // this branch and leaves the box empty.
        l.box = cell;
    }
    return l;
}

std::string formulaCellText(const LoadedFormulaCell& loaded, const std::string& prefix, const std::string& box) {
    // Must come before the empty test: a kNoFormula cell loads with an empty box, and an untouched
    // box has to give that cell back, not an empty text. The prefix is ignored here.
    if (box == loaded.box) return loaded.cell;
    if (box.empty()) return {};
    return prefix + box;
}

std::string appendFormulaTerm(const std::string& box, const std::string& term) {
    return box.empty() ? term : box + kItemSeparator + term;
}

std::vector<std::string> formulaAccounts(rt::TableSession& session, const AccountingContext& ctx) {
    common::TableStore<FirstLevelAccount> store(session, firstLevelAccountTable().pathIn(ctx.acctFolder),
                                                ctx.tablePassword());
    std::vector<std::string> out;
    for (const FirstLevelAccount& a : store.list())
        if (fitsFormulaTerm(a.name)) out.push_back(a.name);
    return out;
}

std::vector<std::string> formulaAccountsByShortcut(rt::TableSession& session, const AccountingContext& ctx,
                                                   const std::string& typed) {
    common::TableStore<FirstLevelAccount> store(session, firstLevelAccountTable().pathIn(ctx.acctFolder),
                                                ctx.tablePassword());
    std::vector<std::string> out;
    // Matches at position 0 only, so an empty typed text matches every account.
    for (const FirstLevelAccount& a : store.list())
        if (a.shortcut.rfind(typed, 0) == 0 && fitsFormulaTerm(a.name)) out.push_back(a.name);
    return out;
}

std::vector<std::string> formulaDetailChoices(rt::TableSession& session, const AccountingContext& ctx,
                                              const std::string& account) {
    // The first entry is kNoDetailChoice even when the account has no details or columns.
    std::vector<std::string> out{kNoDetailChoice};
    common::TableStore<DetailAccount> details(session, detailAccountTable().pathIn(ctx.acctFolder), ctx.tablePassword());
    for (const DetailAccount& d : details.list())
        if (d.firstLevel == account && fitsFormulaTerm(d.name)) out.push_back(d.name);
    common::TableStore<ColumnAccount> columns(session, columnAccountTable().pathIn(ctx.acctFolder), ctx.tablePassword());
    for (const ColumnAccount& c : columns.list())
        if (c.firstLevel == account && fitsFormulaTerm(c.name)) out.push_back(c.name);
    return out;
}

}  // namespace accounting
