// The goods detail window driven as a user drives it over a sales bill: pick a category, find
// goods, add and edit lines, look up item numbers, save into the held bill and close.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/ui_drive.h"
#include "../core/bills_fixture.h"
#include "bills/bills_windows.h"
#include "bills/ui/detail/goods_detail_window.h"
#include "bills/ui/entry/bill_window.h"
#include "common/core/tree_table.h"
#include "runtime/data/text_helpers.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/hotkeys.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/timer.h"
#include "runtime/ui/tree.h"
#include "support/ui_test.h"

namespace {

using namespace bills;

// Runs the goods detail window over a bill window and follows lines from a lookup, through colour,
// size and quantity, into the held bill and back to the bill's own grid. Most tests open the
// detail directly through openDetail and call its handlers or emit its grids' signals. Others send
// real keys and clicks, or let the bill window run the detail modally from a callback. Each save
// needs a held record with the number in the bill window's box; this constant names the one
// created beforehand. The eight hotkeys belong to one of the two windows at a time and change
// hands when the detail opens and closes.
constexpr const char* kHeldNumber = "PF0001";

// Owns both windows and keeps plain pointers to the detail's main controls. The pointers are valid
// as long as the detail window that openDetail created, so a test that builds another one has to
// look them up again.
class DetailWindowTest : public billstest::BillsFixture {
protected:
    // The data is chosen to provoke mix-ups: the path A\B is a prefix of A\BC, and B1 is both a
    // goods code and the item number of one cell of M1. OFF differs from a normal goods in its
    // seventh flag, and NOUNIT has an empty unit. The held record is stored empty, ready for a
    // save.
    void SetUp() override {
        BillsFixture::SetUp();
        makeTable(goods::goodsTable().programPath(), goods::goodsTable().fields);
        makeTable(goods::categoryTable().programPath(), goods::categoryTable().fields);
        makeTable(goods::commissionTable());
        addCategory("A", 1);
        addCategory("B", 2);
        addCategory("BC", 2);
        addGoods("B1", "鞋B", "A\\B", "0|0|0|0|0|0|0|0");
        addGoods("B2", "鞋BC", "A\\BC", "0|0|0|0|0|0|0|0");
        addGoods("OFF", "停售鞋", "A\\B", "0|0|0|0|0|0|1|0");
        addGoods("NOUNIT", "无单位", "A\\B", "0|0|0|0|0|0|0|0", "");
        addMatrix("M1", "衬衫", "A\\BC");
        HeldBillRecord held;
        held.number = kHeldNumber;
        addHeldBill(kSalesDocFolder, held);
    }
    // The detail window works on the bill window it was constructed with, so it has to go first;
    // both go before the base fixture's module.
    void TearDown() override {
        detail_.reset();
        bill_.reset();
        BillsFixture::TearDown();
    }

    // A row stores just a title and a level, so a category's parent follows from the order of the
    // rows. A at level 1 followed by B at level 2 makes the path A\B, and calls must come in tree
    // order.
    void addCategory(const std::string& title, int level) {
        ASSERT_TRUE(fx_.open(goods::categoryTable().programPath(), password_));
        ASSERT_TRUE(fx_.appendBlank());
        ASSERT_TRUE(fx_.replace({{common::kTreeTitle, rt::Value(title)}, {common::kTreeLevel, rt::Value(level)}}));
        fx_.close(goods::categoryTable().programPath());
    }
    void addGoodsFields(const std::vector<std::pair<std::string, std::string>>& values) {
        const std::string path = goods::goodsTable().programPath();
        ASSERT_TRUE(fx_.open(path, password_));
        ASSERT_TRUE(fx_.appendBlank());
        std::vector<std::pair<std::string, rt::Value>> v;
        // Values are passed on as text, including prices and quantities. A matrix goods holds a
        // whole table in one such field, so plain and matrix goods can share this helper.
        for (const auto& [k, x] : values) v.emplace_back(k, rt::Value(x));
        ASSERT_TRUE(fx_.replace(v)) << fx_.lastError();
        fx_.close(path);
    }
    // The item number and shortcut are derived from the code, giving 69B1 and XB1 for B1. Stock is
    // recorded for warehouse 401 alone, so the goods has no stock fields for any other.
    void addGoods(const std::string& code, const std::string& name, const std::string& category,
                  const std::string& flags, const std::string& units = "双") {
        using namespace goods;
        addGoodsFields({{kGoodsCode, code}, {kGoodsName, name}, {kGoodsCategory, category}, {kGoodsFlags, flags},
                        {kGoodsUnits, units}, {kGoodsPrice, "20"}, {kGoodsBarcode, "69" + code},
                        {kGoodsShortcut, "X" + code}, {kGoodsTotalQuantity, "3"}, {kGoodsTotalAmount, "10"},
                        {stockQuantityField("401"), "3"}, {stockAmountField("401"), "10"}});
    }
    void addMatrix(const std::string& code, const std::string& name, const std::string& category) {
        using namespace goods;
        // Rows are separated by "&" and cells by "!". There are two colours and two sizes, with a
        // further row and column for the totals: quantity 1!2!3 is 1 + 2 = 3. Cell (2, 1), 蓝 in S,
        // has price 21, item number B1, quantity 3 and amount 10; several tests below calculate
        // with these numbers.
        addGoodsFields({{kGoodsCode, code}, {kGoodsName, name}, {kGoodsCategory, category},
                        {kGoodsFlags, "1|1|1|1|0|0|0|0"}, {kGoodsUnits, "件"}, {kGoodsHeader, "红!蓝&S!M"},
                        {kGoodsPrice, "11!12!0&21!22!0&0!0!0"}, {kGoodsBarcode, "A1!A2! &B1!B2! & ! ! "},
                        {kGoodsTotalQuantity, "1!2!3&3!0!3&4!2!6"}, {kGoodsTotalAmount, "5!6!11&10!0!10&15!6!21"},
                        {stockQuantityField("401"), "1!2!3&3!0!3&4!2!6"},
                        {stockAmountField("401"), "5!6!11&10!0!10&15!6!21"}});
    }

