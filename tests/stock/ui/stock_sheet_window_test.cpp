// The level-2 stock sheet as a user meets it: the rows of a goods, the totals over warehouses,
// saving, item codes, the detail panel and the docked sheet of the goods navigator.

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <memory>

#include "../../goods/core/goods_tables_fixture.h"
#include "goods/goods.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/print_sink.h"
#include "stock/core/stock_sheet_rules.h"
#include "stock/ui/sheet_title_window.h"
#include "stock/ui/stock_sheet_window.h"

namespace {

using goodstest::Fields;
using stock::StockSheetWindow;

// With these flags the sheet has a row per combination, with amounts, item codes and details of
// their own. Other tests override them: "2|0|0|0|0|0|0|0" makes those columns one merged cell over
// the rows, and all zeros gives a goods of one figure.
constexpr const char* kMatrixFlags = "2|1|1|1|1|0|0|0";

// Builds the tables and the grid a sheet depends on, in a fixed order: warehouses and goods first,
// then list() to fill the work table and source_, then open() to build the window on a row of
// source_. Goods added after list() are in neither the work table nor the grid.
class StockSheetWindowTest : public goodstest::GoodsTablesFixture {
protected:
    void TearDown() override {
        // The window goes before the tables and the module state it was built on. Its destruction
        // can still write the dragged column widths to the goods settings file, so it must not
        // outlive them.
        sheet_.reset();
        goods::closeModuleTables(module_);
        GoodsTablesFixture::TearDown();
    }
    // Warehouses 401, 402 and 403; the goods table holds the pairs of all three.
    void threeWarehouses() {
        // Names just the additional warehouses: the K401 fields are there without this call, as
        // the tests with a single warehouse use them. The goods table has to be made before goods
        // with K402 or K403 fields are added.
        makeGoodsTable({"402", "403"});
        addWarehouse(401, "总仓");
        addWarehouse(402, "东仓");
        addWarehouse(403, "西仓");
    }
    // In the header "&" parts the colours from the sizes and "!" parts the values. The content has
    // one "&" group per colour listing that colour's sizes, with an empty place for a combination
    // that does not exist: "S!M!L&S!!L" gives 红 three sizes and leaves 蓝 without M.
    void goodsB07(const std::string& header = "红!蓝&S!M!L", const std::string& content = "S!M!L&S!M!L",
                  Fields more = {}) {
        Fields f = {{goods::kGoodsCode, "B07"}, {goods::kGoodsName, "衬衫"}, {goods::kGoodsCategory, "服装"},
                    {goods::kGoodsFlags, kMatrixFlags}, {goods::kGoodsHeader, header}, {goods::kGoodsContent, content}};
        // Applied last, so a test can replace a default such as the flags as well as add warehouse
        // fields.
        for (auto& [k, v] : more) f[k] = v;
        addGoods(f);
    }
    // Lists the category into the work table and shows it in a navigator-like source grid: two
    // header rows, one row per goods (code in column 0, unit in column 9), then a 合计 row.
    void list() {
        ASSERT_TRUE(prepareModule());
        goods::GoodsModuleState& st = moduleState();
        ASSERT_TRUE(goods::fillGoodsWorkTable(moduleSession(), st.goodsWorkTablePath, st.goodsTablePath, "服装"));
        source_.setColCount(12);
        // Both rows are fixed headers, so the first goods lands on row 2. That is why the tests
        // call open(2) for the first goods listed and find the second on row 3.
        source_.setRowCount(2);
        source_.setFixedRows(2);
        for (const Fields& r : records(st.goodsWorkTablePath)) {
            const int row = source_.appendRow();
            source_.setText(row, 0, r.at(goods::kGoodsCode));
            source_.setText(row, 9, "件");
        }
        // This row lies below the last goods and must not count as one: stepping forward from the
        // last goods has to stop above it.
        source_.setText(source_.appendRow(), 0, "合计");
    }
    StockSheetWindow& open(int row, stock::SheetOpener opener = stock::SheetOpener::StockNavigator, int totalsMode = 1,
                           int warehouse = 0) {
        // The request carries no goods code. The sheet finds its goods through the cursor row of
        // the source grid, so the cursor has to be set before the window is built.
        source_.setCursor(row, 1);
        stock::StockSheetRequest request;
        request.sourceGrid = &source_;
        request.warehouseIndex = warehouse;
        request.workTablePath = moduleState().goodsWorkTablePath;
        request.opener = opener;
        request.totalsMode = totalsMode;
        request.combinedSheet = opener == stock::SheetOpener::GoodsNavigator ? 1 : 0;
        // On a second call the new window is built before the old one is destroyed. A test that
        // needs what the old window writes on its way out calls sheet_.reset() first.
        sheet_ = std::make_unique<StockSheetWindow>(module(), request);
        return *sheet_;
    }
    rt::Grid& grid() { return *sheet_->grid(); }
    // A user's edit of a sheet cell.
    void type(int row, int column, const std::string& text) {
        // setText alone does not tell the window of an edit, so both signals are sent by hand.
        // editStarting comes while the cell still holds its old text, the text a refused entry
        // goes back to. The cancel flag is not looked at here; whether a cell may be edited is
        // asked through cellEditable.
        bool cancel = false;
        emit grid().editStarting(row, column, &cancel);
        grid().setText(row, column, text);
        emit grid().cellEdited(row, column);
    }
    std::vector<std::string> column(int c, int from, int to) {
        std::vector<std::string> out;
        // Both ends are included: rows 2 to 7 give six texts.
        for (int r = from; r <= to; ++r) out.push_back(grid().text(r, c));
        return out;
    }
    // Reads the goods table, not the work table, so it shows what a save really stored. An unknown
    // code gives an empty record, in which a following at() finds no field.
    Fields goodsRecord(const std::string& code) {
        for (const Fields& r : records(goodsPath()))
            if (r.at(goods::kGoodsCode) == code) return r;
        return {};
    }
    void click(const char* button) { rt::find<QPushButton>(sheet_.get(), button)->click(); }

