#pragma once
// Saving the customer levels as a whole: the level table is rewritten from the level grid in grid
// order and every level's discount goes into its customers, in one transaction. A level renamed in
// the grid takes its customers along.

#include <string>
#include <vector>

#include "common/core/rule_result.h"
#include "common/core/setting_entry.h"
#include "partners/core/partners_module_state.h"
#include "partners/core/tables.h"

namespace partners {

// One row of the level grid: the texts of its cells in field order, and the name the row had when
// it was loaded from the table ("" for a row added since).
struct LevelGridRow {
    std::vector<std::string> cells;
    std::string loadedName;
};

// The row as a level record: the first nine cells as texts, the last two as dates (empty when the
// cell holds no date).
CustomerLevelRecord levelFromCells(const std::vector<std::string>& cells);

// The first cell of the rows its readers could not use: a level name is how customers find their
// level, so two rows never share one (a blank row stays allowed); 折扣 and 附加降比 are factors and
// 金额 an amount, each of 0 or more (an empty one passes). Row is the index into `rows`, column
// the cell's.
std::optional<common::CellRefusal> levelEntryRefusal(const std::vector<LevelGridRow>& rows);

// Copies khjb.edb to lsk\lsjbk.edb, then rewrites it from rows and sets 级别 and 折扣 of the
// levels' customers. word + "成功" on success; on any failure word + "失败" with both tables as
// they were. Rows levelEntryRefusal refuses write nothing and give its message.
common::RuleResult saveCustomerLevels(PartnersModule& module, const std::vector<LevelGridRow>& rows,
                                      const std::string& word = "保存");

}  // namespace partners
