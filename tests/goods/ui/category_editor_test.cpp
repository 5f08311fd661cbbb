/*
 * Drives the category editor window over a small shop and reads the category and goods tables back
 * to see what a save wrote. Edits go into the window's model first, and the tables are compared
 * after the save button or after a close that is answered with yes. Dialogs are answered by a
 * script, so each answer is queued before the call or click that raises its dialog. The category
 * tree and the goods' category paths are checked together, because a changed title, a new child or
 * a deletion has to move or remove the goods that sit under that path.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include "common/ui/kit_facade.h"
#include "goods/ui/category_editor_window.h"
#include "goods_fixture.h"
#include "runtime/data/file_ops.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/tree.h"
#include "support/kit_test.h"
#include "support/ui_drive.h"
#include "support/ui_test.h"

namespace goodstest {
namespace {

using goods::CategoryEditorModel;

// A (code 1) with child B, and the sibling AB whose title merely begins with A's.
class CategoryEditorTest : public GoodsFixture {
protected:
    // The rows go in before the module opens. Goods 1004 lies in A\B\C although the tree has no
    // node C, so the tests also see what happens to goods whose path runs deeper than the tree.
    void SetUp() override {
        GoodsFixture::SetUp();
        addWarehouse(401, "总仓");
        addCategory("A", 1, 1);
        addCategory("B", 2, 1);
        addCategory("AB", 1, 2);
        const char* goods[][2] = {{"1001", "A"}, {"1002", "A\\B"}, {"1003", "AB"}, {"1004", "A\\B\\C"}};
        for (const auto& g : goods) addGoods({{goods::kGoodsCode, g[0]}, {goods::kGoodsCategory, g[1]}});
        openModule();
    }

    // Gives "code=path" in table order, so the tests can index it: entry 0 is goods 1001 and entry
    // 2 is 1003, as long as none was deleted.
    std::vector<std::string> savedCategories() {
        std::vector<std::string> out;
        for (const auto& r : records(goodsPath())) out.push_back(r.at(goods::kGoodsCode) + "=" + r.at(goods::kGoodsCategory));
        return out;
    }
    // Gives "title/level/code" in table order. A child's row follows its parent's, so order and
    // level together fix the tree's shape: A/1/1, B/2/1, AB/1/2 puts B under A and AB beside A.
    std::vector<std::string> savedTitles() {
        std::vector<std::string> out;
        for (const auto& r : records(goodsFolder() + "\\spxl.edb"))
            out.push_back(r.at(common::kTreeTitle) + "/" + r.at(common::kTreeLevel) + "/" + r.at(goods::kCategoryCode));
        return out;
    }
    // A missing button ends this helper only, not the test that called it, so later expectations
    // may fail as well; the first failure names the button.
    void click(QWidget* w, const char* name) {
        auto* b = rt::find<QPushButton>(w, name);
        ASSERT_NE(b, nullptr) << name;
        drive::click(b, Qt::LeftButton);
    }
    // The item counts the tree's rows from the top with children included: 0 is A, 1 is A\B and 2
    // is AB.
    void select(goods::CategoryEditorWindow& w, int item) { rt::find<rt::Tree>(&w, "分类设置框")->setCurrent(item); }
};

// The frameless window says what it is on itself: its heading is drawn across the top, whole.
TEST_F(CategoryEditorTest, TheWindowDrawsItsHeading) {
    goods::CategoryEditorWindow w(module());
    common::KitSurface* kit = kittest::surfaceOf(&w, "categoryEditorTitle");
    ASSERT_NE(kit, nullptr);
    const int title = kittest::itemId(&w, "categoryEditorTitle");
    EXPECT_EQ(kit->caption(title), "商品分类");
    EXPECT_TRUE(kit->visible(title));
    EXPECT_EQ(kit->rect(title), (common::ItemRect{0, 32, w.width(), 32}));
    const auto fit = kit->captionFit(title);
    // The fit is optional and is dereferenced next, so the test has to stop here when there is
    // none.
    ASSERT_TRUE(fit.has_value());
    EXPECT_TRUE(fit->fits()) << fit->needWidth << " in " << fit->roomWidth;
}

// Goods are moved by whole path steps: A becomes X, and A\B\C becomes X\B\C even though C is no
// node, while AB stays because it only shares the first letter. The renamed node keeps its level
// and code, X/1/1.
TEST_F(CategoryEditorTest, RenameMovesGoodsOfTheCategoryAndBelowOnly) {
    goods::CategoryEditorWindow w(module());
    select(w, 0);
    {
        rt::DialogScript script;
        // The input prompt carries the present title of the selected category, here A.
        script.answerInput("X", "要添加的名称是：A");
        script.answerMessage(rt::kOk, "完成");
        w.addOrRenameCategory(goods::CategoryEditorWindow::kEditRename);
        click(&w, "保存");
    }
    EXPECT_EQ(savedCategories(), (std::vector<std::string>{"1001=X", "1002=X\\B", "1003=AB", "1004=X\\B\\C"}));
    EXPECT_EQ(savedTitles(), (std::vector<std::string>{"X/1/1", "B/2/1", "AB/1/2"}));
    EXPECT_TRUE(rt::exists("spk\\spfl.dat"));
}

TEST_F(CategoryEditorTest, RefusedTitlesChangeNothing) {
    struct Case {
        int kind;
        const char* name;
        const char* message;
    };
    // Each title is tried with A selected, so adding B under it meets the child B that is already
    // there. A backslash separates the steps of a category path, so a title may not hold one. The
    // limit counts bytes, not characters: forty digits and X make 41, and the last title has only
    // 39 characters, but its two Chinese ones take at least two bytes each, which with 37 digits
    // is 41 or more.
    const Case cases[] = {
        {goods::CategoryEditorWindow::kEditRename, "A", "名称重复！"},  // its own title counts among the siblings
        {goods::CategoryEditorWindow::kEditRename, "AB", "名称重复！"},
        {goods::CategoryEditorWindow::kEditRename, "", "分类名称不能为空"},
        {goods::CategoryEditorWindow::kEditAddBeside, "X\\Y", "分类名称不能含有“\\”"},
        {goods::CategoryEditorWindow::kEditAddUnder, "B", "名称重复！"},
        // One byte wider than the title field: it would be stored cut.
        {goods::CategoryEditorWindow::kEditAddUnder, "0123456789012345678901234567890123456789X", "分类名称最长40个字节"},
        {goods::CategoryEditorWindow::kEditRename, "衬衫0123456789012345678901234567890123456", "分类名称最长40个字节"},
    };
    for (const Case& c : cases) {
        // A fresh window for each case keeps one refusal from hiding a change left by another.
        goods::CategoryEditorWindow w(module());
        select(w, 0);
        rt::DialogScript script;
        script.answerInput(c.name);
        script.answerMessage(rt::kOk, c.message);
        w.addOrRenameCategory(c.kind);
        EXPECT_EQ(w.model().nodes.size(), 3u) << c.name;
        EXPECT_EQ(w.model().nodes[0].title, "A");
        EXPECT_FALSE(w.model().changed) << c.name;
    }
}

// Goods move down when their category gets its first child: 1003 goes from AB to AB\衬衫, then to
// AB\衬衫\裤. The later 帽 is AB's second child and leaves them where they are. Codes count among
// siblings, so 衬衫 is 1 under AB although B is 1 under A, and 帽 is 2.
TEST_F(CategoryEditorTest, FirstChildTakesTheGoodsAndGetsTheNextCode) {
    goods::CategoryEditorWindow w(module());
    select(w, 2);  // AB
    // The title is passed in here, so no input dialog is scripted.
    w.addOrRenameCategory(goods::CategoryEditorWindow::kEditAddUnder, "衬衫");
    w.addOrRenameCategory(goods::CategoryEditorWindow::kEditAddUnder, "裤");  // the new child is selected now: 裤 goes under 衬衫
    select(w, 2);
    w.addOrRenameCategory(goods::CategoryEditorWindow::kEditAddUnder, "帽");
    {
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "完成");
        click(&w, "保存");
    }
    EXPECT_EQ(savedCategories()[2], "1003=AB\\衬衫\\裤");
    EXPECT_EQ(savedTitles(), (std::vector<std::string>{"A/1/1", "B/2/1", "AB/1/2", "衬衫/2/1", "裤/3/1", "帽/2/2"}));
}

TEST_F(CategoryEditorTest, DeletingALowerCategoryMovesItsGoodsToTheParent) {
    goods::CategoryEditorWindow w(module());
    select(w, 1);  // A\B
    // No question is scripted for a lower category, unlike a top one. Its goods are kept: 1002
    // moves from A\B to A, and 1004 in A\B\C also ends in A, losing both steps.
    click(&w, "删除");
    {
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "完成");
        click(&w, "保存");
    }
    EXPECT_EQ(savedCategories(), (std::vector<std::string>{"1001=A", "1002=A", "1003=AB", "1004=A"}));
    EXPECT_EQ(savedTitles(), (std::vector<std::string>{"A/1/1", "AB/1/2"}));
}

TEST_F(CategoryEditorTest, DeletingATopCategoryAsksAndDeletesOnlyItsGoods) {
    // No comes first, since it must leave the shop untouched for the yes that follows. Yes, once
    // saved, removes A with its child B and the goods 1001, 1002 and 1004; 1003 in AB remains.
    for (int answer : {rt::kNo, rt::kYes}) {
        goods::CategoryEditorWindow w(module());
        select(w, 0);
        rt::DialogScript script;
        script.answerMessage(answer, "分类中有商品");
        click(&w, "删除");
        if (answer == rt::kNo) {
            EXPECT_FALSE(w.model().changed);
            EXPECT_EQ(w.model().nodes.size(), 3u);
            // The refused deletion has nothing to save, so neither the answer for "完成" nor the
            // save click is due.
            continue;
        }
        script.answerMessage(rt::kOk, "完成");
        click(&w, "保存");
    }
    EXPECT_EQ(savedCategories(), (std::vector<std::string>{"1003=AB"}));
    EXPECT_EQ(savedTitles(), (std::vector<std::string>{"AB/1/2"}));
}

TEST_F(CategoryEditorTest, ClosingWithChangesAsksAndSavesTreeAndGoodsTogether) {
    struct Case {
        int answer;
        bool closed;
        bool written;
    };
    // The cases share one shop, so the order counts: cancel and no expect A still in the tables,
    // and yes, which writes X, has to come last. Cancel also keeps the window open.
    for (const Case c : {Case{rt::kCancel, false, false}, Case{rt::kNo, true, false}, Case{rt::kYes, true, true}}) {
        auto* w = new goods::CategoryEditorWindow(module());
        w->show();
        select(*w, 0);
        rt::DialogScript script;
        script.answerInput("X");
        w->addOrRenameCategory(goods::CategoryEditorWindow::kEditRename);
        script.answerMessage(c.answer, "是否保存");
        EXPECT_EQ(w->close(), c.closed);
        EXPECT_EQ(savedCategories()[0], c.written ? "1001=X" : "1001=A");
        EXPECT_EQ(savedTitles()[0], c.written ? "X/1/1" : "A/1/1");
        // Deleted by hand, which also ends the window that cancel kept open.
        delete w;
    }
}

TEST_F(CategoryEditorTest, ClearingBacksUpTheGoodsFirst) {
    goods::CategoryEditorWindow w(module());
    rt::DialogScript script;
    script.answerMessage(rt::kCancel, "确认要清空吗");
    click(&w, "清空重填");
    EXPECT_FALSE(w.model().changed);
    // The same window goes on after the cancelled attempt, so the confirmation is asked anew for
    // the second click.
    script.answerMessage(rt::kOk, "确认要清空吗");
    click(&w, "清空重填");
    script.answerMessage(rt::kOk, "完成");
    click(&w, "保存");
    EXPECT_TRUE(savedCategories().empty());
    EXPECT_TRUE(savedTitles().empty());
    // The goods table is empty by now, so the four goods in this copy must have been taken before
    // the clearing reached it.
    EXPECT_EQ(records(goodsFolder() + "\\spkcqk.edb").size(), 4u);
}

TEST_F(CategoryEditorTest, CodeTablePrintsTheSavedTree) {
    goods::CategoryEditorWindow w(module());
    select(w, 2);
    w.addOrRenameCategory(goods::CategoryEditorWindow::kEditAddBeside, "未保存");
    click(&w, "打印编号");
    auto* grid = rt::find<rt::Grid>(&w, "高级表格1");
    // One heading row and the three saved categories; the unsaved one added beside AB would make
    // five. The check also guards the cell reads below.
    ASSERT_EQ(grid->rowCount(), 4);
    // A has a child and shows no code, while B and AB, which have none, show theirs.
    const std::vector<std::vector<std::string>> expected = {{"分类名称", "分类编号"}, {"A", ""}, {"B", "1"}, {"AB", "2"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c) EXPECT_EQ(grid->text(r, c), expected[r][c]) << r << "," << c;
}

}  // namespace
}  // namespace goodstest
