#pragma once
// The tiers by sales total: the rule that gives a commission person's commission from his sales
// total, the loader the statistics and the payroll read the tiers with, and the tier window's save.

#include <string>
#include <vector>

#include "commission/core/commission_tables.h"
#include "common/core/rule_result.h"
#include "common/core/setting_entry.h"
#include "runtime/data/table_database.h"

namespace commission {

using SalesTier = SalesTierRecord;

inline constexpr const char* kTiersSavedMessage = "完成";

// The ratio of the first tier, in record order, with amount - 起点 > 1e-7 and amount - 终点 <= 1e-7;
// 0 when none matches (a gap, an amount at or below every lower bound, above every upper one).
double salesTierRatio(const std::vector<SalesTier>& tiers, double amount);
// amount × the tier ratio, rounded to 2 decimals.
double salesTierCommission(const std::vector<SalesTier>& tiers, double amount);

// Every tier of zetc.edb in the commission folder, in record order. A table without records or a
// missing table gives no tiers: deleted tiers stop applying. One that is there but cannot be
// read gives none with *error set (common::damagedTableMessage for a damaged one), so that no
// commission is reckoned as though the shop had no tiers.
std::vector<SalesTier> loadCommissionTiers(rt::TableSession& session, const std::string& commissionFolder,
                                           const std::string& password, std::string* error = nullptr);

// The first cell of the grid's rows (最低, 最高, 提成比例 texts) that a tier would misread: the bounds
// are amounts and the ratio a ratio, each of 0 or more; an empty cell is 0 and passes.
std::optional<common::CellRefusal> salesTierRefusal(const std::vector<std::vector<std::string>>& rows);

// A tier from the three texts of a grid row; an empty or non-numeric text is 0.
SalesTier tierFromTexts(const std::string& lower, const std::string& upper, const std::string& ratio);
// The three texts a grid row shows for a stored tier.
std::vector<std::string> tierTexts(const SalesTier& tier);

// Replaces every tier of zetc.edb with the given ones, in one batch: on any failure the table
// keeps the tiers it had. "完成" on success, "保存失败！" otherwise.
common::RuleResult saveSalesTiers(rt::TableSession& session, const std::string& commissionFolder,
                                  const std::string& password, const std::vector<SalesTier>& tiers);

}  // namespace commission
