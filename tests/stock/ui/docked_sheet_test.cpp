// The stock sheet docked into the goods editor, as a user works it: 库存 opens it for the goods
// shown, 上一条 and 下一条 of the editor take it along, a quantity typed lands on the goods the
// sheet shows, and the editor's 修改 afterwards keeps what the sheet saved.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

#include <functional>
#include <memory>

#include "../../goods/core/goods_tables_fixture.h"
#include "goods/goods_windows.h"
#include "common/core/module_context.h"
#include "runtime/data/data_cipher.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/tree.h"
#include "stock/core/stock_sheet_document.h"
#include "stock/stock_windows.h"
#include "stock/ui/stock_sheet_window.h"
#include "support/ui_drive.h"

namespace {

using goodstest::Fields;
using stock::StockSheetWindow;

constexpr const char* kDockedMatrixFlags = "2|1|1|1|1|0|0|0";

class DockedStockSheetTest : public goodstest::GoodsTablesFixture {
protected:
    void SetUp() override {
        GoodsTablesFixture::SetUp();
        addWarehouse(401, "总仓");
        addCategory("服装", 1, 1);
        addGoods({{goods::kGoodsCategory, "服装"}, {goods::kGoodsCode, "101"}, {goods::kGoodsName, "纯棉T恤"},
                  {goods::kGoodsFlags, kDockedMatrixFlags}, {goods::kGoodsHeader, "白!黑&S!M"},
                  {goods::kGoodsContent, "S!M&S!M"}, {goods::kGoodsUnits, "件"}, {"K401数量", "1!2!3&4!5!9&5!7!12"}});
        addGoods({{goods::kGoodsCategory, "服装"}, {goods::kGoodsCode, "102"}, {goods::kGoodsName, "帆布包"},
                  {goods::kGoodsFlags, kDockedMatrixFlags}, {goods::kGoodsHeader, "红!蓝&大!小"},
                  {goods::kGoodsContent, "大!小&大!小"}, {goods::kGoodsUnits, "个"}, {"K401数量", "7!0!7&0!8!8&7!8!15"}});
        slots_ = goods::stockWindows();
        goods::stockWindows().stockSheet = stock::openNavigatorStockSheet;
        goods::stockWindows().stockSheetFollow = stock::followEditorGoods;
    }
    void TearDown() override {
        goods::stockWindows() = slots_;
        GoodsTablesFixture::TearDown();
    }
    // Opens goods entry as the main window does; the navigator and the editor are modal, so the
    // work is done from their hooks.
    void runGoodsEntry(const std::function<void()>& inEditor) {
        editorHook_ = rt::onModalShown("GoodsEditWindow", [&](QWidget* w) {
            editor_ = w;
            inEditor();
            editor_ = nullptr;
            w->close();
        });
        navigatorHook_ = rt::onModalShown("GoodsNavigatorWindow", [&](QWidget* w) {
            rt::find<rt::Tree>(w, "属性分类框")->setCurrent(0);
            rt::find<rt::Grid>(w, "导航表")->setCursor(2, 0);
            navigatorGrid_ = rt::find<rt::Grid>(w, "导航表");
            drive::click(w, "goodsNavigatorButtons2");  // 修改: the editor on the goods under the cursor
            w->close();
        });
        common::ModuleContext ctx;
        ctx.goodsFolder = goodsFolder();
        ctx.level1TitleLayout = "颜色";
        ctx.level2TitleLayout = "尺码";
        ctx.dbPieceKey = "goods-test-key";
        ctx.dbKeyPieces = {"", common::bytesToHex(rt::DataCipher::encrypt(password_, ctx.dbPieceKey))};
        goods::openGoodsModule(ctx, goods::GoodsWindow::GoodsEntry);
        rt::removeModalHook(editorHook_);
        rt::removeModalHook(navigatorHook_);
    }

