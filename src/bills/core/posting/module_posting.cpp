/*
 * Gathers the folders, password and operator name that a posting needs from a bill module's
 * context and state into one value.
 */
#include "bills/core/posting/module_posting.h"

#include "runtime/data/paths.h"

namespace bills {

posting::PostingPlaces postingPlacesOf(const BillModule& m) {
    posting::PostingPlaces p;
    p.goodsFolder = m.context.billGoodsFolder;
    p.customerFolder = m.context.billCustomerFolder;
    p.supplierFolder = m.context.billSupplierFolder;
    p.accountingFolder = m.context.billAcctFolder;
    p.billFolder = m.state.billDocFolder;
    // Only the folder part of the sales reconciliation path is kept.
    p.reconciliationFolder = rt::folderOf(m.context.salesReconcilePath);
    p.backupFolder = rt::dataRoot() + "\\bak";
    p.password = m.context.billDbPassword;
    p.operatorName = m.context.billOperator;
    return p;
}

}  // namespace bills
