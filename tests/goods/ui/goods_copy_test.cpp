/*
 * Checks copying a goods' settings into a category, once per ticked brand, and handing a chosen
 * parameter value's description to a caller. The lookup and preparation rules are called directly,
 * while the batch copy and the detail mode go through the copy window. The two batch tests share
 * one helper and differ only in the goods present beforehand and the codes they expect. The set-up
 * leaves the module closed, so a test can still add goods before it opens it.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "common/core/tree_table.h"
#include "common/ui/show_result.h"
#include "goods/core/goods_copy_rules.h"
#include "goods/ui/goods_copy_window.h"
#include "goods/ui/goods_navigator_window.h"
#include "goods/core/goods_records.h"
#include "goods_fixture.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/tree.h"
#include "support/ui_drive.h"
#include "support/ui_test.h"

namespace goodstest {
namespace {

// 男装\衬衫 (code 2) and a top-level 衬衫 (code 3) holding goods 3101 to 3103; 3101 has 颜色 and 尺码.
class GoodsCopyTest : public GoodsFixture {
protected:
    void SetUp() override {
        GoodsFixture::SetUp();
        addWarehouse(401, "总仓");
        addCategory("男装", 1, 1);
        addCategory("衬衫", 2, 2);
        addCategory("衬衫", 1, 3);
        addCategory("鞋", 1, 4);
        // Rows are parted by & and cells by !, with totals in the last row and column: in
        // 1!2!3&4!5!9&5!7!12, 1+2 gives 3, 4+5 gives 9, and the columns add to 5, 7 and 12.
        addGoods({{goods::kGoodsCode, "3101"}, {goods::kGoodsName, "白衬衫"}, {goods::kGoodsCategory, "衬衫"},
                  {goods::kGoodsFlags, "2|1|0|1|0|0|0|0"}, {goods::kGoodsHeader, "颜色!尺码&1!2"},
                  {goods::kGoodsContent, "红!蓝! &S!M! &!! "}, {goods::kGoodsUnits, "件"},
                  {goods::kGoodsTotalQuantity, "1!2!3&4!5!9&5!7!12"}, {goods::kGoodsPrice, "9!9!0&9!9!0&0!0!0"},
                  {goods::kGoodsBarcode, "a!b! &c!d! &!! "}, {"K401数量", "1!2!3&4!5!9&5!7!12"}});
        addGoods({{goods::kGoodsCode, "3102"}, {goods::kGoodsCategory, "衬衫"}});
        addGoods({{goods::kGoodsCode, "3103"}, {goods::kGoodsCategory, "衬衫"}});
        // The brands get a table of their own, which is closed again before a test opens the
        // module.
        const std::string flsz = goodsFolder() + "\\flsz.edb";
        ASSERT_TRUE(fx_.open(flsz, password_));
        for (const char* brand : {"A", "B", "C"}) ASSERT_TRUE(fx_.append(common::treeRowValues({brand, 0, 2, 0, 0, 1})));
        fx_.close(flsz);
    }
    void copyPerBrandAndCheck(const std::vector<std::string>& codes);
    // Goods sharing a code would fall into one entry here, so a map smaller than the table reveals
    // a duplicate.
    std::map<std::string, Fields> goodsByCode() {
        std::map<std::string, Fields> out;
        for (const auto& r : records(goodsPath())) out[r.at(goods::kGoodsCode)] = r;
        return out;
    }
};

TEST_F(GoodsCopyTest, CategoryIsFoundByItsWholePath) {
    openModule();
    rt::TableSession& s = moduleSession();
    const std::string table = moduleState().categoryTablePath;
    // Two categories are titled 衬衫; the bare title means the top-level one, not the one under 男装.
    EXPECT_EQ(goods::categoryCodeOfPath(s, table, "衬衫"), "3");
    EXPECT_EQ(goods::categoryCodeOfPath(s, table, "男装\\衬衫"), "2");
    // A known last step is not enough: without the parent 女装 there is no match.
    EXPECT_EQ(goods::categoryCodeOfPath(s, table, "女装\\衬衫"), std::nullopt);
}

TEST_F(GoodsCopyTest, PreparationRefusesWhatCannotBeCopied) {
    openModule();
    struct Case {
        const char* source;
        const char* target;
        const char* message;
    };
    const Case cases[] = {{"3101", "", "本条商品设置不完整，请修改设置后再导入"},
                          {"3101", "女装\\衬衫", "商品分类不正确，请修改分类"},
                          {"*", "衬衫", "商品不存在！"}};
    // An empty target, a path that is not in the tree and an unknown source goods each fail with
    // their own message.
    for (const Case& c : cases) {
        rt::DialogScript script;
        script.answerMessage(rt::kOk, c.message);
        goods::PreparedCopy copy;
        EXPECT_FALSE(common::showResult(goods::prepareGoodsCopy(module(), c.source, c.target, copy)))
            << c.message;
    }
    // Only the three goods of the set-up remain, so a refused preparation has added nothing.
    EXPECT_EQ(records(goodsPath()).size(), 3u);
}

// "开始导入" with brands A and B ticked (C not); codes follow on from the category's next code and
// skip any code the goods table holds anywhere.
void GoodsCopyTest::copyPerBrandAndCheck(const std::vector<std::string>& codes) {
    // Opened here rather than in the set-up, after the calling test has added its own goods.
    openModule();
    goods::GoodsNavigatorWindow navigator(module());
    navigator.categoryTree()->setCurrent(2);  // the top-level 衬衫
    navigator.showCategoryGoods(1);
    goods::GoodsCopyWindow w(module(), nullptr, &navigator, goods::GoodsCopyWindow::kCopyMode);
    rt::find<QLineEdit>(&w, "编号查找框")->setText("3101");
    drive::click(rt::find<QPushButton>(&w, "按钮1"), Qt::LeftButton);
    drive::click(rt::find<QPushButton>(&w, "按钮3"), Qt::LeftButton);
    auto* brands = rt::find<rt::CheckedListBox>(&w, "品牌框");
    // The test fills the brand box itself, so positions 0 and 1 are A and B.
    for (const char* b : {"A", "B", "C"}) brands->add(b);
    brands->setChecked(0, true);
    brands->setChecked(1, true);
    drive::click(rt::find<QPushButton>(&w, "按钮5"), Qt::LeftButton);

    auto all = goodsByCode();
    // Stops before the lookups below, because indexing the map with a missing code would add an
    // empty goods and upset the count compared at the end.
    ASSERT_TRUE(all.count(codes[0]) && all.count(codes[1]));
    const Fields& a = all[codes[0]];
    // The name is the brand followed by the category's title; the source's own name, 白衬衫, is not
    // carried over.
    EXPECT_EQ(a.at(goods::kGoodsName), "A衬衫");
    EXPECT_EQ(all[codes[1]].at(goods::kGoodsName), "B衬衫");
    EXPECT_EQ(a.at(goods::kGoodsCategory), "衬衫");
    EXPECT_EQ(a.at(goods::kGoodsShortcut), goods::pinyinInitials("A衬衫"));
    // Settings come along; stock, prices and barcodes start blank in the goods' shape.
    EXPECT_EQ(a.at(goods::kGoodsHeader), "颜色!尺码&1!2");
    EXPECT_EQ(a.at(goods::kGoodsContent), "红!蓝! &S!M! &!! ");
    EXPECT_EQ(a.at(goods::kGoodsUnits), "件");
    EXPECT_EQ(a.at(goods::kGoodsFlags), "2|1|0|1|0|0|0|0");
    // The source's three by three cells stay as separators: each row becomes two empty cells and
    // one holding a space.
    EXPECT_EQ(a.at(goods::kGoodsTotalQuantity), "!! &!! &!! ");
    EXPECT_EQ(a.at(goods::kGoodsTotalAmount), "!! &!! &!! ");
    // The price is the exception: it is wholly empty and keeps no separators, though the source
    // has prices.
    EXPECT_EQ(a.at(goods::kGoodsPrice), "");
    EXPECT_EQ(a.at(goods::kGoodsBarcode), "!! &!! &!! ");
    EXPECT_EQ(a.at("K401数量"), "!! &!! &!! ");
    // The source was given no amount for this warehouse, so the blank shape cannot have come from
    // that field.
    EXPECT_EQ(a.at("K401金额"), "!! &!! &!! ");
    EXPECT_EQ(all.size(), records(goodsPath()).size());  // no code twice
    // The navigator shows the new goods.
    EXPECT_EQ(navigator.goodsGrid()->text(navigator.goodsGrid()->rowCount() - 1, 0), codes[1]);
}

TEST_F(GoodsCopyTest, DetailModeHandsOverTheChosenValuesDescription) {
    // The descriptions stand in the same cells as the values: 红 goes with 红色款, S with 小号 and M
    // with 中号.
    addGoods({{goods::kGoodsCode, "3201"}, {goods::kGoodsCategory, "鞋"}, {goods::kGoodsFlags, "2|0|0|0|1|0|0|0"},
              {goods::kGoodsHeader, "颜色!尺码&1!2"}, {goods::kGoodsContent, "红!蓝! &S!M! &!! "},
              {goods::kGoodsPicture, "红色款!蓝色款! &小号!中号! &!! "}});
    openModule();
    std::vector<std::pair<int, std::string>> handed;
    // There is no navigator in this mode; the target 2 given here comes back unchanged with the
    // text.
    goods::GoodsCopyWindow w(module(), nullptr, nullptr, goods::GoodsCopyWindow::kDetailMode, 2,
                             [&](int target, const std::string& text) { handed.emplace_back(target, text); });
    rt::find<QLineEdit>(&w, "编号查找框")->setText("3201");
    drive::click(rt::find<QPushButton>(&w, "按钮1"), Qt::LeftButton);
    auto* param1 = rt::find<rt::ComboBox>(&w, "组合框1");
    auto* param2 = rt::find<rt::ComboBox>(&w, "组合框2");
    EXPECT_EQ(param1->items(), (std::vector<std::string>{"颜色", "尺码"}));
    // Nothing chosen in the value box: the import does nothing.
    w.importDetailIntoSheet();
    EXPECT_TRUE(handed.empty());
    param1->setCurrent(1);
    // The test calls the handler itself after setting the box, and the value box then offers the
    // second row of the content, S, M and the blank last cell.
    w.onParam1Chosen();
    EXPECT_EQ(param2->items(), (std::vector<std::string>{"S", "M", " "}));
    param2->setCurrent(1);
    w.importDetailIntoSheet();
    ASSERT_EQ(handed.size(), 1u);
    // Row 1 for 尺码 and cell 1 for M lead to 中号 among the descriptions.
    EXPECT_EQ(handed[0], (std::pair<int, std::string>{2, "中号"}));
}

// The category holds 3101 to 3103, so brand A gets 3104 and brand B 3105.
TEST_F(GoodsCopyTest, BatchCopiesOnePerBrand) { copyPerBrandAndCheck({"3104", "3105"}); }

TEST_F(GoodsCopyTest, BatchCodesSkipCodesOfOtherCategories) {
    // Category full numbers can coincide ((3, 105) and (31, 05)); the goods code must not.
    addGoods({{goods::kGoodsCode, "3105"}, {goods::kGoodsCategory, "鞋"}});
    // 3105 belongs to a goods in 鞋, outside the target category, yet it is passed over: A still
    // gets 3104 and B moves on to 3106.
    copyPerBrandAndCheck({"3104", "3106"});
}

}  // namespace
}  // namespace goodstest