    // A click on the button of the editor's toolbar with that caption, where the user clicks it.
    void clickTool(const std::string& caption) {
        auto* bar = rt::find<rt::ToolBar>(editor_, "商品录入条");
        ASSERT_NE(bar, nullptr);
        for (int i = 0; i < bar->itemCount(); ++i)
            if (bar->caption(i) == caption) {
                QWidget* tool = bar->widgetForAction(bar->actionAt(i));
                ASSERT_NE(tool, nullptr);
                drive::click(tool);
                QCoreApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no tool " << caption;
    }
    StockSheetWindow* sheet() { return editor_ ? editor_->findChild<StockSheetWindow*>() : nullptr; }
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
    std::string storedQuantity(const std::string& code) { return storedField(code, "K401数量"); }
    std::string storedField(const std::string& code, const std::string& field) {
        for (const Fields& r : records(goodsPath()))
            if (r.at(goods::kGoodsCode) == code) return r.at(field);
        return "(no goods " + code + ")";
    }
    // The stock a sheet save writes, as the goods table holds it.
    std::vector<std::string> storedStock(const std::string& code) {
        std::vector<std::string> out;
        for (const char* field : {"K401数量", "K401金额", goods::kGoodsTotalQuantity, goods::kGoodsTotalAmount})
            out.push_back(storedField(code, field));
        return out;
    }
    // 修改 on the editor's toolbar, confirmed as the user does; the texts it showed.
    std::vector<std::string> modifyInEditor() {
        rt::DialogScript script;
        script.answerMessage(rt::kOk, "即将修改商品");
        clickTool("修改(&M)");
        return script.shownTexts();
    }

    goods::StockWindowSlots slots_;
    int editorHook_ = 0, navigatorHook_ = 0;
    QWidget* editor_ = nullptr;
    rt::Grid* navigatorGrid_ = nullptr;
};

using Cells = std::vector<std::pair<std::string, std::string>>;

TEST_F(DockedStockSheetTest, TheSheetFollowsTheEditorAndATypedQuantityLandsOnTheGoodsShown) {
    bool ran = false;
    runGoodsEntry([&] {
        ran = true;
        clickTool("库存(&C)");
        ASSERT_NE(sheet(), nullptr);
        EXPECT_EQ(shownCode(), "101");
        EXPECT_EQ(shownCells(), (Cells{{"S", "1"}, {"M", "2"}, {"S", "4"}, {"M", "5"}}));

        clickTool("下一条");
        EXPECT_EQ(navigatorGrid_->cursorRow(), 3);
        EXPECT_EQ(shownCode(), "102");
        EXPECT_EQ(shownCells(), (Cells{{"大", "7"}, {"小", "0"}, {"大", "0"}, {"小", "8"}}));

        // The quantity typed now is the bag's, and so is the save.
        typeIntoSheet(stock::kFirstSheetDataRow, stock::kQuantityColumn, "6");
        ASSERT_TRUE(sheet()->document().has_value());
        EXPECT_EQ(sheet()->document()->goods, (stock::SheetGoods{2, "102"}));
        EXPECT_EQ(sheet()->document()->columns.quantity.front(), "6");
        rt::DialogScript script;
        drive::click(sheet(), "按钮5");
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"保存成功"}));
        EXPECT_EQ(storedQuantity("102"), "6!0!6&0!8!8&6!8!14");
        EXPECT_EQ(storedQuantity("101"), "1!2!3&4!5!9&5!7!12");
        // The busy strip of the save stands beside the sheet, never inside it: a window inside the
        // docked sheet left it undrawn once the strip went.
        for (rt::Window* w : sheet()->findChildren<rt::Window*>()) ADD_FAILURE() << w->caption() << " inside the sheet";

        clickTool("上一条");
        EXPECT_EQ(shownCode(), "101");
        EXPECT_EQ(shownCells(), (Cells{{"S", "1"}, {"M", "2"}, {"S", "4"}, {"M", "5"}}));
        // Typed and saved back on the T-shirt, the bag keeps what it got.
        typeIntoSheet(stock::kFirstSheetDataRow + 3, stock::kQuantityColumn, "9");
        drive::click(sheet(), "按钮5");
        EXPECT_EQ(storedQuantity("101"), "1!2!3&4!9!13&5!11!16");
        EXPECT_EQ(storedQuantity("102"), "6!0!6&0!8!8&6!8!14");
    });
    EXPECT_TRUE(ran) << "the editor never opened";
}

