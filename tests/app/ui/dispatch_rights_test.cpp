// The tiles' dispatch: which right guards which item and what the launcher is handed.
#include <gtest/gtest.h>

#include "app/ui/launchers.h"
#include "app/ui/module_dispatch.h"
#include "app/core/operator_records.h"
#include "app/core/password_source.h"
#include "runtime/data/paths.h"
#include "runtime/ui/dialogs.h"
#include "support/temp_dir.h"
#include "support/ui_test.h"

namespace {

// Replaces every launcher slot with a recorder of "launcher:type:item" texts.
class DispatchTest : public ::testing::Test {
protected:
    // The data root has to point into the temporary folder before the password source and the data
    // folders are set up from it. The launcher slots live outside the fixture, and each recorder
    // put into them captures this test object, so TearDown must take them out again.
    void SetUp() override {
        rt::setDataRoot(root.str());
        app::prepareTablePasswordSource(ctx);
        app::fillDataFolders(ctx);
        auto& l = app::launchers();
        // Enum values are recorded as plain numbers, so an expected text pins the numeric value of
        // window and stock item too. Opening window 1 without a particular stock gives
        // "goods:1:0", and the second stock entry of window 3 gives "goods:3:2".
        l.openGoodsModule = [this](const common::ModuleContext&, goods::GoodsWindow window, goods::StockItem stock) { calls.push_back("goods:" + n(static_cast<int>(window)) + ":" + n(static_cast<int>(stock))); };
        // The document types arrive as one text joined with slashes and are recorded unchanged, so
        // their order counts as well. A sales call without the discount right becomes
        // "bill:1:0:1/2/3/4".
        l.openBillModule = [this](const common::ModuleContext&, app::BillGroup group, bool discount,
                                  const std::string& types) {
            calls.push_back("bill:" + n(static_cast<int>(group)) + ":" + (discount ? "1" : "0") + ":" + types);
        };
        // The password itself stays out of the record: the last part reads "pw" when the context's
        // password function yields the table password of ctx, and "?" otherwise.
        l.openFinanceDocModule = [this](const common::ModuleContext& m) {
            calls.push_back("findoc:" + m.operatorName + ":" + app::userDataFolderName(m) + ":" +
                            (m.tablePassword() == app::tablePassword(ctx) ? "pw" : "?"));
        };
        l.openStatisticsModule = [this](const common::ModuleContext&, app::StatisticsType type,
                                        app::StatisticsQuery kind) {
            calls.push_back("stat:" + n(static_cast<int>(type)) + ":" + n(static_cast<int>(kind)));
        };
        // The three flags are written only for customers, in the order points, stored value,
        // levels. Suppliers and others end with a bare colon, as in "partners:2:", whatever flags
        // they were handed.
        l.openPartnersModule = [this](const common::ModuleContext&, app::PartnerType type,
                                      app::CustomerSubRights sub) {
            std::string s;
            if (type == app::PartnerType::Customers)
                for (bool b : {sub.points, sub.storedValue, sub.levels}) s += b ? "1" : "0";
            calls.push_back("partners:" + n(static_cast<int>(type)) + ":" + s);
        };
        l.openHrModule = [this](const common::ModuleContext&) { calls.push_back("hr"); };
        l.openPayrollModule = [this](const common::ModuleContext&) { calls.push_back("payroll"); };
        l.openCommissionModule = [this](const common::ModuleContext&, app::CommissionItem type) {
            calls.push_back("commission:" + n(static_cast<int>(type)));
        };
        // A wrong settings password adds "?" and a wrong accounting folder adds "!". A plain
        // "acct:4:0" therefore also proves that both were handed over correctly, and the expected
        // texts need no extra part for it.
        l.openAccountingModule = [this](const common::ModuleContext& m, app::AccountingWindow type,
                                        app::AccountingRights mode) {
            calls.push_back("acct:" + n(static_cast<int>(type)) + ":" + n(static_cast<int>(mode)) +
                            (m.settingsPassword() == app::settingsPassword(ctx) ? "" : "?") +
                            (m.accountingFolder == ctx.accountingFolder ? "" : "!"));
        };
        l.openBackupWindow = [this](const common::ModuleContext&) { calls.push_back("backup"); };
        l.openRepairWindow = [this](const common::ModuleContext&) { calls.push_back("repair"); };
        l.openCleanupWindow = [this](const common::ModuleContext&, int code) { calls.push_back("cleanup:" + n(code)); };
        l.openTransferWindow = [this](const common::ModuleContext&) { calls.push_back("transfer"); };
        l.openGeneralSettings = [this](app::MainContext&, QWidget*) { calls.push_back("settings"); };
        l.openRightsWindow = [this](app::MainContext&, QWidget*) { calls.push_back("rights"); };
    }
    // The recorders hold a pointer to this fixture and must be gone before it is destroyed. The
    // data root is reset here as well, because the temporary folder is removed with the fixture's
    // members.
    void TearDown() override {
        app::restoreModuleLaunchers();
        rt::setDataRoot("");
    }

