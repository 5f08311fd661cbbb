// Saving the customer levels: the table is rewritten in grid order, and the levels' customers get
// their discount (and a renamed level's name) in the same write.

#include <gtest/gtest.h>

#include <tuple>

#include "partners/core/level_rules.h"
#include "partners_fixture.h"
#include "runtime/data/file_ops.h"

namespace partnerstest {
namespace {

using partners::LevelGridRow;

class LevelRulesTest : public PartnersFixture {
protected:
    void SetUp() override {
        PartnersFixture::SetUp();
        addLevel("零售", "否", "0.9");
        addLevel("批发", "可", "0.8");
        addCustomer(customer("800001", "甲", "零售"));
        addCustomer(customer("800003", "乙", "批发"));
        addCustomer(customer("800004", "丙", "散客"));
    }
    // A grid row: name, discount, credit flag and the start date; loaded is the name it was loaded with.
    LevelGridRow row(const std::string& name, const std::string& discount, const std::string& loaded,
                     const std::string& start = "") {
        LevelGridRow r;
        r.cells = {name, "可", "可", discount, "否", "100", "否", "0.8", "可", start, ""};
        r.loadedName = loaded;
        return r;
    }
    std::map<std::string, std::pair<std::string, std::string>> customersLevelAndDiscount() {
        std::map<std::string, std::pair<std::string, std::string>> out;
        for (const auto& c : records(customerPath()))
            out[c.at(partners::kCustomerName)] = {c.at(partners::kCustomerLevel), c.at(partners::kCustomerDiscount)};
        return out;
    }
    std::vector<std::string> levelNamesOnDisk() {
        std::vector<std::string> out;
        for (const auto& l : rows(levelPath())) out.push_back(l.at(0));
        return out;
    }
    std::string bytes(const std::string& path) { return testsupport::fileBytes(path); }
};

TEST_F(LevelRulesTest, SaveRewritesTheLevelsInGridOrderAndPushesTheirDiscounts) {
    const auto r = partners::saveCustomerLevels(
        module(), {row("批发", "0.75", "批发", "2024年4月5日"), row("零售", "0.95", "零售"), row("", "", "")});
    ASSERT_TRUE(r.ok) << r.message();
    EXPECT_EQ(r.message(), "保存成功");
    EXPECT_EQ(levelNamesOnDisk(), (std::vector<std::string>{"批发", "零售", ""}));
    const auto levels = records(levelPath());
    EXPECT_EQ(levels.at(0).at(partners::kLevelDiscount), "0.75");
    EXPECT_EQ(levels.at(0).at(partners::kLevelStart), "2024年4月5日");
    EXPECT_EQ(levels.at(1).at(partners::kLevelStart), "");
    const auto customers = customersLevelAndDiscount();
    EXPECT_EQ(customers.at("甲"), (std::pair<std::string, std::string>{"零售", "0.95"}));
    EXPECT_EQ(customers.at("乙"), (std::pair<std::string, std::string>{"批发", "0.75"}));
    EXPECT_EQ(customers.at("丙"), (std::pair<std::string, std::string>{"散客", "0"}));
    // The copy taken before the save holds the levels as they were.
    EXPECT_EQ(rows("lsk\\lsjbk.edb").size(), 2u);
}

// The numbers a level holds are stored as they read, whatever digits they were typed in.
TEST_F(LevelRulesTest, FullWidthNumbersAreStoredPlain) {
    LevelGridRow r = row("零售", "０．９", "零售");
    r.cells[5] = "１００";
    r.cells[7] = "０．８";
    ASSERT_TRUE(partners::saveCustomerLevels(module(), {r}).ok);
    const auto levels = records(levelPath());
    EXPECT_EQ(levels.at(0).at(partners::kLevelDiscount), "0.9");
    EXPECT_EQ(levels.at(0).at(partners::kLevelAmount), "100");
    EXPECT_EQ(levels.at(0).at(partners::kLevelAddOnRatio), "0.8");
    EXPECT_EQ(customersLevelAndDiscount().at("甲"), (std::pair<std::string, std::string>{"零售", "0.9"}));
}

TEST_F(LevelRulesTest, ARenamedLevelTakesItsCustomersAlong) {
    ASSERT_TRUE(partners::saveCustomerLevels(module(), {row("金卡", "0.7", "零售"), row("批发", "0.8", "批发")}).ok);
    const auto customers = customersLevelAndDiscount();
    EXPECT_EQ(customers.at("甲"), (std::pair<std::string, std::string>{"金卡", "0.7"}));
    EXPECT_EQ(customers.at("乙"), (std::pair<std::string, std::string>{"批发", "0.8"}));

    // A name two rows share would give its customers the lower row's discount: it is refused, and
    // neither table changes.
    const std::string levelsBefore = bytes(levelPath()), customersBefore = bytes(customerPath());
    const auto shared = partners::saveCustomerLevels(
        module(), {row("批发", "0.6", "金卡"), row("金卡", "0.5", "批发"), row("金卡", "0.4", "")});
    EXPECT_FALSE(shared.ok);
    EXPECT_EQ(shared.message(), "填写有误：级别名称“金卡”重复");
    EXPECT_EQ(bytes(levelPath()), levelsBefore);
    EXPECT_EQ(bytes(customerPath()), customersBefore);

    // Two levels swapping names swap their customers.
    ASSERT_TRUE(partners::saveCustomerLevels(module(), {row("批发", "0.6", "金卡"), row("金卡", "0.5", "批发")}).ok);
    const auto swapped = customersLevelAndDiscount();
    EXPECT_EQ(swapped.at("甲"), (std::pair<std::string, std::string>{"批发", "0.6"}));
    EXPECT_EQ(swapped.at("乙"), (std::pair<std::string, std::string>{"金卡", "0.5"}));

    // A discount, amount or add-on factor its readers cannot use is refused the same way.
    for (const auto& [cell, text, message] : std::vector<std::tuple<size_t, std::string, std::string>>{
             {3, "-0.7", "填写有误：折扣"}, {5, "-1", "填写有误：金额"}, {7, "x", "填写有误：附加降比"}}) {
        auto bad = row("批发", "0.6", "批发");
        bad.cells[cell] = text;
        const auto refused = partners::saveCustomerLevels(module(), {bad, row("金卡", "0.5", "金卡")});
        EXPECT_EQ(refused.message(), message);
        EXPECT_EQ(customersLevelAndDiscount().at("甲"), (std::pair<std::string, std::string>{"批发", "0.6"}));
    }
}

TEST_F(LevelRulesTest, AFailedPushLeavesBothTablesAsTheyWere) {
    // A customer table without 折扣 cannot take the push.
    auto fields = partners::customerTable().fields;
    fields.pop_back();
    makeTable(customerPath(), fields);
    append(customerPath(), {rt::Value("800001"), rt::Value("甲"), rt::Value(""), rt::Value("零售")});
    const std::string levelsBefore = bytes(levelPath());
    const auto customersBefore = rows(customerPath());
    const auto r = partners::saveCustomerLevels(module(), {row("金卡", "0.7", "零售")});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message(), "保存失败");
    EXPECT_EQ(r.notices.front().icon, common::NoticeIcon::Error);
    EXPECT_TRUE(bytes(levelPath()) == levelsBefore);
    EXPECT_EQ(rows(customerPath()), customersBefore);
    EXPECT_EQ(levelNamesOnDisk(), (std::vector<std::string>{"零售", "批发"}));
}

TEST_F(LevelRulesTest, AnEmptyGridLeavesNoLevelAndATooWideNameIsRefused) {
    const auto wide = partners::saveCustomerLevels(module(), {row(std::string(21, 'x'), "1", "")});
    EXPECT_FALSE(wide.ok);
    EXPECT_EQ(levelNamesOnDisk(), (std::vector<std::string>{"零售", "批发"}));
    ASSERT_TRUE(partners::saveCustomerLevels(module(), {}).ok);
    EXPECT_TRUE(rows(levelPath()).empty());
    EXPECT_EQ(customersLevelAndDiscount().at("甲").first, "零售");
}

}  // namespace
}  // namespace partnerstest
