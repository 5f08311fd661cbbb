/*
 * Turns the main program's context into the commission module's own by copying the folders and
 * password and building three table paths, so later changes to the main context do not reach a
 * commission context already made.
 */
#include "commission/core/commission_module.h"

#include "commission/core/commission_tables.h"
#include "partners/partners.h"
#include "runtime/data/file_ops.h"

namespace commission {

CommissionContext commissionContextOf(const common::ModuleContext& ctx) {
    CommissionContext c;
    c.commGoodsFolder = ctx.goodsFolder;
    c.commCustomerFolder = ctx.customerFolder;
    c.commDataFolder = ctx.commissionFolder;
    c.commDbPassword = ctx.tablePassword();
    c.commCategoryTablePath = goods::categoryTable().pathIn(ctx.goodsFolder);
    c.commHrFolder = ctx.hrFolder;
    c.commCustomerLevelsPath = partners::customerLevelTable().pathIn(ctx.customerFolder);
    c.commCustomersPath = partners::customerTable().pathIn(ctx.customerFolder);
    return c;
}

void ensureWorkFolder() {
    // The test lets callers run this before each use; an existing folder is left alone.
    if (!rt::isFolder(common::kWorkTableFolder)) rt::createFolder(common::kWorkTableFolder);
}

}  // namespace commission
