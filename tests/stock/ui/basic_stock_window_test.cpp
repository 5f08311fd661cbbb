// The level-1 stock sheet over real goods tables: editing a warehouse cell moves the goods'
// totals, a warehouse change re-reads what the totals are made of, the save writes what the grid
// shows, and the detail panel.

#include <gtest/gtest.h>

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

#include "../core/stock_listing_fixture.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/print_sink.h"
#include "runtime/ui/tree.h"
#include "stock/stock_windows.h"
#include "stock/ui/basic_stock_window.h"
#include "support/ui_drive.h"

namespace stocktest {
namespace {

using stock::BasicStockWindow;

// Two warehouses; 鞋 (tree item 0) holds A1 (4 + 3 in stock) and a level-2 goods, 鞋帽 holds B1.
class BasicStockWindowTest : public StockListingFixture {
protected:
    void SetUp() override {
        StockListingFixture::SetUp();
        makeShop({{"401", "总仓"}, {"402", "分仓"}});
        addCategory("鞋", 1, 1);
        addCategory("鞋帽", 1, 2);
        addGoods({{goods::kGoodsCode, "A1"}, {goods::kGoodsName, "布鞋"}, {goods::kGoodsCategory, "鞋"},
                  {goods::kGoodsFlags, "0|0|0|0|0|0|0|0"}, {goods::kGoodsUnits, "双"}, {"K401数量", "4"},
                  {"K401金额", "40"}, {"K402数量", "3"}, {"K402金额", "36"}, {goods::kGoodsTotalQuantity, "7"},
                  {goods::kGoodsTotalAmount, "76"}, {goods::kGoodsPrice, "12"}});
        addGoods({{goods::kGoodsCode, "A2"}, {goods::kGoodsCategory, "鞋"}, {goods::kGoodsFlags, "2|1|0|0|0|0|0|0"}});
        addBasicGoods("B1", "鞋帽", "1", "10");
        ASSERT_TRUE(prepareModule());
        window_ = std::make_unique<BasicStockWindow>(module());
    }
    void TearDown() override {
        window_.reset();
        StockListingFixture::TearDown();
    }
    rt::Grid& grid() { return *window_->stockGrid(); }
    // As the user types a value into a cell: the cursor enters the cell, the text changes and the
    // grid reports the edit.
    void type(int row, int col, const std::string& text) {
        grid().setCursor(row, col);
        grid().setText(row, col, text);
        emit grid().cellEdited(row, col);
        grid().recalc();
    }
    Fields goodsRecord(const std::string& code) {
        for (const auto& r : records(goodsPath()))
            if (r.at(goods::kGoodsCode) == code) return r;
        return {};
    }
    // As a click in 对应仓库 picks an item: the item becomes current, then the list reports it.
    void pickWarehouse(int item) {
        window_->warehouseList()->setCurrent(item);
        emit window_->warehouseList()->chosen(item);
    }
    std::vector<std::string> saveShows() {
        rt::DialogScript script;
        window_->toolbar()->click(BasicStockWindow::kSave);
        return script.shownTexts();
    }

