#pragma once
// The supplier category tree of gyk\gyfl.edb: which categories still hold suppliers, and saving
// the edited tree back whole.

#include <string>
#include <vector>

#include "common/core/rule_result.h"
#include "common/core/tree_table.h"
#include "partners/core/partners_module_state.h"

namespace partners {

// The refusal of removing the category at path while a supplier lies in it or below it; success
// when none does.
common::RuleResult categoryRemovalCheck(PartnersModule& module, const std::string& path);

// Replaces the table's rows by the tree's rows (in tree order, position flags set), all or
// nothing. An empty or too wide title is refused before anything is written.
common::RuleResult saveSupplierCategories(PartnersModule& module, const std::vector<common::TreeRowRecord>& rows);

// The categories in table order, as stored.
std::vector<common::TreeRowRecord> supplierCategories(PartnersModule& module);

inline constexpr const char* kCategoryInUse = "分类中有数据，请先删除型号数据";
inline constexpr const char* kEmptyCategoryTitle = "分类名称不能为空";
inline constexpr const char* kCategorySaveFailed = "保存失败";

}  // namespace partners