    // The bill window of a sales bill whose header was saved as the held bill PF0001, and the
    // detail window opened over it.
    void openDetail(const std::string& warehouse = "401", const std::string& lines = "") {
        fillModule(BillGroup::Sales);
        bill_ = std::make_unique<BillWindow>(module_);
        // Set after the bill window is built, because its start-up writes its own warehouse and
        // type into the same state.
        module_.state.billWarehouseCode = warehouse;
        module_.state.currentBillType = 2;
        module_.state.billContentText = lines;
        // The number in this box decides which held record a save writes to.
        rt::find<QLineEdit>(bill_.get(), "正在编辑单据框")->setText(kHeldNumber);
        // The bill window registered the eight keys when it started. They are released here so
        // that the detail window can register them for itself.
        bill_->unregisterBillHotkeys();
        detail_ = std::make_unique<GoodsDetailWindow>(*bill_);
        // Looked up once per detail window; the objects belong to that window and disappear with
        // it.
        lines_ = rt::find<rt::Grid>(detail_.get(), "单据编辑表");
        nav_ = rt::find<rt::Grid>(detail_.get(), "明细导航表");
        tree_ = rt::find<rt::Tree>(detail_.get(), "明细分类框");
        quick_ = rt::find<QLineEdit>(detail_.get(), "综合框");
        ASSERT_TRUE(lines_ && nav_ && tree_ && quick_);
    }
    // Returns the first item with this title, or -1 if there is none.
    int treeItem(const std::string& title) {
        for (int i = 0; i < tree_->itemCount(); ++i)
            if (tree_->title(i) == title) return i;
        return -1;
    }
    // Starts at row 1 because row 0 holds the headings; column 1 carries the goods code.
    std::vector<std::string> listedCodes() {
        std::vector<std::string> codes;
        for (int r = 1; r < nav_->rowCount(); ++r) codes.push_back(nav_->text(r, 1));
        return codes;
    }
    // The mode comes first because it decides how the text is understood: 1 searches item numbers,
    // 3 names and 4 codes. The same text B1 therefore finds M1 in mode 1 and 鞋B in mode 4.
    void lookup(int mode, const std::string& text) {
        detail_->showQuickSearchBox(mode);
        quick_->setText(QString::fromStdString(text));
        detail_->onQuickSearchEnter();
    }
    std::string heldContent() {
        for (const auto& r : heldRecords())
            if (r.number == kHeldNumber) return r.content;
        return "<none>";
    }
    std::vector<HeldBillRecord> heldRecords() {
        rt::TableSession s;
        std::vector<HeldBillRecord> out;
        const std::string path = heldBillTable().programPath();
        if (!s.open(path, password_)) return out;
        // countWhere serves as a walk over the rows here: the predicate collects each record and
        // returns false, and the count is not used. If the table cannot be opened the list is
        // empty.
        s.countWhere([&](const rt::Row& r) {
            out.push_back(common::RecordCodec<HeldBillRecord>::read(r));
            return false;
        });
        return out;
    }

    std::unique_ptr<BillWindow> bill_;
    std::unique_ptr<GoodsDetailWindow> detail_;
    rt::Grid *lines_ = nullptr, *nav_ = nullptr;
    rt::Tree* tree_ = nullptr;
    QLineEdit* quick_ = nullptr;
};

TEST_F(DetailWindowTest, CategoriesListTheirOwnGoodsAndParentsOnlyExpand) {
    openDetail();
    ASSERT_GE(treeItem("B"), 0);
    tree_->setCurrent(treeItem("B"));
    EXPECT_EQ(listedCodes(), (std::vector<std::string>{"B1", "NOUNIT"}));  // never A\BC, no discontinued goods
    // Selecting A leaves the goods of B in the list, so the unchanged result is what shows that a
    // parent does not load anything.
    tree_->setCurrent(treeItem("A"));
    EXPECT_EQ(listedCodes(), (std::vector<std::string>{"B1", "NOUNIT"}));  // a parent only expands
    tree_->setCurrent(treeItem("BC"));
    EXPECT_EQ(listedCodes(), (std::vector<std::string>{"B2", "M1"}));
}

TEST_F(DetailWindowTest, AWarehouseWithoutStockFieldsSaysSo) {
    // Set up ahead of openDetail so that the message finds its answer at whatever point of opening
    // or selecting it appears.
    rt::DialogScript script;
    script.answerMessage(rt::kOk, "仓库数据不存在");
    openDetail("402");
    tree_->setCurrent(treeItem("BC"));
    EXPECT_EQ(nav_->rowCount(), 1);
    // The busy timer has to be back at period 0 on this way out as well, not just after a
    // successful load.
    EXPECT_EQ(detail_->busyTimer()->period(), 0);
}

TEST_F(DetailWindowTest, LookupsAddLinesAndDuplicatesAsk) {
    openDetail();
    lookup(1, "B1");  // item number of M1, cell (2, 1)
    ASSERT_EQ(lines_->rowCount(), 2);
    // Row 2 of the matrix is 蓝 and column 1 is S, so an item number fills in both at once.
    EXPECT_EQ(lines_->text(1, kColColour), "蓝");
    EXPECT_EQ(lines_->text(1, kColSize), "S");
    // The cell's stock amount 10 divided by its quantity 3, rounded to two places.
    EXPECT_EQ(lines_->text(1, kColBaseCost), "3.33");
    EXPECT_EQ(rt::find<QLabel>(detail_.get(), "合计标签")->text().toStdString(), "21");

    lookup(3, "衬衫");  // by name: the line waits for its colour
    ASSERT_EQ(lines_->rowCount(), 3);
    EXPECT_EQ(lines_->cursorCol(), kColColour);

    // The code B1 is a different goods from the item number B1 above, so a line is added without a
    // question.
    lookup(4, "B1");
    ASSERT_EQ(lines_->rowCount(), 4);
    rt::DialogScript script;
    script.answerMessage(rt::kNo, "单据存在，需要重复添加吗");
    // The same goods a second time brings the question. Answered with no, the number of rows stays
    // at 4.
    lookup(4, "B1");
    EXPECT_EQ(lines_->rowCount(), 4);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].title, "询问");

    // The two answers belong to the two lookups that follow. 衬 is merely the beginning of 衬衫, and
    // a search by name wants the whole name; OFF is found but is discontinued.
    script.answerMessage(rt::kOk, "指定的查询对象不存在").answerMessage(rt::kOk, "指定的商品已停售");
    lookup(3, "衬");
    lookup(4, "OFF");
    EXPECT_EQ(lines_->rowCount(), 4);
    EXPECT_EQ(detail_->busyTimer()->period(), 0);
}