    // Declared before sheet_ because the request holds its address: members are destroyed in
    // reverse order, so the grid outlives the window.
    rt::Grid source_;
    std::unique_ptr<StockSheetWindow> sheet_;
};

TEST_F(StockSheetWindowTest, EachLevelOneValueShowsOnTheFirstRowOfItsCombinations) {
    addWarehouse(401, "总仓");
    goodsB07("黑!白!灰&38!39", "38!39&38!39&38!39");
    list();
    open(2);
    EXPECT_EQ(grid().rowCount(), 9);  // 2 header rows, 6 data rows, 合计
    // Three colours with two sizes each take rows 2 to 7. The colour stands on rows 2, 4 and 6 and
    // the row below it stays blank, while the size is written on every row.
    EXPECT_EQ(column(0, 2, 7), (std::vector<std::string>{"黑", "", "白", "", "灰", ""}));
    EXPECT_EQ(column(1, 2, 7), (std::vector<std::string>{"38", "39", "38", "39", "38", "39"}));
    EXPECT_EQ(grid().text(8, 0), "合计");
    EXPECT_EQ(grid().text(0, 2), "总仓");
    EXPECT_EQ(grid().text(0, 0), "颜色");
    EXPECT_EQ(rt::textOf(rt::find<QLineEdit>(sheet_.get(), "商品编号框")), "B07");
}

TEST_F(StockSheetWindowTest, HiddenCombinationsAndTheSwappedOrder) {
    addWarehouse(401, "总仓");
    // The quantity matrix has one "&" group per colour, each ending in its own sum, then a group
    // of sums per size ending in the grand total: 1+2+3=6, 4+9+6=19, then 5, 11, 9 and 25. The 9
    // stored for 蓝 M belongs to a combination the content leaves out.
    goodsB07("红!蓝&S!M!L", "S!M!L&S!!L", {{"K401数量", "1!2!3!6&4!9!6!19&5!11!9!25"}});
    list();
    open(2, stock::SheetOpener::StockNavigator, 0);
    // 红 takes rows 2 to 4 and 蓝 rows 5 to 7, so 蓝 M is row 6. It keeps its place in the grid with
    // height 0, and row numbers still follow the full matrix. The sum on row 8 is therefore worked
    // out from the shown rows, 25-9=16, and not taken from the stored total.
    EXPECT_EQ(grid().rowHeight(6), 0);  // 蓝 has no M
    EXPECT_EQ(grid().text(6, 2), "");
    EXPECT_EQ(grid().text(8, 2), "16");  // the hidden 9 does not count

    // The panel starts level with the cursor row, the hidden row above it not counted.
    grid().setCursor(7, 2);
    // Seven rows, 0 to 6, lie above row 7. Row 6 has no height, which leaves six row heights.
    EXPECT_EQ(rt::find<QWidget>(sheet_.get(), "详情框")->y(), grid().y() + 6 * grid().rowHeight(0));

    // Sizes now lead: S takes rows 2 and 3, M rows 4 and 5, L rows 6 and 7, with 红 before 蓝 in
    // each pair. Row 5 is the combination 蓝 M, whose name is still written.
    rt::find<QRadioButton>(sheet_.get(), "单选框2")->click();
    EXPECT_EQ(grid().text(0, 0), "尺码");
    EXPECT_EQ(grid().text(2, 0), "S");
    EXPECT_EQ(grid().text(2, 1), "红");
    EXPECT_EQ(grid().text(5, 1), "蓝");
    // The choice is stored at the click, not at closing, so a window built while this one still
    // exists already reads it.
    EXPECT_EQ(rt::IniFile::read("spk\\dycc.ini", "仓库", "颜色尺码排序", ""), "2");
    // The next sheet opens swapped.
    open(2, stock::SheetOpener::StockNavigator, 0);
    EXPECT_EQ(grid().text(2, 1), "红");
}

TEST_F(StockSheetWindowTest, TotalsCoverEveryWarehouseAndFollowTheTypedQuantity) {
    threeWarehouses();
    // With one colour and one size the matrix shrinks to the cell, its two sums and the grand
    // total, so the same figure stands four times. All warehouses together hold 4+3+1=8, of which
    // 4 lie outside warehouse 401.
    goodsB07("红&S", "S", {{"K401数量", "4!4&4!4"}, {"K402数量", "3!3&3!3"}, {"K403数量", "1!1&1!1"}});
    list();
    open(2);
    EXPECT_EQ(grid().text(2, stock::kQuantityColumn), "4");
    EXPECT_EQ(grid().text(2, stock::kTotalQuantityColumn), "8");
    EXPECT_EQ(grid().text(2, stock::kOtherQuantityColumn), "4");
    type(2, stock::kQuantityColumn, "6");
    // The typed 6 replaces the stored 4 of this warehouse before the others are added: 6+3+1=10.
    // Row 3 is the 合计 row and has to follow the same edit.
    EXPECT_EQ(grid().text(2, stock::kTotalQuantityColumn), "10");
    EXPECT_EQ(grid().text(3, stock::kTotalQuantityColumn), "10");

    // Choosing the second warehouse rebuilds the sheet for it.
    auto* warehouses = rt::find<rt::ListBox>(sheet_.get(), "仓库选择");
    warehouses->setCurrent(1);
    emit warehouses->chosen(1);
    EXPECT_EQ(grid().text(0, 2), "东仓");
    EXPECT_EQ(grid().text(2, stock::kQuantityColumn), "3");
    // 4+1=5: the stored 4 of warehouse 401 counts again, since the unsaved 6 was dropped with the
    // rebuild. Had it been kept, this would be 7.
    EXPECT_EQ(grid().text(2, stock::kOtherQuantityColumn), "5");
}

// A click on the warehouse shown builds nothing again: the typed figure stays, with no question.
// Another warehouse, the other order and the next goods build the sheet again for what they show
// and drop the typed figure without a question, as they always have.
TEST_F(StockSheetWindowTest, OnlyAClickOnTheWarehouseShownKeepsATypedFigure) {
    threeWarehouses();
    goodsB07("红&S", "S", {{"K401数量", "4!4&4!4"}, {"K402数量", "3!3&3!3"}});
    addGoods({{goods::kGoodsCode, "H01"}, {goods::kGoodsName, "帽"}, {goods::kGoodsCategory, "服装"},
              {goods::kGoodsFlags, "0|0|0|0|0|0|0|0"}, {"K401数量", "5"}});
    list();
    // Does both halves of a user's choice: the current item changes, then chosen is sent, which is
    // what makes the window act.
    const auto pick = [this](int item) {
        auto* warehouses = rt::find<rt::ListBox>(sheet_.get(), "仓库选择");
        warehouses->setCurrent(item);
        emit warehouses->chosen(item);
    };
    struct Case {
        const char* name;
        std::function<void()> step;
        const char* shown;  // 库存数量 of the first row afterwards
    } cases[] = {
        {"the warehouse shown", [&] { pick(0); }, "6"},
        {"another warehouse", [&] { pick(1); }, "3"},
        {"the other order", [this] { rt::find<QRadioButton>(sheet_.get(), "单选框2")->click(); }, "4"},
        {"the next goods", [this] { sheet_->showNextStockGoods(); }, "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts on a new window. The third leaves the swapped order stored for the
        // fourth, which changes nothing here, as B07 has one combination and its figure stays on
        // row 2.
        open(2);
        type(2, stock::kQuantityColumn, "6");
        EXPECT_TRUE(sheet_->holdsUnsavedInput());
        // Set up after the typing, so that it records the dialogs of the step alone.
        rt::DialogScript script;
        c.step();
        EXPECT_EQ(grid().text(2, stock::kQuantityColumn), c.shown);
        // The text after << is evaluated only when the check fails, that is when a dialog was
        // shown, so front() is not called on an empty list.
        EXPECT_TRUE(script.shown().empty()) << script.shownTexts().front();
    }
}

// Closing the sheet over a typed figure asks, by its close box as by "×": 否 keeps it open with the
// figure, 是 closes it. With nothing typed, or once saved, it closes without a question.
TEST_F(StockSheetWindowTest, ClosingOverATypedFigureAsksFirst) {
    addWarehouse(401, "总仓");
    goodsB07();
    list();
    struct Case {
        const char* name;
        bool typed, saved;
        int answer;  // 0: no question
        bool closes;
    } cases[] = {
        {"nothing typed", false, false, 0, true},
        {"typed, 否", true, false, rt::kNo, false},
        {"typed, 是", true, false, rt::kYes, true},
        {"typed and saved", true, true, 0, true},
    };
    int typed = 10;  // each case types a figure the sheet does not hold yet
    for (const bool byX : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(byX ? "×, " : "close box, ") + c.name);
            open(2);
            // Counts on from 11 to 18 over the two rounds of four cases. The "typed and saved"
            // case of the first round stores 14, and the later windows open with that figure.
            const std::string figure = std::to_string(++typed);
            if (c.typed) type(2, stock::kQuantityColumn, figure);
            if (c.saved) {
                // The save has a script of its own, so its success message is not counted among
                // the questions asked at closing.
                rt::DialogScript saving;
                click("按钮5");
            }
            bool closed = false;
            QObject::connect(sheet_.get(), &rt::Window::destroying, [&] { closed = true; });
            rt::DialogScript script;
            // An answer is prepared just for the cases that expect a question; the count of
            // dialogs below catches one that appears in the other cases.
            if (c.answer) script.answerMessage(c.answer, "以下窗口中有尚未保存的内容：\n二级商品库存单表编辑\n关闭后");
            // close() itself tells whether the window accepted the closing. A click on the button
            // returns nothing, so there the signal has to tell.
            if (byX) click("按钮3");
            else closed = sheet_->close();
            EXPECT_EQ(script.shown().size(), c.answer ? 1u : 0u);
            EXPECT_EQ(closed, c.closes);
            // The figure is read back only where the window stayed open.
            if (!c.closes) EXPECT_EQ(grid().text(2, stock::kQuantityColumn), figure);
        }
    }
}

