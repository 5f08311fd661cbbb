// The bundle window driven as a user drives it: open a kit, pick components from a category,
// choose their values from the drop-down list, add and save.

#include <gtest/gtest.h>

#include <functional>

#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

#include "common/ui/kit_facade.h"
#include "support/kit_test.h"
#include "../core/bundle_fixture.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/tree.h"
#include "stock/core/bundle_composition.h"
#include "stock/core/bundle_matrix.h"
#include "stock/stock_windows.h"
#include "stock/ui/bundle_window.h"
#include "runtime/ui/app_runtime.h"
#include "support/ui_test.h"

namespace {

using namespace stock;

// Matrix text as a ranged kit stores it: & parts the rows and ! the cells, with the 累计 row and the
// 合计 column included, so two colours by two sizes take three rows of three cells. Here just the
// first cell, 红 by L, is composed: H01 with quantity 1, where 综合 stands in place of a colour and a
// size.
constexpr const char* kMatrixData = "H01*综合*综合*1!!&!!&!! ";

// Categories 服装 (with the sub-category 衬衫) and 帽; goods H01 (no matrix) in 帽, H02 (红/绿 by
// L/XL) in 服装\衬衫; kits T01 (ranged, 红!绿&L!XL), T02 and T03 (plain).
class BundleWindowTest : public stocktest::BundleFixture {
protected:
    // The goods and kits are written before the module tables are opened, and the window is built
    // last, because it lists the kits as soon as it exists: the tests read the kit grid without
    // any listing step.
    void SetUp() override {
        BundleFixture::SetUp();
        addCategory("服装", 1, 1);
        addCategory("衬衫", 2, 1);
        addCategory("帽", 1, 2);
        addPlain("H01", "帽子", "帽");
        addMatrixGoods("H02", "衬衫", "红!绿&L!XL", "L!XL&L!XL", "服装\\衬衫");
        addKit("T01", "夏装套餐", true, kMatrixData, "红!绿&L!XL");
        addKit("T02", "帽衫套餐", false, "");
        addKit("T03", "双帽套餐", false, "H01*综合*综合*2*综合");
        openModuleTables();
        window_ = std::make_unique<BundleWindow>(module_);
        kits_ = grid("套餐导航表");
        goods_ = grid("套餐商品表");
        edit_ = grid("套餐编辑表");
        preview_ = grid("预览表");
        matrix_ = grid("数量编辑表");
        tree_ = rt::find<rt::Tree>(window_.get(), "套餐分类框");
        list_ = rt::find<rt::ListBox>(window_.get(), "列表框1");
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests can
        // use these pointers without checking them.
        ASSERT_TRUE(kits_ && goods_ && edit_ && preview_ && matrix_ && tree_ && list_);
    }
    // The window was built on module_, which belongs to the base fixture, so it has to go before
    // the base tears down. A test may have reset it already; a second reset does nothing.
    void TearDown() override {
        window_.reset();
        BundleFixture::TearDown();
    }

