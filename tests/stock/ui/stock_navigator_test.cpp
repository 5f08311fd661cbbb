// The stock navigator over real goods tables: what a listing shows and marks, what a warehouse
// change rewrites, when the column widths are kept, and the refusals of its commands.

#include <gtest/gtest.h>

#include <memory>


#include "../core/stock_listing_fixture.h"
#include "common/ui/kit_facade.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/print_sink.h"
#include "runtime/ui/tree.h"
#include "stock/ui/stock_navigator_window.h"
#include "support/ui_drive.h"

namespace stocktest {
namespace {

using stock::StockNavigatorWindow;

// Two warehouses; in 鞋 (tree item 0): G1 over its limits, G2 short, G3 normal and a kit; in the
// sibling 鞋帽 (item 1): S1.
class StockNavigatorTest : public StockListingFixture {
protected:
    // The goods are stored before the window is built, and prepareModule has to succeed first
    // because the window is constructed on module().
    void SetUp() override {
        StockListingFixture::SetUp();
        makeShop({{"401", "总仓"}, {"402", "分仓"}});
        addCategory("鞋", 1, 1);
        addCategory("鞋帽", 1, 2);
        addStocked("G1", "鞋", "0", "0", "2", "20", "1", "10");
        addStocked("G2", "鞋", "0", "0", "-3", "-30", "0", "0");
        addStocked("G3", "鞋", "10", "1", "5", "50", "4", "40");
        // The last flag, set to 1, is what makes K1 a kit; it shares the category of G1 to G3, so
        // its absence from a listing comes from that flag.
        addGoods({{goods::kGoodsCode, "K1"}, {goods::kGoodsCategory, "鞋"}, {goods::kGoodsFlags, "0|0|0|0|0|0|0|1"}});
        addStocked("S1", "鞋帽", "0", "0", "1", "10", "0", "0");
        ASSERT_TRUE(prepareModule());
        window_ = std::make_unique<StockNavigatorWindow>(module(), 0);
    }
    // The window goes before the fixture beneath it, since destroying it can still write column
    // widths to the ini file in the goods folder.
    void TearDown() override {
        window_.reset();
        StockListingFixture::TearDown();
    }
    // A goods with upper and lower limits, its total stock and what the second warehouse holds.
    void addStocked(const std::string& code, const std::string& category, const std::string& upper,
                    const std::string& lower, const std::string& total, const std::string& totalAmount,
                    const std::string& second, const std::string& secondAmount) {
        // The first warehouse holds what the second leaves of the total: for G3 5 - 4 = 1, for G2
        // -3 - 0 = -3. The two quantities therefore add up to the total in each goods record.
        const std::string first = std::to_string(std::stod(total) - std::stod(second));
        addGoods({{goods::kGoodsCode, code}, {goods::kGoodsName, "名" + code}, {goods::kGoodsCategory, category},
                  {goods::kGoodsFlags, "0|0|0|0|0|0|0|0"}, {goods::kGoodsUnits, "双"}, {goods::kGoodsUpper, upper},
                  {goods::kGoodsLower, lower}, {goods::kGoodsTotalQuantity, total},
                  {goods::kGoodsTotalAmount, totalAmount}, {"K401数量", first}, {"K402数量", second},
                  {"K402金额", secondAmount}});
    }
    rt::Grid& grid() { return *window_->stockGrid(); }
    // Rows 0 and 1 are headings, so entry i of the result is grid row i + 2. The totals row is
    // included as the last entry: three goods give four entries.
    std::vector<std::string> column(int c) {
        std::vector<std::string> out;
        for (int r = 2; r < grid().rowCount(); ++r) out.push_back(grid().text(r, c));
        return out;
    }
    std::string iniPath() { return goodsFolder() + "\\dycc.ini"; }

