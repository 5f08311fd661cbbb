/*
 * Copies what one opening of the bill module needs out of the main context, and builds the paths
 * that hang on the data root. Members that the fill does not name, such as billIniName and
 * billOpenFlag, keep the values they had.
 */
#include "bills/core/bill_module_state.h"

#include "common/core/reconciliation.h"
#include "runtime/data/paths.h"

namespace bills {

std::string BillModuleContext::shopSettingsPath() const { return rt::dataRoot() + "\\" + billIniName + ".ini"; }

void fillBillModuleContext(BillModuleContext& c, const common::ModuleContext& ctx, BillGroup group,
                           bool canChangeDiscount, const std::string& allowedTypes) {
    const std::string root = rt::dataRoot();
    c.module = ctx;
    c.billDbPassword = ctx.tablePassword();
    c.billMainDbPassword = ctx.settingsPassword();
    c.billGoodsFolder = ctx.goodsFolder;
    c.billSalesFolder = ctx.salesDocFolder;
    c.billPurchaseFolder = ctx.purchaseDocFolder;
    c.billAcctFolder = ctx.accountingFolder;
    // Only the supplier folder has a fallback here; the other folders are taken as they come,
    // empty ones included.
    c.billSupplierFolder = ctx.supplierFolder.empty() ? root + "\\gyk" : ctx.supplierFolder;
    c.billCustomerFolder = ctx.customerFolder;
    c.billCommissionFolder = ctx.commissionFolder;
    c.billHrFolder = ctx.hrFolder;
    c.billOperator = ctx.operatorName;
    c.billUnitName = ctx.unitName;
    c.billLevel1TitleLayout = ctx.level1TitleLayout;
    c.billLevel2TitleLayout = ctx.level2TitleLayout;
    c.billGroup = group;
    // Both reconciliation paths are built from the data root and not from a folder of the context.
    c.salesReconcilePath = common::moneyInReconcileTable().pathIn(root + "\\" + common::kReconcileFolder);
    c.purchaseReconcilePath = common::moneyOutReconcileTable().pathIn(root + "\\" + common::kReconcileFolder);
    c.allowedBillTypes = allowedTypes;
    c.canChangeDiscount = canChangeDiscount;
}

}  // namespace bills