    rt::Grid* grid(const char* name) { return rt::find<rt::Grid>(window_.get(), name); }
    std::string buttonName(int n) const { return "bundleButtons" + std::to_string(n); }
    // Gives an empty string when no surface carries the button, so a missing button shows up as a
    // wrong caption and not as a crash.
    std::string buttonCaption(int n) {
        common::KitSurface* kit = kittest::surfaceOf(window_.get(), buttonName(n));
        return kit ? kit->caption(kit->findItem(buttonName(n))) : std::string();
    }
    void clickButton(int n) { kittest::click(window_.get(), buttonName(n)); }
    // Row 0 is the header, so the search starts at 1; -1 means the kit is not listed.
    int kitRow(const std::string& code) {
        for (int r = 1; r < kits_->rowCount(); ++r)
            if (kits_->text(r, 0) == code) return r;
        return -1;
    }
    // openBundleKit takes no code: it opens the kit the cursor is on, so the cursor must be placed
    // first.
    void openKit(const std::string& code) {
        kits_->setCursor(kitRow(code), 0);
        window_->openBundleKit();
    }
    int treeItem(const std::string& title) {
        for (int i = 0; i < tree_->itemCount(); ++i)
            if (tree_->title(i) == title) return i;
        return -1;
    }
    // Lists the category and double-clicks the goods with the code.
    void pickGoods(const std::string& category, const std::string& code) {
        // Making the category current is what fills goods_, so the row search has to come after
        // it.
        tree_->setCurrent(treeItem(category));
        for (int r = 1; r < goods_->rowCount(); ++r)
            if (goods_->text(r, 2) == code) {
                goods_->setCursor(r, 2);
                // Emits the grid's own signal in place of a mouse event. The cursor is set
                // beforehand, as a real double click would leave it.
                emit goods_->cellDoubleClicked(r, 2, 0, 0);
                return;
            }
        ADD_FAILURE() << code << " is not listed under " << category;
    }
    // Chooses the value at index in the drop-down list of the edit row's column.
    void chooseValue(int row, int column, int index) {
        edit_->setCursor(row, column);
        emit edit_->cellDoubleClicked(row, column, 0, 0);
        // A fatal assertion leaves this helper but not the calling test, which goes on with the
        // value unset. It also keeps a pick from being sent to a list that never opened.
        ASSERT_FALSE(list_->isHidden()) << "no list for column " << column;
        emit list_->doubleClickedAt(index);
    }
    // H02 with 绿 and L and the quantity.
    void addGreenLargeShirt(const std::string& quantity) {
        // The picked goods is appended as the last row, which is why its row number is read after
        // the pick. List positions count from 0, so 1 is 绿 and 0 is L.
        pickGoods("衬衫", "H02");
        const int row = edit_->rowCount() - 1;
        chooseValue(row, kComponentLevel1, 1);
        if (edit_->rowCount() - 1 != row) return;  // refused as a duplicate
        chooseValue(row, kComponentLevel2, 0);
        edit_->setText(row, kComponentQuantity, quantity);
    }
    std::string storedData(const std::string& code) {
        for (const auto& r : records(goodsPath_))
            if (r.at(goods::kGoodsCode) == code) return r.at(goods::kGoodsTotalQuantity);
        return "<none>";
    }

    std::unique_ptr<BundleWindow> window_;
    // Widgets found inside window_ and not owned here; they must not be used once window_ is
    // reset.
    rt::Grid *kits_ = nullptr, *goods_ = nullptr, *edit_ = nullptr, *preview_ = nullptr, *matrix_ = nullptr;
    rt::Tree* tree_ = nullptr;
    rt::ListBox* list_ = nullptr;
};

TEST_F(BundleWindowTest, KitListShowsEveryKitWithItsRange) {
    // The header row and the three kits.
    ASSERT_EQ(kits_->rowCount(), 4);
    EXPECT_EQ(kits_->text(1, 0), "T01");
    EXPECT_TRUE(kits_->checked(1, 2));
    EXPECT_FALSE(kits_->checked(2, 2));
    // The hidden column 3 carries each kit's composition text; the save tests compare it with the
    // stored text.
    EXPECT_EQ(kits_->columnWidth(3), 0);
    EXPECT_EQ(edit_->text(0, kComponentLevel1), "颜色");
    EXPECT_EQ(edit_->text(0, kComponentLevel2), "尺码");
    EXPECT_EQ(edit_->columnWidth(kComponentLevel1List), 0);
    // Kits are never offered as components, and a category with sub-categories only opens.
    tree_->setCurrent(treeItem("服装"));
    // The header alone: 服装 has the sub-category 衬衫, so choosing it lists no goods.
    EXPECT_EQ(goods_->rowCount(), 1);
    tree_->setCurrent(treeItem("帽"));
    ASSERT_EQ(goods_->rowCount(), 2);
    EXPECT_EQ(goods_->text(1, 2), "H01");
}

// Follows one composition through the edit grid, the table and back: two rows are saved, a repeat
// of the second is refused, and the kit is opened again from what was stored.
TEST_F(BundleWindowTest, PlainKitSavesItsCompositionAndRefusesADuplicate) {
    openKit("T02");
    EXPECT_EQ(buttonCaption(2), "保存");
    pickGoods("帽", "H01");
    edit_->setText(1, kComponentQuantity, "3");
    addGreenLargeShirt("1");
    ASSERT_EQ(edit_->rowCount(), 3);
    EXPECT_EQ(edit_->text(2, kComponentLevel1), "绿");
    EXPECT_EQ(edit_->text(2, kComponentLevel2), "L");
    // Values come from the list; only 数量 is typed into.
    for (int c = 0; c < kComponentColumnCount; ++c)
        EXPECT_EQ(edit_->cellEditable(2, c), c == kComponentQuantity) << c;

    {
        rt::DialogScript script;
        script.answerMessage(rt::kOk, kBundleSavedMessage);
        clickButton(2);
    }
    // Components are joined by ^ and their fields by *: code, colour, size, quantity, size list.
    // For H02 the colour and size are positions counted from 1, so 绿 of 红!绿 is 2 and L of L!XL is
    // 1.
    const std::string expected = "H01*综合*综合*3*综合^H02*2*1*1*L!XL";
    EXPECT_EQ(storedData("T02"), expected);
    EXPECT_EQ(kits_->text(kitRow("T02"), 3), expected);

    // The same goods with the same values again: the new row goes, the cursor lands on the first.
    {
        rt::DialogScript script;
        script.answerMessage(rt::kOk, kBundleDuplicateMessage);
        pickGoods("衬衫", "H02");
        // The third component lands in row 3. After its colour alone it still differs from row 2;
        // the size L makes the two equal, and that is when the row is taken out.
        chooseValue(3, kComponentLevel1, 1);
        chooseValue(3, kComponentLevel2, 0);
    }
    EXPECT_EQ(edit_->rowCount(), 3);
    EXPECT_EQ(edit_->cursorRow(), 2);

    // Opened again, the stored text reads back as the same rows.
    openKit("T02");
    ASSERT_EQ(edit_->rowCount(), 3);
    EXPECT_EQ(edit_->text(1, kComponentName), "帽子");
    EXPECT_EQ(edit_->text(2, kComponentLevel1), "绿");
    EXPECT_EQ(edit_->text(2, kComponentQuantity), "1");
}

TEST_F(BundleWindowTest, IncompleteRowsAreRefusedAndNothingIsWritten) {
    openKit("T02");
    pickGoods("帽", "H01");
    const std::string before = fileBytes(goodsPath_);
    // An empty, zero, negative or non-numeric quantity is refused alike. Each round has its own
    // script, so exactly one message is expected per save.
    for (const std::string quantity : {"", "0", "-2", "两"}) {
        edit_->setText(1, kComponentQuantity, quantity);
        rt::DialogScript script;
        script.answerMessage(rt::kOk, kBundleIncompleteMessage);
        clickButton(2);
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{kBundleIncompleteMessage}) << quantity;
    }
    EXPECT_EQ(fileBytes(goodsPath_), before);
    // The kit list must not run ahead of the table: after refused saves its composition text is
    // still the empty one T02 started with.
    EXPECT_EQ(kits_->text(kitRow("T02"), 3), "");
}

