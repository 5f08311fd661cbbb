/*
 * Builds the data folder and settings file paths from the data root, and answers rights questions
 * for the context.
 */
#include "app/main_context.h"

#include "app/operator_records.h"
#include "runtime/data/paths.h"

namespace app {

// The app:: prefix is needed: unqualified, the name would find this member instead of the free
// function.
bool MainContext::hasRight(const std::string& name) const { return app::hasRight(rightNames, rightFlags, name); }

// The root is read once here, so a later change of it needs another call.
void fillDataFolders(MainContext& ctx) {
    const std::string root = rt::dataRoot() + "\\";
    ctx.goodsFolder = root + "spk";
    ctx.customerFolder = root + "khk";
    ctx.accountingFolder = root + "hsk";
    ctx.hrFolder = root + "rsk";
    ctx.payrollFolder = root + "gzk";
    ctx.commissionFolder = root + "tck";
    ctx.salesDocFolder = root + "xsk";
    ctx.purchaseDocFolder = root + "cgk";
    ctx.userDataFolder = root + kUserDataFolderName;
}

std::string shopSettingsPath() { return rt::dataRoot() + "\\lykt.ini"; }

}  // namespace app
