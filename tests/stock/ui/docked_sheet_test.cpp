// The stock sheet docked into the goods editor, as a user works it: 库存 opens it for the goods
// shown, 上一条 and 下一条 of the editor take it along, and a quantity typed lands on the goods the
// sheet shows.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QToolButton>

#include <memory>

#include "../../goods/core/goods_tables_fixture.h"
#include "goods/goods_windows.h"
#include "goods/ui/goods_edit_window.h"
#include "goods/ui/goods_navigator_window.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/tree.h"
#include "stock/core/stock_sheet_document.h"
#include "stock/stock_windows.h"
#include "stock/ui/stock_sheet_window.h"
#include "support/ui_drive.h"

namespace {

using goods::GoodsEditWindow;
using goods::GoodsNavigatorWindow;
using goodstest::Fields;
using stock::StockSheetWindow;

constexpr const char* kMatrixFlags = "2|1|1|1|1|0|0|0";

class DockedStockSheetTest : public goodstest::GoodsTablesFixture {
protected:
    void SetUp() override {
        GoodsTablesFixture::SetUp();
        addWarehouse(401, "总仓");
        addCategory("服装", 1, 1);
        addGoods({{goods::kGoodsCategory, "服装"}, {goods::kGoodsCode, "101"}, {goods::kGoodsName, "纯棉T恤"},
                  {goods::kGoodsFlags, kMatrixFlags}, {goods::kGoodsHeader, "白!黑&S!M"},
                  {goods::kGoodsContent, "S!M&S!M"}, {"K401数量", "1!2!3&4!5!9&5!7!12"}});
        addGoods({{goods::kGoodsCategory, "服装"}, {goods::kGoodsCode, "102"}, {goods::kGoodsName, "帆布包"},
                  {goods::kGoodsFlags, kMatrixFlags}, {goods::kGoodsHeader, "红!蓝&大!小"},
                  {goods::kGoodsContent, "大!小&大!小"}, {"K401数量", "7!0!7&0!8!8&7!8!15"}});
        ASSERT_TRUE(prepareModule());
        slots_ = goods::stockWindows();
        stock::installStockWindows();
        runner_ = GoodsNavigatorWindow::editorRunner();
        GoodsNavigatorWindow::editorRunner() = [](GoodsNavigatorWindow*, GoodsEditWindow* editor) { editor->show(); };
        nav_ = std::make_unique<GoodsNavigatorWindow>(module());
        nav_->show();
        nav_->categoryTree()->setCurrent(0);
    }
    void TearDown() override {
        nav_.reset();
        GoodsNavigatorWindow::editorRunner() = runner_;
        goods::stockWindows() = slots_;
        goods::closeModuleTables(module_);
        GoodsTablesFixture::TearDown();
    }