    std::unique_ptr<StockNavigatorWindow> window_;
};

TEST_F(StockNavigatorTest, F1OpensTheStockHelpTopic) {
    ASSERT_TRUE(rt::createFolder("软件说明\\仓库说明"));
    ASSERT_TRUE(rt::writeAll("软件说明\\仓库说明\\2.htm", "x"));
    // Launches recorded earlier are dropped first, so the count of one belongs to this key press.
    rt::clearLaunchedForTests();
    drive::key(window_.get(), Qt::Key_F1);
    ASSERT_EQ(rt::launchedForTests().size(), 1u);
    EXPECT_NE(rt::launchedForTests()[0].target.find("2.htm"), std::string::npos);
}

// 鞋 is also the beginning of 鞋帽, so S1 would slip in if categories were matched by their leading
// text.
TEST_F(StockNavigatorTest, ACategoryListsItsGoodsWithoutKitsOrSiblingsAndMarksTheLimits) {
    window_->categoryTree()->setCurrent(0);
    EXPECT_EQ(column(0), (std::vector<std::string>{"G1", "G2", "G3", "合计"}));
    EXPECT_EQ(grid().text(0, 6), "鞋");
    EXPECT_EQ(column(8), (std::vector<std::string>{"2", "-3", "5", ""}));
    EXPECT_EQ(column(9), (std::vector<std::string>{"双", "双", "双", ""}));
    // No goods here has stock limits: none is marked over or short, whatever its stock.
    EXPECT_EQ(grid().foreColor(2, 1), 0x000000);  // stock 2, no limits
    EXPECT_EQ(grid().foreColor(3, 1), 0x000000);  // stock −3, no limits
    EXPECT_EQ(grid().foreColor(4, 1), 0x000000);
    EXPECT_EQ(grid().backColor(2, 6), 0xDEF7FE);

    rt::DialogScript script;
    window_->surface()->emitClick(window_->buttonId(StockNavigatorWindow::kAllCategories));
    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(column(0), (std::vector<std::string>{"G1", "G2", "G3", "S1", "合计"}));
    EXPECT_EQ(grid().text(0, 6), "全部商品");
    // Listing all goods also clears the tree's selection; -1 means no category is current.
    EXPECT_EQ(window_->categoryTree()->current(), -1);
}

// Column 6 holds the chosen warehouse's quantity and column 7 its amount, while column 10 holds
// the amount over all warehouses. After the switch column 7 totals 10 + 0 + 40 = 50, and column 10
// still totals 20 - 30 + 50 = 40.
TEST_F(StockNavigatorTest, AWarehouseChangeRewritesTheWarehouseColumnsAndTheirTotalOnly) {
    window_->categoryTree()->setCurrent(0);
    EXPECT_EQ(column(6), (std::vector<std::string>{"1", "-3", "1", ""}));
    EXPECT_EQ(grid().text(5, 10), "40");
    window_->warehouseList()->setCurrent(1);
    // The test sends chosen itself, standing in for the user's pick; the current item is set first
    // so that the handler finds the new warehouse selected.
    emit window_->warehouseList()->chosen(1);
    EXPECT_EQ(column(6), (std::vector<std::string>{"1", "0", "4", ""}));
    EXPECT_EQ(column(7), (std::vector<std::string>{"10", "0", "40", "50"}));
    EXPECT_EQ(grid().text(5, 10), "40");
    EXPECT_EQ(grid().foreColor(2, 1), 0x000000);
}

TEST_F(StockNavigatorTest, AWarehouseChangeListsAgainWhenAnotherWindowRefilledTheWorkTable) {
    window_->categoryTree()->setCurrent(0);
    // The work table is shared by path, so this fill leaves S1 in it while the grid still shows 鞋.
    // The warehouse change has to fill it again for the window's own category, which the codes
    // read from the table at the end confirm.
    ASSERT_TRUE(stock::fillStockWorkTable(module().session, workPath(), module().state.goodsTablePath,
                                          {stock::NavigatorMode::AllGoods, false, "鞋帽"}));
    window_->warehouseList()->setCurrent(1);
    emit window_->warehouseList()->chosen(1);
    EXPECT_EQ(column(0), (std::vector<std::string>{"G1", "G2", "G3", "合计"}));
    EXPECT_EQ(column(6), (std::vector<std::string>{"1", "0", "4", ""}));
    EXPECT_EQ(codesOf(workPath()), (std::vector<std::string>{"G1", "G2", "G3"}));
}

TEST_F(StockNavigatorTest, PrintTitlesTheGridWithTheListingAndTheWarehouse) {
    window_->categoryTree()->setCurrent(0);
    rt::RecorderSink& printed = rt::printSinkForTests();
    // The sink is emptied first, so the job found afterwards is the one this click printed. Its
    // title joins the listing's name and the warehouse with an equals sign.
    printed.clear();
    window_->surface()->emitClick(window_->buttonId(StockNavigatorWindow::kPrintGrid));
    ASSERT_NE(printed.lastJob(), nullptr);
    const std::string dump = printed.dump();
    EXPECT_NE(dump.find("商品总库存表=总仓"), std::string::npos) << dump;
    EXPECT_NE(dump.find("名G3"), std::string::npos) << dump;
}

TEST_F(StockNavigatorTest, ColumnWidthsAreKeptOnlyAfterAColumnWasResized) {
    window_.reset();
    EXPECT_EQ(rt::IniFile::read(iniPath(), "商品库存编辑导航", "设置列宽", "<none>"), "<none>");
    ASSERT_TRUE(prepareModule());
    window_ = std::make_unique<StockNavigatorWindow>(module(), 0);
    EXPECT_EQ(grid().columnWidth(1), 123);
    grid().setColumnWidth(1, 150);
    // The width is set in code, so the signal is sent by hand to stand for a user's drag. The
    // stored list has one width per column from column 0, which puts the 150 second.
    emit grid().columnResized(1);
    window_.reset();
    EXPECT_EQ(rt::IniFile::read(iniPath(), "商品库存编辑导航", "设置列宽", "<none>"),
              "87,150,0,0,0,0,87,87,87,67,87,87");
    ASSERT_TRUE(prepareModule());
    window_ = std::make_unique<StockNavigatorWindow>(module(), 0);
    EXPECT_EQ(grid().columnWidth(1), 150);
}

// Each block has its own script, so a message counts only for the step that caused it. With
// nothing listed 修改 is refused with a message, while on the totals row Enter, a double click and
// 修改 all pass in silence.
TEST_F(StockNavigatorTest, CommandsRefuseWithoutGoodsOrWarehouseAndIgnoreTheTotalsRow) {
    {
        rt::DialogScript script;
        window_->runStockNavigatorButton(StockNavigatorWindow::kModify);
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"没有选择商品"});
    }
    window_->categoryTree()->setCurrent(0);
    grid().setCursor(grid().rowCount() - 1, 1);
    {
        rt::DialogScript script;
        emit grid().charTyped(13);
        emit grid().cellDoubleClicked(grid().rowCount() - 1, 1, 0, 0);
        window_->runStockNavigatorButton(StockNavigatorWindow::kModify);
        EXPECT_TRUE(script.shown().empty());
    }
    // Blanking the first item leaves the current warehouse without a name; listing all goods and
    // 修改 then each refuse with their own text, in the order run.
    window_->warehouseList()->setItemText(0, "");
    rt::DialogScript script;
    window_->runStockNavigatorButton(StockNavigatorWindow::kAllCategories);
    window_->runStockNavigatorButton(StockNavigatorWindow::kModify);
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"请选择对应仓库", "没有仓库"}));
}