    static std::string n(int v) { return std::to_string(v); }

    // Replaces whatever was granted before. All names of the catalogue stay in the list and only
    // the requested ones get a true flag, so grant({}) means known rights that are all refused. A
    // requested name that is not in the catalogue is ignored without a message, and the test then
    // sees a refusal.
    void grant(const std::vector<std::string>& rights) {
        const auto list = app::buildRightsList(app::rightsCatalogue(11), false);
        ctx.rightNames = list.names;
        ctx.rightFlags.assign(list.names.size(), false);
        for (std::size_t i = 0; i < list.names.size(); ++i)
            for (const auto& r : rights)
                if (list.names[i] == r) ctx.rightFlags[i] = true;
    }

    // Runs one dispatch with a script that accepts the refusal box, returns the messages shown.
    std::vector<std::string> run(const std::function<void(app::DispatchTarget&)>& f) {
        // The script has to exist before the dispatch runs, since it answers the message box that
        // would otherwise wait for a user. Its texts are copied into the result before it goes out
        // of scope.
        rt::DialogScript script;
        // The two callbacks stand for what the main window does itself: opening a named menu and
        // showing the commission items. They write into the same list as the launchers, so a test
        // sees the whole effect of a dispatch in one place.
        app::DispatchTarget t{ctx, nullptr, [this](const std::string& m) { calls.push_back("menu:" + m); },
                              [this] { calls.push_back("commission-items"); }};
        f(t);
        return script.shownTexts();
    }