TEST_F(StockSheetWindowTest, SavingStoresTheMatrixAndRefreshesTheNavigatorRow) {
    addWarehouse(401, "总仓");
    goodsB07();
    list();
    open(2);
    // In row order: 红 S, M, L, then 蓝 S, M, L. The empty third entry and the fourth, "0", are both
    // there to show that a save keeps them apart.
    const char* quantities[] = {"4", "1", "", "0", "2", "6"};
    for (int k = 0; k < 6; ++k) type(2 + k, stock::kQuantityColumn, quantities[k]);
    rt::DialogScript script;
    click("按钮5");
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"保存成功"}));
    // A save has to reach both tables. The sheet reads its goods from the work table, so one left
    // behind would show old figures at the next opening.
    for (const std::string& path : {goodsPath(), moduleState().goodsWorkTablePath}) {
        SCOPED_TRACE(path);
        Fields g;
        for (const Fields& r : records(path))
            if (r.at(goods::kGoodsCode) == "B07") g = r;
        // The groups sum to 5 and 8, the sizes to 4, 3 and 6, and all to 13. The cell left empty
        // stays empty between its two "!" but counts as 0 in the sums.
        EXPECT_EQ(g.at("K401数量"), "4!1!!5&0!2!6!8&4!3!6!13");
        // All warehouses count the emptied cell as 0.
        EXPECT_EQ(g.at(goods::kGoodsTotalQuantity), "4!1!0!5&0!2!6!8&4!3!6!13");
    }
    // The navigator's row takes the grand total without being listed again. With a single
    // warehouse, its own figure and the one over all warehouses are both 13.
    EXPECT_EQ(source_.text(2, 6), "13");
    EXPECT_EQ(source_.text(2, 8), "13");
}

