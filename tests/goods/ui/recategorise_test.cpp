/*
 * Tests moving goods between categories and repairing goods whose category is not a leaf of the
 * tree. The left tree picks the source and fills the grid, ticks in the grid's column 2 pick the
 * goods, and the right tree names the target. Results are read back from the goods table rather
 * than the window, so a test sees what was really stored. The check and repair buttons work on the
 * same grid but fill it with misplaced goods instead of one category's.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include "goods/ui/goods_navigator_window.h"
#include "goods/ui/recategorise_window.h"
#include "goods_fixture.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/tree.h"
#include "support/ui_drive.h"
#include "support/ui_test.h"

namespace goodstest {
namespace {

// 服装 (男装, 女装), 鞋 and its look-alike sibling 鞋帽; goods 5 and 6 sit outside every leaf.
class RecategoriseTest : public GoodsFixture {
protected:
    // Both trees number the categories in the order added: 服装 0, 男装 1, 女装 2, 鞋 3, 鞋帽 4. The module
    // is opened last, once the warehouse, categories and goods are in its tables.
    void SetUp() override {
        GoodsFixture::SetUp();
        addWarehouse(401, "总仓");
        addCategory("服装", 1, 1);
        addCategory("男装", 2, 1);
        addCategory("女装", 2, 2);
        addCategory("鞋", 1, 2);
        addCategory("鞋帽", 1, 3);
        const char* goods[][3] = {{"1", "衬衫", "服装\\男装"}, {"2", "西裤", "服装\\男装"}, {"3", "球鞋", "鞋"},
                                  {"4", "草帽", "鞋帽"},      {"5", "外套", "服装"},       {"6", "旧货", "旧类"}};
        for (const auto& g : goods)
            addGoods({{goods::kGoodsCode, g[0]}, {goods::kGoodsName, g[1]}, {goods::kGoodsCategory, g[2]}});
        openModule();
        window_ = std::make_unique<goods::RecategoriseWindow>(module());
        left_ = rt::find<rt::Tree>(window_.get(), "左树型框");
        right_ = rt::find<rt::Tree>(window_.get(), "右树型框");
        grid_ = rt::find<rt::Grid>(window_.get(), "商品表格");
    }
    // Keeps the table's record order, so a comparison also notices records that were rewritten in
    // another place.
    std::vector<std::string> stored() {
        std::vector<std::string> out;
        for (const auto& r : records(goodsPath())) out.push_back(r.at(goods::kGoodsCode) + "=" + r.at(goods::kGoodsCategory));
        return out;
    }
    // Skips row 0, which holds the headings.
    std::vector<std::string> listed() {
        std::vector<std::string> out;
        for (int r = 1; r < grid_->rowCount(); ++r) out.push_back(grid_->text(r, 0));
        return out;
    }
    // Selecting an item in code does not fill the grid by itself, so the window's handler is
    // called as for a mouse click.
    void pickSource(int item) {
        left_->setCurrent(item);
        window_->loadCategoryGoods(rt::Tree::ByMouse);
    }
    void click(const char* name) { drive::click(rt::find<QPushButton>(window_.get(), name), Qt::LeftButton); }

    std::unique_ptr<goods::RecategoriseWindow> window_;
    rt::Tree* left_ = nullptr;
    rt::Tree* right_ = nullptr;
    rt::Grid* grid_ = nullptr;
};

TEST_F(RecategoriseTest, ListsTheCategoryAndBelowButNotLookAlikes) {
    pickSource(3);  // 鞋
    // 鞋帽 begins with the same character but is a sibling, so a plain prefix match on the category
    // would wrongly list goods 4 too.
    EXPECT_EQ(listed(), (std::vector<std::string>{"3"}));
    pickSource(0);  // 服装
    // Goods 5 is stored directly under 服装, which has sub-categories, and is still listed with the
    // goods of 男装.
    EXPECT_EQ(listed(), (std::vector<std::string>{"1", "2", "5"}));
}

TEST_F(RecategoriseTest, TickedGoodsMoveAfterABackup) {
    pickSource(0);
    // The list is 1, 2, 5, so rows 1 and 3 are goods 1 and 5; goods 2 stays unticked and must keep
    // its category.
    grid_->setChecked(1, 2, true);
    grid_->setChecked(3, 2, true);
    right_->setCurrent(2);  // 女装
    {
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "调整完成！");
        click("recategoriseButton");
    }
    const std::vector<std::string> after = stored();
    // The category's goods are appended again, so they now follow the others.
    EXPECT_EQ(after, (std::vector<std::string>{"3=鞋", "4=鞋帽", "6=旧类", "1=服装\\女装", "2=服装\\男装", "5=服装\\女装"}));
    // The backup holds all six goods, not just the ones that move.
    EXPECT_EQ(records(goodsFolder() + "\\spkctz.edb").size(), 6u);
    EXPECT_TRUE(window_->goodsChanged());
}

TEST_F(RecategoriseTest, WrongChoicesAndEmptyTicksChangeNothing) {
    struct Case {
        int source, target;
        bool tick;
        const char* message;
    };
    const Case cases[] = {
        {-1, 2, true, "没有选择现行分类"},
        {0, -1, true, "没有选择调整后的分类"},
        {0, 0, true, "请选择调整后的分类的最小层级"},
        {0, 2, false, "没有勾选要调整的商品"},
    };
    const std::vector<std::string> before = stored();
    for (const Case& c : cases) {
        // Loading the category again also clears the ticks of the case before, which the last case
        // relies on to find nothing ticked.
        if (c.source >= 0) pickSource(c.source);
        else left_->setCurrent(-1);
        // The first case has no source and so only the heading row, leaving nothing to tick.
        if (c.tick && grid_->rowCount() > 1) grid_->setChecked(1, 2, true);
        right_->setCurrent(c.target);
        rt::DialogScript script;
        script.answerMessage(rt::kOk, c.message);
        click("recategoriseButton");
        EXPECT_EQ(stored(), before) << c.message;
    }
    EXPECT_FALSE(window_->goodsChanged());
}

TEST_F(RecategoriseTest, CheckListsGoodsOutsideLeavesAndRepairFixesThem) {
    goods::GoodsNavigatorWindow navigator(module());
    // Replacing the window destroys the old one together with its trees and grid, so the pointers
    // used below are looked up again.
    window_ = std::make_unique<goods::RecategoriseWindow>(module(), &navigator);
    right_ = rt::find<rt::Tree>(window_.get(), "右树型框");
    grid_ = rt::find<rt::Grid>(window_.get(), "商品表格");
    navigator.categoryTree()->setCurrent(3);
    navigator.showCategoryGoods(1);
    rt::DialogScript script;
    // Goods 5 sits in 服装, which is not a leaf, and goods 6 in 旧类, which is not in the tree at all.
    script.answerMessage(rt::kOk, "共找到2条分类错误的商品");
    click("检查按钮");
    EXPECT_EQ(listed(), (std::vector<std::string>{"5", "6"}));
    // Ordinary moves are blocked while the grid shows the check's findings.
    EXPECT_FALSE(rt::find<QPushButton>(window_.get(), "recategoriseButton")->isEnabled());
    click("按钮2");
    right_->setCurrent(3);  // 鞋
    script.answerMessage(rt::kOk, "修复完成！");
    click("检查按钮1");
    EXPECT_EQ(stored()[4], "5=鞋");
    EXPECT_EQ(stored()[5], "6=鞋");
    script.answerMessage(rt::kOk, "没有错误");
    // The second check reads the repaired table: both goods are now in 鞋, a leaf, so none are left
    // to report.
    click("检查按钮");
    // Closing after the change leaves the navigator without a stale list.
    window_->finishClosing();
    EXPECT_EQ(navigator.categoryTree()->current(), -1);
    EXPECT_EQ(navigator.goodsGrid()->rowCount(), 2);
}

}  // namespace
}  // namespace goodstest
