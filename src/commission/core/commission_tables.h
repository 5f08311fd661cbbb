#pragma once
// The commission tables. The tiers by sales total (tck\zetc.edb) are defined here; the goods
// commission records (tck\tcb.edb) keep the goods area's definition, since the goods editor adds
// and removes them with the goods; the commission persons (rsk\tcyg.edb) and the business add-on
// tables (tck\fcbl.edb, tck\glyg.edb) keep the bill area's, which reads them on every sale.

#include <string>
#include <vector>

#include "bills/bills.h"
#include "common/core/table_def.h"
#include "common/core/table_store.h"
#include "goods/goods.h"
#include "hr/hr.h"

namespace commission {

inline constexpr const char* kCommissionFolder = bills::kCommissionFolder;
// What every save of a commission table says when a step of it failed.
inline constexpr const char* kSaveFailedMessage = "保存失败！";

// ---- Tiers by sales total tck\zetc.edb --------------------------------------------------------
inline constexpr const char* kTierLower = "起点";   // exclusive
inline constexpr const char* kTierUpper = "终点";   // inclusive
inline constexpr const char* kTierRatio = "提成比例";  // a fraction: 0.05 is 5 %
const common::TableDef& salesTierTable();

struct SalesTierRecord {
    double lower = 0, upper = 0, ratio = 0;
};

// The tables this area writes, under their owners' definitions.
inline const common::TableDef& goodsCommissionTable() { return goods::commissionTable(); }
inline const common::TableDef& commissionPersonTable() { return bills::commissionPersonTable(); }
inline const common::TableDef& addOnRatioTable() { return bills::addOnRatioTable(); }
inline const common::TableDef& addOnLinkTable() { return bills::addOnLinkTable(); }

// Adds zetc.edb to the template registry.
void addTemplateTables();

}  // namespace commission

template <>
struct common::RecordCodec<commission::SalesTierRecord> {
    static const TableDef& table() { return commission::salesTierTable(); }
    static commission::SalesTierRecord read(const rt::Row& row) {
        return {row.number(commission::kTierLower), row.number(commission::kTierUpper),
                row.number(commission::kTierRatio)};
    }
    static std::vector<rt::Value> values(const commission::SalesTierRecord& r) {
        return {rt::Value(r.lower), rt::Value(r.upper), rt::Value(r.ratio)};
    }
};
