// The classifications of the customer quick query: level, permission and region.

#include <gtest/gtest.h>

#include "partners/core/customer_query.h"
#include "partners_fixture.h"

namespace partnerstest {
namespace {

using partners::CustomerClass;

// The three levels cover every state of a permission: 可, 否 and left empty. The customers are
// spread over them so that table order and level order give different lists.
class CustomerQueryTest : public PartnersFixture {
protected:
    void SetUp() override {
        PartnersFixture::SetUp();
        addLevel("金卡", "可", "0.8", "可");
        addLevel("普通", "否", "1", "否");
        addLevel("散客", "否", "1", "");
        addCustomer(withShortcut(customer("800001", "张三", "普通"), "zs", "华东"));
        addCustomer(withShortcut(customer("800003", "张少锋", "金卡"), "zsf", "华北"));
        addCustomer(withShortcut(customer("800004", "李四", "散客"), "ls", "华东"));
        addCustomer(withShortcut(customer("800005", "王五", "普通"), "张w", "华东"));
    }
    // Every customer gets points and a card password, so a listing can be checked both for what it
    // must show and for what it must leave out.
    partners::CustomerRecord withShortcut(partners::CustomerRecord c, const std::string& shortcut,
                                          const std::string& region) {
        c.shortcut = shortcut;
        c.region = region;
        c.points = 12;
        c.cardPassword = "secret";
        return c;
    }
    // Returns the names in record order, because the copy functions are tested for their order as
    // well as their choice.
    std::vector<std::string> workTableNames() {
        std::vector<std::string> names;
        for (const auto& r : records(module().state.queryWorkTablePath)) names.push_back(r.at(partners::kCustomerName));
        return names;
    }
};

TEST_F(CustomerQueryTest, APermissionSelectsTheCustomersOfTheLevelsThatGrantOrRefuseIt) {
    // An empty permission counts as refused, so 散客 is included. 李四 stands before 王五 in the
    // customer table but comes last here, since his level is handled after 普通.
    ASSERT_TRUE(partners::copyCustomersByPermission(module(), CustomerClass::Points, false));
    // Level by level in level order: 普通 (否), then 散客 (empty).
    EXPECT_EQ(workTableNames(), (std::vector<std::string>{"张三", "王五", "李四"}));
    // Each copy replaces the contents of the work table, so the three names from the call before
    // must be gone.
    ASSERT_TRUE(partners::copyCustomersByPermission(module(), CustomerClass::Points, true));
    EXPECT_EQ(workTableNames(), std::vector<std::string>{"张少锋"});
    ASSERT_TRUE(partners::copyCustomersByPermission(module(), CustomerClass::Credit, true));
    EXPECT_EQ(workTableNames(), std::vector<std::string>{"张少锋"});
    // No level grants 可否附加: the work table is emptied, whatever it held.
    ASSERT_TRUE(partners::copyCustomersByPermission(module(), CustomerClass::AddOn, true));
    EXPECT_TRUE(workTableNames().empty());
}

TEST_F(CustomerQueryTest, ALevelAndARegionListTheirCustomers) {
    ASSERT_TRUE(partners::copyCustomersOfLevel(module(), "普通"));
    EXPECT_EQ(workTableNames(), (std::vector<std::string>{"张三", "王五"}));

    const auto region = partners::customerRowsOfRegion(module(), "华东", nullptr);
    ASSERT_EQ(region.size(), 3u);
    // The region's customers keep table order, 张三, 李四, 王五, although their levels differ.
    EXPECT_EQ(region[0].at(1), "张三");
    EXPECT_EQ(region[1].at(1), "李四");
    EXPECT_EQ(region[0].at(7), "12");
    EXPECT_EQ(region[0].at(12), "");  // the card password is never listed
    EXPECT_TRUE(partners::customerRowsOfRegion(module(), "西北", nullptr).empty());
}

TEST_F(CustomerQueryTest, TheChoicesOfAClassification) {
    // The regions offered come from the region table, not from the customers' own records, so they
    // have to be added here. A permission such as FreeBill offers the two answers 可 and 否.
    addRegion(10001, "华东");
    addRegion(10002, "华北");
    EXPECT_EQ(partners::classValues(module(), CustomerClass::Region), (std::vector<std::string>{"华东", "华北"}));
    EXPECT_EQ(partners::classValues(module(), CustomerClass::Level), (std::vector<std::string>{"金卡", "普通", "散客"}));
    EXPECT_EQ(partners::classValues(module(), CustomerClass::FreeBill), (std::vector<std::string>{"可", "否"}));
}

}  // namespace
}  // namespace partnerstest
