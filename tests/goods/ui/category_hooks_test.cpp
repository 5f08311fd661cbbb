/*
 * Checks that the goods navigator opens the category editor and the recategorise window, and that
 * it shows the right state once they close. A hook registered under the window's class name plays
 * the user's part while the modal window is up: it edits, answers the dialogs and closes the
 * window, after which the navigator's button call returns and the test looks at the navigator and
 * the tables. The hook has to be registered before the button runs.
 */
#include <gtest/gtest.h>

#include "goods/ui/category_editor_window.h"
#include "goods/ui/goods_navigator_window.h"
#include "goods/ui/recategorise_window.h"
#include "goods_fixture.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/tree.h"
#include "support/ui_test.h"

namespace goodstest {
namespace {

class CategoryHooksTest : public GoodsFixture {
protected:
    void SetUp() override {
        GoodsFixture::SetUp();
        addWarehouse(401, "总仓");
        addCategory("服装", 1, 1);
        // The category 旧类 is missing from the tree, which makes this the one wrongly filed goods
        // that the recategorise test finds and repairs.
        addGoods({{goods::kGoodsCode, "1"}, {goods::kGoodsCategory, "旧类"}});
        openModule();
    }
};

TEST_F(CategoryHooksTest, NavigatorOpensTheCategoryEditorAndShowsWhatItSaved) {
    goods::GoodsNavigatorWindow navigator(module());
    bool opened = false;
    rt::onModalShown("CategoryEditorWindow", [&](QWidget* w) {
        opened = true;
        // The hook receives a plain widget; the class name it was registered under is what makes
        // the cast valid.
        auto* editor = static_cast<goods::CategoryEditorWindow*>(w);
        editor->addOrRenameCategory(goods::CategoryEditorWindow::kEditAddBeside, "鞋");
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "完成");
        editor->runCategoryCommand(goods::CategoryEditorWindow::kSave);
        // The window is modal, so it must be closed here for the navigator's button call to
        // return.
        editor->close();
    });
    navigator.runButton(goods::GoodsNavigatorWindow::kCategories);
    EXPECT_TRUE(opened);
    // 服装 from the set-up and the new 鞋 after it, without the navigator being reopened.
    ASSERT_EQ(navigator.categoryTree()->itemCount(), 2);
    EXPECT_EQ(navigator.categoryTree()->title(1), "鞋");
}

TEST_F(CategoryHooksTest, AnEmptiedCatalogueLeavesTheNavigatorWithoutCategories) {
    goods::GoodsNavigatorWindow navigator(module());
    const int hook = rt::onModalShown("CategoryEditorWindow", [&](QWidget* w) {
        auto* editor = static_cast<goods::CategoryEditorWindow*>(w);
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "确认要清空吗");
        editor->runCategoryCommand(goods::CategoryEditorWindow::kClearAll);
        script.answerMessage(rt::kOk, "完成");
        editor->runCategoryCommand(goods::CategoryEditorWindow::kSave);
        editor->close();
    });
    // Pins down that one category was shown before the button runs, so the zero afterwards is the
    // editor's doing.
    ASSERT_EQ(navigator.categoryTree()->itemCount(), 1);
    navigator.runButton(goods::GoodsNavigatorWindow::kCategories);
    rt::removeModalHook(hook);
    EXPECT_EQ(navigator.categoryTree()->itemCount(), 0);
    // Clearing takes the goods away with the tree, including this one, whose category was never in
    // it.
    EXPECT_TRUE(records(goodsPath()).empty());
}

TEST_F(CategoryHooksTest, NavigatorOpensTheRecategoriseWindowAndDropsItsStaleListAfterARepair) {
    goods::GoodsNavigatorWindow navigator(module());
    // A category is chosen and its goods listed before the repair, so there is a selection that
    // can go stale.
    navigator.categoryTree()->setCurrent(0);
    navigator.showCategoryGoods(1);
    bool opened = false;
    rt::onModalShown("RecategoriseWindow", [&](QWidget* w) {
        opened = true;
        auto* window = static_cast<goods::RecategoriseWindow*>(w);
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "共找到1条分类错误的商品");
        // The steps build on each other: the check finds the wrongly filed goods, the ticks choose
        // among them, the right-hand tree names the new category, and the repair then moves what
        // is ticked.
        window->checkCategoryErrors();
        window->setAllChecks(true);
        rt::find<rt::Tree>(w, "右树型框")->setCurrent(0);
        script.answerMessage(rt::kOk, "修复完成！");
        window->repairCategoryErrors();
        window->close();
    });
    navigator.runButton(goods::GoodsNavigatorWindow::kRecategorise);
    EXPECT_TRUE(opened);
    EXPECT_EQ(records(goodsPath())[0].at(goods::kGoodsCategory), "服装");
    // The repair moved goods between categories, so the navigator gives up its selection rather
    // than keep a list made before it.
    EXPECT_EQ(navigator.categoryTree()->current(), -1);
    EXPECT_EQ(navigator.goodsGrid()->rowCount(), 2);
}

}  // namespace
}  // namespace goodstest
