#pragma once
// The business add-on settings: the ratio table fcbl.edb (the fixed row, then the amount tiers)
// and the link table glyg.edb (add-on object, related commission person, share mode), both held
// as text, and the customers the batch import offers.

#include <string>
#include <vector>

#include "commission/core/commission_tables.h"
#include "common/core/rule_result.h"
#include "common/core/setting_entry.h"
#include "runtime/data/table_database.h"

namespace commission {

using TextRows = std::vector<std::vector<std::string>>;

inline constexpr const char* kAddOnSavedMessage = "保存成功！";
inline constexpr const char* kFixedShareLabel = "固定比例";
inline constexpr const char* kTierShareLabel = "分段比例";
inline constexpr const char* kAddOnAllowed = "可";

// Every record of a table as the texts of its fields by position, in table order; empty when the
// table is missing or will not open.
// A table that is there but cannot be read gives no rows with *error set.
TextRows loadTableRows(rt::TableSession& session, const std::string& path, const std::string& password,
                       std::string* error = nullptr);

// Replaces every record with one record per row, cell j into field j + 1 (cells past the last field
// are dropped, missing ones empty), in one batch: "保存成功！" only when every record was written,
// else "保存失败！" with the table as it was.
common::RuleResult saveTableRows(rt::TableSession& session, const std::string& path, const std::string& password,
                                 const TextRows& rows);

// The label of a tier row added to a ratio grid that then has `rowCount` rows (two header rows,
// the fixed row, the tiers): "分段比例" and rowCount - 3. Labels are not renumbered after a deletion.
std::string tierRowLabel(int rowCount);

// The ratio grid's rows: two header rows, the fixed row, then the tiers.
inline constexpr int kRatioHeaderRows = 2;
inline constexpr int kFixedShareRow = 2;
inline constexpr int kFirstTierRow = 3;
inline constexpr int kReductionColumn = 3;
inline constexpr int kShareColumn = 4;
// Whether a cell of the ratio grid takes input: never the labels of column 0, nor the bounds of
// the fixed row, nor the reduction factor of a tier row (only the fixed row has one).
bool ratioCellEditable(int row, int column);

// The first cell of the ratio grid's rows (the fixed row first, then the tiers; row 0 is the fixed
// row) that the add-on share would misread: the fixed row's 降低主体 and 分成比例 are factors of 0
// or more, a tier's bounds amounts and its 分成比例 a factor. An empty cell is no value and passes.
std::optional<common::CellRefusal> addOnRatioRefusal(const TextRows& rows);
// The rows as they are stored once addOnRatioRefusal took them: every number cell as the plain
// number it reads as, so the statistics and every print show "0.7" where "０．７" was typed.
TextRows addOnRatiosAsStored(const TextRows& rows);

// The customers of the levels that allow add-ons (可否附加 exactly "可"), grouped by level in level
// order, each group in customer table order. A table that is there but cannot be read gives none
// with *error set (common::damagedTableMessage for a damaged one).
std::vector<std::string> addOnCandidates(rt::TableSession& session, const std::string& levelsPath,
                                         const std::string& customersPath, const std::string& password,
                                         std::string* error = nullptr);

// The ticked names that no row of `existing` holds, in list order, each once.
std::vector<std::string> namesToAdd(const std::vector<std::string>& ticked, const std::vector<std::string>& existing);

}  // namespace commission