TEST_F(BundleWindowTest, APickGoesToTheCellTheListWasOpenedFor) {
    openKit("T02");
    pickGoods("衬衫", "H02");
    edit_->setCursor(1, kComponentLevel1);
    emit edit_->cellDoubleClicked(1, kComponentLevel1, 0, 0);
    ASSERT_EQ(list_->items(), (std::vector<std::string>{"红", "绿"}));
    // The cursor moves on before the pick: the colour still goes into the colour column.
    edit_->setCursor(1, kComponentLevel2);
    emit list_->doubleClickedAt(1);
    EXPECT_EQ(edit_->text(1, kComponentLevel1), "绿");
    // The list position 1 is kept as "2", since stored positions count from 1. Picking the colour
    // also fills in the sizes on offer, while the size itself stays empty until its own pick.
    EXPECT_EQ(edit_->text(1, kComponentLevel1Index), "2");
    EXPECT_EQ(edit_->text(1, kComponentLevel2), "");
    EXPECT_EQ(edit_->text(1, kComponentLevel2List), "L!XL");
    EXPECT_TRUE(list_->isHidden());
}

// The completeness check concerns the rows that are there; with none left a plain kit saves an
// empty text. Adding to a matrix cell differs: it is refused without a component.
TEST_F(BundleWindowTest, AnEmptyCompositionCanBeSaved) {
    openKit("T03");
    edit_->setCursor(1, 0);
    clickButton(1);
    ASSERT_EQ(edit_->rowCount(), 1);
    rt::DialogScript script;
    script.answerMessage(rt::kOk, kBundleSavedMessage);
    clickButton(2);
    EXPECT_EQ(storedData("T03"), "");
}

// The edit grid holds the composition of the opened kit, while the kit cursor can move freely.
// Saving under the cursor's kit would give T02 the rows of T03, so the save is refused when the
// two differ, and neither kit is written.
TEST_F(BundleWindowTest, SavingWritesOnlyTheKitLastOpened) {
    openKit("T03");
    ASSERT_EQ(edit_->rowCount(), 2);
    // The cursor moves to another kit that was not opened: its composition stays.
    kits_->setCursor(kitRow("T02"), 0);
    {
        rt::DialogScript script;
        script.answerMessage(rt::kOk, kBundleNotOpenedMessage);
        clickButton(2);
    }
    EXPECT_EQ(storedData("T02"), "");
    EXPECT_EQ(storedData("T03"), "H01*综合*综合*2*综合");
}

