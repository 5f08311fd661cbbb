/*
 * Covers the in-memory side of operator rights: the catalogue text, the list of names and flags
 * built from it, the lookup of one right, and the "|" lists that hold operators and password
 * hashes. No table is opened. Names pair with flags, and operators with hashes, by index alone, so
 * the tests watch order, empty items and lists of unequal length.
 */
#include <gtest/gtest.h>

#include "app/core/main_context.h"
#include "app/core/operator_records.h"
#include "common/core/text_items.h"

namespace {

TEST(OperatorRights, CatalogueHasEightHeadingsAndThirtySevenItemsInOrder) {
    const auto c = app::rightsCatalogue(app::kFullCatalogueCode);
    const auto modules = common::splitItems(c.text, "*");
    ASSERT_EQ(modules.size(), 8u);
    ASSERT_EQ(c.headings, (std::vector<std::string>{"营业管理", "商品管理", "统计查询", "财务管理", "数据管理",
                                                    "往来管理", "人事工资", "核心权限"}));
    // The catalogue text parts modules with "*" and items with "|"; headings are kept apart from
    // it. The 37 items and 8 headings make the 45 names of the full list.
    const size_t itemCounts[8] = {6, 4, 9, 4, 4, 5, 2, 3};
    size_t total = 0;
    for (size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(common::splitItems(modules[k], "|").size(), itemCounts[k]) << c.headings[k];
        total += itemCounts[k];
    }
    EXPECT_EQ(total, 37u);
    EXPECT_EQ(common::splitItem(modules[0], 1, "|"), "商品销售");
    EXPECT_EQ(common::splitItem(modules[7], 3, "|"), "级别设置");
}

TEST(OperatorRights, FullListGivesHeadingsZeroAndItemsOne) {
    const auto list = app::buildRightsList(app::rightsCatalogue(app::kFullCatalogueCode), true);
    ASSERT_EQ(list.names.size(), 45u);
    ASSERT_EQ(list.flags.size(), 45u);
    // Searching backwards from position 0 can match just at the start, so this is a prefix test:
    // each heading comes directly before its own items.
    EXPECT_EQ(list.namesText().rfind("营业管理|商品销售|商品采购|", 0), 0u);
    EXPECT_EQ(list.flagsText().rfind("0|1|1|", 0), 0u);
    const auto headings = app::rightsCatalogue(app::kFullCatalogueCode).headings;
    for (size_t i = 0; i < list.names.size(); ++i) {
        const bool heading = std::find(headings.begin(), headings.end(), list.names[i]) != headings.end();
        EXPECT_EQ(list.flags[i], heading ? "0" : "1") << list.names[i];
    }
    const auto none = app::buildRightsList(app::rightsCatalogue(app::kFullCatalogueCode), false);
    EXPECT_EQ(none.flagsText().find('1'), std::string::npos);
}

// 商品销售 stands at indexes 1 and 3 with flags false and true, and index 1 wins. A name beyond the
// end of the flags counts as not granted.
TEST(OperatorRights, HasRightTakesTheFirstMatchingName) {
    app::MainContext ctx;
    ctx.rightNames = {"营业管理", "商品销售", "商品采购", "商品销售", "短"};
    ctx.rightFlags = {false, false, true, true};  // shorter than the names: "短" has no flag
    struct Case { std::string name; bool granted; };
    const Case cases[] = {
        {"商品采购", true},
        {"商品销售", false},  // the first entry decides, not the later granted one
        {"营业管理", false},
        {"不存在", false},
        {"短", false},
        {"商品", false},      // whole names only
    };
    for (const auto& c : cases) EXPECT_EQ(ctx.hasRight(c.name), c.granted) << c.name;
}

TEST(OperatorRecords, PipeListsAndPasswordHashes) {
    EXPECT_TRUE(app::splitPipeList("").empty());
    // The empty item must survive, or everything after it would pair with the wrong entry of the
    // parallel list.
    EXPECT_EQ(app::splitPipeList("a||b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(app::joinPipeList({"a", "", "b"}), "a||b");

    app::OperatorGroupRecord r;
    r.names = {"yyy", "amy"};
    r.passwordHashes = {app::hashOperatorPassword("903"), app::hashOperatorPassword("")};
    EXPECT_EQ(r.passwordHashes[0].find("903"), std::string::npos);  // never stored in the clear
    EXPECT_EQ(r.passwordHashes[0].find('|'), std::string::npos);    // safe inside a "|" list
    EXPECT_TRUE(app::checkOperatorPassword(r, 0, "903"));
    EXPECT_FALSE(app::checkOperatorPassword(r, 0, "904"));
    EXPECT_TRUE(app::checkOperatorPassword(r, 1, ""));
    // Index 2 is past both operators: it is refused even with the empty password, which is right
    // for index 1.
    EXPECT_FALSE(app::checkOperatorPassword(r, 2, ""));
}

}  // namespace
