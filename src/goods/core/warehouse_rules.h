#pragma once
// Adding, renaming and deleting warehouses. Adding and deleting restructure the goods table.
// Each rule returns what the user must be told; none shows anything itself.

#include <optional>
#include <string>
#include <vector>

#include "common/core/next_free_code.h"
#include "common/core/rule_result.h"
#include "goods/core/goods_module_state.h"

namespace goods {

using common::CodeProposal;
using common::kCodesFullMessage;

// The next free code of the module's warehouse table: the smallest free code from the smallest
// used one on (common::FreeCodeRule::FirstFreeFromLowest).
CodeProposal nextFreeWarehouseCode(GoodsModule& module);

// A warehouse code as typed: only the whole numbers 401 to 499.
std::optional<int> parseWarehouseCode(const std::string& text);

// ok false when nothing was changed. addWarehouse and deleteWarehouse end with the goods-table
// rebuild, which keeps the warehouse table as it was when it fails (they then fail too).
common::RuleResult addWarehouse(GoodsModule& module, const std::string& codeText, const std::string& name,
                                const std::string& keeper);
// recordNumber is the warehouse's place in the table (the grid row).
common::RuleResult renameWarehouse(GoodsModule& module, int recordNumber, const std::string& name,
                                   const std::string& keeper);
common::RuleResult deleteWarehouse(GoodsModule& module, int recordNumber);

// The grand total of a stock matrix: the bottom-right cell of a goods that keeps parameter cells
// (its flag item 1 is not "0"), else the whole text, read as a number.
double stockGrandTotal(const std::string& matrixText, const std::string& flags);

}  // namespace goods