TEST_F(StockSheetWindowTest, AStaleListingIsNeitherShownNorWritten) {
    addWarehouse(401, "总仓");
    goodsB07();
    addGoods({{goods::kGoodsCode, "C01"}, {goods::kGoodsCategory, "鞋"}, {goods::kGoodsFlags, kMatrixFlags},
              {goods::kGoodsHeader, "黑&40"}, {goods::kGoodsContent, "40"}});
    list();
    open(2);
    // Another window lists another category into the work table meanwhile.
    goods::GoodsModuleState& st = moduleState();
    ASSERT_TRUE(goods::fillGoodsWorkTable(moduleSession(), st.goodsWorkTablePath, st.goodsTablePath, "鞋"));
    // Taken after the work table was filled anew, so the comparison below sees what the save does
    // and not the new listing.
    const auto goodsBefore = records(goodsPath());
    const auto workBefore = records(st.goodsWorkTablePath);
    rt::DialogScript script;
    click("按钮5");
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{stock::kRecordMissing}));
    EXPECT_EQ(records(goodsPath()), goodsBefore);
    EXPECT_EQ(records(st.goodsWorkTablePath), workBefore);
    // A rebuild does not show C01 as if it were B07.
    sheet_->reloadStockSheet();
    // Just the two header rows remain: the sheet is emptied rather than left with rows of a goods
    // it can no longer find.
    EXPECT_EQ(grid().rowCount(), 2);
    // The script still holds the message of the refused save, so the one from the rebuild is the
    // last.
    EXPECT_EQ(script.shownTexts().back(), stock::kRecordMissing);
}

TEST_F(StockSheetWindowTest, ItemCodesFillTheEmptyCellsOnly) {
    addWarehouse(401, "总仓");
    // Item codes use the same matrix layout as quantities, with 0 in the places of the sums. 红 M
    // already has a code; the other five cells are empty.
    goodsB07("红!蓝&S!M!L", "S!M!L&S!M!L", {{goods::kGoodsBarcode, "!OLD!!0&!!!0&0!0!0!0"}});
    list();
    open(2, stock::SheetOpener::StockNavigator, 0);
    click("按钮8");
    // A new code is the goods code followed by the number of the colour and the number of the
    // size: 红 L is B07, 1, 3 and 蓝 S is B07, 2, 1. The place of OLD still uses up its number, so 红
    // L does not become B0712.
    EXPECT_EQ(column(stock::kItemCodeColumn, 2, 7),
              (std::vector<std::string>{"B0711", "OLD", "B0713", "B0721", "B0722", "B0723"}));
    rt::find<QRadioButton>(sheet_.get(), "单选框2")->click();
    click("按钮8");
    EXPECT_EQ(grid().text(3, stock::kItemCodeColumn), "OLD");
    EXPECT_EQ(grid().text(2, stock::kItemCodeColumn), "B0711");
    EXPECT_EQ(grid().text(4, stock::kItemCodeColumn), "B0731");
}