// The bag holds 27 pieces worth 405 in its first cell. The sheet docked into the editor saves
// 50 worth 750; a 修改 of the editor afterwards, for its upper limit or (after another save) for
// a new colour, writes what the user changed there and keeps the stock as the sheet saved it.
TEST_F(DockedStockSheetTest, TheEditorsModifyKeepsTheStockItsDockedSheetSaved) {
    addGoods({{goods::kGoodsCategory, "服装"}, {goods::kGoodsCode, "103"}, {goods::kGoodsName, "帆布包"},
              {goods::kGoodsFlags, kDockedMatrixFlags}, {goods::kGoodsHeader, "红!蓝&大!小"},
              {goods::kGoodsContent, "大!小! &大!小! &!! "}, {goods::kGoodsUnits, "个"},
              {goods::kGoodsTotalQuantity, "27!0!27&0!0!0&27!0!27"},
              {goods::kGoodsTotalAmount, "405!0!405&0!0!0&405!0!405"}, {"K401数量", "27!0!27&0!0!0&27!0!27"},
              {"K401金额", "405!0!405&0!0!0&405!0!405"}});
    bool ran = false;
    runGoodsEntry([&] {
        ran = true;
        clickTool("下一条");
        clickTool("下一条");
        ASSERT_EQ(rt::textOf(rt::find<QLineEdit>(editor_, "名称框")), "帆布包");
        clickTool("库存(&C)");
        ASSERT_NE(sheet(), nullptr);
        rt::Grid* g = sheet()->grid();
        const int first = stock::kFirstSheetDataRow;
        EXPECT_EQ(g->text(first, stock::kQuantityColumn), "27");
        EXPECT_EQ(g->text(first, stock::kAmountColumn), "405");
        typeIntoSheet(first, stock::kQuantityColumn, "50");
        typeIntoSheet(first, stock::kAmountColumn, "750");
        {
            rt::DialogScript script;
            drive::click(sheet(), "按钮5");
            EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"保存成功"}));
        }
        const std::vector<std::string> saved = storedStock("103");
        EXPECT_EQ(saved[0], "50!0!50&0!0!0&50!0!50");
        EXPECT_EQ(saved[1], "750!0!750&0!0!0&750!0!750");

        auto* upper = rt::find<QLineEdit>(editor_, "上限框");
        upper->selectAll();
        drive::type(upper, "99");
        EXPECT_EQ(modifyInEditor(), (std::vector<std::string>{"即将修改商品，原商品将被替换，请确认操作！", "修改成功"}));
        EXPECT_EQ(storedField("103", goods::kGoodsUpper), "99");
        EXPECT_EQ(storedStock("103"), saved);

        // Saved again in the sheet, then a colour added in the editor: the new row goes into the
        // stock the sheet saved, not into the stock the editor held before.
        typeIntoSheet(first, stock::kQuantityColumn, "60");
        {
            rt::DialogScript script;
            drive::click(sheet(), "按钮5");
            EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"保存成功"}));
        }
        rt::find<QLineEdit>(editor_, "编辑框1")->setText("绿");
        drive::click(editor_, "同级按钮");
        EXPECT_EQ(modifyInEditor(), (std::vector<std::string>{"即将修改商品，原商品将被替换，请确认操作！", "修改成功"}));
        EXPECT_EQ(storedField("103", goods::kGoodsHeader), "红!蓝!绿&大!小");
        EXPECT_EQ(storedQuantity("103"), "60!0!60&0!0!0&!! &60!0!60");
        EXPECT_EQ(storedField("103", "K401金额"), "750!0!750&0!0!0&!! &750!0!750");

        // The sheet was built again for the new colour: what it saves next has its row.
        EXPECT_EQ(sheet()->grid()->text(first, stock::kQuantityColumn), "60");
        typeIntoSheet(first, stock::kQuantityColumn, "70");
        {
            rt::DialogScript script;
            drive::click(sheet(), "按钮5");
            EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"保存成功"}));
        }
        EXPECT_EQ(storedQuantity("103"), "70!0!70&0!0!0&!!0&70!0!70");

        // The sheet, shown again, holds the saved stock.
        clickTool("上一条");
        clickTool("下一条");
        EXPECT_EQ(shownCode(), "103");
        EXPECT_EQ(sheet()->grid()->text(first, stock::kQuantityColumn), "70");
        EXPECT_EQ(sheet()->grid()->text(first, stock::kAmountColumn), "750");
    });
    EXPECT_TRUE(ran) << "the editor never opened";
}

