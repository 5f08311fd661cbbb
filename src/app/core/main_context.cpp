/*
 * Derives the context's folder paths from the current data root and reads its two captions from
 * the shop settings file; no folder is created here.
 */
#include "app/core/main_context.h"

#include "app/core/first_run.h"
#include "common/core/ini_keys.h"
#include "runtime/data/paths.h"

namespace app {

void fillDataFolders(MainContext& ctx) {
    const std::string root = rt::dataRoot() + "\\";
    ctx.goodsFolder = root + "spk";
    ctx.customerFolder = root + "khk";
    ctx.supplierFolder = root + "gyk";
    ctx.financeDocFolder = root + "cwk";
    ctx.accountingFolder = root + "hsk";
    ctx.hrFolder = root + "rsk";
    ctx.payrollFolder = root + "gzk";
    ctx.commissionFolder = root + "tck";
    ctx.salesDocFolder = root + "xsk";
    ctx.purchaseDocFolder = root + "cgk";
    ctx.userDataFolder = root + kUserDataFolderName;
    // Not joined to root, as it may lie elsewhere: an explicitly set folder wins, and the program
    // folder's ys can serve.
    ctx.templateFolder = templateFolder();
}

// A different file from the lykt.ini that first-run setup writes one level deeper, in
// kUserDataFolderName.
std::string shopSettingsPath() { return rt::dataRoot() + "\\lykt.ini"; }

void readTitleLayout(MainContext& ctx) {
    const std::string pw = ctx.settingsPassword();
    ctx.level1TitleLayout = common::readIniKey(shopSettingsPath(), pw, "标题控制", "纵向", "一级参数");
    ctx.level2TitleLayout = common::readIniKey(shopSettingsPath(), pw, "标题控制", "横向", "二级参数");
}

}  // namespace app
