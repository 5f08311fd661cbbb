#include "bills/core/posting/module_posting.h"

#include "runtime/data/paths.h"

namespace bills {

namespace {

std::string folderOfPath(const std::string& path) {
    const size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

posting::PostingPlaces postingPlacesOf(const BillModule& m) {
    posting::PostingPlaces p;
    p.goodsFolder = m.context.billGoodsFolder;
    p.customerFolder = m.context.billCustomerFolder;
    p.supplierFolder = m.context.billSupplierFolder;
    p.accountingFolder = m.context.billAcctFolder;
    p.billFolder = m.state.billDocFolder;
    p.reconciliationFolder = folderOfPath(m.context.salesReconcilePath);
    p.backupFolder = rt::dataRoot() + "\\bak";
    p.password = m.context.billDbPassword;
    p.operatorName = m.context.billOperator;
    return p;
}

}  // namespace bills