TEST_F(StockSheetWindowTest, TheDetailPanelStoresItsTextWithTheSave) {
    addWarehouse(401, "总仓");
    goodsB07();
    list();
    open(2);
    grid().setCursor(2, 2);
    QWidget* panel = rt::find<QWidget>(sheet_.get(), "详情框");
    // isVisibleTo asks whether the panel would show together with the sheet, so the answer does
    // not hang on the sheet itself being on screen.
    EXPECT_TRUE(panel->isVisibleTo(sheet_.get()));
    rt::setTextOf(rt::find<QLineEdit>(sheet_.get(), "编辑框1"), "d:\\b.png");
    rt::find<rt::RichEdit>(sheet_.get(), "超级编辑框1")->setText("麻");
    rt::DialogScript script;
    click("添加详情");
    // Six parts joined by "※": the picture path, four texts and the page titles, which are joined
    // by "|". Empty texts keep their place, and the two spaces at the end belong to the stored
    // form.
    const std::string stored = "d:\\b.png※麻※※※※描述1|描述2|描述3  ";
    EXPECT_EQ(grid().text(2, stock::kDetailColumn), stored);
    // Showing the row again and storing it leaves the text as it was.
    grid().setCursor(3, 2);
    // Leaving the row and coming back fills the panel from the cell. The two spaces come back as
    // part of the third title, and storing must not add another two, or the text would grow with
    // each visit.
    grid().setCursor(2, 2);
    EXPECT_EQ(rt::find<rt::TabControl>(sheet_.get(), "高级选择夹1")->pageTitle(2), "描述3  ");
    EXPECT_TRUE(sheet_->storeSheetDetailText());
    EXPECT_EQ(grid().text(2, stock::kDetailColumn), stored);
    click("按钮5");
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"完成", "保存成功"}));
    // The matrix is split for two colours and three sizes; its first cell is 红 S, the combination
    // on row 2.
    EXPECT_EQ(stock::stockMatrixCells(goodsRecord("B07").at(goods::kGoodsPicture), 2, 3).front(), stored);

    // Kept per combination, a "!" would split the stored matrix: the panel refuses it.
    rt::find<rt::RichEdit>(sheet_.get(), "超级编辑框1")->setText("麻!棉");
    {
        rt::DialogScript refusal;
        // The refusal must come before the cell is written: the text stored earlier is still there
        // afterwards.
        EXPECT_FALSE(sheet_->storeSheetDetailText());
        EXPECT_EQ(refusal.shownTexts(), (std::vector<std::string>{stock::kCellSeparatorMessage}));
    }
    EXPECT_EQ(grid().text(2, stock::kDetailColumn), stored);
}

TEST_F(StockSheetWindowTest, APictureIsChosenForTheCursorRowAndACancelKeepsIt) {
    addWarehouse(401, "总仓");
    goodsB07();
    list();
    open(2);
    grid().setCursor(3, 2);
    // A real picture is written to disk, because the test also expects the chosen file to be
    // loaded into the picture box.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const std::string path = rt::nativePath("a.png");
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
    auto* picture = rt::find<rt::PictureBox>(sheet_.get(), "图片框2");
    {
        rt::DialogScript script;
        script.answerFile(path);
        click("按钮1");
    }
    EXPECT_EQ(rt::textOf(rt::find<QLineEdit>(sheet_.get(), "编辑框1")), path);
    EXPECT_TRUE(picture->hasPicture());
    // Choosing a file fills the cell of the cursor row at once, with no click on 添加详情. The texts
    // are empty and the titles are the default ones.
    EXPECT_EQ(grid().text(3, stock::kDetailColumn), path + "※※※※※描述1|描述2|描述3  ");
    {
        rt::DialogScript script;
        // An empty file name stands for a cancelled dialog.
        script.answerFile("");
        click("按钮1");
    }
    EXPECT_EQ(rt::textOf(rt::find<QLineEdit>(sheet_.get(), "编辑框1")), path);
    EXPECT_TRUE(picture->hasPicture());
}

TEST_F(StockSheetWindowTest, SeparatorsTypedIntoCellsAreRefused) {
    addWarehouse(401, "总仓");
    goodsB07("红!蓝&S!M!L", "S!M!L&S!M!L", {{goods::kGoodsBarcode, "X1!!!0&!!!0&0!0!0!0"}});
    list();
    open(2);
    rt::DialogScript script;
    // "&" parts the groups of a stored matrix and "!" its cells, so either one inside a cell would
    // shift the cells after it. Each entry is refused with one message, and the cell goes back to
    // what it held: "X1" here, nothing in the quantity cell.
    type(2, stock::kItemCodeColumn, "X1&2");
    type(3, stock::kQuantityColumn, "3!");
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{stock::kCellSeparatorMessage, stock::kCellSeparatorMessage}));
    EXPECT_EQ(grid().text(2, stock::kItemCodeColumn), "X1");
    EXPECT_EQ(grid().text(3, stock::kQuantityColumn), "");
}