TEST_F(DetailWindowTest, AnEditOfALineWithoutUnitRemovesIt) {
    openDetail();
    // The lookup itself accepts a goods without a unit. The missing unit is noticed when an edit
    // of the line begins.
    lookup(4, "NOUNIT");
    ASSERT_EQ(lines_->rowCount(), 2);
    rt::DialogScript script;
    script.answerMessage(rt::kOk, "没有设置计量单位，不能继续操作");
    bool cancel = false;
    lines_->setCursor(1, kColQuantity);
    // The signal is emitted directly, with a pointer through which the handler can refuse the
    // edit. The handler also removes the line, so row 1 no longer exists after this call.
    emit lines_->editStarting(1, kColQuantity, &cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(lines_->rowCount(), 1);
    EXPECT_EQ(detail_->busyTimer()->period(), 0);
}

TEST_F(DetailWindowTest, SavingWritesTheHeldBillAndClosingGivesTheBillItsLinesAndKeys) {
    openDetail();
    // Eight and not sixteen: the bill window has given up its keys and the detail window has taken
    // them.
    EXPECT_EQ(rt::registeredHotkeyCount(), 8);
    lookup(4, "B1");
    // A successful save also closes the window and hands the lines back to the bill, so the bill
    // window is checked right after it.
    detail_->saveDetailLines();
    EXPECT_FALSE(detail_->isVisible());
    EXPECT_EQ(heldContent(), module_.state.billContentText);
    EXPECT_EQ(rowTextToLines(heldContent()).size(), 1u);

    auto* billLines = rt::find<rt::Grid>(bill_.get(), "物流高级表");
    ASSERT_EQ(billLines->rowCount(), 2);
    EXPECT_EQ(billLines->text(1, kColGoodsCode), "B1");
    // One piece at the price of 20; the bill's total was worked out again from the lines it took
    // over.
    EXPECT_DOUBLE_EQ(rt::textToNumber(rt::find<rt::Grid>(bill_.get(), "窗底表")->text(0, 3)), 20);
    // The eight keys are the bill window's again.
    EXPECT_EQ(rt::registeredHotkeyCount(), 8);
    // Each id must be registered for the bill window itself, since the call names that window as
    // the owner. Afterwards no key is left registered.
    for (int id : module_.state.hotkeyIds) EXPECT_TRUE(rt::unregisterHotkey(bill_.get(), id)) << id;
}

TEST_F(DetailWindowTest, ClosingWithoutSavingBringsBackThePreviousLines) {
    openDetail();
    lookup(4, "B1");
    detail_->saveDetailLines();
    const std::string saved = heldContent();
    detail_.reset();

    // Closing the first detail window gave the keys back to the bill window, so they have to be
    // released again before the second one is built, as openDetail does.
    bill_->unregisterBillHotkeys();
    detail_ = std::make_unique<GoodsDetailWindow>(*bill_);
    // The earlier pointers refer to the destroyed window. The two that this test goes on using are
    // looked up again; nav_ and tree_ are not, and may not be used here.
    lines_ = rt::find<rt::Grid>(detail_.get(), "单据编辑表");
    quick_ = rt::find<QLineEdit>(detail_.get(), "综合框");
    ASSERT_EQ(lines_->rowCount(), 2);  // the saved line came along
    // This second line is left unsaved on purpose, so that the close has something to discard.
    lookup(4, "M1");
    detail_->close();
    EXPECT_EQ(heldContent(), saved);
    EXPECT_EQ(rt::find<rt::Grid>(bill_.get(), "物流高级表")->rowCount(), 2);
}

TEST_F(DetailWindowTest, ASaveWithoutItsHeldBillKeepsTheWindowOpen) {
    openDetail();
    // No held record has this number, so the save has nowhere to write to.
    rt::find<QLineEdit>(bill_.get(), "正在编辑单据框")->setText("PF0099");
    lookup(4, "B1");
    // The window has to be shown first, or the visibility check after the failed save could not
    // hold.
    detail_->show();
    rt::DialogScript script;
    script.answerMessage(rt::kOk, "数据保存失败");
    detail_->saveDetailLines();
    EXPECT_TRUE(detail_->isVisible());
    EXPECT_EQ(lines_->rowCount(), 2);
    // PF0001 still has its empty content: the lines were not written to another record instead.
    EXPECT_EQ(heldContent(), "");
}

TEST_F(DetailWindowTest, TheBarcodeBoxShowsTheItemNumbersByColourAndSize) {
    openDetail();
    auto* field = rt::find<rt::ComboBox>(detail_.get(), "组合框1");
    auto* query = rt::find<QLineEdit>(detail_.get(), "编辑框1");
    auto* grid = rt::find<rt::Grid>(detail_.get(), "条码表");
    EXPECT_EQ(field->text(), "助记码");
    // The box starts on 助记码, but M1 was stored without a shortcut. The first entry makes the query
    // go by the code.
    field->setCurrent(0);
    query->setText("M1");
    detail_->onBarcodeQuery();
    // Headings, two colours and the totals row; the columns are made up in the same way. The
    // totals remain in the grid and are hidden by a height and a width of 0.
    ASSERT_EQ(grid->rowCount(), 4);
    ASSERT_EQ(grid->colCount(), 4);
    EXPECT_EQ(grid->text(0, 0), "商品条码");
    EXPECT_EQ(grid->text(0, 1), "S");
    EXPECT_EQ(grid->text(2, 0), "蓝");
    EXPECT_EQ(grid->text(2, 1), "B1");
    EXPECT_EQ(grid->rowHeight(3), 0);    // 累计
    EXPECT_EQ(grid->columnWidth(3), 0);  // 合计

    rt::DialogScript script;
    script.answerMessage(rt::kOk, "请填写查询字符");
    // An empty query asks for text and leaves the previous result standing, which the unchanged
    // cell shows.
    query->clear();
    detail_->onBarcodeQuery();
    EXPECT_EQ(grid->text(2, 1), "B1");
}

// The item-number query opens over the lower lines, where the details panel stands too: its field
// chooser must take the click, and neither its title nor the currency touches the window's edge.
TEST_F(DetailWindowTest, TheBarcodeBoxOpensInFrontOfTheDetailsPanel) {
    openDetail();
    detail_->resize(1272, 590);
    detail_->show();
    ASSERT_TRUE(drive::waitForExposed(detail_.get()));
    auto* details = rt::find<QWidget>(detail_.get(), "详情框");
    details->show();
    // Emitting the label's signal with a key's id does the same as pressing that key; index 4 is
    // the fifth key.
    emit detail_->hotkeyLabel()->feedback(module_.state.hotkeyIds[4]);  // 快捷框
    drive::click(detail_.get(), "按钮1");                                // 查询
    auto* box = rt::find<QWidget>(detail_.get(), "快捷条码框");
    auto* field = rt::find<rt::ComboBox>(detail_.get(), "组合框1");
    ASSERT_TRUE(box->isVisible());
    ASSERT_TRUE(details->isVisible());
    const QPoint at = field->mapTo(detail_.get(), field->rect().center());
    // Guards the test itself: unless the panel really covers the chooser's position, a successful
    // hit below would say nothing about which of the two is in front.
    ASSERT_TRUE(details->geometry().contains(details->parentWidget()->mapFrom(detail_.get(), at)))
        << "the panel no longer stands over the chooser; the case shows nothing";
    // childAt returns the deepest visible child at the point, which may be a part inside the combo
    // box. A descendant of the chooser is therefore accepted as well as the chooser itself.
    QWidget* hit = detail_->childAt(at);
    EXPECT_TRUE(hit == field || field->isAncestorOf(hit)) << (hit ? hit->objectName().toStdString() : "nothing");
    // Nothing of the panel shows through the box: not even its border beside the box's edge.
    const QImage shot = detail_->grab().toImage();
    // The middle of the panel's left border, translated into window coordinates. It lies inside
    // the box, so the picture must show the box's background colour at this point.
    const QPoint edge = details->parentWidget()->mapTo(detail_.get(), QPoint(details->x(), details->geometry().center().y()));
    ASSERT_TRUE(box->geometry().contains(box->parentWidget()->mapFrom(detail_.get(), edge)));
    EXPECT_EQ(QColor(shot.pixel(edge)).name().toStdString(), box->palette().color(QPalette::Window).name().toStdString());

    for (const char* name : {"快捷条码框", "计量标签"}) {
        auto* w = rt::find<QWidget>(detail_.get(), name);
        EXPECT_GE(w->mapTo(detail_.get(), QPoint(0, 0)).x(), 4) << name;
    }
}

TEST_F(DetailWindowTest, TheWindowsKeysAndTheShortcutBox) {
    openDetail();
    // The total is shown in the bill's currency.
    EXPECT_EQ(rt::find<QLabel>(detail_.get(), "计量标签")->text().toStdString(), "元");
    // Index 4 leads to the shortcut box, 3 to the code box and 2 to the line grid; the steps below
    // rely on this order.
    const auto ids = module_.state.hotkeyIds;
    for (int id : ids) EXPECT_NE(id, 0);
    auto* mode = rt::find<QLabel>(detail_.get(), "综合标");
    emit detail_->hotkeyLabel()->feedback(ids[4]);  // 快捷框
    EXPECT_EQ(mode->text().toStdString(), "快捷");

    // Every keystroke lists the goods whose shortcut begins with the text; discontinued ones never.
    quick_->setText("XB");
    EXPECT_EQ(listedCodes(), (std::vector<std::string>{"B1", "B2"}));
    quick_->setText("XB2");
    EXPECT_EQ(listedCodes(), (std::vector<std::string>{"B2"}));
    // In the shortcut box Enter does not add a line. It closes the box and puts the cursor on the
    // first goods found, where a second Enter, character 13, takes it over.
    detail_->onQuickSearchEnter();
    EXPECT_EQ(nav_->cursorRow(), 1);
    EXPECT_TRUE(rt::find<QWidget>(detail_.get(), "快捷分组框")->isHidden());
    emit nav_->charTyped(13);
    ASSERT_EQ(lines_->rowCount(), 2);
    EXPECT_EQ(lines_->text(1, kColGoodsCode), "B2");

    emit detail_->hotkeyLabel()->feedback(ids[3]);  // 货号框
    EXPECT_EQ(mode->text().toStdString(), "货号");
    emit detail_->hotkeyLabel()->feedback(ids[2]);  // 商品编辑表
    EXPECT_EQ(lines_->cursorCol(), kColColour);
}

TEST_F(DetailWindowTest, ColourAndSizeAreChosenInTheLineGrid) {
    openDetail();
    lookup(3, "衬衫");
    ASSERT_EQ(lines_->rowCount(), 2);
    bool cancel = false;
    // The drop-down entries are filled when an edit starts, for the column in question. The same
    // grid offers colours here and sizes further down.
    emit lines_->editStarting(1, kColColour, &cancel);
    EXPECT_EQ(lines_->dropDownItems(), (std::vector<std::string>{"红", "蓝"}));
    // Setting the text and then emitting editEnded imitates a finished edit; the text alone does
    // not make the window work out the line.
    lines_->setText(1, kColColour, "蓝");
    emit lines_->editEnded(1, kColColour);
    // 蓝 is the second colour in the goods' header.
    EXPECT_EQ(lines_->text(1, kColMatrixRow), "2");
    EXPECT_EQ(detail_->busyTimer()->period(), 0);

    emit lines_->editStarting(1, kColSize, &cancel);
    EXPECT_EQ(lines_->dropDownItems(), (std::vector<std::string>{"S", "M"}));
    lines_->setText(1, kColSize, "S");
    emit lines_->editEnded(1, kColSize);
    // The goods code M1 followed by matrix row 2 and column 1. The price 21 comes from the same
    // cell, and two pieces make 42.
    EXPECT_EQ(lines_->text(1, kColActualCode), "M121");
    EXPECT_EQ(lines_->text(1, kColBasePrice), "21");
    lines_->setText(1, kColQuantity, "2");
    emit lines_->editEnded(1, kColQuantity);
    EXPECT_EQ(lines_->text(1, kColAmount), "42");
    EXPECT_EQ(rt::find<QLabel>(detail_.get(), "合计标签")->text().toStdString(), "42");

    // A new colour empties the size again.
    emit lines_->contentChanging(1, kColColour, "红");
    EXPECT_EQ(lines_->text(1, kColSize), "");

    // The discount is capped at 1, and this operator may not type a price on a sale.
    lines_->setText(1, kColDiscount, "1.5");
    emit lines_->editEnded(1, kColDiscount);
    EXPECT_EQ(lines_->text(1, kColDiscount), "1");
    lines_->setCursor(1, kColUnitPrice);
    EXPECT_FALSE(lines_->cellEditable(1, kColUnitPrice));
}

// As a person does it, with keys: a colour-and-size goods picked by name opens its colour list,
// then its size list; its price is that of the chosen cell. A "3" typed on a quantity of 1 leaves
// 3, and the amount follows.
TEST_F(DetailWindowTest, AColourAndSizeLineAsksForItsCellAndATypedQuantityReplacesTheOld) {
    openDetail();
    detail_->show();
    ASSERT_TRUE(drive::waitForExposed(detail_.get()));
    // Events are processed first because the editor opens by itself after the previous step.
    // Hidden combo boxes are skipped, and nullptr means that no list is open.
    auto openList = [&]() -> QComboBox* {
        QApplication::processEvents();
        for (auto* box : lines_->viewport()->findChildren<QComboBox*>())
            if (box->isVisible()) return box;
        return nullptr;
    };
    auto choose = [&](QComboBox* box, const char* text) {
        box->setCurrentIndex(box->findText(QString::fromUtf8(text)));
        drive::key(box, Qt::Key_Return);
        QApplication::processEvents();
        // processEvents does not carry out deferred deletions here, so they are sent explicitly.
        // Otherwise the finished editor could still be around when openList searches for the next
        // one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    lookup(3, "衬衫");
    ASSERT_EQ(lines_->rowCount(), 2);
    QComboBox* colours = openList();
    ASSERT_NE(colours, nullptr) << "the colour list opens by itself";
    EXPECT_EQ(lines_->cursor(), (rt::GridCell{1, kColColour}));
    choose(colours, "蓝");
    EXPECT_EQ(lines_->text(1, kColColour), "蓝");
    QComboBox* sizes = openList();
    ASSERT_NE(sizes, nullptr) << "then the size list";
    EXPECT_EQ(lines_->cursor(), (rt::GridCell{1, kColSize}));
    choose(sizes, "S");
    EXPECT_EQ(lines_->text(1, kColActualCode), "M121");
    EXPECT_EQ(lines_->text(1, kColBasePrice), "21");
    // A known starting value: if the typed 3 were added to it instead of replacing it, the editor
    // would hold 13 or 31.
    lines_->setText(1, kColQuantity, "1");
    lines_->setFocus();
    lines_->setCursor(1, kColQuantity);
    drive::key(lines_, Qt::Key_3);
    QComboBox* quantity = openList();
    ASSERT_NE(quantity, nullptr);
    EXPECT_EQ(quantity->currentText().toStdString(), "3");
    drive::key(quantity, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(lines_->text(1, kColQuantity), "3");
    // Three pieces at 21, the price of 蓝 in S.
    EXPECT_EQ(lines_->text(1, kColAmount), "63");
    EXPECT_EQ(rt::find<QLabel>(detail_.get(), "合计标签")->text().toStdString(), "63");

    // Delete keeps its meaning here: it removes the line, it does not empty the cell.
    lines_->setFocus();
    lines_->setCursor(1, kColQuantity);
    drive::key(lines_, Qt::Key_Delete);
    EXPECT_EQ(lines_->rowCount(), 1);
}

// Picked from the navigator, a colour-and-size line waits for its cell; a person reaches it with
// the mouse alone: a double click opens the colour list, a pick in the open list ends the edit and
// the size list comes next.
TEST_F(DetailWindowTest, TheMouseChoosesTheCellOfAWaitingLine) {
    openDetail();
    tree_->setCurrent(treeItem("BC"));
    ASSERT_EQ(listedCodes(), (std::vector<std::string>{"B2", "M1"}));
    detail_->show();
    ASSERT_TRUE(drive::waitForExposed(detail_.get()));
    // Row 2 is M1, as B2 comes first in the list checked above. Character 13 is Enter and takes
    // the goods over as a line.
    nav_->setCursor(2, 1);
    emit nav_->charTyped(13);
    ASSERT_EQ(lines_->rowCount(), 2);
    ASSERT_TRUE(lines_->text(1, kColColour).empty());
    auto openList = [&]() -> QComboBox* {
        // Waits for real time instead of processing events once, since a double click and a popup
        // take several turns of the event loop to finish.
        drive::wait(50);
        for (auto* box : lines_->viewport()->findChildren<QComboBox*>())
            if (box->isVisible()) return box;
        return nullptr;
    };
    // A pick in the open list, as the mouse or Enter in the list makes it.
    auto pickInList = [&](QComboBox* box, const char* text) {
        box->showPopup();
        QAbstractItemView* items = box->view();
        ASSERT_TRUE(drive::waitForExposed(items->window()));
        const int i = box->findText(QString::fromUtf8(text));
        ASSERT_GE(i, 0);
        // The entry is chosen in the popup's own view and confirmed there with Enter. Setting the
        // combo box's index from outside would not show that a pick in the list ends the edit.
        items->setCurrentIndex(items->model()->index(i, 0));
        drive::key(items, Qt::Key_Return);
        drive::wait(50);
    };
    // cellRect is used in the coordinates of the viewport, which is where the clicks are sent.
    const QPoint colour = lines_->cellRect(1, kColColour).center();
    drive::click(lines_->viewport(), Qt::LeftButton, {}, colour);  // a double click is a click first
    drive::doubleClick(lines_->viewport(), Qt::LeftButton, {}, colour);
    QComboBox* colours = openList();
    ASSERT_NE(colours, nullptr) << "a double click on the waiting colour cell opens its list";
    pickInList(colours, "蓝");
    EXPECT_EQ(lines_->text(1, kColColour), "蓝") << "the pick ends the edit";
    QComboBox* sizes = openList();
    ASSERT_NE(sizes, nullptr) << "then the size list";
    pickInList(sizes, "S");
    EXPECT_EQ(lines_->text(1, kColSize), "S");
    EXPECT_EQ(lines_->text(1, kColBasePrice), "21");
}

// A colour-and-size line whose cell is not chosen is not saved into the bill without a word: the
// window says which line waits and stays open on it.
TEST_F(DetailWindowTest, ALineWaitingForItsCellIsNotSaved) {
    openDetail();
    // A complete line comes first, so that the refusal has to name row 2 and the empty content
    // shows that the good line was not saved alone.
    lookup(4, "B1");
    lookup(3, "衬衫");
    ASSERT_EQ(lines_->rowCount(), 3);
    detail_->show();
    rt::DialogScript script;
    script.answerMessage(rt::kOk, kNoCellChosenMessage);
    detail_->saveDetailLines();
    EXPECT_TRUE(detail_->isVisible());
    EXPECT_EQ(heldContent(), "");
    EXPECT_EQ(lines_->cursor(), (rt::GridCell{2, kColColour}));
    ASSERT_EQ(script.shown().size(), 1u);
    // The answer above matched on the constant part; the full text puts the row and the goods name
    // in front of it.
    EXPECT_EQ(script.shown()[0].text, std::string("第2行 衬衫 ") + kNoCellChosenMessage);
}

TEST_F(DetailWindowTest, TheDetailsPanelShowsAPictureOnlyFromTheDataFolder) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(rt::nativePath("pic.png")), "PNG"));
    // The file exists but cannot be read as a picture, which is a different case from a missing
    // file.
    ASSERT_TRUE(rt::writeAll("bad.png", "not a picture"));
    openDetail();
    auto* picture = rt::find<rt::PictureBox>(detail_.get(), "图片框3");
    auto* text1 = rt::find<rt::RichEdit>(detail_.get(), "超级编辑框1");
    auto* tabs = rt::find<rt::TabControl>(detail_.get(), "高级选择夹1");
    ASSERT_TRUE(picture && text1 && tabs);
    rt::find<QWidget>(detail_.get(), "详情框")->show();
    // Six items separated by ※: the picture's file, four texts and the page titles, which are
    // themselves separated by |. Title 2, counted from 0, is 丙.
    detail_->showLineDetails("pic.png※一※二※三※四※甲|乙|丙");
    EXPECT_TRUE(picture->hasPicture());
    EXPECT_EQ(text1->text(), "一");
    EXPECT_EQ(tabs->pageTitle(2), "丙");
    // Loaded straight after a good picture, so the check shows that the old one is taken away and
    // does not stay beside the new texts.
    detail_->showLineDetails("bad.png※一※二※三※四※甲|乙|丙");
    EXPECT_FALSE(picture->hasPicture());
    detail_->showLineDetails("pic.png※一※二※三※四");  // five items: nothing shown
    EXPECT_FALSE(picture->hasPicture());
    EXPECT_EQ(text1->text(), "");
}

