/*
 * Turns a click on a main-window tile into an opened window or a popped menu. Function tiles of
 * the other modules are found in one table that pairs module and item with the guarding right and
 * an opening function, while business tiles and settings tiles have dispatchers of their own. The
 * right is asked before a launcher runs; the commission settings tile asks none, because it only
 * brings up function tiles whose table entries carry their own right. Nothing is kept between
 * clicks: context, owner window and callbacks all arrive in the DispatchTarget.
 */
#include "app/ui/module_dispatch.h"

#include "app/core/operator_records.h"
#include "app/ui/launchers.h"
#include "runtime/ui/dialogs.h"

namespace app {

namespace {

using Action = void (*)(DispatchTarget&);

// The action is a plain function pointer, so the lambdas in the table cannot capture; whatever
// they need has to come through the DispatchTarget. The right is handed to hasRight as text, so
// its spelling is part of the check.
struct ItemEntry {
    int module;
    int item;
    const char* right;
    Action open;
};

// Called for each launch instead of being kept, so a change of operator between two clicks is not
// met with a context cached here.
common::ModuleContext module(DispatchTarget& t) { return moduleContext(t.ctx, t.mainWindow); }

// The stock item is None because the stock tile, item 3, pops a menu and does not come through
// here.
void openGoods(DispatchTarget& t, goods::GoodsWindow window) {
    launchers().openGoodsModule(module(t), window, goods::StockItem::None);
}

// Serves both the statistics tiles, which pass no query, and the settings tiles, which pass the
// type Queries with one query. It checks no right itself, so callers must have asked first.
void openStatistics(DispatchTarget& t, StatisticsType type, StatisticsQuery query) {
    launchers().openStatisticsModule(module(t), type, query);
}

void openPartners(DispatchTarget& t, PartnerType type) {
    // Stays at its defaults for suppliers and others. For customers the three rights are asked
    // through hasRight and not granted, so a missing one shows no message and does not stop the
    // window from opening.
    CustomerSubRights sub;
    if (type == PartnerType::Customers)
        sub = {t.ctx.hasRight("积分设置"), t.ctx.hasRight("储值卡充值"), t.ctx.hasRight("级别设置")};
    launchers().openPartnersModule(module(t), type, sub);
}

// Calling an empty std::function throws, so a target that supplies no menu callback makes the
// click do nothing.
void popup(DispatchTarget& t, const char* menu) {
    if (t.popupMenu) t.popupMenu(menu);
}

// Bundles are guarded by their own right, not by goods entry: an operator who may enter goods
// must not compose bundles unless the group grants it.
const ItemEntry kItems[] = {
    {kGoodsModule, 1, "仓库增减", [](DispatchTarget& t) { openGoods(t, goods::GoodsWindow::Warehouses); }},
    {kGoodsModule, 2, "商品录入", [](DispatchTarget& t) { openGoods(t, goods::GoodsWindow::GoodsEntry); }},
    {kGoodsModule, 3, "库存录入", [](DispatchTarget& t) { popup(t, "仓库库存编辑"); }},
    {kGoodsModule, 4, "套件合成", [](DispatchTarget& t) { openGoods(t, goods::GoodsWindow::Bundles); }},
    {kStatisticsModule, 1, "销售统计",
     [](DispatchTarget& t) { openStatistics(t, StatisticsType::Sales, StatisticsQuery::None); }},
    {kStatisticsModule, 2, "采购统计",
     [](DispatchTarget& t) { openStatistics(t, StatisticsType::Purchases, StatisticsQuery::None); }},
    {kStatisticsModule, 3, "提成统计",
     [](DispatchTarget& t) { openStatistics(t, StatisticsType::Commission, StatisticsQuery::None); }},
    {kStatisticsModule, 4, "业务附加",
     [](DispatchTarget& t) { openStatistics(t, StatisticsType::AddOn, StatisticsQuery::None); }},
    {kPartnersModule, 2, "客户管理", [](DispatchTarget& t) { openPartners(t, PartnerType::Customers); }},
    {kPartnersModule, 3, "供应商管理", [](DispatchTarget& t) { openPartners(t, PartnerType::Suppliers); }},
    {kPartnersModule, 4, "个人往来管理", [](DispatchTarget& t) { openPartners(t, PartnerType::Others); }},
    {kHrPayrollModule, 2, "人事档案", [](DispatchTarget& t) { launchers().openHrModule(module(t)); }},
    {kHrPayrollModule, 3, "工资管理", [](DispatchTarget& t) { launchers().openPayrollModule(module(t)); }},
    {kFinanceModule, 1, "会计凭证", [](DispatchTarget& t) { popup(t, "财务凭证"); }},
    {kFinanceModule, 2, "会计帐薄", [](DispatchTarget& t) { popup(t, "财务帐薄"); }},
    {kFinanceModule, 3, "会计报表", [](DispatchTarget& t) { popup(t, "财务报表"); }},
    {kFinanceModule, 4, "科目设置",
     [](DispatchTarget& t) { openAccountingWindow(t.ctx, t.mainWindow, AccountingWindow::Settings); }},
    {kMaintenanceModule, 1, "数据备份", [](DispatchTarget& t) { launchers().openBackupWindow(module(t)); }},
    {kMaintenanceModule, 2, "数据修复", [](DispatchTarget& t) { launchers().openRepairWindow(module(t)); }},
    {kMaintenanceModule, 3, "数据清理",
     [](DispatchTarget& t) { launchers().openCleanupWindow(module(t), kFullCatalogueCode); }},
    {kMaintenanceModule, 4, "数据转移", [](DispatchTarget& t) { launchers().openTransferWindow(module(t)); }},
    {kCommissionModule, 1, "提成设置",
     [](DispatchTarget& t) { launchers().openCommissionModule(module(t), CommissionItem::Schemes); }},
    {kCommissionModule, 2, "提成设置",
     [](DispatchTarget& t) { launchers().openCommissionModule(module(t), CommissionItem::Earners); }},
    {kCommissionModule, 3, "提成设置",
     [](DispatchTarget& t) { launchers().openCommissionModule(module(t), CommissionItem::AddOns); }},
    {kCommissionModule, 4, "提成设置",
     [](DispatchTarget& t) { launchers().openCommissionModule(module(t), CommissionItem::Rates); }},
};

// Gives null for a pair without an entry, for example item 1 of the partners module, whose entries
// start at 2. A found pointer leads into the static table and stays valid.
const ItemEntry* itemEntry(int module, int item) {
    for (const auto& e : kItems)
        if (e.module == module && e.item == item) return &e;
    return nullptr;
}

// Shows the refusal itself, so callers only have to stop. Use hasRight directly where a missing
// right should merely narrow what a window offers.
bool granted(DispatchTarget& t, const std::string& right) {
    if (t.ctx.hasRight(right)) return true;
    rt::messageBox(kNoRightMessage, "", rt::kIconError);
    return false;
}

// The document types each bill group offers, "/"-separated.
const char* billDocumentTypes(BillGroup group) {
    switch (group) {
    case BillGroup::Sales: return "1/2/3/4";
    case BillGroup::Purchases: return "5/6/7";
    case BillGroup::Warehouse: return "8/9/10/11/12";
    }
    return "";
}

}  // namespace

// Reads the same table that openModuleItem checks, so the right reported and the right enforced
// cannot differ. An empty answer does not mean that the item is free to open.
std::string moduleItemRight(int module, int item) {
    const ItemEntry* e = itemEntry(module, item);
    return e ? e->right : std::string();
}

void openModuleItem(DispatchTarget& t, int module, int item) {
    // The business module has no entries in the table, so it must branch off before the lookup, or
    // its tiles would end in the silent return below.
    if (module == kBusinessModule) {
        openDocumentGroup(t, item);
        return;
    }
    const ItemEntry* e = itemEntry(module, item);
    if (!e) return;  // no tile there: nothing, and no message
    if (granted(t, e->right)) e->open(t);
}

void openDocumentGroup(DispatchTarget& t, int groupCode) {
    static const char* const kRights[] = {"商品销售", "商品采购", "商品仓储", "营业结算"};
    // The range check must precede the array access, since the code minus one is the index: group
    // 2 reads kRights[1], 商品采购.
    if (groupCode < static_cast<int>(DocumentGroup::Sales) || groupCode > static_cast<int>(DocumentGroup::Settlement))
        return;
    if (!granted(t, kRights[groupCode - 1])) return;
    const auto group = static_cast<DocumentGroup>(groupCode);
    // Settlement leaves here because BillGroup has no document types for it. The cast that follows
    // holds only while the two enums give sales, purchases and warehouse the same codes.
    if (group == DocumentGroup::Settlement) {
        launchers().openFinanceDocModule(module(t));
        return;
    }
    const auto bills = static_cast<BillGroup>(groupCode);
    // Only sales bills honour the discount right; the other groups have no discount to guard.
    const bool discount = bills == BillGroup::Sales ? t.ctx.hasRight("修改折扣") : true;
    launchers().openBillModule(module(t), bills, discount, billDocumentTypes(bills));
}

void openSettingsItem(DispatchTarget& t, int tile) {
    switch (static_cast<PanelTile>(tile)) {
    case PanelTile::GeneralSettings:
        if (granted(t, "综合设置")) launchers().openGeneralSettings(t.ctx, t.mainWindow);
        // Re-read even after a refusal: the captions may have been changed by another window.
        readTitleLayout(t.ctx);
        break;
    case PanelTile::Rights:
        if (granted(t, "管理员权")) launchers().openRightsWindow(t.ctx, t.mainWindow);
        break;
    case PanelTile::Commission:
        // No right is asked at this point; each commission entry in the table requires 提成设置 when
        // its own tile is opened.
        if (t.showCommissionItems) t.showCommissionItems();
        break;
    case PanelTile::Reconciliation:
        if (granted(t, "对账提示汇总")) openStatistics(t, StatisticsType::Queries, StatisticsQuery::Reconciliation);
        break;
    case PanelTile::CashHistory:
        if (granted(t, "历史收银查询")) openStatistics(t, StatisticsType::Queries, StatisticsQuery::CashHistory);
        break;
    case PanelTile::SettlementDocs:
        if (granted(t, "结算单据查询")) openStatistics(t, StatisticsType::Queries, StatisticsQuery::SettlementDocs);
        break;
    case PanelTile::ShiftHandover:
        // The shift hand-over tile is guarded by its own right, not by the cash query right.
        if (granted(t, "收银交班")) openStatistics(t, StatisticsType::Queries, StatisticsQuery::ShiftHandover);
        break;
    // A code that matches no tile is ignored without a message.
    default:
        break;
    }
}

}  // namespace app
