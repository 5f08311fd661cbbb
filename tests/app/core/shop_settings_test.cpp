// The settings file's save groups, the currency lists and the warehouses the settings offer.
#include <gtest/gtest.h>

#include "app/core/shop_settings.h"
#include "common/core/ini_keys.h"
#include "goods/goods.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"
#include "support/temp_dir.h"
#include "support/unread_table.h"

namespace {

TEST(SettingsLists, CurrencyListsJoinTheRows) {
    EXPECT_EQ(app::currencyLists({}), std::make_pair(std::string("元"), std::string("1")));
    EXPECT_EQ(app::currencyLists({{"元", "1"}, {"港币", ""}}), std::make_pair(std::string("元|港币"), std::string("1|")));
}

// The ratios are stored as the numbers they read as; a name is one item of a "|"-joined list read
// back by every bill, so it refuses "|" and a control character, and so does its key on any write.
TEST(SettingsLists, CurrencyRatiosAreStoredPlainAndNamesRefuseWhatSplitsTheList) {
    EXPECT_EQ(app::currencyLists({{"元", "1"}, {"美元", "７．２"}}).second, "1|7.2");
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {{"美\t元", "填写有误：货币名称不能含制表符"}, {"美|元", "填写有误：货币名称不能含“|”"}};
    for (const auto& c : cases) {
        const auto refused = app::currencyRefusal({{"元", "1"}, {c.name, "7.2"}});
        ASSERT_TRUE(refused) << c.name;
        EXPECT_EQ(refused->row, 1);
        EXPECT_EQ(refused->column, 0);
        EXPECT_EQ(refused->message, c.message);
    }
    testsupport::TempDir dir;
    const std::string ini = dir.file("lykt.ini");
    EXPECT_FALSE(app::writeSettingsGroup(ini, "pw", {{"金额控制", "货币名称", "元|美\t元"}}));
    EXPECT_EQ(common::readIniKey(ini, "pw", "金额控制", "货币名称", "<none>"), "<none>");
}

TEST(SettingsGroups, EmptyValuesKeepTheStoredOneAndAFailedWriteStopsTheGroup) {
    testsupport::TempDir dir;
    const std::string ini = dir.file("lykt.ini");
    ASSERT_TRUE(common::writeIniKey(ini, "pw", "标题控制", "横向", "尺码"));
    EXPECT_TRUE(app::writeSettingsGroup(ini, "pw", {{"标题控制", "横向", " "}, {"标题控制", "纵向", "颜色"}}));
    EXPECT_EQ(common::readIniKey(ini, "pw", "标题控制", "横向", ""), "尺码");
    EXPECT_EQ(common::readIniKey(ini, "pw", "标题控制", "纵向", ""), "颜色");

    const std::string folder = dir.file("folder.ini");
    ASSERT_TRUE(rt::createFolder(folder));  // a folder where the file should be
    EXPECT_FALSE(app::writeSettingsGroup(folder, "pw", {{"价格控制", "价格策略", "1"}}));
}

TEST(SettingsWarehouses, ListsNameAndCodeInTableOrder) {
    testsupport::TempDir dir;
    rt::setDataRoot(dir.str());
    EXPECT_TRUE(app::listWarehouseChoices("pw").empty());  // no goods folder yet

    ASSERT_TRUE(rt::createFolder(dir.file("spk")));
    rt::TableSession s;
    const std::string table = dir.str() + "\\" + goods::warehouseTable().programPath();
    ASSERT_TRUE(s.createTable(table, goods::warehouseTable().fields));
    common::TableStore<goods::WarehouseRecord> store(s, table);
    ASSERT_TRUE(store.appendAll({{401, "主仓库", "张"}, {402, "二号库", ""}}));
    ASSERT_TRUE(s.open(table, ""));
    ASSERT_TRUE(s.setPassword("pw"));
    s.closeAll();

    const auto choices = app::listWarehouseChoices("pw");
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].name, "主仓库");
    EXPECT_EQ(choices[0].code, "401");
    EXPECT_EQ(choices[1].name, "二号库");
    EXPECT_TRUE(app::listWarehouseChoices("wrong").empty());

    // A warehouse table that cannot be read is a failure the window shows, not a shop without
    // warehouses.
    testsupport::expectUnreadTableReported(s, table, "pw", [](std::string* error) {
        return !app::listWarehouseChoices("pw", error).empty();
    });
    rt::setDataRoot("");
}

}  // namespace