TEST_F(DetailWindowTest, TheBillWindowsSlotRunsTheWindowModally) {
    fillModule(BillGroup::Sales);
    bill_ = std::make_unique<BillWindow>(module_);
    module_.state.billWarehouseCode = "401";
    module_.state.currentBillType = 2;
    rt::find<QLineEdit>(bill_.get(), "正在编辑单据框")->setText(kHeldNumber);
    bill_->unregisterBillHotkeys();
    bool ran = false;
    // Registered beforehand because the slot does not return until the modal window closes; the
    // test's steps have to run from inside it. An ASSERT in the callback leaves just the callback,
    // so the flag ran is checked afterwards.
    rt::onModalShown("GoodsDetailWindow", [&](QWidget* w) {
        auto* window = qobject_cast<GoodsDetailWindow*>(w);
        ASSERT_TRUE(window);
        ran = true;
        window->showQuickSearchBox(4);
        rt::find<QLineEdit>(window, "综合框")->setText("B1");
        window->onQuickSearchEnter();
        // Saving closes the window and so ends the modal run. Without a close the slot would not
        // return to the test.
        window->saveDetailLines();
    });
    // Calls the slot itself, without the bill window's command around it. The number and the
    // release of the keys are therefore prepared by hand above.
    billModuleSlots().openGoodsDetail(*bill_);
    EXPECT_TRUE(ran);
    EXPECT_EQ(rowTextToLines(heldContent()).size(), 1u);
    EXPECT_EQ(rt::find<rt::Grid>(bill_.get(), "物流高级表")->rowCount(), 2);
}

