// Moving goods between categories and repairing goods filed outside every leaf.

#include <gtest/gtest.h>

#include <set>

#include "catalogue_fixture.h"
#include "goods/core/goods_navigator_rules.h"
#include "goods/core/recategorise_rules.h"

namespace cataloguetest {
namespace {

// 服装 (男装, 女装), 鞋 and its look-alike sibling 鞋帽; goods 5 and 6 sit outside every leaf.
class RecategoriseRulesTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        addWarehouse(401, "总仓");
        const char* goods[][3] = {{"1", "衬衫", "服装\\男装"}, {"2", "西裤", "服装\\男装"}, {"3", "球鞋", "鞋"},
                                  {"4", "草帽", "鞋帽"},      {"5", "外套", "服装"},       {"6", "旧货", "旧类"}};
        for (const auto& g : goods)
            addGoods({{goods::kGoodsCode, g[0]}, {goods::kGoodsName, g[1]}, {goods::kGoodsCategory, g[2]}});
        openModule();
    }
    std::vector<std::string> stored() {
        std::vector<std::string> out;
        for (const auto& r : records(goodsPath())) out.push_back(r.at(goods::kGoodsCode) + "=" + r.at(goods::kGoodsCategory));
        return out;
    }
    goods::MoveResult move(const std::string& from, const std::string& to, const std::set<std::string>& ticked) {
        const goods::GoodsModuleState& st = module_.state;
        return goods::moveGoodsToCategory(module_.session, st.goodsWorkTablePath, st.goodsTablePath,
                                          goodsFolder() + "\\spkctz.edb", from, to, ticked);
    }
};

TEST_F(RecategoriseRulesTest, OnlyTickedGoodsOfTheCategoryMove) {
    const std::string before = bytes(goodsPath());
    EXPECT_EQ(move("鞋", "服装\\女装", {}), goods::MoveResult::NothingTicked);
    EXPECT_EQ(bytes(goodsPath()), before);
    // 4 is ticked but lives in the look-alike 鞋帽: it stays.
    EXPECT_EQ(move("鞋", "服装\\女装", {"3", "4"}), goods::MoveResult::Moved);
    EXPECT_EQ(stored(), (std::vector<std::string>{"1=服装\\男装", "2=服装\\男装", "4=鞋帽", "5=服装", "6=旧类",
                                                  "3=服装\\女装"}));
    EXPECT_EQ(records(goodsFolder() + "\\spkctz.edb").size(), 6u);  // the backup taken first
}

// The rows made while the work table is filled are the rows its records give, for a category
// with sub-categories, one without goods, and a fill over the previous category's listing.
TEST_F(RecategoriseRulesTest, RowsListedWhileFillingMatchTheWorkTable) {
    const goods::GoodsModuleState& st = module_.state;
    auto codes = [](const std::vector<goods::NavigatorRow>& rows) {
        std::vector<std::string> out;
        for (const auto& r : rows) out.push_back(r.texts[0] + "=" + r.texts[1]);
        return out;
    };
    for (const auto& [category, expected] :
         std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"服装", {"1=衬衫", "2=西裤", "5=外套"}}, {"鞋", {"3=球鞋"}}, {"空类", {}}}) {
        SCOPED_TRACE(category);
        std::vector<goods::NavigatorRow> listed(1);  // what was there before is replaced
        ASSERT_TRUE(goods::fillGoodsWorkTable(module_.session, st.goodsWorkTablePath, st.goodsTablePath, category,
                                              &listed));
        EXPECT_EQ(codes(listed), expected);
        EXPECT_EQ(codes(goods::navigatorRowsOf(module_.session, st.goodsWorkTablePath)), expected);
    }
}

TEST_F(RecategoriseRulesTest, RepairGivesTheListedGoodsTheTargetCategory) {
    const std::vector<std::string> leaves = {"服装\\男装", "服装\\女装", "鞋", "鞋帽"};
    std::vector<std::string> bad;
    for (const auto& g : goods::goodsWithBadCategory(module_.session, module_.state.goodsTablePath, leaves))
        bad.push_back(g.code);
    EXPECT_EQ(bad, (std::vector<std::string>{"5", "6"}));
    EXPECT_TRUE(goods::goodsWithBadCategory(module_.session, module_.state.goodsTablePath, {}).empty());

    const goods::RepairResult r =
        goods::repairGoodsCategories(module_.session, module_.state.goodsTablePath, {"5", "6", "missing"}, "鞋");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.changed, 2);
    EXPECT_EQ(stored()[4], "5=鞋");
    EXPECT_EQ(stored()[5], "6=鞋");
    EXPECT_EQ(goods::goodsTableCount(module_.session, module_.state.goodsTablePath), 6);
}

}  // namespace
}  // namespace cataloguetest