// A goods saved with 数量 and 金额 ticked but no parameter, as the goods editor writes it: its
// sheet has one row to type into, and the save stores what was typed there.
TEST_F(StockSheetWindowTest, AGoodsWithoutParametersTakesItsOpeningStockOnOneRow) {
    threeWarehouses();
    // Without parameters the fields hold plain figures instead of matrices, and the header is a
    // bare "&" with no value on either side.
    addGoods({{goods::kGoodsCode, "D01"}, {goods::kGoodsName, "帆布包"}, {goods::kGoodsCategory, "服装"},
              {goods::kGoodsFlags, "2|1|0|0|0|0|0|0"}, {goods::kGoodsHeader, "&"}, {goods::kGoodsContent, ""},
              {"K402数量", "2"}, {"K402金额", "20"}, {goods::kGoodsTotalQuantity, "2"}, {goods::kGoodsTotalAmount, "20"}});
    list();
    // The second pass starts from what the first one saved. Typing the same 5 and 50 again must
    // give the same totals, so the earlier figure of warehouse 401 may not be counted twice.
    for (const auto opener : {stock::SheetOpener::GoodsNavigator, stock::SheetOpener::StockNavigator}) {
        SCOPED_TRACE(static_cast<int>(opener));
        open(2, opener);
        ASSERT_EQ(grid().rowCount(), 4);  // the header, one data row and the hidden 合计 row
        // A hidden row would have height 0; the same height as the header shows that the row can
        // be seen and typed into.
        EXPECT_EQ(grid().rowHeight(2), grid().rowHeight(0));
        EXPECT_TRUE(grid().cellEditable(2, stock::kQuantityColumn));
        EXPECT_TRUE(grid().cellEditable(2, stock::kAmountColumn));
        type(2, stock::kQuantityColumn, "5");
        type(2, stock::kAmountColumn, "50");
        // 5 typed here and the 2 kept in warehouse 402. The amounts add up in the same way after
        // the save, 50+20=70.
        EXPECT_EQ(grid().text(2, stock::kTotalQuantityColumn), "7");
        {
            rt::DialogScript script;
            click("按钮5");
            EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"保存成功"}));
        }
        const Fields g = goodsRecord("D01");
        EXPECT_EQ(g.at("K401数量"), "5");
        EXPECT_EQ(g.at("K401金额"), "50");
        EXPECT_EQ(g.at(goods::kGoodsTotalQuantity), "7");
        EXPECT_EQ(g.at(goods::kGoodsTotalAmount), "70");
        EXPECT_EQ(g.at("K402数量"), "2");
    }
    // Opened again, the sheet shows what was stored.
    open(2);
    EXPECT_EQ(grid().text(2, stock::kQuantityColumn), "5");
    EXPECT_EQ(grid().text(2, stock::kOtherQuantityColumn), "2");
}

TEST_F(StockSheetWindowTest, PreviousAndNextStopAtTheEndsOfTheListing) {
    addWarehouse(401, "总仓");
    goodsB07();
    addGoods({{goods::kGoodsCode, "H01"}, {goods::kGoodsName, "帽"}, {goods::kGoodsCategory, "服装"},
              {goods::kGoodsFlags, "0|0|0|0|0|0|0|0"}, {"K401数量", "5"}, {goods::kGoodsTotalQuantity, "9"}});
    list();
    open(2);
    rt::DialogScript script;
    sheet_->showPreviousStockGoods();
    EXPECT_EQ(source_.cursorRow(), 2);
    sheet_->showNextStockGoods();
    EXPECT_EQ(source_.cursorRow(), 3);
    // A goods of one figure: a single row, 其他 = 合计 − 库存.
    EXPECT_EQ(grid().rowCount(), 4);
    EXPECT_EQ(grid().text(2, stock::kQuantityColumn), "5");
    EXPECT_EQ(grid().text(2, stock::kOtherQuantityColumn), "4");
    EXPECT_EQ(grid().columnWidth(stock::kItemCodeColumn), 0);
    // Row 4 exists but is the 合计 row, so the cursor stays on row 3 and a message is shown instead.
    sheet_->showNextStockGoods();
    EXPECT_EQ(source_.cursorRow(), 3);
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"到顶了", "到底了"}));
    // Back on the matrix goods, the columns the one-figure goods hid are shown again.
    sheet_->showPreviousStockGoods();
    EXPECT_EQ(grid().rowCount(), 9);
    EXPECT_EQ(grid().columnWidth(stock::kItemCodeColumn), 72);
}