TEST_F(BundleWindowTest, AKitGoneFromTheGoodsTableIsNotReportedSaved) {
    openKit("T03");
    // The record is removed behind the window's back: deleted, packed away and the table closed
    // again, while the window still shows T03 as open. The save then finds no record to write.
    ASSERT_TRUE(fx_.open(goodsPath_, password_));
    ASSERT_EQ(fx_.deleteWhere([](const rt::Row& r) { return r.text(goods::kGoodsCode) == "T03"; }), 1);
    ASSERT_TRUE(fx_.pack());
    fx_.close(goodsPath_);
    rt::DialogScript script;
    script.answerMessage(rt::kOk, kBundleSaveFailedMessage);
    clickButton(2);
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{kBundleSaveFailedMessage});
    // A failed save leaves the listed composition as it was.
    EXPECT_EQ(kits_->text(kitRow("T03"), 3), "H01*综合*综合*2*综合");
}

TEST_F(BundleWindowTest, MatrixKitAddsPerCellAndSavesTheMatrix) {
    openKit("T01");
    EXPECT_EQ(buttonCaption(2), "添加");
    // The preview leaves out the 累计 row and the 合计 column and marks the stored composition.
    ASSERT_EQ(preview_->rowCount(), 3);
    ASSERT_EQ(preview_->colCount(), 3);
    EXPECT_EQ(preview_->text(1, 0), "红");
    EXPECT_EQ(preview_->text(0, 2), "XL");
    EXPECT_EQ(preview_->text(1, 1), kBundleStoredCellText);
    EXPECT_EQ(preview_->backColor(1, 1), kBundleComposedColour);
    EXPECT_EQ(preview_->text(2, 2), "");
    EXPECT_EQ(matrix_->rowCount(), 4);
    EXPECT_EQ(matrix_->text(3, 0), "累计");

    // A goods cannot be picked before a cell is, and 添加 needs a cell and a component.
    {
        // Two refusals in the order of the steps below: adding with no cell chosen, then picking a
        // goods with no cell chosen. The pick must not leave a row behind.
        rt::DialogScript script;
        script.answerMessage(rt::kOk, kBundleNoCellMessage);
        script.answerMessage(rt::kOk, kBundleChooseCellMessage);
        clickButton(2);
        pickGoods("帽", "H01");
        EXPECT_EQ(edit_->rowCount(), 1);
    }
    preview_->setCursor(2, 2);
    // The preview leaves out just the last row and the last column, so a cell has the same row and
    // column in both grids, and choosing it in the preview moves the matrix cursor along.
    EXPECT_EQ(matrix_->cursor(), (rt::GridCell{2, 2}));
    {
        rt::DialogScript script;
        script.answerMessage(rt::kOk, kBundleIncompleteMessage);
        clickButton(2);
    }
    EXPECT_EQ(preview_->text(2, 2), "");

    addGreenLargeShirt("1");
    clickButton(2);
    EXPECT_EQ(preview_->text(2, 2), kBundleAddedCellText);
    EXPECT_EQ(preview_->backColor(2, 2), kBundleComposedColour);
    // Code, colour position, size position and quantity: 绿 is 2, L is 1, quantity 1. Unlike in a
    // plain kit's text, no size list follows.
    EXPECT_EQ(matrix_->text(2, 2), "H02*2*1*1");
    // The same composition goes into a second cell unchanged.
    preview_->setCursor(1, 2);
    // Adding leaves the component rows in the edit grid, so moving to 红 by XL and adding again
    // needs no new picks.
    clickButton(2);
    EXPECT_EQ(matrix_->text(1, 2), "H02*2*1*1");
    // 清除 empties a cell again.
    preview_->setCursor(1, 1);
    clickButton(3);
    EXPECT_EQ(preview_->text(1, 1), "");
    EXPECT_EQ(preview_->backColor(1, 1), 0xFFFFFF);
    EXPECT_EQ(matrix_->text(1, 1), "");
    // Nothing is written before 保存.
    EXPECT_EQ(storedData("T01"), kMatrixData);

    {
        rt::DialogScript script;
        script.answerMessage(rt::kOk, kBundleMatrixSavedMessage);
        clickButton(4);
    }
    // Row 红 has L cleared and XL composed, row 绿 has XL composed, and the 累计 row is empty. The
    // last cell of each row, under 合计, is written as a single space.
    const std::string expected = "!H02*2*1*1! &!H02*2*1*1! &!! ";
    EXPECT_EQ(storedData("T01"), expected);
    EXPECT_EQ(kits_->text(kitRow("T01"), 3), expected);

    // A double click on a composed cell loads its components.
    edit_->setRowCount(1);
    // The edit grid was cut down to its header just before, so the row found afterwards can only
    // have come from the cell, not from the earlier picks.
    preview_->setCursor(2, 2);
    window_->openCellComposition();
    ASSERT_EQ(edit_->rowCount(), 2);
    EXPECT_EQ(edit_->text(1, kComponentLevel1), "绿");
}