TEST_F(StockNavigatorTest, EnterOpensTheSheetOnlyOnceItIsSwitchedOnAndOpeningASheetSwitchesItOn) {
    window_.reset();
    // The switch is written while no window exists, so the module and the window built next both
    // start with it off.
    rt::IniFile::write(iniPath(), "仓库", "数量", "0");
    ASSERT_TRUE(prepareModule());
    window_ = std::make_unique<StockNavigatorWindow>(module(), 0);
    window_->categoryTree()->setCurrent(0);
    int opened = 0;
    // The hook closes each sheet as soon as it is counted, because a modal window left open would
    // hold up the test.
    rt::onModalShown("StockSheetWindow", [&](QWidget* sheet) {
        ++opened;
        sheet->close();
    });
    rt::DialogScript script;
    grid().setCursor(3, 1);
    emit grid().charTyped(13);
    EXPECT_EQ(opened, 0);
    // 修改 opens the sheet even with the switch off and turns it on, in the ini file and in the
    // running window. The count goes 0 for the first Enter, 1 here, and 2 for the Enter that
    // follows.
    window_->runStockNavigatorButton(StockNavigatorWindow::kModify);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(rt::IniFile::read(iniPath(), "仓库", "数量", ""), "1");
    EXPECT_TRUE(window_->enterOpensStockSheet());
    emit grid().charTyped(13);
    EXPECT_EQ(opened, 2);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(script.shown().empty()) << script.shownTexts().front();
}

TEST_F(StockNavigatorTest, TheTitleFollowsTheModeAndTheAdvancedModeListsOnlyCellStock) {
    EXPECT_EQ(window_->titleCaption(), "商品总库存表");
    window_.reset();
    ASSERT_TRUE(prepareModule());
    window_ = std::make_unique<StockNavigatorWindow>(module(), 3);
    EXPECT_EQ(window_->titleCaption(), "高级参数库存表");
    window_->categoryTree()->setCurrent(0);
    // None of the goods stored here qualifies for this mode, so the totals row moves up to row 2,
    // the first row below the headings.
    EXPECT_EQ(column(0), (std::vector<std::string>{"合计"}));
    EXPECT_EQ(grid().foreColor(2, 0), 0x000000);
}

}  // namespace
}  // namespace stocktest
