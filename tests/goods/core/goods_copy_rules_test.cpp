// Copies of a template goods over real tables: the codes they may take, and a batch that is
// written whole or not at all.

#include <gtest/gtest.h>

#include "catalogue_fixture.h"
#include "common/core/table_def.h"
#include "goods/core/goods_copy_rules.h"
#include "runtime/data/text_helpers.h"

namespace cataloguetest {
namespace {

// 男装\衬衫 (code 2) and a top-level 衬衫 (code 3) holding the template 3101.
class GoodsCopyRulesTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        addWarehouse(401, "总仓");
        addCategory("男装", 1, 1);
        addCategory("衬衫", 2, 2);
        addCategory("衬衫", 1, 3);
        addGoods({{goods::kGoodsCode, "3101"}, {goods::kGoodsName, "白衬衫"}, {goods::kGoodsCategory, "衬衫"},
                  {goods::kGoodsFlags, "2|1|0|0|0|0|0|0"}, {goods::kGoodsHeader, "颜色&1"},
                  {goods::kGoodsTotalQuantity, "5!5&5!5"}});
        addGoods({{goods::kGoodsCode, "3102"}, {goods::kGoodsCategory, "男装\\衬衫"}});
        openModule();
        ASSERT_TRUE(goods::prepareGoodsCopy(module_, "3101", "男装\\衬衫", copy_).ok);
    }
    std::vector<std::string> codes() {
        std::vector<std::string> out;
        for (const auto& r : records(goodsPath())) out.push_back(r.at(goods::kGoodsCode));
        return out;
    }

    goods::PreparedCopy copy_;
};

TEST_F(GoodsCopyRulesTest, PreparationTakesTheWholePathsCodeAndBlanksTheMatrices) {
    EXPECT_EQ(copy_.categoryCode, "2");
    EXPECT_EQ(copy_.categoryCodes, std::vector<std::string>{"3102"});
    ASSERT_TRUE(goods::appendGoodsCopies(module_, copy_, {{"2101", "蓝衬衫", "lcs"}}, "男装\\衬衫").ok);
    const auto stored = records(goodsPath()).back();
    EXPECT_EQ(stored.at(goods::kGoodsName), "蓝衬衫");
    EXPECT_EQ(stored.at(goods::kGoodsShortcut), "lcs");
    EXPECT_EQ(stored.at(goods::kGoodsCategory), "男装\\衬衫");
    EXPECT_EQ(stored.at(goods::kGoodsTotalQuantity), "! &! ");
    EXPECT_EQ(stored.at(goods::kGoodsHeader), "颜色&1");
}

// Every code is checked before the first copy is written: a taken code, a code the batch repeats
// or one wider than the code field refuses the whole batch, and the table stays as it was.
TEST_F(GoodsCopyRulesTest, ABatchWithOneBadCodeWritesNothing) {
    const std::string code20 = std::string("编号") + std::string(16, '9');
    ASSERT_EQ(rt::gbkLength(code20), goods::kGoodsCodeWidth);
    struct Case {
        std::string third;
        std::string message;
    };
    const Case cases[] = {
        {"3101", "商品编号已存在，请修改编号"},
        {"2101", "商品编号已存在，请修改编号"},
        {"", "商品编号已存在，请修改编号"},
        {code20 + "9", common::tooWideMessage(goods::kGoodsCode, goods::kGoodsCodeWidth)},
    };
    const std::string before = bytes(goodsPath());
    for (const Case& c : cases) {
        const common::RuleResult r = goods::appendGoodsCopies(
            module_, copy_, {{"2101", "A衬衫", "a"}, {"2102", "B衬衫", "b"}, {c.third, "C衬衫", "c"}}, "男装\\衬衫");
        EXPECT_FALSE(r.ok) << c.third;
        EXPECT_EQ(r.message(), c.message) << c.third;
        EXPECT_EQ(bytes(goodsPath()), before) << c.third;
    }
    // At exactly the width the code is stored whole and the goods is found by it again.
    ASSERT_TRUE(goods::appendGoodsCopies(module_, copy_, {{"2101", "A衬衫", "a"}, {code20, "C衬衫", "c"}}, "男装\\衬衫").ok);
    EXPECT_EQ(codes(), (std::vector<std::string>{"3101", "3102", "2101", code20}));
    const auto found = goods::findCopySource(module_, code20);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->name, "C衬衫");
    EXPECT_TRUE(goods::goodsCodeTaken(module_, code20));
}

// A template whose colour was stored before the goods table refused "$" in it is not copied: the
// copies would carry the colour no bill can sell. The refusal names the field and the character.
TEST_F(GoodsCopyRulesTest, ACopyOfATemplateHoldingARefusedColourSaysWhyAndWritesNothing) {
    rt::declareTextCheck(goods::goodsTable().file, {});
    addGoods({{goods::kGoodsCode, "3103"}, {goods::kGoodsCategory, "衬衫"}, {goods::kGoodsFlags, "2|1|0|0|0|0|0|0"},
              {goods::kGoodsHeader, "张$三&1"}});
    common::defineTable(goods::goodsTable());
    goods::PreparedCopy copy;
    ASSERT_TRUE(goods::prepareGoodsCopy(module_, "3103", "男装\\衬衫", copy).ok);
    const std::string before = bytes(goodsPath());
    const common::RuleResult r = goods::appendGoodsCopies(module_, copy, {{"2101", "A衬衫", "a"}}, "男装\\衬衫");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message(), "填写有误：表头不能含“$”");
    EXPECT_EQ(bytes(goodsPath()), before);
}

TEST_F(GoodsCopyRulesTest, BatchCodesSkipEveryTakenCode) {
    EXPECT_EQ(goods::batchGoodsCodes(module_, "3100", 3), (std::vector<std::string>{"3100", "3103", "3104"}));
    EXPECT_EQ(goods::batchGoodsCodes(module_, "X", 2), (std::vector<std::string>{"X1", "X2"}));
}

}  // namespace
}  // namespace cataloguetest