// A composition or matrix changed and not saved is asked about before the close or the opening of
// a kit drops it: 否 keeps it shown, 是 lets it go with nothing written; after 保存 nothing is asked.
TEST_F(BundleWindowTest, ClosingOrOpeningAKitOverAnUnsavedCompositionAsksFirst) {
    // One way of leaving something unsaved: change opens a kit and alters it, save presses the
    // button that stores that kind of change, and showsChange tells whether the alteration is
    // still on screen.
    struct Road {
        const char* name;
        std::function<void()> change, save;
        std::function<bool()> showsChange;
    } const roads[] = {
        {"a plain kit's component",
         [&] {
             openKit("T02");
             pickGoods("帽", "H01");
             edit_->setText(1, kComponentQuantity, "3");
         },
         [&] { clickButton(2); }, [&] { return edit_->rowCount() == 2; }},
        {"a matrix cell added", [&] {
             openKit("T01");
             preview_->setCursor(2, 2);
             addGreenLargeShirt("1");
             clickButton(2);
         },
         [&] { clickButton(4); }, [&] { return matrix_->text(2, 2) == "H02*2*1*1"; }},
        {"a matrix cell cleared", [&] {
             openKit("T01");
             preview_->setCursor(1, 1);
             clickButton(3);
         },
         [&] { clickButton(4); }, [&] { return matrix_->text(1, 1).empty(); }},
    };
    // A window that was never shown would fail the isVisible check after a refused close.
    window_->show();
    // Each road is walked twice. First the change survives two answers of 否 and is dropped by 是,
    // with the file untouched; then it is made again and saved, after which opening T03 asks
    // nothing. The roads share one table, so the later ones start from what the earlier ones
    // saved.
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        const std::string before = fileBytes(goodsPath_);
        EXPECT_FALSE(window_->holdsUnsavedInput());
        road.change();
        ASSERT_TRUE(window_->holdsUnsavedInput());
        for (const char* step : {"关闭", "打开其他套餐"}) {
            // A fresh script for each step, so the count of one covers this step's question alone.
            rt::DialogScript script;
            script.answerMessage(rt::kNo, std::string("以下窗口中有尚未保存的内容：\n套餐合成导航\n") + step + "后");
            if (std::string(step) == "关闭") EXPECT_FALSE(window_->close());
            else openKit("T03");
            EXPECT_EQ(script.shown().size(), 1u);
            EXPECT_TRUE(window_->isVisible());
            EXPECT_TRUE(road.showsChange());
        }
        {
            rt::DialogScript script;
            script.answerMessage(rt::kYes, "打开其他套餐后");
            openKit("T03");
            EXPECT_EQ(script.shown().size(), 1u);
        }
        EXPECT_EQ(edit_->text(1, kComponentQuantity), "2");  // T03 shown
        EXPECT_EQ(fileBytes(goodsPath_), before);
        EXPECT_FALSE(window_->holdsUnsavedInput());

        road.change();
        {
            // The plain and the matrix save report with different messages, so none is named here.
            // The script ends with this block, which keeps the save's message out of the count
            // below.
            rt::DialogScript saving;
            road.save();
        }
        EXPECT_NE(fileBytes(goodsPath_), before);
        EXPECT_FALSE(window_->holdsUnsavedInput());
        rt::DialogScript script;
        openKit("T03");
        EXPECT_TRUE(script.shown().empty());
    }
    rt::DialogScript script;
    EXPECT_TRUE(window_->close());
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(BundleWindowTest, MatrixSaveDoesNothingForAPlainKitOrAKitWithoutAMatrix) {
    // T01 is opened first so that a matrix has been loaded before the plain kit takes its place;
    // pressing the matrix save must not write that matrix to T02.
    openKit("T01");
    openKit("T02");
    const std::string before = fileBytes(goodsPath_);
    clickButton(4);  // T02 has no range
    EXPECT_EQ(fileBytes(goodsPath_), before);
}