    testsupport::TempDir root;
    app::MainContext ctx;
    std::vector<std::string> calls;
};

// One tile with the single right that opens it and the one record expected in calls. The panel
// tiles reuse the struct with module 0, which their test does not pass on.
struct ItemCase {
    int module, item;
    const char* right;
    const char* call;
};

// Each row runs twice, first with every right refused and then with only its own right granted.
// The first run proves that the tile is guarded, the second that no further right is needed.
TEST_F(DispatchTest, EachTileOpensItsLauncherOnlyWithItsRight) {
    // The right's text must match the catalogue exactly. Tiles 8/1 and 8/4 share one right and
    // differ only in the number handed on, while a "menu:" record means that the tile opens a menu
    // and no launcher.
    const ItemCase cases[] = {
        {2, 1, "仓库增减", "goods:1:0"},     {2, 2, "商品录入", "goods:2:0"},
        {2, 3, "库存录入", "menu:仓库库存编辑"}, {2, 4, "套件合成", "goods:4:0"},
        {3, 1, "销售统计", "stat:1:0"},      {3, 2, "采购统计", "stat:2:0"},
        {3, 3, "提成统计", "stat:3:0"},      {3, 4, "业务附加", "stat:4:0"},
        {4, 2, "客户管理", "partners:1:000"}, {4, 3, "供应商管理", "partners:2:"},
        {4, 4, "个人往来管理", "partners:3:"}, {5, 2, "人事档案", "hr"},
        {5, 3, "工资管理", "payroll"},        {6, 1, "会计凭证", "menu:财务凭证"},
        {6, 2, "会计帐薄", "menu:财务帐薄"},   {6, 3, "会计报表", "menu:财务报表"},
        {6, 4, "科目设置", "acct:4:0"},       {7, 1, "数据备份", "backup"},
        {7, 2, "数据修复", "repair"},         {7, 3, "数据清理", "cleanup:11"},
        {7, 4, "数据转移", "transfer"},       {8, 1, "提成设置", "commission:1"},
        {8, 4, "提成设置", "commission:4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.module) + "/" + std::to_string(c.item));
        grant({});
        calls.clear();
        auto shown = run([&](app::DispatchTarget& t) { app::openModuleItem(t, c.module, c.item); });
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(shown, std::vector<std::string>{"你没有操作权限"});

        grant({c.right});
        calls.clear();
        shown = run([&](app::DispatchTarget& t) { app::openModuleItem(t, c.module, c.item); });
        EXPECT_TRUE(shown.empty());
        // The whole list is compared, so a second launcher call or an extra menu fails the row as
        // well.
        EXPECT_EQ(calls, std::vector<std::string>{c.call});
    }
}

// Tile 2/2 is opened by the right granted here, while 2/4 wants 套件合成. The refusal shows that the
// two neighbours in module 2 are checked separately.
TEST_F(DispatchTest, BundlesNeedTheirOwnRightNotGoodsEntry) {
    grant({"商品录入"});
    const auto shown = run([](app::DispatchTarget& t) { app::openModuleItem(t, 2, 4); });
    EXPECT_EQ(shown, std::vector<std::string>{"你没有操作权限"});
    EXPECT_TRUE(calls.empty());
}

// With no right granted, a guarded tile would show the refusal box. An empty message list
// therefore means that the pair is not known to the dispatch at all, whether the gap lies inside a
// module (4/1) or beyond its items (2/5).
TEST_F(DispatchTest, ItemsWithoutTileDoNothingSilently) {
    grant({});
    for (const auto& item : {std::pair{4, 1}, {5, 1}, {5, 4}, {9, 1}, {2, 5}}) {
        const int m = item.first, i = item.second;
        EXPECT_TRUE(run([&](app::DispatchTarget& t) { app::openModuleItem(t, m, i); }).empty()) << m << "/" << i;
    }
    EXPECT_TRUE(calls.empty());
}

// Only group 1 depends on 修改折扣: its flag is 0 without that right and 1 with it. Groups 2 and 3 get
// 1 although the right is not granted, and group 4 goes to another launcher that takes no flag.
TEST_F(DispatchTest, DocumentGroupsPassTheDiscountRightOnlyForSales) {
    struct Case {
        std::vector<std::string> rights;
        int group;
        std::vector<std::string> calls;
    } cases[] = {
        {{"商品销售"}, 1, {"bill:1:0:1/2/3/4"}},
        {{"商品销售", "修改折扣"}, 1, {"bill:1:1:1/2/3/4"}},
        {{"商品采购"}, 2, {"bill:2:1:5/6/7"}},
        {{"商品仓储"}, 3, {"bill:3:1:8/9/10/11/12"}},
        {{"营业结算"}, 4, {"findoc:yyy:lykt:pw"}},
        {{"营业结算"}, 1, {}},  // settlement alone does not open the sales bills
    };
    for (const auto& c : cases) {
        grant(c.rights);
        // The settlement record contains the operator's name, so it must be set before the
        // dispatch: "findoc:yyy:lykt:pw".
        ctx.operatorName = "yyy";
        calls.clear();
        run([&](app::DispatchTarget& t) { app::openModuleItem(t, 1, c.group); });
        EXPECT_EQ(calls, c.calls) << c.group;
    }
}

// 客户管理 opens the window, and the other two rights set the second and third flag. The points right
// is left out on purpose, so "011" also shows that the flags are not mixed up.
TEST_F(DispatchTest, CustomerWindowGetsItsThreeSubRights) {
    grant({"客户管理", "储值卡充值", "级别设置"});
    run([](app::DispatchTarget& t) { app::openModuleItem(t, 4, 2); });
    EXPECT_EQ(calls, std::vector<std::string>{"partners:1:011"});
}

// Item 3 is missing from the table because it needs no right and is tried at the end. For items 4
// to 7 the query number is the item less 3, so item 6 records "stat:0:3".
TEST_F(DispatchTest, PanelTilesAreGuardedByTheirRights) {
    const ItemCase cases[] = {
        {0, 1, "综合设置", "settings"},   {0, 2, "管理员权", "rights"},   {0, 4, "对账提示汇总", "stat:0:1"},
        {0, 5, "历史收银查询", "stat:0:2"}, {0, 6, "结算单据查询", "stat:0:3"}, {0, 7, "收银交班", "stat:0:4"},
    };
    for (const auto& c : cases) {
        grant({});
        calls.clear();
        EXPECT_EQ(run([&](app::DispatchTarget& t) { app::openSettingsItem(t, c.item); }),
                  std::vector<std::string>{"你没有操作权限"})
            << c.item;
        grant({c.right});
        calls.clear();
        run([&](app::DispatchTarget& t) { app::openSettingsItem(t, c.item); });
        EXPECT_EQ(calls, std::vector<std::string>{c.call}) << c.item;
    }
    // The shift tile wants its own right; the cash query right alone is not enough.
    grant({"收银查询"});
    calls.clear();
    run([](app::DispatchTarget& t) { app::openSettingsItem(t, 7); });
    EXPECT_TRUE(calls.empty());
    // The commission tile needs no right: it only shows the commission items.
    grant({});
    calls.clear();
    EXPECT_TRUE(run([](app::DispatchTarget& t) { app::openSettingsItem(t, 3); }).empty());
    EXPECT_EQ(calls, std::vector<std::string>{"commission-items"});
}

// The stale texts make an untouched field visible: both captions must be replaced although the
// tile itself is refused for want of a right.
TEST_F(DispatchTest, RefusedSettingsTileStillRereadsTheTitleCaptions) {
    grant({});
    ctx.level1TitleLayout = "stale";
    ctx.level2TitleLayout = "stale";
    run([](app::DispatchTarget& t) { app::openSettingsItem(t, 1); });
    EXPECT_EQ(ctx.level1TitleLayout, "一级参数");
    EXPECT_EQ(ctx.level2TitleLayout, "二级参数");
}

// The name stands twice, first refused and then granted, and the lookup must stop at the first.
// Taking any true flag would open the tile.
TEST_F(DispatchTest, FirstEntryOfARightNameDecides) {
    ctx.rightNames = {"仓库增减", "仓库增减"};
    ctx.rightFlags = {false, true};
    EXPECT_EQ(run([](app::DispatchTarget& t) { app::openModuleItem(t, 2, 1); }),
              std::vector<std::string>{"你没有操作权限"});
    // With both lists empty the name is not found at all, and that must refuse just like a false
    // flag.
    ctx.rightNames.clear();
    ctx.rightFlags.clear();
    EXPECT_EQ(run([](app::DispatchTarget& t) { app::openModuleItem(t, 3, 1); }),
              std::vector<std::string>{"你没有操作权限"});
    EXPECT_TRUE(calls.empty());
}

// No right is granted here, yet every entry reaches its window: the check belongs to the tile that
// opens the menu, not to the entries.
TEST_F(DispatchTest, AccountingAndStockMenusCallTheirWindows) {
    const std::pair<const char*, std::vector<std::string>> menus[] = {
        {"财务凭证", {"acct:1:0", "acct:2:0"}},
        {"财务帐薄", {"acct:3:0", "acct:5:0", "acct:6:0", "acct:10:0"}},
        {"财务报表", {"acct:7:0", "acct:8:0", "acct:9:0"}},
        {"仓库库存编辑", {"goods:3:1", "goods:3:2", "goods:3:3"}},
    };
    for (const auto& [menu, want] : menus) {
        calls.clear();
        const auto entries = app::menuEntries(menu);
        // Entries are numbered from 1. The count comes from the menu itself, so an entry added
        // without its expected record makes the comparison fail.
        for (int e = 1; e <= static_cast<int>(entries.size()); ++e) app::runMenuEntry(ctx, nullptr, menu, e);
        EXPECT_EQ(calls, want) << menu;
    }
    EXPECT_EQ(app::accountingWindowTitle(app::AccountingWindow::YearEndCarryForward), "年末余额结转");
    // 11 lies just past the year-end window, whose value is 10. A value without a window must give
    // an empty title.
    EXPECT_EQ(app::accountingWindowTitle(static_cast<app::AccountingWindow>(11)), "");
}

}  // namespace
