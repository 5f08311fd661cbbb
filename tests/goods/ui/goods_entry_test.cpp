/*
 * Drives the goods navigator window and the editor it opens over a freshly seeded goods folder,
 * then compares the grid, the dialogs shown and the stored rows. A test usually picks a category,
 * puts the grid cursor on a goods, and opens the editor through a navigator button; a dialog
 * script has to exist before the action that raises its messages. Edits are checked in the goods
 * table, the work table lsk\lssjk.edb and the commission table, since a save, change or delete
 * touches all three. Process-wide slots for the editor runner, the stock windows and the held
 * bills are swapped during setup and put back at teardown. The second fixture builds on the first
 * to record what reaches the stock windows.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "goods/ui/goods_edit_window.h"
#include "goods/ui/goods_module.h"
#include "goods/core/goods_navigator_rules.h"
#include "runtime/data/text_helpers.h"
#include "goods/ui/goods_navigator_window.h"
#include "common/ui/column_widths.h"
#include "common/ui/shared_dialogs.h"
#include "goods_fixture.h"
#include "runtime/data/ini_file.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/print_sink.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/tree.h"
#include "common/core/tree_table.h"
#include "support/unsaved_close.h"
#include "support/ui_drive.h"

namespace goodstest {
namespace {

using namespace goods;

// Tree items in order: 0 服装, 1 男士服装, 2 男士服装2, 3 女士服装, 4 鞋, 5 鞋帽.
enum Item { kClothes = 0, kMen = 1, kMen2 = 2, kWomen = 3, kShoes = 4, kShoesHats = 5 };

// Shared fixture: five goods over six categories, commission rows for two of them, and a navigator
// already built over the open module. Several tests rely on these totals (5 goods, 2 commission
// rows) to prove that a refused action wrote nothing, so adding a seed row means updating those
// counts.
class GoodsEntryTest : public GoodsFixture {
protected:
    // The order matters. Tables are filled before openModule, and the slots are replaced before
    // the navigator exists, so nothing it or its editor does can reach the real runner or stock
    // windows.
    void SetUp() override {
        GoodsFixture::SetUp();
        addWarehouse(401, "总库");
        // Arguments are title, level and the code within that level. The navigator joins the codes
        // down the path: 服装 has 1 and 女士服装 has 4, giving "14", and the first automatic goods code
        // there is 14101. Reordering these calls also shifts the tree indexes in Item.
        addCategory("服装", 1, 1);
        addCategory("男士服装", 2, 2);
        addCategory("男士服装2", 2, 3);
        addCategory("女士服装", 2, 4);
        addCategory("鞋", 1, 2);
        addCategory("鞋帽", 1, 3);
        // The goods with two units and two parameters. It has no quantity in warehouse 401, so
        // deleting it raises no stock question, which keeps the dialogs of the held-bill test down
        // to the confirmation and the bill question.
        addGoods({{kGoodsCategory, "服装\\男士服装"}, {kGoodsCode, "12101"}, {kGoodsName, "衬衫"},
                  {kGoodsFlags, "2|1|0|0|0|1|1|0"}, {kGoodsUnits, "件!1&箱!12"}, {kGoodsHeader, "红!蓝&1!2"}});
        // The quantity 6 in warehouse 401 is what makes a delete of this goods ask a second time.
        // Its unit is stored without a factor, unlike those of 12101, and the close test has to
        // allow for that.
        addGoods({{kGoodsCategory, "服装\\男士服装"}, {kGoodsCode, "12102"}, {kGoodsName, "西装"},
                  {kGoodsFlags, "0|0|0|0|0|0|0|0"}, {kGoodsUnits, "套"}, {"K401数量", "6"}});
        // The remaining goods sit in categories whose titles extend another title (男士服装2, 鞋帽), so
        // a filter that matched only the beginning of the path would list them wrongly. 14102 also
        // occupies a code that automatic numbering for 女士服装 would otherwise reach.
        addGoods({{kGoodsCategory, "服装\\男士服装2"}, {kGoodsCode, "13101"}, {kGoodsName, "夹克"}});
        addGoods({{kGoodsCategory, "鞋"}, {kGoodsCode, "14102"}, {kGoodsName, "凉鞋"}});
        addGoods({{kGoodsCategory, "鞋帽"}, {kGoodsCode, "3101"}, {kGoodsName, "草帽"}});
        addCommission("12101", "5/3");
        addCommission("12102", "1/1");
        addSalesRegions(2);
        openModule();
        // editorRunner returns a reference to the shared slot, so the previous runner is kept for
        // TearDown. The replacement merely shows the editor; show() returns at once, so runButton
        // comes back to the test with the editor open and ready to be driven.
        runner_ = GoodsNavigatorWindow::editorRunner();
        GoodsNavigatorWindow::editorRunner() = [](GoodsNavigatorWindow*, GoodsEditWindow* editor) { editor->show(); };
        // Every move of the editor hands its goods to the docked sheets; none is docked here.
        followSlot_ = stockWindows().stockSheetFollow;
        stockWindows().stockSheetFollow = [](QWidget*, int, const std::string&) {};
        // The held bills a delete asks about: those the case puts here.
        heldBillsOfGoodsSlot() = [this](const common::ModuleContext&, const std::string& code) {
            asked_.push_back(code);
            return heldBills_;
        };
        nav_ = std::make_unique<GoodsNavigatorWindow>(module());
    }
    void TearDown() override {
        nav_.reset();
        stockWindows().stockSheetFollow = followSlot_;
        heldBillsOfGoodsSlot() = nullptr;
        GoodsNavigatorWindow::editorRunner() = runner_;
        GoodsFixture::TearDown();
    }

    // Selecting a tree item is what loads the grid and the work table, so goods added by a test
    // must be in the table before this call.
    void choose(int item) { nav_->categoryTree()->setCurrent(item); }
    // Looks the grid up through nav_ on each call. Tests that reset and rebuild the navigator must
    // not hold on to an earlier reference.
    rt::Grid& grid() { return *nav_->goodsGrid(); }
    // Dereferences without a check, so a test has to open the editor with runButton first; most
    // assert that nav_->editor() is not null before going on.
    GoodsEditWindow& editor() { return *nav_->editor(); }
    QLineEdit* box(const char* name) { return rt::find<QLineEdit>(nav_->editor(), name); }
    rt::Grid* unitGrid() { return rt::find<rt::Grid>(nav_->editor(), "计量明细表"); }
    // Rows 0 and 1 are headings and goods start at row 2. An empty category therefore has a
    // rowCount of 2 and gives an empty list here.
    std::vector<std::string> codesInGrid() {
        std::vector<std::string> codes;
        for (int r = 2; r < grid().rowCount(); ++r) codes.push_back(grid().text(r, 0));
        return codes;
    }
    // Returns an empty set of fields when no row has the code, so callers test empty() to prove a
    // delete or a renamed code. Calling at() on that empty result would throw.
    Fields goodsWithCode(const std::string& code) {
        for (const auto& r : records(goodsPath()))
            if (r.at(kGoodsCode) == code) return r;
        return {};
    }
    // Keeps the table's row order, so comparisons made with it check position as well as content.
    std::vector<std::string> codesOf(const std::string& path) {
        std::vector<std::string> codes;
        for (const auto& r : records(path)) codes.push_back(r.at(kGoodsCode));
        return codes;
    }

    // Saves the editor's goods, expecting the plain success message, and reads it back.
    Fields saveAndRead(const std::string& code) {
        // The script must be alive before the toolbar call, because the messages are raised and
        // answered inside it. The comparison covers the whole list, so one extra warning fails the
        // save.
        rt::DialogScript script;
        editor().onGoodsEditToolbar(2);
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"保存完成"});
        return goodsWithCode(code);
    }

    // Public parameters in flsz.edb, shown by both pickers: 0 单位 (1 件, 2 箱), 3 纯棉.
    void addPublicParameters() {
        const std::string flsz = goodsFolder() + "\\flsz.edb";
        ASSERT_TRUE(fx_.open(flsz, password_));
        const std::pair<const char*, int> rows[] = {{"单位", 1}, {"件", 2}, {"箱", 2}, {"纯棉", 1}};
        for (const auto& [title, level] : rows)
            ASSERT_TRUE(fx_.append(common::treeRowValues({title, 0, 0, 0, 0, level})));
        fx_.close(flsz);
    }
    template <class T>
    T* control(const char* name) { return rt::find<T>(nav_->editor(), name); }

    std::function<void(GoodsNavigatorWindow*, GoodsEditWindow*)> runner_;
    decltype(stockWindows().stockSheetFollow) followSlot_{"goods::stockWindows().stockSheetFollow"};
    std::vector<std::string> heldBills_, asked_;
    std::unique_ptr<GoodsNavigatorWindow> nav_;
};

TEST_F(GoodsEntryTest, NavigatorListsTheChosenCategoryAndItsSubCategoriesOnly) {
    // The label column shows how category codes are joined: 男士服装 is code 2 under 服装 with code 1,
    // hence "12", while the top-level 鞋 gives just "2". 女士服装 has no goods and covers the empty
    // list.
    const struct {
        int item;
        std::vector<std::string> codes;
        const char* codeLabel;
    } cases[] = {
        {kMen, {"12101", "12102"}, "12"},  // 男士服装2 only begins with the same title
        {kShoes, {"14102"}, "2"},          // not 鞋帽
        {kShoesHats, {"3101"}, "3"},
        {kWomen, {}, "14"},
    };
    for (const auto& c : cases) {
        choose(c.item);
        EXPECT_EQ(codesInGrid(), c.codes) << c.item;
        EXPECT_EQ(nav_->categoryCodeText(), c.codeLabel);
        // The work table has to hold the same goods in the same order as the grid, including none
        // at all for an empty category.
        EXPECT_EQ(codesOf("lsk\\lssjk.edb"), c.codes);
    }
    choose(kMen);
    EXPECT_EQ(moduleState().selectedCategoryPath, "服装\\男士服装");
    EXPECT_EQ(nav_->printTitle(), "仓库商品设置表-男士服装");
    // 2|1|0|0|0|1|1|0: 数量, 金额 and 停售 ticked.
    for (int c : {3, 4, 5, 6, 7, 10, 11}) EXPECT_EQ(grid().checked(2, c), c == 3 || c == 4 || c == 10) << c;
    // Column 8 holds the first unit alone and column 9 all the unit names joined by a slash:
    // 件!1&箱!12 becomes 件/箱, without the factors.
    EXPECT_EQ(grid().text(2, 8), "件");
    EXPECT_EQ(grid().text(2, 9), "件/箱");
    EXPECT_EQ(grid().text(3, 9), "套");

    // A category with children only opens; the chosen path stays.
    choose(kClothes);
    EXPECT_EQ(grid().rowCount(), 2);
    EXPECT_EQ(moduleState().selectedCategoryPath, "服装\\男士服装");
}

TEST_F(GoodsEntryTest, ColumnWidthsSurviveAReopen) {
    // Widths are read while a navigator is being built, so the file has to be written between
    // destroying the old one and creating the new one.
    nav_.reset();
    const std::string ini = goodsFolder() + "\\dycc.ini";
    ASSERT_TRUE(rt::IniFile::write(ini, kNavigatorCaption, common::kColumnWidthKey, "50,60"));
    nav_ = std::make_unique<GoodsNavigatorWindow>(module());
    EXPECT_EQ(grid().columnWidth(0), 50);
    EXPECT_EQ(grid().columnWidth(1), 60);
    EXPECT_EQ(grid().columnWidth(2), 0);  // a short list hides the rest

    // Setting the width in code is followed by an explicit columnResized, the signal the navigator
    // gets when a user drags a column. After the reopen, column 1 must still be 60, which shows
    // that storing one changed column keeps the others.
    grid().setColumnWidth(2, 77);
    emit grid().columnResized(2);
    nav_.reset();
    openModule();
    nav_ = std::make_unique<GoodsNavigatorWindow>(module());
    EXPECT_EQ(grid().columnWidth(2), 77);
    EXPECT_EQ(grid().columnWidth(1), 60);
}

TEST_F(GoodsEntryTest, NewGoodsGetAutomaticCodesAndSaveEverywhere) {
    // 女士服装 is empty, so numbering starts at 101 after the category code 14. The new goods gets a
    // grid row at once, at index 2 with the cursor on it, although nothing is stored until the
    // save.
    choose(kWomen);
    nav_->runButton(1);
    ASSERT_NE(nav_->editor(), nullptr);
    EXPECT_EQ(box("编号框")->text().toStdString(), "14101");
    EXPECT_EQ(box("分类框")->text().toStdString(), "服装\\女士服装");
    EXPECT_EQ(grid().rowCount(), 3);
    EXPECT_EQ(grid().cursorRow(), 2);
    EXPECT_TRUE(editor().isNewGoods());

    box("名称框")->setText("连衣裙");
    box("快捷框")->setText("LYQ");
    box("上限框")->setText("50");
    unitGrid()->setText(unitGrid()->appendRow(), 0, "件");
    const Fields saved = saveAndRead("14101");
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved.at(kGoodsCategory), "服装\\女士服装");
    EXPECT_EQ(saved.at(kGoodsName), "连衣裙");
    EXPECT_EQ(saved.at(kGoodsShortcut), "LYQ");
    EXPECT_EQ(saved.at(kGoodsUpper), "50");
    EXPECT_EQ(saved.at(kGoodsFlags), "0|0|0|0|0|0|0|0");
    EXPECT_EQ(saved.at(kGoodsUnits), "件");
    // With no parameters the header is just the separator. The commission row is created by the
    // same save, third after the two seeded ones, with an empty ratio pair stored as "/ ".
    EXPECT_EQ(saved.at(kGoodsHeader), "&");
    EXPECT_EQ(saved.at(kGoodsBarcode), "14101");  // a goods without parameters is its own barcode
    EXPECT_EQ(saved.at("K401数量"), "");
    EXPECT_EQ(codesOf("lsk\\lssjk.edb"), std::vector<std::string>{"14101"});
    const auto commission = records(kCommissionTablePath);
    ASSERT_EQ(commission.size(), 3u);
    EXPECT_EQ(commission[2].at(kGoodsCode), "14101");
    EXPECT_EQ(commission[2].at(kGoodsRatio), "/ ");
    EXPECT_EQ(grid().text(2, 0), "14101");
    EXPECT_EQ(grid().text(2, 8), "件");
    EXPECT_FALSE(editor().isNewGoods());

    // The next code is 102; a saved goods refuses a second save.
    {
        rt::DialogScript script;
        editor().onGoodsEditToolbar(2);
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"商品条目存在，请使用修改操作"});
    }
    // Starting another new goods appends a second row before any save: two headings, the saved
    // 14101 and the pending one make 4. The close below must take away only the pending row.
    editor().onGoodsEditToolbar(1);
    // 14102 belongs to a goods of another category, so the code moves on.
    EXPECT_EQ(box("编号框")->text().toStdString(), "14103");
    EXPECT_EQ(grid().rowCount(), 4);

    // Closing with the unsaved row removes it.
    editor().onCloseGoodsEditor();
    EXPECT_EQ(grid().rowCount(), 3);
}

// The stock limits typed as a Chinese input method types digits are the numbers they show: a
// limit stored as 0 would never warn.
TEST_F(GoodsEntryTest, LimitsTypedInFullWidthDigitsAreStoredAsTheirNumbers) {
    choose(kWomen);
    nav_->runButton(1);
    ASSERT_NE(nav_->editor(), nullptr);
    box("名称框")->setText("连衣裙");
    // Goes through the input method route rather than setText, because setText would bypass the
    // handling of typed text that this test is about. １２３ must arrive in the table as 123.
    drive::typeWithInputMethod(box("上限框"), QStringLiteral("１２３"));
    drive::typeWithInputMethod(box("报警下限"), QStringLiteral("５"));
    unitGrid()->setText(unitGrid()->appendRow(), 0, "件");
    const Fields saved = saveAndRead("14101");
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved.at(kGoodsUpper), "123");
    EXPECT_EQ(saved.at(kGoodsLower), "5");
}

TEST_F(GoodsEntryTest, SaveRefusalsWriteNothing) {
    choose(kWomen);
    nav_->runButton(1);
    // The third case uses a code from another category, so codes are unique over the whole goods
    // table and not per category. In the last case neither 12 nor 24 is the required factor 1, and
    // one save reports two messages, in this order.
    const struct {
        std::vector<UnitRow> units;
        const char* code;
        std::vector<std::string> messages;
    } cases[] = {
        {{}, "14101", {"请添加计量单位"}},
        {{{"件", "1"}}, "", {"商品编号不能空"}},
        {{{"件", "1"}}, "12101", {"编号重复，请修改"}},
        {{{"盒", "12"}, {"箱", "24"}}, "14101", {"计量之间的换算数值必须有一个为1", "必须填写单位！"}},
    };
    for (const auto& c : cases) {
        // Keeps row 0, the heading, and drops the units of the previous case, since one editor
        // serves all the cases.
        unitGrid()->setRowCount(1);
        for (const auto& u : c.units) unitGrid()->setRowTexts(unitGrid()->appendRow(), {u.name, u.factor});
        box("编号框")->setText(QString::fromStdString(c.code));
        rt::DialogScript script;
        editor().saveNewGoods();
        EXPECT_EQ(script.shownTexts(), c.messages) << c.code;
    }
    // Both counts equal the seeded ones, so no refused case left a row in either table.
    EXPECT_EQ(records(goodsPath()).size(), 5u);
    EXPECT_EQ(records(kCommissionTablePath).size(), 2u);
}

TEST_F(GoodsEntryTest, ModifyRefusesAnotherGoodsCodeAndKeepsCommissionRatios) {
    choose(kMen);
    nav_->runButton(2);
    ASSERT_NE(nav_->editor(), nullptr);
    EXPECT_EQ(box("编号框")->text().toStdString(), "12101");
    EXPECT_EQ(box("名称框")->text().toStdString(), "衬衫");
    EXPECT_EQ(unitGrid()->rowCount(), 3);
    {
        // 12102 is another stored goods. The confirmation comes first and the duplicate check
        // after it, so the script has to accept the question before the refusal can appear.
        box("编号框")->setText("12102");
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "即将修改商品");
        editor().onGoodsEditToolbar(3);
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"即将修改商品，原商品将被替换，请确认操作！",
                                                                 "编号重复。请修改。"}));
    }
    box("编号框")->setText("12109");
    box("名称框")->setText("长袖衬衫");
    {
        rt::DialogScript script;
        // Calls the operation directly; the confirmation belongs to the toolbar route, so only the
        // result message is expected. The goods' own old code 12101 is replaced rather than kept
        // beside the new one.
        editor().modifyGoods();
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"修改成功"});
    }
    EXPECT_TRUE(goodsWithCode("12101").empty());
    EXPECT_EQ(goodsWithCode("12109").at(kGoodsName), "长袖衬衫");
    EXPECT_EQ(codesOf("lsk\\lssjk.edb"), (std::vector<std::string>{"12109", "12102"}));
    const auto commission = records(kCommissionTablePath);
    // The commission row is matched by the old code and renamed along with the goods. Its ratio
    // 5/3 has to survive, as the editor's change does not enter it anew.
    EXPECT_EQ(commission[0].at(kGoodsCode), "12109");
    EXPECT_EQ(commission[0].at(kGoodsRatio), "5/3");
    EXPECT_EQ(grid().text(2, 0), "12109");
    EXPECT_EQ(grid().text(2, 1), "长袖衬衫");
}

TEST_F(GoodsEntryTest, DeleteWithStockAsksTwiceAndMovesTheCursorUp) {
    choose(kMen);
    // Row 3 is 12102, the goods with 6 in stock, so a delete asks for confirmation and then asks
    // again because of the quantity.
    grid().setCursor(3, 0);
    nav_->runButton(2);
    ASSERT_EQ(box("编号框")->text().toStdString(), "12102");
    // What the boxes show does not matter: the cursor row's goods is the one deleted.
    box("编号框")->setText("12101");
    {
        rt::DialogScript script;
        // Accepting the first question and cancelling the second must leave the goods in place;
        // the size check proves that both were asked and nothing followed.
        script.answerMessage(rt::kOk, "即将删除").answerMessage(rt::kCancel, "发现该条商品有数量");
        editor().deleteGoods();
        EXPECT_EQ(script.shown().size(), 2u);
    }
    EXPECT_FALSE(goodsWithCode("12102").empty());
    {
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "即将删除西装").answerMessage(rt::kOk, "发现该条商品有数量");
        editor().deleteGoods();
        EXPECT_EQ(script.shownTexts().back(), "删除成功");
    }
    EXPECT_TRUE(goodsWithCode("12102").empty());
    EXPECT_FALSE(goodsWithCode("12101").empty());
    EXPECT_EQ(codesOf("lsk\\lssjk.edb"), std::vector<std::string>{"12101"});
    EXPECT_EQ(codesOf(kCommissionTablePath), std::vector<std::string>{"12101"});
    EXPECT_EQ(codesInGrid(), std::vector<std::string>{"12101"});
    // The deleted goods was in row 3, the last one, so the cursor steps up to row 2 and the
    // editor's boxes are refilled from the goods there.
    EXPECT_EQ(grid().cursorRow(), 2);
    EXPECT_EQ(box("编号框")->text().toStdString(), "12101");
}

// A goods that held bills still hold: both deletes name the bills in a last question, whose 取消
// keeps the goods; none of those bills could be posted once it is gone.
TEST_F(GoodsEntryTest, ADeleteNamesTheHeldBillsThatHoldTheGoods) {
    heldBills_ = {"PF260315t1", "CG260315t2"};
    const std::string question =
        "挂单PF260315t1、CG260315t2中有该商品，删除后这些单据将不能保存，如果一定要删除，请按确认，否则按取消";
    choose(kMen);
    // Row 2 is 12101, which has no stock, so the question about the bills directly follows the
    // confirmation. The bill numbers are joined with 、 in the order the slot returned them.
    grid().setCursor(2, 0);
    nav_->runButton(2);
    {
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "即将删除衬衫").answerMessage(rt::kCancel, "挂单PF260315t1");
        editor().deleteGoods();
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"即将删除衬衫，请确认操作。", question}));
    }
    // The slot is asked once for one delete, with the code of the goods under the cursor.
    EXPECT_EQ(asked_, std::vector<std::string>{"12101"});
    EXPECT_FALSE(goodsWithCode("12101").empty());
    {
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "即将删除编号为12101的商品").answerMessage(rt::kCancel, "挂单PF260315t1");
        // The navigator's own delete words its confirmation differently, by code instead of name,
        // but ends in the same question about held bills.
        nav_->runButton(3);
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"即将删除编号为12101的商品，继续按确认", question}));
    }
    EXPECT_FALSE(goodsWithCode("12101").empty());
    {
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "即将删除编号为12101的商品").answerMessage(rt::kOk, "挂单PF260315t1");
        nav_->runButton(3);
    }
    EXPECT_TRUE(goodsWithCode("12101").empty());
}

TEST_F(GoodsEntryTest, NavigatorDeleteAppliesTheEditorsChecks) {
    choose(kMen);
    {
        // Choosing a category leaves no goods selected, so the navigator refuses before any
        // confirmation. The tests that delete from here set the cursor first.
        rt::DialogScript script;
        nav_->runButton(3);
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"请选择删除对象"});
    }
    grid().setCursor(3, 0);
    rt::DialogScript script;
    script.answerMessage(rt::kOk, "即将删除编号为12102的商品").answerMessage(rt::kOk, "发现该条商品有数量");
    nav_->runButton(3);
    // No pending answer means both scripted questions really came up; without this check a delete
    // that skipped the stock question would pass.
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(codesInGrid(), std::vector<std::string>{"12101"});
    EXPECT_EQ(codesOf(kCommissionTablePath), std::vector<std::string>{"12101"});
    EXPECT_EQ(codesOf("lsk\\lssjk.edb"), std::vector<std::string>{"12101"});
}

// The boxes feeding the goods' identifying fields take no more GBK bytes than those fields hold,
// typed or pasted; a wider value set by other means is refused at the save with the tables untouched.
TEST_F(GoodsEntryTest, IdentifyingBoxesAreCappedInGbkBytes) {
    choose(kWomen);
    nav_->runButton(1);
    ASSERT_NE(nav_->editor(), nullptr);
    const struct {
        const char* box;
        int bytes;
    } boxes[] = {{"编号框", 20}, {"名称框", 40}, {"快捷框", 10}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box);
        QLineEdit* edit = box(b.box);
        // A read-only line edit ignores typed keys, which would make the refusal of x below prove
        // nothing about the width.
        edit->setReadOnly(false);
        edit->clear();
        // Typed one by one, Chinese characters take two bytes each: the one after the width is refused.
        for (int i = 0; i <= b.bytes / 2; ++i) edit->insert(QString::fromUtf8("商"));
        EXPECT_EQ(edit->text(), QString::fromUtf8("商").repeated(b.bytes / 2));
        drive::type(edit, QStringLiteral("x"));
        EXPECT_EQ(edit->text().size(), b.bytes / 2);
        // A paste that would not fit is refused whole.
        edit->clear();
        edit->insert(QString(b.bytes + 1, QLatin1Char('1')));
        EXPECT_EQ(edit->text(), QString());
        edit->insert(QString(b.bytes, QLatin1Char('1')));
        EXPECT_EQ(edit->text().size(), b.bytes);
    }
    // Ten characters of two bytes plus one digit make 21 bytes, one over the limit of 20. The text
    // is only 11 characters long, so a check that counted characters would let it through.
    box("编号框")->setText(QString::fromUtf8("商").repeated(10) + "1");
    box("名称框")->setText("连衣裙");
    unitGrid()->setText(unitGrid()->appendRow(), 0, "件");
    rt::DialogScript script;
    editor().saveNewGoods();
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"商品编号最长20个字节（一个汉字占两个字节）"});
    EXPECT_EQ(records(goodsPath()).size(), 5u);
    EXPECT_TRUE(editor().isNewGoods());
}

// The parameter controls of the editor are wired to the matrix operations: a colour with two
// values entered through the entry box reaches the saved goods.
TEST_F(GoodsEntryTest, ParametersEnteredInTheEditorAreSaved) {
    choose(kWomen);
    nav_->runButton(1);
    ASSERT_NE(nav_->editor(), nullptr);
    QLineEdit* entry = box("编辑框1");
    auto* sibling = rt::find<QPushButton>(nav_->editor(), "同级按钮");
    auto* child = rt::find<QPushButton>(nav_->editor(), "下级按钮");
    ASSERT_TRUE(entry && sibling && child);

    // The sibling button enters the parameter's title at the top level, and the child button then
    // hangs each value under it. The title has to come first, as the values need a parent.
    entry->setText("颜色");
    sibling->click();
    for (const char* value : {"红", "蓝"}) {
        entry->setText(value);
        child->click();
    }
    box("名称框")->setText("连衣裙");
    unitGrid()->setText(unitGrid()->appendRow(), 0, "件");
    const Fields saved = saveAndRead("14101");
    ASSERT_FALSE(saved.empty());
    // The header pairs the title with the numbers of its two values, 1!2; a goods without
    // parameters stores only "&".
    EXPECT_EQ(saved.at(kGoodsHeader), "颜色&1!2");
    EXPECT_EQ(saved.at(kGoodsContent), "红!蓝! &!! ");
}

// A goods saved with 数量 ticked but no parameter keeps one figure; the editor's totals show it
// as the grand total rather than the sum of a matrix of no cells.
TEST_F(GoodsEntryTest, TheTotalsOfAGoodsWithoutParametersShowItsStoredFigure) {
    // Added after the module is open but before the category is chosen, so choose() picks it up
    // from the table. The warehouse quantity and the stored total are both 12, and there are no
    // cells to add up.
    addGoods({{kGoodsCategory, "服装\\女士服装"}, {kGoodsCode, "14101"}, {kGoodsName, "帆布包"},
              {kGoodsFlags, "2|1|0|0|0|0|0|0"}, {kGoodsUnits, "个"}, {kGoodsHeader, "&"}, {"K401数量", "12"},
              {"K401金额", "240"}, {kGoodsTotalQuantity, "12"}, {kGoodsTotalAmount, "240"}});
    choose(kWomen);
    nav_->runButton(2);
    ASSERT_NE(nav_->editor(), nullptr);
    ASSERT_EQ(box("名称框")->text().toStdString(), "帆布包");
    auto* totals = control<rt::Grid>("总数量表");
    ASSERT_NE(totals, nullptr);
    // The grand total is the bottom right cell, addressed from the end so that the check does not
    // depend on how many rows or columns the totals grid has.
    EXPECT_EQ(rt::textToNumber(totals->text(totals->rowCount() - 1, totals->colCount() - 1)), 12);
}

// A new unit row opens the unit picker under it; only a leaf name fills the cursor cell.
TEST_F(GoodsEntryTest, UnitPickerFillsTheCursorCellWithALeafOnly) {
    addPublicParameters();
    choose(kMen);
    nav_->runButton(2);
    ASSERT_NE(nav_->editor(), nullptr);
    auto* tree = control<rt::Tree>("树型框2");
    auto* picker = control<QWidget>("图片框1");
    ASSERT_TRUE(tree && picker);
    ASSERT_EQ(tree->itemCount(), 4);
    ASSERT_EQ(unitGrid()->rowCount(), 3);  // 件, 箱

    // Adding puts the new row at index 3, after the heading and the two stored units, and moves
    // the cursor there. The picker writes to the cursor cell, so that move decides where the
    // chosen unit lands.
    control<QPushButton>("扩展添加")->click();
    EXPECT_EQ(unitGrid()->rowCount(), 4);
    EXPECT_EQ(unitGrid()->cursorRow(), 3);
    EXPECT_FALSE(picker->isHidden());

    emit tree->doubleClickedAt(0);  // 单位 groups names and is no unit
    // A double click on a group changes nothing and leaves the picker open for another try; a leaf
    // fills the cell and closes it. Row 1 must keep 件, proving that only the cursor row is
    // written.
    EXPECT_EQ(unitGrid()->text(3, 0), "");
    EXPECT_FALSE(picker->isHidden());
    emit tree->doubleClickedAt(2);
    EXPECT_EQ(unitGrid()->text(3, 0), "箱");
    EXPECT_EQ(unitGrid()->text(1, 0), "件");
    EXPECT_TRUE(picker->isHidden());

    // A cursor row far below the grid's bottom: the picker stops just under the grid.
    while (unitGrid()->rowCount() < 30) unitGrid()->appendRow();
    unitGrid()->setCursor(29, 0);
    editor().showUnitPicker();
    EXPECT_FALSE(picker->isHidden());
    const QWidget* record = unitGrid()->parentWidget();
    EXPECT_EQ(picker->y(), record->y() + unitGrid()->y() + unitGrid()->height());
    EXPECT_EQ(picker->x(), record->x() + unitGrid()->x());
}

TEST_F(GoodsEntryTest, RemoveUnitNeedsTheCursorOnAUnitRow) {
    choose(kMen);
    nav_->runButton(2);
    ASSERT_NE(nav_->editor(), nullptr);
    auto* remove = control<QPushButton>("扩展删除");
    ASSERT_TRUE(remove);
    ASSERT_EQ(unitGrid()->rowCount(), 3);
    // Row -1 means no cursor and row 0 is the heading; neither may be removed. From row 1 the
    // removal takes 件 and 箱 moves up into its place.
    for (int row : {-1, 0}) {
        unitGrid()->setCursor(row, 0);
        remove->click();
        EXPECT_EQ(unitGrid()->rowCount(), 3) << row;
        EXPECT_EQ(unitGrid()->text(0, 0), "计量单位") << row;
    }
    unitGrid()->setCursor(1, 0);
    remove->click();
    ASSERT_EQ(unitGrid()->rowCount(), 2);
    EXPECT_EQ(unitGrid()->text(0, 0), "计量单位");
    EXPECT_EQ(unitGrid()->text(1, 0), "箱");
}

// The picked name is followed by the navigator's category title.
TEST_F(GoodsEntryTest, GoodsNamePickAddsTheCategoryTitle) {
    addPublicParameters();
    choose(kMen);
    nav_->runButton(2);
    ASSERT_NE(nav_->editor(), nullptr);
    auto* tree = control<rt::Tree>("树型框1");
    auto* picker = control<QWidget>("图片框2");
    ASSERT_TRUE(tree && picker);
    ASSERT_EQ(tree->itemCount(), 4);
    control<QPushButton>("按钮11")->click();
    EXPECT_FALSE(picker->isHidden());

    emit tree->doubleClickedAt(0);
    EXPECT_EQ(box("名称框")->text().toStdString(), "衬衫");
    EXPECT_FALSE(picker->isHidden());
    emit tree->doubleClickedAt(3);
    // Only the last part of the category path is added: 纯棉 plus 男士服装, without 服装. The pick
    // replaces the old name 衬衫 instead of adding to it, while the group clicked before left it
    // alone.
    EXPECT_EQ(box("名称框")->text().toStdString(), "纯棉男士服装");
    EXPECT_TRUE(picker->isHidden());
}

// Both setting buttons hand the shell's tree editor flsz.edb, kept open by the goods module.
TEST_F(GoodsEntryTest, SettingButtonsOpenThePublicParameterEditorForTheirPicker) {
    choose(kMen);
    nav_->runButton(2);
    ASSERT_NE(nav_->editor(), nullptr);
    // Stands in for the shell and keeps the requests without opening anything. It is a local
    // object, so the context pointer is cleared right after the clicks, before the recorder can go
    // out of scope while the module still refers to it.
    struct Recorder : common::SharedDialogs {
        std::vector<common::TreeEditorRequest> opened;
        QWidget* mainWindow() const override { return nullptr; }
        void openTreeEditor(common::TreeEditorRequest r) override { opened.push_back(std::move(r)); }
    } dialogs;
    moduleState().context.dialogs = &dialogs;
    control<QPushButton>("按钮8")->click();
    control<QPushButton>("按钮12")->click();
    moduleState().context.dialogs = nullptr;
    const auto& opened = dialogs.opened;
    ASSERT_EQ(opened.size(), 2u);
    // The two requests differ just in the tree that is to be reloaded: the unit picker's for 按钮8
    // and the goods name picker's for 按钮12.
    EXPECT_EQ(opened[0].ownerTree, control<rt::Tree>("树型框2"));
    EXPECT_EQ(opened[1].ownerTree, control<rt::Tree>("树型框1"));
    for (const auto& o : opened) {
        EXPECT_EQ(o.tablePath, moduleState().publicParamTablePath);
        EXPECT_EQ(o.password, moduleState().goodsDbPassword);
        EXPECT_EQ(o.ownerWindow, nav_->editor());
        EXPECT_EQ(o.openFlag, 0);
        EXPECT_EQ(o.session, &moduleSession());
        EXPECT_EQ(o.reloadFlag, 1);
        EXPECT_EQ(o.title, "公共参数分类设置");
    }
}



// The close over a goods typed or changed and not saved asks first.
TEST_F(GoodsEntryTest, ClosingOverAnUnsavedGoodsAsksFirst) {
    choose(kMen);
    const auto stored = [this] { return testsupport::joinedRows(records(goodsPath())); };
    const auto editorOf = [](rt::Window& w) -> GoodsEditWindow& { return dynamic_cast<GoodsEditWindow&>(w); };
    const auto boxIn = [](rt::Window& w, const char* name) { return rt::find<QLineEdit>(&w, name); };
    // The editor opens on the navigator's cursor row, or prepares a new goods without one.
    const auto openOn = [this](int row) {
        return [this, row] {
            grid().setCursor(row, row < 0 ? -1 : 0);
            return std::unique_ptr<rt::Window>(new GoodsEditWindow(nav_.get(), module()));
        };
    };
    const auto modify = [editorOf](rt::Window& w) { editorOf(w).modifyGoods(); };
    // Each subject gives a label, how to open the window, an unsaved edit, how to save it, a
    // snapshot of the stored goods, and a check that the edit is still on screen.
    const testsupport::UnsavedCloseSubject subjects[] = {
        {"a shown goods renamed", openOn(2), [boxIn](rt::Window& w) { boxIn(w, "名称框")->setText("长袖衬衫"); },
         modify, stored, [boxIn](rt::Window& w) { return boxIn(w, "名称框")->text() == "长袖衬衫"; }},
        {"a unit added", openOn(3),
         [](rt::Window& w) {
             rt::Grid* units = rt::find<rt::Grid>(&w, "计量明细表");
             // The goods in row 3 has the unit 套 stored without a factor. With a second unit at
             // 10, one factor must be 1 or the save is refused, so 套 gets it here.
             units->setText(1, 1, "1");
             const int added = units->appendRow();
             units->setText(added, 0, "箱");
             units->setText(added, 1, "10");
         },
         modify, stored,
         [](rt::Window& w) {
             rt::Grid* units = rt::find<rt::Grid>(&w, "计量明细表");
             return units->text(units->rowCount() - 1, 0) == "箱";
         }},
        {"a new goods typed", openOn(-1),
         [boxIn](rt::Window& w) {
             boxIn(w, "名称框")->setText("马甲");
             rt::Grid* units = rt::find<rt::Grid>(&w, "计量明细表");
             units->setText(units->appendRow(), 0, "件");
         },
         [editorOf](rt::Window& w) { editorOf(w).onGoodsEditToolbar(GoodsEditWindow::kSaveButton); }, stored,
         [boxIn](rt::Window& w) { return boxIn(w, "名称框")->text() == "马甲"; }},
    };
    for (const auto& subject : subjects) testsupport::expectCloseAsksOverUnsavedInput(subject);
}

// 新建, 导入, 上一条 and 下一条 over a changed goods ask; 否 keeps the goods and the navigator's row.
TEST_F(GoodsEntryTest, SteppingAwayFromAnUnsavedGoodsAsksFirst) {
    struct Case {
        const char* name;
        int button, startRow;
        bool changed;
        int answer;  // 0: no question
        // Goods occupy rows 2 and 3, so a new one lands in row 4. A refused step stays on
        // startRow, and a permitted one moves by one row.
        int endRow;  // the navigator's cursor afterwards
    } const cases[] = {
        {"新建, 否", GoodsEditWindow::kNewButton, 2, true, rt::kNo, 2},
        {"新建, 是", GoodsEditWindow::kNewButton, 2, true, rt::kYes, 4},
        {"下一条, 否", GoodsEditWindow::kNextButton, 2, true, rt::kNo, 2},
        {"下一条, 是", GoodsEditWindow::kNextButton, 2, true, rt::kYes, 3},
        {"上一条 unchanged", GoodsEditWindow::kPreviousButton, 3, false, 0, 2},
        {"上一条, 否", GoodsEditWindow::kPreviousButton, 3, true, rt::kNo, 3},
        // 否 opens no import window over the goods.
        {"导入, 否", GoodsEditWindow::kImportButton, 3, true, rt::kNo, 3},
    };
    choose(kMen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The editor opens on the navigator's cursor row, so the cursor has to be placed before
        // the button runs.
        grid().setCursor(c.startRow, 0);
        nav_->runButton(GoodsNavigatorWindow::kEditGoods);
        ASSERT_NE(nav_->editor(), nullptr);
        const std::string shown = box("名称框")->text().toStdString();
        if (c.changed) box("名称框")->setText("改过的名称");
        rt::DialogScript script;
        // A case without a question scripts no answer, and the size check below then demands that
        // no dialog appeared at all.
        if (c.answer) script.answerMessage(c.answer, "以下窗口中有尚未保存的内容：\n商品录入编辑\n");
        editor().onGoodsEditToolbar(c.button);
        EXPECT_EQ(script.shown().size(), c.answer ? 1u : 0u);
        EXPECT_EQ(grid().cursorRow(), c.endRow);
        const bool kept = c.answer == rt::kNo;
        // After 否 the typed name must still be there. Otherwise the box is blank for a new goods,
        // or shows the name from the row the cursor moved to.
        const std::string expected = kept                                      ? "改过的名称"
                                     : c.button == GoodsEditWindow::kNewButton ? ""
                                                                               : grid().text(c.endRow, 1);
        EXPECT_EQ(box("名称框")->text().toStdString(), expected);
        // A blank new goods does not count as unsaved input, so after 是 the editor is clean again
        // even though its row is not stored yet.
        EXPECT_EQ(editor().holdsUnsavedInput(), kept);
        if (!c.changed) EXPECT_NE(box("名称框")->text().toStdString(), shown);
        // The next run's editor replaces this one, and an unsaved new row goes with it.
    }
    EXPECT_EQ(records(goodsPath()).size(), 5u);
}

// The stock windows are reached through the goods area's slots; a recorder stands in for them.
class GoodsStockHooksTest : public GoodsEntryTest {
protected:
    void SetUp() override {
        GoodsEntryTest::SetUp();
        // Taken after the base setup, so the copy holds the base's silent slot. TearDown puts the
        // copy back first and the base then restores the original, undoing the replacements in
        // reverse order.
        saved_ = stockWindows();
        stockWindows().stockSheetFollow = [this](QWidget* owner, int workRecord, const std::string& code) {
            follows_.push_back({owner, workRecord, code});
        };
        stockWindows().stockSheet = [this](GoodsModule&, QWidget* owner, rt::Grid& source) {
            sheetOwner_ = owner;
            sheetSource_ = &source;
        };
    }
    void TearDown() override {
        stockWindows() = saved_;
        GoodsEntryTest::TearDown();
    }
    StockWindowSlots saved_;
    struct Follow {
        QWidget* owner;
        int workRecord;
        std::string code;
        bool operator==(const Follow&) const = default;
    };
    std::vector<Follow> follows_;
    QWidget* sheetOwner_ = nullptr;
    rt::Grid* sheetSource_ = nullptr;
};

TEST_F(GoodsStockHooksTest, TheEditorsPreviousAndNextTakeADockedSheetAlong) {
    choose(kMen);
    nav_->runButton(GoodsNavigatorWindow::kEditGoods);
    ASSERT_NE(nav_->editor(), nullptr);
    ASSERT_EQ(grid().cursorRow(), 2);
    QWidget* ed = nav_->editor();

    rt::DialogScript script;
    // Stepping beyond either end shows a message and moves nothing. Those two calls must also add
    // no entry to follows_, so four button presses yield two moves.
    script.answerMessage(rt::kOk, "到顶了").answerMessage(rt::kOk, "到底了");
    editor().onGoodsEditToolbar(GoodsEditWindow::kPreviousButton);  // already on the first goods
    editor().onGoodsEditToolbar(GoodsEditWindow::kNextButton);
    EXPECT_EQ(grid().cursorRow(), 3);
    editor().onGoodsEditToolbar(GoodsEditWindow::kNextButton);  // the last goods
    editor().onGoodsEditToolbar(GoodsEditWindow::kPreviousButton);
    EXPECT_EQ(grid().cursorRow(), 2);
    // Each move hands the goods now shown, to the editor's sheets and to the navigator's.
    const std::string second = grid().text(3, 0), first = grid().text(2, 0);
    // Two moves with two owners each make four entries, the editor before the navigator. The
    // record number counts goods from 1 while the grid has two heading rows, so row 3 is record 2
    // and row 2 is record 1.
    EXPECT_EQ(follows_, (std::vector<Follow>{{ed, 2, second}, {nav_.get(), 2, second}, {ed, 1, first}, {nav_.get(), 1, first}}));

    // The stock button docks the sheet into the editor, over the navigator's grid.
    editor().onGoodsEditToolbar(GoodsEditWindow::kStockButton);
    EXPECT_EQ(sheetOwner_, ed);
    EXPECT_EQ(sheetSource_, &grid());
}

TEST_F(GoodsStockHooksTest, TheListPrintsAndItsSettingsOpenWithTheNavigatorsSection) {
    choose(kMen);
    // Empties the sink shared by tests, so that a job found afterwards can only come from this
    // print.
    rt::printSinkForTests().clear();
    nav_->runButton(GoodsNavigatorWindow::kPrintList);
    EXPECT_EQ(grid().printSettings().title, "仓库商品设置表-男士服装");
    EXPECT_EQ(grid().printSettings().margins[0], 80);
    ASSERT_NE(rt::printSinkForTests().lastJob(), nullptr);

    std::string shownTitle;
    // The handler is registered before the button is pressed, because the settings dialog is modal
    // and runButton does not return until it closes. The title is copied out for checking later,
    // and the handler closes the dialog itself or the test would hang.
    rt::onModalShown("打印设置", [&](QWidget* w) {
        shownTitle = rt::find<QLineEdit>(w, "修改标题")->text().toStdString();
        drive::click(rt::find<QPushButton>(w, "恢复列宽默认值"), Qt::LeftButton);
        w->close();
    });
    // A width far from the default, so the later 90 can only come from the reset button in the
    // dialog.
    grid().setColumnWidth(0, 300);
    nav_->runButton(GoodsNavigatorWindow::kPrintSettings);
    EXPECT_EQ(shownTitle, "仓库商品设置表-男士服装");
    EXPECT_EQ(grid().columnWidth(0), 90);  // the navigator's default width
}

}  // namespace
}  // namespace goodstest
