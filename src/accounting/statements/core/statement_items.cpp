/*
 * Inserts and deletes item rows while keeping row formulas on the items they name. Both commands
 * describe the move of positions as a PositionMap, which is applied to the formulas of a side
 * through the parser and the row composer, and both shift the three parallel lists of names, row
 * texts and formulas alike. An insert can be refused halfway, so it works on a copy and assigns it
 * at the end; a delete cannot be refused and works in place.
 */
#include "accounting/statements/core/statement_items.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace accounting {

namespace {

// What becomes of a term's position: the new one, or nothing to drop the term.
using PositionMap = std::function<std::optional<int>(int)>;

// The row formula with its positions mapped. Terms whose position stays keep their bytes; a
// formula outside the grammar is returned unchanged. False when a new position is out of range.
bool remapRowFormula(std::string& formula, const PositionMap& map) {
    const ParsedFormula parsed = parseStatementFormula(formula);
    // True here means there is nothing to map: account formulas, empty ones and faulty ones pass
    // untouched.
    if (parsed.form != FormulaForm::Row || !parsed.ok()) return true;
    std::vector<std::string> terms;
    bool changed = false;
    for (const RowTerm& t : parsed.rowTerms) {
        const std::optional<int> to = map(t.position);
        if (!to) {
            changed = true;
            continue;
        }
        if (*to == t.position) {
            terms.push_back(t.text);
            continue;
        }
        std::string refusal;
        const std::string term = composeRowTerm(t.sign, *to, t.itemName, &refusal);
        // An empty text is the composer's refusal, as an accepted term has at least its two
        // digits. The formula itself is still unchanged at this point.
        if (term.empty()) return false;
        terms.push_back(term);
        changed = true;
    }
    if (changed) formula = composeFormula(FormulaForm::Row, terms);
    return true;
}

bool remapSide(StatementSide& side, const PositionMap& map) {
    // Stops at the first refusal with earlier formulas already rewritten, so a caller that can be
    // refused must pass a copy.
    for (std::string& f : side.formulas)
        if (!remapRowFormula(f, map)) return false;
    return true;
}

void insertEntry(StatementSide& side, size_t at) {
    for (std::vector<std::string>* list : {&side.names, &side.rowTexts, &side.formulas}) {
        // A list shorter than the insert position is filled up first, since an iterator past its
        // end would be invalid. With 3 entries and at = 5 it grows to 5 and the new entry gets
        // index 5.
        list->resize(std::max(list->size(), at));
        list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), std::string());
    }
}

void eraseEntry(StatementSide& side, size_t at) {
    for (std::vector<std::string>* list : {&side.names, &side.rowTexts, &side.formulas})
        if (at < list->size()) list->erase(list->begin() + static_cast<std::ptrdiff_t>(at));
}

bool sideNamesRow(const StatementSide& side, int row) {
    for (const std::string& f : side.formulas) {
        const ParsedFormula parsed = parseStatementFormula(f);
        // Skips the same formulas remapRowFormula leaves alone, so a row counts as referenced just
        // when a delete would drop a term.
        if (parsed.form != FormulaForm::Row || !parsed.ok()) continue;
        for (const RowTerm& t : parsed.rowTerms)
            if (t.position == row) return true;
    }
    return false;
}

}  // namespace

std::string dropReferencesQuestion(int row) {
    return "有表内合计公式引用第" + std::to_string(row) + "行，删除后这些引用也将去掉，是否继续？";
}

common::RuleResult insertStatementItemRow(StatementItems& items, int below) {
    const int n = items.rowCount();
    // Any value outside the rows, a negative one too, means append.
    if (below < 0 || below > n) below = n;
    StatementItems changed = items;
    // With below = 3 the new row becomes row 4: position 3 stays and 4 becomes 5. A formula naming
    // 99 would need 100 and refuses the insert.
    const PositionMap up = [below](int p) -> std::optional<int> { return p > below ? p + 1 : p; };
    if (!remapSide(changed.left, up) || (items.twoSided && !remapSide(changed.right, up)))
        return common::RuleResult::failure(kRowOutOfRange);
    insertEntry(changed.left, static_cast<size_t>(below));
    if (items.twoSided) insertEntry(changed.right, static_cast<size_t>(below));
    items = std::move(changed);
    return common::RuleResult::success();
}

bool rowIsReferenced(const StatementItems& items, int row) {
    if (row < 1 || row > items.rowCount()) return false;
    return sideNamesRow(items.left, row) || (items.twoSided && sideNamesRow(items.right, row));
}

void deleteStatementItemRow(StatementItems& items, int row) {
    if (row < 1 || row > items.rowCount()) return;
    // The row goes first, so its own formula is not mapped in vain.
    eraseEntry(items.left, static_cast<size_t>(row - 1));
    if (items.twoSided) eraseEntry(items.right, static_cast<size_t>(row - 1));
    const PositionMap down = [row](int p) -> std::optional<int> {
        if (p == row) return std::nullopt;
        return p > row ? p - 1 : p;
    };
    // The result can be ignored: mapped positions were parsed as 1 to 99, and one that goes down
    // was above row, so it stays at 1 or more.
    remapSide(items.left, down);
    if (items.twoSided) remapSide(items.right, down);
}

}  // namespace accounting