    std::unique_ptr<BasicStockWindow> window_;
};

TEST_F(BasicStockWindowTest, EditingTheWarehouseQuantityMovesTheTotalsByTheDifference) {
    window_->categoryTree()->setCurrent(0);
    ASSERT_EQ(grid().rowCount(), 4);  // two header rows, A1, the totals row
    EXPECT_EQ(grid().text(2, 0), "A1");
    EXPECT_EQ(grid().text(2, 15), "3");
    EXPECT_EQ(grid().text(3, 0), "合计");
    EXPECT_TRUE(grid().cellEditable(2, 6));
    EXPECT_FALSE(grid().cellEditable(2, 8));
    type(2, 6, "10");
    EXPECT_EQ(grid().text(2, 8), "13");
    type(2, 7, "100");
    EXPECT_EQ(grid().text(2, 10), "136");
    EXPECT_EQ(grid().text(3, 7), "100");
    EXPECT_EQ(grid().displayText(2, 11), "10.46");
}

TEST_F(BasicStockWindowTest, SaveWritesWhatTheGridShowsAndMovesTheGoodsToTheEnd) {
    window_->categoryTree()->setCurrent(0);
    type(2, 6, "10");
    type(2, 12, "15");
    EXPECT_EQ(saveShows(), std::vector<std::string>{"保存成功！"});
    EXPECT_EQ(codesOf(goodsPath()), (std::vector<std::string>{"A2", "B1", "A1"}));
    const Fields a1 = goodsRecord("A1");
    EXPECT_EQ(a1.at("K401数量"), "10");
    EXPECT_EQ(a1.at(goods::kGoodsTotalQuantity), "13");
    EXPECT_EQ(a1.at(goods::kGoodsPrice), "15");
    EXPECT_EQ(a1.at(goods::kGoodsBarcode), "A1");
    EXPECT_EQ(a1.at("K402数量"), "3");
    EXPECT_EQ(a1.at("K401金额"), "40");
}

TEST_F(BasicStockWindowTest, AWarehouseChangeReadsTheTotalsAgainSoTheSavedTotalsAreTheirStoredParts) {
    window_->categoryTree()->setCurrent(0);
    type(2, 6, "10");  // not saved, and let go at the question
    {
        rt::DialogScript script;
        script.answerMessage(rt::kYes, "换仓库");
        pickWarehouse(1);
    }
    EXPECT_EQ(grid().text(2, 6), "3");
    EXPECT_EQ(grid().text(2, 8), "7");
    EXPECT_EQ(grid().text(2, 15), "4");
    EXPECT_EQ(grid().text(2, 16), "40");
    type(2, 6, "5");
    EXPECT_EQ(grid().text(2, 8), "9");
    EXPECT_EQ(saveShows(), std::vector<std::string>{"保存成功！"});
    const Fields a1 = goodsRecord("A1");
    EXPECT_EQ(a1.at("K401数量"), "4");
    EXPECT_EQ(a1.at("K402数量"), "5");
    EXPECT_EQ(a1.at(goods::kGoodsTotalQuantity), "9");
}

// The warehouse shown, clicked again, leaves the typed quantity as it is, with no question; so do
// a save and a warehouse change after it, since nothing unsaved is left to lose.
TEST_F(BasicStockWindowTest, AClickOnTheWarehouseShownKeepsWhatWasTyped) {
    window_->categoryTree()->setCurrent(0);
    type(2, 6, "25");
    rt::DialogScript script;
    pickWarehouse(0);
    EXPECT_EQ(grid().text(2, 6), "25");
    EXPECT_EQ(grid().text(2, 8), "28");
    EXPECT_TRUE(window_->holdsUnsavedInput());
    EXPECT_EQ(saveShows(), std::vector<std::string>{"保存成功！"});
    EXPECT_FALSE(window_->holdsUnsavedInput());
    pickWarehouse(1);
    EXPECT_EQ(grid().text(2, 6), "3");
    EXPECT_TRUE(script.shown().empty()) << script.shownTexts().front();
}

// Every step that lists the grid again, empties it or closes the window asks first over typed,
// unsaved quantities, naming the window and the step: 否 keeps the typed quantity, the warehouse
// and the category shown, and a save then writes it; 是 takes the step.
TEST_F(BasicStockWindowTest, AStepThatWouldDropTypedQuantitiesAsksFirst) {
    bool editorOpened = false;
    const int hook = rt::onModalShown("CategoryEditorWindow", [&](QWidget* editor) {
        editorOpened = true;
        editor->close();
    });
    BasicStockWindow& w = *window_;
    struct Case {
        const char* step;
        std::function<bool()> take;   // false when the window stays open
        std::function<void()> taken;
    } cases[] = {
        {"换仓库",
         [&] {
             pickWarehouse(1);
             return true;
         },
         [&] { EXPECT_EQ(grid().text(2, 6), "3"); }},
        {"打开其他分类",
         [&] {
             w.categoryTree()->setCurrent(1);
             return true;
         },
         [&] { EXPECT_EQ(grid().text(2, 0), "B1"); }},
        {"打开全部分类",
         [&] {
             drive::click(rt::find<QPushButton>(&w, "按钮4"), Qt::LeftButton);
             return true;
         },
         [&] { EXPECT_EQ(grid().rowCount(), 5); }},  // A1 and B1: the level-2 goods has its own sheet
        {"编辑商品分类",
         [&] {
             drive::click(rt::find<QPushButton>(&w, "按钮3"), Qt::LeftButton);
             return true;
         },
         [&] {
             EXPECT_TRUE(editorOpened);
             EXPECT_EQ(grid().rowCount(), 2);
         }},
        // Last: the window is closed then.
        {"关闭", [&] { return w.close(); }, [] {}},
    };
    int typed = 30;
    for (const auto& c : cases) {
        for (const int answer : {rt::kNo, rt::kYes}) {
            SCOPED_TRACE(std::string(c.step) + (answer == rt::kYes ? " 是" : " 否"));
            // 鞋 listed for 总仓, and a quantity typed that differs from the one stored.
            pickWarehouse(0);
            w.categoryTree()->setCurrent(-1);
            w.categoryTree()->setCurrent(0);
            ASSERT_EQ(grid().text(2, 0), "A1");
            const std::string quantity = std::to_string(++typed);
            type(2, 6, quantity);
            editorOpened = false;
            bool tookStep = false;
            {
                rt::DialogScript script;
                script.answerMessage(answer, "尚未保存");
                tookStep = c.take();
                ASSERT_EQ(script.shown().size(), 1u);
                EXPECT_EQ(script.shown()[0].buttons, rt::kButtonsYesNo);
                EXPECT_EQ(script.shown()[0].text, std::string("以下窗口中有尚未保存的内容：\n基本参数商品库存编辑\n") +
                                                      c.step + "后，未保存的内容会丢失。是否" + c.step + "？");
            }
            if (answer == rt::kYes) {
                EXPECT_TRUE(tookStep);
                c.taken();
                continue;
            }
            EXPECT_FALSE(tookStep && std::string(c.step) == "关闭");
            EXPECT_FALSE(editorOpened);
            EXPECT_EQ(grid().text(2, 0), "A1");
            EXPECT_EQ(grid().text(2, 6), quantity);
            EXPECT_EQ(w.warehouseList()->current(), 0);
            EXPECT_EQ(w.categoryTree()->current(), 0);
            EXPECT_TRUE(w.holdsUnsavedInput());
            // What stays typed is what the save writes, under the warehouse still chosen.
            EXPECT_EQ(saveShows(), std::vector<std::string>{"保存成功！"});
            EXPECT_EQ(goodsRecord("A1").at("K401数量"), quantity);
            EXPECT_EQ(goodsRecord("A1").at("K402数量"), "3");
        }
    }
    rt::removeModalHook(hook);
}

TEST_F(BasicStockWindowTest, SaveWithoutTheListingThatFilledTheWorkTableIsRefused) {
    EXPECT_EQ(saveShows(), std::vector<std::string>{"保存失败！"});
    window_->categoryTree()->setCurrent(0);
    const std::string before = fileBytes(goodsPath());
    ASSERT_TRUE(stock::fillStockWorkTable(module().session, workPath(), module().state.goodsTablePath,
                                          {stock::NavigatorMode::Basic, true, {}}));
    EXPECT_EQ(saveShows(), std::vector<std::string>{"保存失败！"});
    EXPECT_EQ(fileBytes(goodsPath()), before);
}

TEST_F(BasicStockWindowTest, TheCategoryEditorEmptiesTheGridSoASaveAfterItIsRefused) {
    window_->categoryTree()->setCurrent(0);
    bool opened = false;
    rt::onModalShown("CategoryEditorWindow", [&](QWidget* editor) {
        opened = true;
        editor->close();
    });
    drive::click(rt::find<QPushButton>(window_.get(), "按钮3"), Qt::LeftButton);
    EXPECT_TRUE(opened);
    EXPECT_EQ(grid().rowCount(), 2);
    const std::string before = fileBytes(goodsPath());
    EXPECT_EQ(saveShows(), std::vector<std::string>{"保存失败！"});
    EXPECT_EQ(fileBytes(goodsPath()), before);
}

TEST_F(BasicStockWindowTest, TheDetailPanelShowsTheCursorRowsDetailAndAddWritesItBack) {
    window_->categoryTree()->setCurrent(0);
    QFrame* panel = window_->detailPanel();
    grid().setCursor(3, 1);  // the totals row
    EXPECT_TRUE(panel->isHidden());
    grid().setCursor(2, 1);
    EXPECT_FALSE(panel->isHidden());
    rt::find<QLineEdit>(window_.get(), "编辑框1")->setText("d:\\b.png");
    rt::find<rt::RichEdit>(window_.get(), "超级编辑框1")->setText("麻");
    {
        rt::DialogScript script;
        drive::click(rt::find<QPushButton>(window_.get(), "按钮13"), Qt::LeftButton);
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"完成"});
    }
    EXPECT_EQ(grid().text(2, 14), "d:\\b.png※麻※※※※描述1|描述2|描述3  ");
    rt::find<rt::RichEdit>(window_.get(), "超级编辑框1")->setText("棉※");
    {
        rt::DialogScript script;
        drive::click(rt::find<QPushButton>(window_.get(), "按钮13"), Qt::LeftButton);
        EXPECT_EQ(script.shown().size(), 1u);
    }
    EXPECT_EQ(grid().text(2, 14), "d:\\b.png※麻※※※※描述1|描述2|描述3  ");
    drive::click(rt::find<QPushButton>(window_.get(), "按钮2"), Qt::LeftButton);
    EXPECT_TRUE(panel->isHidden());
}

