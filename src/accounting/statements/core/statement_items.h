#pragma once
// The row commands of the statement items editor (会计报表项目设置) over the items of one
// statement: per side the names, row texts and formulas of data rows 1 to N, as the window's
// grid holds them. A one-sided statement has empty right lists.

#include <string>

#include "accounting/statements/core/statement_template.h"
#include "common/core/rule_result.h"

namespace accounting {

struct StatementItems {
    StatementSide left, right;
    bool twoSided = false;

    int rowCount() const { return static_cast<int>(left.names.size()); }
};

// The question asked before a deleted row takes the row-formula terms that name it along.
std::string dropReferencesQuestion(int row);

// Inserts an empty row below data row `below` (0 puts it first, rowCount() appends it). Every
// row-formula position over `below`, on either side, goes up by one, so it names the same item
// afterwards. A position that would pass 99 refuses the insert (kRowOutOfRange), nothing
// changed. A row formula outside the grammar is left as it stands.
common::RuleResult insertStatementItemRow(StatementItems& items, int below);

// Whether a row formula of either side names data row `row` of its own side.
bool rowIsReferenced(const StatementItems& items, int row);

// Deletes data row `row` (1-based) of both sides: positions over it go down by one and the terms
// naming it are dropped; a row formula left without terms becomes empty. A row outside the items
// changes nothing.
void deleteStatementItemRow(StatementItems& items, int row);

}  // namespace accounting
