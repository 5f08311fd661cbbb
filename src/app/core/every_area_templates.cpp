/*
 * Registers the template tables of the areas in one call, by running each area's own registration
 * in turn.
 */
#include "accounting/accounting.h"
#include "app/core/tables.h"
#include "bills/bills.h"
#include "cashier/cashier.h"
#include "commission/commission.h"
#include "goods/goods.h"
#include "hr/hr.h"
#include "partners/partners.h"
#include "payroll/payroll.h"

namespace app {

void addEveryAreaTemplateTables() {
    addTemplateTables();
    goods::addTemplateTables();
    accounting::addTemplateTables();
    hr::addTemplateTables();
    partners::addTemplateTables();
    // The supplier folder's tables have a registration of their own, apart from the partners call
    // above.
    partners::addSupplierFolderTemplateTables();
    bills::addTemplateTables();
    cashier::addTemplateTables();
    commission::addTemplateTables();
    payroll::addTemplateTables();
}

}  // namespace app