TEST_F(StockSheetWindowTest, TheDockedSheetSitsInItsOwnerAndFollowsItsCursor) {
    addWarehouse(401, "总仓");
    goodsB07();
    addGoods({{goods::kGoodsCode, "H01"}, {goods::kGoodsCategory, "服装"}, {goods::kGoodsFlags, "0|0|0|0|0|0|0|0"}});
    list();
    QWidget owner;
    owner.resize(900, 700);
    source_.setCursor(2, 0);
    // The docked sheet is a child of the owner and is not held in sheet_. It is destroyed with the
    // owner at the end of the test, before TearDown closes the tables.
    stock::openStockSheet(module(), stock::goodsNavigatorSheetRequest(source_, moduleState()), &owner);
    auto* docked = owner.findChild<StockSheetWindow*>();
    ASSERT_NE(docked, nullptr);
    EXPECT_EQ(docked->parentWidget(), &owner);
    EXPECT_FALSE(docked->isWindow());
    EXPECT_EQ(docked->geometry(), QRect(0, 288, 800, 280));
    EXPECT_EQ(docked->grid()->rowCount(), 9);
    // Every button of the docked bar is reached by a click at its centre: the warehouse label
    // beside them covers none.
    for (const char* name : {"按钮10", "按钮7", "按钮6", "按钮5", "按钮4", "按钮3"}) {
        auto* button = rt::find<QPushButton>(docked, name);
        // childAt returns the topmost child at the point, so a widget lying over the button would
        // be returned in its place.
        EXPECT_EQ(owner.childAt(button->mapTo(&owner, button->rect().center())), button) << name;
    }
    EXPECT_EQ(rt::find<QLabel>(docked, "仓库列表标签")->text().toStdString(), "选择仓库：");
    // The docked sheet never opens its detail panel by itself.
    docked->grid()->setCursor(2, 2);
    EXPECT_FALSE(rt::find<QWidget>(docked, "详情框")->isVisibleTo(docked));

    // 按钮4 lets the docked sheet take the owner's height and gives it back.
    auto* size = rt::find<QPushButton>(docked, "按钮4");
    const int barHeight = rt::find<QWidget>(docked, "图片框4")->height();
    size->click();
    EXPECT_EQ(size->text().toStdString(), "▲");
    EXPECT_EQ(docked->geometry(), QRect(0, 700 - 2 * barHeight - 4, 800, 300));
    size->click();
    EXPECT_EQ(size->text().toStdString(), "▼");
    // The way back does not lead to the rectangle the sheet opened with: it now starts at 272 with
    // a height of 300, where it first stood at 288 with 280.
    EXPECT_EQ(docked->geometry(), QRect(0, 272, 800, 300));

    // The editor hands the goods it moved to: the sheet shows that one, whatever the source's
    // cursor says.
    StockSheetWindow::followOwnerGoods(&owner, {2, "H01"});
    EXPECT_EQ(source_.cursorRow(), 2);
    EXPECT_EQ(docked->grid()->rowCount(), 4);
    EXPECT_EQ(rt::textOf(rt::find<QLineEdit>(docked, "商品编号框")), "H01");
}

TEST_F(StockSheetWindowTest, ColumnWidthsAreWrittenOnlyAfterADrag) {
    addWarehouse(401, "总仓");
    goodsB07();
    list();
    const std::string ini = goods::goodsPrintSettingsPath(moduleState().goodsDataFolder);
    open(2);
    sheet_.reset();
    // The fallback "none" comes back, so opening and closing alone left the entry unwritten.
    EXPECT_EQ(rt::IniFile::read(ini, stock::kStockSheetCaption, "设置列宽", "none"), "none");
    open(2);
    grid().setColumnWidth(4, 90);
    // setColumnWidth is also open to the program's own code; the signal is what marks the change
    // as a user's drag.
    emit grid().columnResized(4);
    sheet_.reset();
    // The widths are written when the window is destroyed, and for all thirteen columns, not just
    // the dragged one. Hidden columns are kept as 0, and the 90 stands fifth because columns count
    // from 0.
    EXPECT_EQ(rt::IniFile::read(ini, stock::kStockSheetCaption, "设置列宽", "none"), "98,180,72,72,90,72,0,72,72,0,0,0,72");

    // The full window takes the kept widths; the docked one always starts with its own.
    open(2);
    EXPECT_EQ(grid().columnWidth(4), 90);
    EXPECT_EQ(grid().columnWidth(7), 72);
    QWidget owner;
    source_.setCursor(2, 0);
    stock::openStockSheet(module(), stock::goodsNavigatorSheetRequest(source_, moduleState()), &owner);
    rt::Grid* dockedGrid = owner.findChild<StockSheetWindow*>()->grid();
    EXPECT_EQ(dockedGrid->columnWidth(4), 72);
    EXPECT_EQ(dockedGrid->columnWidth(7), 0);
}

TEST_F(StockSheetWindowTest, PrintingUsesTheGoodsNameAndTheSheetsSection) {
    addWarehouse(401, "总仓");
    goodsB07();
    list();
    open(2);
    auto* tools = rt::find<rt::ToolBar>(sheet_.get(), "工具条2");
    auto toolIndex = [&](const std::string& caption) {
        for (int i = 0; i < tools->itemCount(); ++i)
            if (tools->caption(i) == caption) return i;
        return -1;
    };
    // The sink is shared by the whole test program, so it is emptied first; otherwise a job left
    // by an earlier test could satisfy the check below.
    rt::printSinkForTests().clear();
    ASSERT_TRUE(tools->click(toolIndex("打印")));
    EXPECT_EQ(grid().printSettings().title, "衬衫库存表");
    EXPECT_EQ(grid().printSettings().margins, (std::array<int, 7>{80, 30, 80, 20, 60, 60, 30}));
    EXPECT_NE(rt::printSinkForTests().lastJob(), nullptr);

    std::string shownTitle;
    // The hook has to be in place before the click, since the dialog is modal and the click
    // returns only once it is closed. The hook closes it after reading the title.
    rt::onModalShown("打印设置", [&](QWidget* w) {
        shownTitle = rt::find<QLineEdit>(w, "修改标题")->text().toStdString();
        w->close();
    });
    ASSERT_TRUE(tools->click(toolIndex("设置(&F)")));
    EXPECT_EQ(shownTitle, "衬衫库存表");
}