    GoodsEditWindow* editor() { return nav_->editor(); }
    // A click on a button of the editor's toolbar, where the user clicks it.
    void clickTool(int button) {
        auto* bar = rt::find<rt::ToolBar>(editor(), "商品录入条");
        ASSERT_NE(bar, nullptr);
        QWidget* tool = bar->widgetForAction(bar->actionAt(button));
        ASSERT_NE(tool, nullptr);
        drive::click(tool);
        QCoreApplication::processEvents();
    }
    StockSheetWindow* sheet() { return editor() ? editor()->findChild<StockSheetWindow*>() : nullptr; }
    std::string shownCode() { return rt::textOf(rt::find<QLineEdit>(sheet(), "商品编号框")); }
    // The label and the quantity of each data row.
    std::vector<std::pair<std::string, std::string>> shownCells() {
        std::vector<std::pair<std::string, std::string>> out;
        rt::Grid* g = sheet()->grid();
        for (int r = stock::kFirstSheetDataRow; r < g->rowCount() - 1; ++r)
            out.emplace_back(g->text(r, 1), g->text(r, stock::kQuantityColumn));
        return out;
    }
    // Types into a cell of the sheet's grid as a user does: F2, the text, Enter.
    void typeIntoSheet(int row, int column, const QString& text) {
        rt::Grid* g = sheet()->grid();
        g->setCursor(row, column);
        drive::key(g, Qt::Key_F2);
        QLineEdit* box = nullptr;
        for (QLineEdit* w : g->viewport()->findChildren<QLineEdit*>())
            if (w->isVisible()) box = w;
        ASSERT_NE(box, nullptr);
        box->selectAll();
        drive::type(box, text);
        drive::key(box, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::string storedQuantity(const std::string& code) {
        for (const Fields& r : records(goodsPath()))
            if (r.at(goods::kGoodsCode) == code) return r.at("K401数量");
        return "(no goods " + code + ")";
    }

    goods::StockWindowSlots slots_;
    std::function<void(GoodsNavigatorWindow*, GoodsEditWindow*)> runner_;
    std::unique_ptr<GoodsNavigatorWindow> nav_;
};

using Cells = std::vector<std::pair<std::string, std::string>>;

TEST_F(DockedStockSheetTest, TheSheetFollowsTheEditorAndATypedQuantityLandsOnTheGoodsShown) {
    nav_->goodsGrid()->setCursor(2, 0);
    nav_->runButton(GoodsNavigatorWindow::kEditGoods);
    ASSERT_NE(editor(), nullptr);
    clickTool(GoodsEditWindow::kStockButton);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(shownCode(), "101");
    EXPECT_EQ(shownCells(), (Cells{{"S", "1"}, {"M", "2"}, {"S", "4"}, {"M", "5"}}));

    clickTool(GoodsEditWindow::kNextButton);
    EXPECT_EQ(nav_->goodsGrid()->cursorRow(), 3);
    EXPECT_EQ(shownCode(), "102");
    EXPECT_EQ(shownCells(), (Cells{{"大", "7"}, {"小", "0"}, {"大", "0"}, {"小", "8"}}));

    // The quantity typed now is the bag's, and so is the save.
    typeIntoSheet(stock::kFirstSheetDataRow, stock::kQuantityColumn, "6");
    ASSERT_TRUE(sheet()->document().has_value());
    EXPECT_EQ(sheet()->document()->goods.code, "102");
    EXPECT_EQ(sheet()->document()->columns.quantity.front(), "6");
    rt::DialogScript script;
    drive::click(sheet(), "按钮5");
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"保存成功"}));
    EXPECT_EQ(storedQuantity("102"), "6!0!6&0!8!8&6!8!14");
    EXPECT_EQ(storedQuantity("101"), "1!2!3&4!5!9&5!7!12");
    // The busy strip of the save stands beside the sheet, never inside it: a window inside the
    // docked sheet left it undrawn once the strip went.
    for (rt::Window* w : sheet()->findChildren<rt::Window*>()) ADD_FAILURE() << w->caption() << " inside the sheet";

    clickTool(GoodsEditWindow::kPreviousButton);
    EXPECT_EQ(shownCode(), "101");
    EXPECT_EQ(shownCells(), (Cells{{"S", "1"}, {"M", "2"}, {"S", "4"}, {"M", "5"}}));
    // Typed and saved back on the T-shirt, the bag keeps what it got.
    typeIntoSheet(stock::kFirstSheetDataRow + 3, stock::kQuantityColumn, "9");
    drive::click(sheet(), "按钮5");
    EXPECT_EQ(storedQuantity("101"), "1!2!3&4!9!13&5!11!16");
    EXPECT_EQ(storedQuantity("102"), "6!0!6&0!8!8&6!8!14");
}

// A sheet opened from the navigator while no editor was up is docked there; the editor opened
// afterwards takes it along all the same.
TEST_F(DockedStockSheetTest, ASheetDockedIntoTheNavigatorFollowsTheEditorToo) {
    nav_->goodsGrid()->setCursor(2, 0);
    nav_->openStockSheetForGoods();
    auto* docked = nav_->findChild<StockSheetWindow*>();
    ASSERT_NE(docked, nullptr);
    nav_->runButton(GoodsNavigatorWindow::kEditGoods);
    ASSERT_NE(editor(), nullptr);
    clickTool(GoodsEditWindow::kNextButton);
    EXPECT_EQ(rt::textOf(rt::find<QLineEdit>(docked, "商品编号框")), "102");
    EXPECT_EQ(docked->document()->goods, (stock::SheetGoods{2, "102"}));
}

}  // namespace