TEST_F(DetailWindowTest, TheBillWindowsDetailCommandSavesItsHeaderAndTakesTheLines) {
    fillModule(BillGroup::Sales);
    bill_ = std::make_unique<BillWindow>(module_);
    module_.state.billWarehouseCode = "401";
    // The command saves the header before it opens the detail, so the warehouse is entered in the
    // header grid as well as in the state.
    rt::find<rt::Grid>(bill_.get(), "基本表")->setText(2, 1, "主仓库");
    bool ran = false;
    rt::onModalShown("GoodsDetailWindow", [&](QWidget* w) {
        auto* window = qobject_cast<GoodsDetailWindow*>(w);
        ASSERT_TRUE(window);
        ran = true;
        // The keys are the detail window's while it runs.
        EXPECT_EQ(rt::registeredHotkeyCount(), 8);
        window->showQuickSearchBox(4);
        rt::find<QLineEdit>(window, "综合框")->setText("B1");
        window->onQuickSearchEnter();
        window->saveDetailLines();
    });
    bill_->openGoodsDetail();
    ASSERT_TRUE(ran);
    // Nobody set a number here: the command gave the bill one and created its held record, in
    // addition to PF0001 from the set-up.
    const std::string number = rt::find<QLineEdit>(bill_.get(), "正在编辑单据框")->text().toStdString();
    ASSERT_FALSE(number.empty());
    std::string content = "<none>";
    for (const auto& r : heldRecords())
        if (r.number == number) content = r.content;
    ASSERT_EQ(rowTextToLines(content).size(), 1u);
    // The saved line carries the number of the bill it belongs to.
    EXPECT_EQ(rowTextToLines(content)[0][kColBillNumber], number);
    EXPECT_EQ(rt::find<rt::Grid>(bill_.get(), "物流高级表")->text(1, kColGoodsCode), "B1");
    for (int id : module_.state.hotkeyIds) EXPECT_TRUE(rt::unregisterHotkey(bill_.get(), id)) << id;
}

