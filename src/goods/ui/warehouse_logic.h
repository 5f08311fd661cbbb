#pragma once
// Adding, renaming and deleting warehouses. Adding and deleting restructure the goods table.

#include <optional>
#include <string>

#include "runtime/data/table_database.h"

namespace goods {

// The smallest free code from the table's smallest code on (first when the table is empty), never
// beyond last. Values are read as numbers from field of the current table. Shows
// "编号已满，请另外分类" and gives "" only when no code up to last is free.
std::string nextFreeCode(rt::TableSession& session, const std::string& field, int first, int last);

// A warehouse code as typed: only the whole numbers 401 to 499.
std::optional<int> parseWarehouseCode(const std::string& text);

// Each shows its own refusal or failure message and returns false when nothing was changed.
// addWarehouse and deleteWarehouse end with the goods-table rebuild, which keeps the warehouse
// table as it was when it fails (they then return false too).
bool addWarehouse(const std::string& codeText, const std::string& name, const std::string& keeper);
// recordNumber is the warehouse's place in the table (the grid row).
bool renameWarehouse(int recordNumber, const std::string& name, const std::string& keeper);
bool deleteWarehouse(int recordNumber);

// The grand total of a stock matrix: the bottom-right cell of a goods that keeps parameter cells
// (its flag item 1 is not "0"), else the whole text, read as a number.
double stockGrandTotal(const std::string& matrixText, const std::string& flags);

}  // namespace goods