TEST_F(BasicStockWindowTest, AnImportedDetailReachesTheCursorRowThroughTheImportSlot) {
    goods::detailImportSlot() = stock::deliverDetailImport;
    window_->categoryTree()->setCurrent(0);
    grid().setCursor(2, 1);
    rt::DialogScript script;
    goods::detailImportSlot()(window_.get(), 1, "c:\\a.jpg※棉※一※※※甲|乙|丙  ");
    goods::detailImportSlot() = nullptr;
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"完成"});
    EXPECT_EQ(rt::find<QLineEdit>(window_.get(), "编辑框1")->text().toStdString(), "c:\\a.jpg");
    EXPECT_EQ(window_->detailPages()->pageTitle(1), "乙");
    EXPECT_EQ(grid().text(2, 14), "c:\\a.jpg※棉※一※※※甲|乙|丙  ");
}

TEST_F(BasicStockWindowTest, PrintLeavesOutThePictureColumnAndGivesItsWidthBack) {
    window_->categoryTree()->setCurrent(0);
    grid().setColumnWidth(13, 30);
    rt::RecorderSink& printed = rt::printSinkForTests();
    printed.clear();
    window_->toolbar()->click(BasicStockWindow::kPrint);
    ASSERT_NE(printed.lastJob(), nullptr);
    const std::string dump = printed.dump();
    EXPECT_NE(dump.find("基本参数库存表-总仓"), std::string::npos) << dump;
    EXPECT_NE(dump.find("布鞋"), std::string::npos);
    EXPECT_EQ(dump.find("图片"), std::string::npos) << dump;
    EXPECT_EQ(grid().columnWidth(13), 30);
}

}  // namespace
}  // namespace stocktest