TEST_F(StockSheetWindowTest, TheStockNavigatorOpensTheSheetModallyOnItsCursorRow) {
    addWarehouse(401, "总仓");
    goodsB07();
    list();
    source_.setCursor(2, 1);
    std::string shownCode;
    bool maximised = false;
    // What the test needs is copied out while the window is up. The click on 按钮3 then ends the
    // modal run; without it openStockSheet would not return.
    rt::onModalShown(stock::kStockSheetCaption, [&](QWidget* w) {
        shownCode = rt::textOf(rt::find<QLineEdit>(w, "商品编号框"));
        maximised = w->isMaximized();
        rt::find<QPushButton>(w, "按钮3")->click();
    });
    QWidget owner;
    stock::openStockSheet(module(), stock::stockNavigatorSheetRequest(source_, 0, moduleState(), 0), &owner);
    EXPECT_EQ(shownCode, "B07");
    EXPECT_TRUE(maximised);
}

TEST_F(StockSheetWindowTest, AmountsKeptOnceForTheGoodsAreOneCellOverAllRows) {
    addWarehouse(401, "总仓");
    goodsB07("红&S!M", "S!M", {{goods::kGoodsFlags, "2|0|0|0|0|0|0|0"}, {"K401数量", "1!2!3&1!2!3"},
                               {"K401金额", "100"}, {goods::kGoodsTotalAmount, "100"}, {goods::kGoodsPrice, "9.5"}});
    list();
    open(2);
    for (int c : {stock::kAmountColumn, stock::kTotalAmountColumn, stock::kOtherAmountColumn,
                  stock::kAveragePriceColumn, stock::kPriceColumn, stock::kItemCodeColumn, stock::kDetailColumn}) {
        SCOPED_TRACE(c);
        // Asked at row 3, the grid answers with the merged range that starts at row 2 and covers
        // two rows and one column. The 合计 row, row 4, is not part of it.
        EXPECT_EQ(grid().mergeAt(3, c), (rt::GridRange{2, c, 2, 1}));
    }
    EXPECT_EQ(grid().text(4, stock::kAmountColumn), "100");
    EXPECT_EQ(grid().text(4, stock::kTotalAmountColumn), "100");
    // One price for the whole goods: 100 over the 1+2=3 pieces, rounded to two places. After the
    // amount changes to 60 it is 20.
    EXPECT_EQ(grid().text(3, stock::kAveragePriceColumn), "33.33");
    // Typed on the second row of the merged cell and read on the first, so an edit anywhere in the
    // range has to count for the goods as a whole.
    type(3, stock::kAmountColumn, "60");
    EXPECT_EQ(grid().text(2, stock::kTotalAmountColumn), "60");
    EXPECT_EQ(grid().text(2, stock::kAveragePriceColumn), "20");

    rt::DialogScript script;
    click("按钮5");
    const Fields g = goodsRecord("B07");
    EXPECT_EQ(g.at("K401金额"), "60");
    EXPECT_EQ(g.at(goods::kGoodsTotalAmount), "60");
    // The price and the quantities were not touched, and the save must hand them back as they
    // were.
    EXPECT_EQ(g.at(goods::kGoodsPrice), "9.5");
    EXPECT_EQ(g.at("K401数量"), "1!2!3&1!2!3");
}

TEST_F(StockSheetWindowTest, ImportedDetailsAndRenamedTitlesReachTheCursorRow) {
    addWarehouse(401, "总仓");
    goodsB07();
    list();
    open(2);
    grid().setCursor(3, 2);
    // The six parts are spread over the panel, the fourth text box taking 三, and the cursor row's
    // cell is filled in the same step.
    sheet_->takeImportedDetail("c:\\a.jpg※棉※一※二※三※甲|乙|丙  ");
    EXPECT_EQ(rt::find<rt::RichEdit>(sheet_.get(), "超级编辑框4")->text(), "三");
    EXPECT_EQ(grid().text(3, stock::kDetailColumn), "c:\\a.jpg※棉※一※二※三※甲|乙|丙  ");

    // Registered before the click that opens the modal title window. Just the third title is
    // changed; the stored text keeps the first two and puts the two closing spaces after the new
    // one.
    rt::onModalShown(stock::kSheetTitleCaption, [](QWidget* w) {
        rt::find<QLineEdit>(w, "编辑框3")->setText(QStringLiteral("洗涤"));
        rt::find<QPushButton>(w, "按钮1")->click();
    });
    click("按钮11");
    EXPECT_EQ(grid().text(3, stock::kDetailColumn), "c:\\a.jpg※棉※一※二※三※甲|乙|洗涤  ");
}

}  // namespace