// A row in the goods list refers to a record of a work table that other listings fill too. If the
// table was refilled in between, the same record number means another goods, so the pick is
// refused and the category listed again.
TEST_F(BundleWindowTest, AStaleGoodsListIsListedAgainInsteadOfAddingAnotherGoods) {
    openKit("T02");
    tree_->setCurrent(treeItem("帽"));
    ASSERT_EQ(goods_->rowCount(), 2);
    // Another listing takes the shared work table: its record 1 is now kit T01.
    listBundleKits(module_, nullptr);
    goods_->setCursor(1, 2);
    rt::DialogScript script;
    script.answerMessage(rt::kOk, kBundleListStaleMessage);
    emit goods_->cellDoubleClicked(1, 2, 0, 0);
    EXPECT_EQ(edit_->rowCount(), 1);
    // Listed again, the row names its record once more.
    ASSERT_EQ(goods_->rowCount(), 2);
    goods_->setCursor(1, 2);
    emit goods_->cellDoubleClicked(1, 2, 0, 0);
    ASSERT_EQ(edit_->rowCount(), 2);
    EXPECT_EQ(edit_->text(1, kComponentCode), "H01");
}

TEST_F(BundleWindowTest, WheelsStepTheQuantityAndTheKitCursor) {
    openKit("T03");
    edit_->setCursor(1, kComponentQuantity);
    // 120 is one wheel notch in Qt. The stored quantity 2 goes up to 3, and four notches down give
    // 2, 1, 0 and 0 again: it never falls below zero.
    emit edit_->wheelTurned(120);
    EXPECT_EQ(edit_->text(1, kComponentQuantity), "3");
    emit edit_->wheelTurned(-120);
    emit edit_->wheelTurned(-120);
    emit edit_->wheelTurned(-120);
    emit edit_->wheelTurned(-120);
    EXPECT_EQ(edit_->text(1, kComponentQuantity), "0");

    kits_->setCursor(1, 1);
    emit kits_->wheelTurned(-120);
    // One notch moves one kit and puts the cursor in column 0. Of the two notches back, the first
    // reaches row 1 and the second stays there, since row 0 is the header.
    EXPECT_EQ(kits_->cursor(), (rt::GridCell{2, 0}));
    emit kits_->wheelTurned(120);
    emit kits_->wheelTurned(120);
    EXPECT_EQ(kits_->cursorRow(), 1);
    // The wheel ended on T01, a ranged kit, so button 2 carries the caption for adding to a cell
    // although the test opened only T03.
    EXPECT_EQ(buttonCaption(2), "添加");
}

TEST_F(BundleWindowTest, DeletingARowKeepsTheCursorInPlace) {
    openKit("T02");
    pickGoods("帽", "H01");
    addGreenLargeShirt("1");
    edit_->setCursor(1, kComponentQuantity);
    clickButton(1);
    ASSERT_EQ(edit_->rowCount(), 2);
    // H02 moves up from row 2 into the deleted row's place, and the cursor keeps its row and
    // column, so a second press deletes it without another click.
    EXPECT_EQ(edit_->text(1, kComponentCode), "H02");
    EXPECT_EQ(edit_->cursor(), (rt::GridCell{1, kComponentQuantity}));
    clickButton(1);
    EXPECT_EQ(edit_->rowCount(), 1);
}

TEST_F(BundleWindowTest, TheGoodsModulesBundleItemRunsTheWindowModally) {
    window_.reset();
    goods::stockWindows().bundle = stock::openBundleWindow;
    // -1 tells a hook that never ran, or a kit grid that was not found, from an empty list.
    int kitsListed = -1;
    rt::onModalShown("套餐合成导航", [&](QWidget* w) {
        if (auto* kits = rt::find<rt::Grid>(w, "套餐导航表")) kitsListed = kits->rowCount() - 1;
        // The call that opens the window returns once it is closed, so without this the test would
        // wait forever.
        w->close();
    });
    goods::stockWindows().bundle(module_, nullptr);
    // The slot is shared by the whole process; emptying it keeps this test's setting from reaching
    // later ones.
    goods::stockWindows().bundle = nullptr;
    EXPECT_EQ(kitsListed, 3);
}

}  // namespace
