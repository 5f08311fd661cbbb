#pragma once
// The shop a bill window opens on, for the bill and checkout tests: its folders under the current
// data root and the tables the window reads when it opens.

#include <vector>

#include "bills/bills.h"
#include "common/core/reconciliation.h"
#include "common/core/table_def.h"
#include "goods/goods.h"
#include "partners/partners.h"
#include "runtime/data/file_ops.h"

namespace testsupport {

// The folders of a shop the bill window opens on, made under the current data root.
inline void makeBillShopFolders() {
    for (const char* f : {"spk", "khk", "gyk", "xsk", "cgk", "tck", "rsk", "dzk", "lsk"}) rt::createFolder(f);
}

// The tables the bill window reads when it opens: warehouses, the customer folder, both held-bill
// tables and the two reconciliation tables.
inline std::vector<const common::TableDef*> billShopTables() {
    return {&goods::warehouseTable(),
            &partners::customerTable(),
            &partners::customerLevelTable(),
            &partners::salesRegionTable(),
            &partners::pointsRuleTable(),
            &bills::heldBillTable(),
            &bills::heldBillTableIn(bills::kPurchaseDocFolder),
            &common::moneyInReconcileTable(),
            &common::moneyOutReconcileTable()};
}

}  // namespace testsupport