// The bill window's grid shows a line's colour, size and unit but takes none typed: the posting
// moves the cell and base quantity the goods detail derived. A double-click on one of them opens the
// goods detail on the lines as they stand, a quantity typed in the bill window's grid included, and
// what is chosen there is what the line reads and the held bill keeps.
TEST_F(DetailWindowTest, AColourSizeOrUnitIsChosenInTheDetailWhichOpensOnTheBillsCurrentLines) {
    fillModule(BillGroup::Sales);
    bill_ = std::make_unique<BillWindow>(module_);
    module_.state.billWarehouseCode = "401";
    rt::find<rt::Grid>(bill_.get(), "基本表")->setText(2, 1, "主仓库");
    bill_->show();
    ASSERT_TRUE(drive::waitForActive(bill_.get()));
    auto* billLines = rt::find<rt::Grid>(bill_.get(), "物流高级表");
    // Each run of the detail does what the step asks of it, then saves.
    std::function<void(GoodsDetailWindow&, rt::Grid&)> step;
    int runs = 0;
    bool save = true;
    rt::onModalShown("GoodsDetailWindow", [&](QWidget* w) {
        auto* window = qobject_cast<GoodsDetailWindow*>(w);
        ASSERT_TRUE(window);
        ++runs;
        step(*window, *rt::find<rt::Grid>(window, "单据编辑表"));
        // Either way the window is closed, which lets the modal call return.
        if (save) window->saveDetailLines();
        else window->close();
    });
    // Typed keys go to the active window, and the modal detail had taken that place, so the bill
    // window is activated again before the next typing.
    const auto backToTheBill = [&] {
        bill_->activateWindow();
        ASSERT_TRUE(drive::waitForActive(bill_.get()));
    };
    const auto choose = [](rt::Grid& grid, int column, const char* text) {
        bool cancel = false;
        emit grid.editStarting(1, column, &cancel);
        grid.setText(1, column, text);
        emit grid.editEnded(1, column);
    };
    step = [&](GoodsDetailWindow& window, rt::Grid& grid) {
        window.showQuickSearchBox(3);
        rt::find<QLineEdit>(&window, "综合框")->setText("衬衫");
        window.onQuickSearchEnter();
        choose(grid, kColColour, "红");
        choose(grid, kColSize, "S");
    };
    bill_->openGoodsDetail();
    ASSERT_EQ(runs, 1);
    ASSERT_EQ(billLines->rowCount(), 2);
    // M1 in matrix row 1, column 1, that is 红 in S at a price of 11.
    ASSERT_EQ(billLines->text(1, kColActualCode), "M111");
    backToTheBill();

    // Typed here, a colour, size or unit is refused: the cell keeps what the line moves.
    const struct {
        // For each column, what is typed and what has to stay there. The grid must refuse the
        // typing and also report the cell as not editable.
        int column;
        const char *typed, *kept;
    } refused[] = {{kColColour, "B", "红"}, {kColSize, "M", "S"}, {kColUnit, "X", "件"}};
    for (const auto& c : refused) {
        drive::typeIntoCell(billLines, 1, c.column, QString::fromUtf8(c.typed));
        EXPECT_EQ(billLines->text(1, c.column), c.kept) << c.typed;
        EXPECT_FALSE(billLines->cellEditable(1, c.column)) << c.typed;
    }
    EXPECT_EQ(billLines->text(1, kColMatrixCol), "1");

    // A quantity typed here is what the detail opens on, and the size chosen there is what moves.
    drive::typeIntoCell(billLines, 1, kColQuantity, "2");
    ASSERT_EQ(billLines->text(1, kColQuantity), "2");
    step = [&](GoodsDetailWindow&, rt::Grid& grid) {
        EXPECT_EQ(grid.text(1, kColQuantity), "2");
        // The typed quantity 2 at the price 11 of 红 in S. Choosing M afterwards moves the line to
        // cell (1, 2) with price 12, hence the 24 further down.
        EXPECT_EQ(grid.text(1, kColAmount), "22");
        choose(grid, kColSize, "M");
    };
    // The test emits the grid's signal for a double click; the step set above runs before this
    // line returns.
    emit billLines->cellDoubleClicked(1, kColSize, 0, 0);
    ASSERT_EQ(runs, 2);
    ASSERT_EQ(billLines->rowCount(), 2);
    EXPECT_EQ(billLines->text(1, kColSize), "M");
    EXPECT_EQ(billLines->text(1, kColMatrixRow), "1");
    EXPECT_EQ(billLines->text(1, kColMatrixCol), "2");
    EXPECT_EQ(billLines->text(1, kColActualCode), "M112");
    EXPECT_EQ(billLines->text(1, kColQuantity), "2");
    EXPECT_EQ(billLines->text(1, kColBaseQuantity), "2");
    EXPECT_EQ(billLines->text(1, kColAmount), "24");
    const std::string number = rt::find<QLineEdit>(bill_.get(), "正在编辑单据框")->text().toStdString();
    std::string content = "<none>";
    for (const auto& r : heldRecords())
        if (r.number == number) content = r.content;
    ASSERT_EQ(rowTextToLines(content).size(), 1u);
    EXPECT_EQ(rowTextToLines(content)[0][kColQuantity], "2");
    EXPECT_EQ(rowTextToLines(content)[0][kColMatrixCol], "2");

    // Closed without a save, the detail leaves the lines as they stand too.
    backToTheBill();
    billLines->setText(1, kColQuantity, "3");
    // setText does not report an edit, so the handler is called to bring the amount in line with
    // the new quantity.
    bill_->onLineCellEdited(1, kColQuantity);
    step = [](GoodsDetailWindow&, rt::Grid& grid) { EXPECT_EQ(grid.text(1, kColQuantity), "3"); };
    save = false;
    emit billLines->cellDoubleClicked(1, kColUnit, 0, 0);
    EXPECT_EQ(runs, 3);
    // While the checkout holds the bill's commands, the lines are not reopened.
    setBillToolbarEnabled(*bill_, false);
    emit billLines->cellDoubleClicked(1, kColSize, 0, 0);
    EXPECT_EQ(runs, 3);
    setBillToolbarEnabled(*bill_, true);
    EXPECT_EQ(billLines->text(1, kColQuantity), "3");
    // Three pieces at 12; closing without saving kept both the quantity typed in the bill window
    // and its amount.
    EXPECT_EQ(billLines->text(1, kColAmount), "36");
    // Leaves no key registered behind this test. The results are not checked, because the handover
    // of the keys is covered by the tests above.
    for (int id : module_.state.hotkeyIds) rt::unregisterHotkey(bill_.get(), id);
}

}  // namespace
