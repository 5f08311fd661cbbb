#pragma once
// The customer table's upkeep that data maintenance runs: its three indexes made afresh (the data
// repair) and the table emptied with its indexes (the blank database).

#include <string>

#include "common/core/rule_result.h"
#include "runtime/data/table_database.h"

namespace partners {

// Creates the customer table's three index files (on 单位编号, 所属区域 and 单位名称) and rebuilds
// each. customerFolder is a program path ("<run>\\khk"). A failure carries the table layer's error.
common::RuleResult rebuildCustomerIndexes(rt::TableSession& session, const std::string& customerFolder,
                                          const std::string& password);

// Removes every customer and rebuilds the indexes opened with the table. A folder without the
// customer table has nothing to empty. A table that does not open or cannot be emptied fails with
// the table layer's error.
common::RuleResult emptyCustomerTable(rt::TableSession& session, const std::string& customerFolder,
                                      const std::string& password);

}  // namespace partners