// A quantity typed as no number (5 with .5. typed on its end) keeps the sheet's figure: 保存
// stores nothing and says why, and the mended figure is what the save then stores. A goods
// saved with 数量 ticked but no parameter takes its opening stock on the sheet's one row.
TEST_F(DockedStockSheetTest, AQuantityThatIsNoNumberIsNotSavedAndAPlainGoodsTakesItsStock) {
    addGoods({{goods::kGoodsCategory, "服装"}, {goods::kGoodsCode, "103"}, {goods::kGoodsName, "帆布包"},
              {goods::kGoodsFlags, "2|1|0|0|0|0|0|0"}, {goods::kGoodsHeader, "&"}, {goods::kGoodsContent, ""},
              {goods::kGoodsUnits, "个"}});
    bool ran = false;
    runGoodsEntry([&] {
        ran = true;
        clickTool("库存(&C)");
        ASSERT_NE(sheet(), nullptr);
        rt::Grid* g = sheet()->grid();
        const int first = stock::kFirstSheetDataRow;
        g->setCursor(first, stock::kQuantityColumn);
        drive::key(g, Qt::Key_F2);
        QPointer<QLineEdit> box;
        for (QLineEdit* w : g->viewport()->findChildren<QLineEdit*>())
            if (w->isVisible()) box = w;
        ASSERT_TRUE(box);
        drive::type(box, ".5.");
        {
            rt::DialogScript script;
            drive::click(sheet(), "按钮5");
            QCoreApplication::processEvents();
            EXPECT_EQ(script.shownTexts(), std::vector<std::string>{rt::kNotANumberMessage});
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(box && box->isVisible()) << "the edit stays open";
        EXPECT_EQ(rt::textOf(box), "1.5.");
        EXPECT_EQ(storedQuantity("101"), "1!2!3&4!5!9&5!7!12");
        box->selectAll();
        drive::type(box, "1.5");
        {
            rt::DialogScript script;
            drive::click(sheet(), "按钮5");
            QCoreApplication::processEvents();
            EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"保存成功"});
        }
        EXPECT_EQ(storedQuantity("101"), "1.5!2!3.5&4!5!9&5.5!7!12.5");

        clickTool("下一条");
        clickTool("下一条");
        ASSERT_EQ(shownCode(), "103");
        ASSERT_EQ(g->rowCount(), 4);
        typeIntoSheet(first, stock::kQuantityColumn, "12");
        typeIntoSheet(first, stock::kAmountColumn, "240");
        {
            rt::DialogScript script;
            drive::click(sheet(), "按钮5");
            EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"保存成功"});
        }
        EXPECT_EQ(storedStock("103"), (std::vector<std::string>{"12", "240", "12", "240"}));
        // The editor's 修改 afterwards keeps what the sheet stored.
        EXPECT_EQ(modifyInEditor(), (std::vector<std::string>{"即将修改商品，原商品将被替换，请确认操作！", "修改成功"}));
        EXPECT_EQ(storedStock("103"), (std::vector<std::string>{"12", "240", "12", "240"}));
    });
    EXPECT_TRUE(ran) << "the editor never opened";
}

}  // namespace
