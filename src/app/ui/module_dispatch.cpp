#include "app/ui/module_dispatch.h"

#include "app/ui/launchers.h"
#include "app/core/password_source.h"
#include "runtime/ui/dialogs.h"

namespace app {

namespace {

struct ItemEntry {
    int module;
    int item;
    const char* right;
};

// Bundles are guarded by their own right, not by goods entry: an operator who may enter goods
// must not compose bundles unless the group grants it.
constexpr ItemEntry kItemRights[] = {
    {2, 1, "仓库增减"}, {2, 2, "商品录入"}, {2, 3, "库存录入"}, {2, 4, "套件合成"},
    {3, 1, "销售统计"}, {3, 2, "采购统计"}, {3, 3, "提成统计"}, {3, 4, "业务附加"},
    {4, 2, "客户管理"}, {4, 3, "供应商管理"}, {4, 4, "个人往来管理"},
    {5, 2, "人事档案"}, {5, 3, "工资管理"},
    {6, 1, "会计凭证"}, {6, 2, "会计帐薄"}, {6, 3, "会计报表"}, {6, 4, "科目设置"},
    {7, 1, "数据备份"}, {7, 2, "数据修复"}, {7, 3, "数据清理"}, {7, 4, "数据转移"},
    {8, 1, "提成设置"}, {8, 2, "提成设置"}, {8, 3, "提成设置"}, {8, 4, "提成设置"},
};

void refuse() { rt::messageBox(kNoRightMessage, "", 16); }

bool granted(DispatchTarget& t, const std::string& right) {
    if (t.ctx.hasRight(right)) return true;
    refuse();
    return false;
}

void openGoods(DispatchTarget& t, int type, int item) {
    launchers().openGoodsModule(moduleContext(t.ctx, t.mainWindow), static_cast<goods::GoodsWindow>(type),
                                static_cast<goods::StockItem>(item));
}

void openStatistics(DispatchTarget& t, int type, int kind) {
    const MainContext& c = t.ctx;
    launchers().openStatisticsModule(c.goodsFolder, c.salesDocFolder, c.purchaseDocFolder, runFolder("cwk"),
                                     c.accountingFolder, c.commissionFolder, c.hrFolder, runFolder("gyk"),
                                     c.customerFolder, c.dataFolderName, tablePassword(c), c.dbPieceKey,
                                     settingsPassword(c), c.operatorName, c.unitName, c.rightNames, c.rightFlags,
                                     t.mainWindow, c.level1TitleLayout, c.level2TitleLayout, 0, type, kind);
}

void openPartners(DispatchTarget& t, int type) {
    const MainContext& c = t.ctx;
    std::vector<bool> subRights;
    if (type == 1) subRights = {c.hasRight("积分设置"), c.hasRight("储值卡充值"), c.hasRight("级别设置")};
    launchers().openPartnersModule(tablePassword(c), c.customerFolder, c.goodsFolder, c.accountingFolder,
                                   c.operatorName, subRights, 1, c.unitName, runFolder("gyk"), type);
}

std::string piece(const MainContext& c, int item1) {
    return static_cast<int>(c.dbKeyPieces.size()) >= item1 ? c.dbKeyPieces[item1 - 1] : std::string();
}

void popup(DispatchTarget& t, const char* menu) {
    if (t.popupMenu) t.popupMenu(menu);
}

}  // namespace

std::string moduleItemRight(int module, int item) {
    for (const auto& e : kItemRights)
        if (e.module == module && e.item == item) return e.right;
    return {};
}

void openModuleItem(DispatchTarget& t, int module, int item) {
    if (module == 1) {
        if (item >= 1 && item <= 4) openDocumentGroup(t, item);
        return;
    }
    const std::string right = moduleItemRight(module, item);
    if (right.empty()) return;  // no tile there: nothing, and no message
    if (!granted(t, right)) return;
    const MainContext& c = t.ctx;
    LauncherTable& l = launchers();
    switch (module) {
    case 2:
        if (item == 1) openGoods(t, 1, 0);
        else if (item == 2) openGoods(t, 2, 0);
        else if (item == 3) popup(t, "仓库库存编辑");
        else openGoods(t, 4, 0);
        break;
    case 3:
        openStatistics(t, item, 0);
        break;
    case 4:
        openPartners(t, item - 1);
        break;
    case 5:
        if (item == 2) l.openHrModule(c.hrFolder, c.dbPieceKey, piece(c, 2), c.unitName, t.mainWindow);
        else
            l.openPayrollModule(c.hrFolder, c.payrollFolder, c.accountingFolder, c.commissionFolder, c.goodsFolder,
                                tablePassword(c), c.unitName, c.operatorName, 1, t.mainWindow);
        break;
    case 6:
        if (item == 1) popup(t, "财务凭证");
        else if (item == 2) popup(t, "财务帐薄");
        else if (item == 3) popup(t, "财务报表");
        else openAccountingWindow(t.ctx, t.mainWindow, 4);
        break;
    case 7:
        if (item == 1) l.openBackupWindow(t.mainWindow, piece(c, 1), c.dbPieceKey, c.dataFolderName);
        else if (item == 2) l.openRepairWindow(t.mainWindow);
        else if (item == 3) l.openCleanupWindow(11, "");
        else l.openTransferWindow(t.mainWindow);
        break;
    case 8:
        l.openCommissionModule(c.goodsFolder, c.customerFolder, c.commissionFolder, tablePassword(c),
                               settingsPassword(c), item);
        break;
    default:
        break;
    }
}

void openDocumentGroup(DispatchTarget& t, int group) {
    static const char* const kRights[] = {"商品销售", "商品采购", "商品仓储", "营业结算"};
    static const char* const kTypes[] = {"1/2/3/4", "5/6/7", "8/9/10/11/12"};
    if (group < 1 || group > 4) return;
    if (!granted(t, kRights[group - 1])) return;
    const MainContext& c = t.ctx;
    if (group == 4) {
        launchers().openFinanceDocModule(c.goodsFolder, runFolder("cwk"), c.accountingFolder, c.customerFolder,
                                         runFolder("gyk"), c.hrFolder, tablePassword(c), settingsPassword(c),
                                         c.operatorName, c.unitName, c.dataFolderName, t.mainWindow);
        return;
    }
    // Only sales bills honour the discount right; the other groups have no discount to guard.
    const bool discount = group == 1 ? c.hasRight("修改折扣") : true;
    launchers().openBillModule(c.goodsFolder, c.salesDocFolder, c.purchaseDocFolder, c.accountingFolder,
                               c.customerFolder, runFolder("gyk"), c.hrFolder, runFolder("jgk"), c.dataFolderName,
                               c.commissionFolder, tablePassword(c), settingsPassword(c), c.operatorName,
                               c.unitName, t.mainWindow, 1, group, discount, kTypes[group - 1],
                               c.level1TitleLayout, c.level2TitleLayout, c.dbPieceKey, 0);
}

void openSettingsItem(DispatchTarget& t, int tile) {
    switch (tile) {
    case 1:
        if (granted(t, "综合设置")) launchers().openGeneralSettings(t.ctx, t.mainWindow);
        // Re-read even after a refusal: the captions may have been changed by another window.
        readTitleLayout(t.ctx);
        break;
    case 2:
        if (granted(t, "管理员权")) launchers().openRightsWindow(t.ctx, t.mainWindow);
        break;
    case 3:
        if (t.showCommissionItems) t.showCommissionItems();
        break;
    case 4:
        if (granted(t, "对账提示汇总")) openStatistics(t, 0, 1);
        break;
    case 5:
        if (granted(t, "历史收银查询")) openStatistics(t, 0, 2);
        break;
    case 6:
        if (granted(t, "结算单据查询")) openStatistics(t, 0, 3);
        break;
    case 7:
        // The shift hand-over tile is guarded by its own right, not by the cash query right.
        if (granted(t, "收银交班")) openStatistics(t, 0, 4);
        break;
    default:
        break;
    }
}

}  // namespace app
