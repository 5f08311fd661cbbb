// The goods statistics window with its panel, driven through the panel's controls over kept sales
// lines, a small goods table, a category tree and two customers: the detail listing and its
// parameter order, the partner summary and the partner list, the goods search and the category
// drill-down.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "../core/statistics_fixture.h"
#include "common/core/tree_table.h"
#include "goods/goods.h"
#include "partners/partners.h"
#include "runtime/data/ini_file.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/tree.h"
#include "statistics/statistics_windows.h"
#include "support/ui_drive.h"

namespace stattest {
namespace {

using Texts = std::vector<std::string>;
// All kept lines share this day, and it is also the day of the fixed clock, so the period 2026-3-5
// to 2026-3-5 that the window shows takes them all in.
const rt::DateTime kDay{2026, 3, 5};

Line variant(const std::string& code, const std::string& actual, const std::string& colour, const std::string& size,
             double quantity, double amount, const std::string& category, const std::string& partner = "客户甲") {
    Line l = line(kDay, "LS2603050001", code, quantity, amount, amount / 4);
    l.actualCode = actual;
    l.colour = colour;
    l.size = size;
    l.category = category;
    l.partner = partner;
    return l;
}

// SetUp fills the books and the goods, category and customer tables before the window opens, and
// the tests then work through the panel. Choosing a view and a directory item fills the main grid;
// a detail listing, a search or a double click fills the detail grid. The helpers set the control
// and then call the panel's handler, and the tests read the grids back as text.
class DrilldownWindow : public StatisticsFixture {
protected:
    void SetUp() override {
        StatisticsFixture::SetUp();
        // The clock is fixed before the window opens, since the period in the headings asserted
        // below depends on the current day.
        rt::setClockForTests([] { return rt::DateTime{2026, 3, 5, 9}; });
        // The actual code is the goods code followed by the places of colour and size: A0121 is
        // A01 in its second colour and first size. The XL line of K9 is kept before the S line, so
        // the listings show whether that order is preserved.
        addLines("xsk", 2026,
                 {variant("A01", "A0111", "红", "M", 2, 20, "服装\\衬衫"),
                  variant("A01", "A0112", "红", "L", 1, 10, "服装\\衬衫"),
                  variant("A01", "A0121", "蓝", "M", 3, 30, "服装\\衬衫", "客户乙"),
                  variant("K9", "K914", "黑", "XL", 1, 50, "鞋\\男鞋"),
                  variant("K9", "K911", "黑", "S", 1, 40, "鞋\\男鞋"),
                  variant("M01", "", "", "", 4, 8, "鞋帽")});
        // The header holds the colours, then & and the sizes, each list split by !. The barcode
        // text has one group per colour with one code per size, so K9 in K1!K2!K3!K9! is 黑 in the
        // fourth size, XL. It is also a goods code, which makes the search for it a real choice.
        // M01 and M02 have no header and a single code.
        writeGoods({{"A01", "衬衫", "CS", "1|1|1|1", "红!蓝&M!L", "A1!A2! &A3!A4! &!! "},
                    {"B01", "短裤", "DK", "1|1|1|1", "白&F", "B1! &! "},
                    {"K9", "男鞋", "NX", "1|1|1|1", "黑&S!M!L!XL", "K1!K2!K3!K9! &!!!! "},
                    {"M01", "草帽", "CM", "0|1|1|0", "", "M01"},
                    {"M02", "草帽儿", "CME", "0|1|1|0", "", "M02"}});
        // Title and level in list order make the tree: 衬衫 at level 2 lies below 服装, which gives
        // the path 服装\衬衫 that the lines carry. 鞋 and 鞋帽 are siblings that begin with the same
        // character.
        writeCategories({{"服装", 1}, {"衬衫", 2}, {"鞋", 1}, {"男鞋", 2}, {"鞋帽", 1}});
        writeCustomers({"客户甲", "客户乙"});
        statistics::prepareGoodsStatistics(ctx, statistics::StatisticsGroup::Sales);
        window = statistics::openGoodsStatistics(ctx);
        panel = window->panel();
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override {
        // The window goes before the base fixture is torn down. If a test has already closed and
        // destroyed it, the QPointer is null and deleting null does nothing.
        delete window.data();
        StatisticsFixture::TearDown();
    }

    using Fields = std::vector<std::pair<std::string, rt::Value>>;
    // Replaces a table of its definition with one record per list of field values.
    void writeTable(const common::TableDef& def, const std::vector<Fields>& records) {
        // An ASSERT here leaves only this helper, so a table that cannot be written is reported
        // while SetUp goes on.
        ASSERT_TRUE(statistics::makeWorkTable(session, def, kPassword));
        ASSERT_TRUE(session.open(def.programPath(), kPassword));
        for (const Fields& f : records) {
            // Each record starts as a blank one that replace then fills; without the append, the
            // next set of values would land on the same record.
            ASSERT_TRUE(session.appendBlank());
            ASSERT_TRUE(session.replace(f));
        }
        session.close(def.programPath());
    }
    struct GoodsRow {
        std::string code, name, shortcut, flags, header, barcode;
    };
    void writeGoods(const std::vector<GoodsRow>& rows) {
        std::vector<Fields> records;
        for (const GoodsRow& g : rows)
            records.push_back({{goods::kGoodsCode, g.code},
                               {goods::kGoodsName, g.name},
                               {goods::kGoodsShortcut, g.shortcut},
                               {goods::kGoodsFlags, g.flags},
                               {goods::kGoodsHeader, g.header},
                               {goods::kGoodsBarcode, g.barcode}});
        writeTable(goods::goodsTable(), records);
    }
    void writeCategories(const std::vector<std::pair<std::string, int>>& rows) {
        std::vector<Fields> records;
        for (const auto& [title, level] : rows) records.push_back({{common::kTreeTitle, title}, {common::kTreeLevel, level}});
        writeTable(goods::categoryTable(), records);
    }
    void writeCustomers(const std::vector<std::string>& names) {
        std::vector<Fields> records;
        for (const auto& n : names) records.push_back({{partners::kCustomerName, n}});
        writeTable(partners::customerTable(), records);
    }

    // A view that is not in the list is passed over silently, so a mistyped name shows up only in
    // the assertions that follow.
    void chooseView(const std::string& view) {
        rt::ListBox& views = panel->viewList();
        for (int i = 0; i < views.count(); ++i)
            if (views.itemText(i) == view) {
                views.setCurrent(i);
                panel->chooseView(i);
            }
    }
    void chooseDirectory(const std::string& item) {
        rt::Tree& tree = panel->directoryTree();
        for (int i = 0; i < tree.itemCount(); ++i)
            if (tree.title(i) == item) {
                tree.setCurrent(i);
                panel->chooseDirectoryItem(i);
            }
    }
    void pick(rt::Tree& tree, const std::string& title, const std::function<void(int)>& handler) {
        for (int i = 0; i < tree.itemCount(); ++i)
            if (tree.title(i) == title) {
                // The handler may rebuild the tree, so the loop returns right after it and does
                // not read the items again. A missing title is reported as a failure.
                tree.setCurrent(i);
                handler(i);
                return;
            }
        ADD_FAILURE() << "no item " << title;
    }
    // The tests use field 0 for an article code and field 1 for a part of the name.
    void search(int field, const std::string& text) {
        panel->searchField().setCurrent(field);
        panel->searchBox().setText(QString::fromStdString(text));
        drive::click(&panel->searchButton());
    }
    Texts rowOf(rt::Grid& grid, int r, int cols) {
        Texts t;
        for (int c = 0; c < cols; ++c) t.push_back(grid.text(r, c));
        return t;
    }
    // Column c of the listing rows of the detail grid, total row left out.
    Texts detailColumn(int c) {
        // The listing starts at row 3, below the heading rows, and the last row is the total. A
        // grid of just three rows therefore gives an empty list.
        Texts t;
        rt::Grid& g = window->detailGrid();
        for (int r = 3; r + 1 < g.rowCount(); ++r) t.push_back(g.text(r, c));
        return t;
    }
    // Only the heading row is skipped, so the expected lists end with the text of the total row,
    // 累计.
    Texts mainColumn(int c) {
        Texts t;
        rt::Grid& g = window->mainGrid();
        for (int r = 1; r < g.rowCount(); ++r) t.push_back(g.text(r, c));
        return t;
    }

    // The QPointer turns null when the window is destroyed, which TearDown relies on. The panel
    // pointer is a plain one and must not be used after the window has closed.
    QPointer<statistics::GoodsStatisticsWindow> window;
    statistics::StatisticsPanelWindow* panel = nullptr;
};

TEST_F(DrilldownWindow, TheDetailListingBreaksTheGoodsTableDownByCell) {
    rt::DialogScript script;
    chooseView("商品统计");
    chooseDirectory("全部商品");
    ASSERT_EQ(mainColumn(1), (Texts{"A01", "K9", "M01", "累计"}));
    drive::click(&panel->detailButton());
    EXPECT_EQ(window->state().viewLevel, statistics::ViewLevel::Detail);
    // Three goods rows break down into six lines, in the order in which they were kept: K914
    // stands before K911.
    EXPECT_EQ(detailColumn(1), (Texts{"A0111", "A0112", "A0121", "K914", "K911", ""}));
    // A name or colour that repeats the row above within the same goods is left blank, so 红 stands
    // once for A0111 and A0112. The sizes in the last column are printed on every row.
    EXPECT_EQ(detailColumn(2), (Texts{"商品A01", "", "", "商品K9", "", "商品M01"}));
    EXPECT_EQ(detailColumn(3), (Texts{"红", "", "蓝", "黑", "", ""}));
    EXPECT_EQ(detailColumn(4), (Texts{"M", "L", "M", "XL", "S", ""}));
    rt::Grid& d = window->detailGrid();
    const int total = d.rowCount() - 1;
    EXPECT_EQ(d.text(total, 2), "累计");
    // The quantities 2 + 1 + 3 + 1 + 1 + 4 give 12. Column 7 has no total and stays empty.
    EXPECT_EQ(d.text(total, 5), "12");
    EXPECT_EQ(d.text(total, 7), "");
    EXPECT_TRUE(d.bold(total, 0));
    EXPECT_EQ(d.text(0, 0), "时间：2026年3月5日——2026年3月5日");
    EXPECT_EQ(d.text(1, 0), "范围：商品统计      对象：全部商品");

    // 单选框2 stores the order and lists the sizes first.
    drive::click(&panel->order2Radio());
    EXPECT_EQ(rt::IniFile::read("spk\\dycc.ini", "统计", "颜色尺码排序"), "2");
    // The first of the two columns is the one that blanks repeats, so now the colours are written
    // out in full. The rows themselves keep their order.
    EXPECT_EQ(detailColumn(3), (Texts{"M", "L", "M", "XL", "S", ""}));
    EXPECT_EQ(detailColumn(4), (Texts{"红", "红", "蓝", "黑", "黑", ""}));
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(script.shown().empty()) << script.shownTexts().front();
}

TEST_F(DrilldownWindow, ADoubleClickOnAGoodsRowDrillsDownAndOnTheTotalRowDoesNothing) {
    rt::DialogScript script;
    chooseView("商品统计");
    chooseDirectory("全部商品");
    rt::Grid& main = window->mainGrid();
    // The signal is emitted directly with the row number. The total row belongs to no goods, so
    // the view level stays and the detail grid keeps its three heading rows.
    emit main.cellDoubleClicked(main.rowCount() - 1, 1, 0, 0);
    EXPECT_EQ(window->state().viewLevel, statistics::ViewLevel::Main);
    EXPECT_EQ(window->detailGrid().rowCount(), 3);

    emit main.cellDoubleClicked(1, 1, 0, 0);
    EXPECT_EQ(window->state().viewLevel, statistics::ViewLevel::Detail);
    EXPECT_EQ(detailColumn(1), (Texts{"A0111", "A0112", "A0121"}));
    EXPECT_EQ(panel->codeLabel().text().toStdString(), "A01");
    // The boxes take their entries from the goods table header 红!蓝&M!L: colours in the first,
    // sizes in the second.
    EXPECT_EQ(panel->level1Box().items(), (Texts{"红", "蓝"}));
    EXPECT_EQ(panel->level2Box().items(), (Texts{"M", "L"}));
    EXPECT_EQ(window->detailGrid().text(1, 0), "范围：指定商品      对象：商品A01");

    // The chosen cell of the drilled goods.
    panel->level1Box().setCurrent(1);
    // Index 1 is 蓝 and index 0 is M, the cell whose single kept line is A0121.
    panel->level2Box().setCurrent(0);
    drive::click(&panel->variantButton());
    EXPECT_EQ(detailColumn(1), (Texts{"A0121"}));
    EXPECT_EQ(window->detailGrid().text(1, 0), "范围：商品A01      对象：蓝/M");

    // 返回 goes back to the main grid; a second 返回 says it is at the top.
    drive::click(rt::find<QPushButton>(window, "返回按钮"));
    EXPECT_EQ(window->state().viewLevel, statistics::ViewLevel::Main);
    drive::click(rt::find<QPushButton>(window, "返回按钮"));
    // Exactly one message is expected, so the first 返回 must have gone back without a dialog.
    EXPECT_EQ(script.shownTexts(), (Texts{"到顶了！"}));
}

TEST_F(DrilldownWindow, PrintingAHeaderOnlyMainGridSaysThereIsNothingToPrint) {
    rt::DialogScript script;
    chooseView("单位排行");
    // A view chosen without a directory item leaves the heading alone, the state in which printing
    // has to refuse.
    ASSERT_EQ(window->mainGrid().rowCount(), 1);
    drive::click(rt::find<QPushButton>(window, "打印按钮"));
    EXPECT_EQ(script.shownTexts(), (Texts{"没有可打印的数据"}));
}

TEST_F(DrilldownWindow, PartnersGiveTheSummaryAndThePartnerList) {
    rt::DialogScript script;
    chooseView("单位排行");
    chooseDirectory("所有单位");
    rt::Grid& main = window->mainGrid();
    ASSERT_EQ(main.colCount(), 5);
    EXPECT_EQ(rowOf(main, 0, 5), (Texts{"序号", "单位名称", "金额合计", "成本合计", "利润合计"}));
    EXPECT_EQ(mainColumn(1), (Texts{"客户甲", "客户乙", "累计"}));
    // 158 is the sum of all six lines; the profit is 158 / 4 = 39.5 and the cost 158 - 39.5 =
    // 118.5.
    EXPECT_EQ(rowOf(main, 3, 5), (Texts{"", "累计", "158", "118.5", "39.5"}));
    // A partner row is no goods row: a double click lists nothing.
    emit main.cellDoubleClicked(1, 1, 0, 0);
    EXPECT_EQ(window->state().viewLevel, statistics::ViewLevel::Main);
    EXPECT_EQ(window->detailGrid().rowCount(), 3);

    chooseDirectory("指定单位");
    rt::Tree& partners = panel->partnerTree();
    Texts items;
    for (int i = 0; i < partners.itemCount(); ++i) items.push_back(partners.title(i));
    EXPECT_EQ(items, (Texts{"默认", "客户甲", "客户乙"}));
    chooseDirectory("指定单位");
    // Choosing the same item again must rebuild the list and not append to it, so it keeps the
    // default entry and two customers.
    EXPECT_EQ(partners.itemCount(), 3);

    pick(partners, "客户乙", [&](int i) { panel->choosePartnerItem(i); });
    EXPECT_EQ(mainColumn(1), (Texts{"A01", "累计"}));
    // The one line of 客户乙 is A0121 with 3 pieces; the other A01 lines belong to 客户甲 and are left
    // out.
    EXPECT_EQ(main.text(1, 5), "3");
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(DrilldownWindow, AnArticleCodeListsItsCellAndAnUnknownCodeIsSaid) {
    rt::DialogScript script;
    search(0, "K9");
    EXPECT_EQ(window->state().viewLevel, statistics::ViewLevel::Detail);
    // The search takes K9 as the article code of the cell 黑/XL. Read as a goods code it would also
    // list K911.
    EXPECT_EQ(detailColumn(1), (Texts{"K914"}));
    EXPECT_EQ(panel->nameLabel().text().toStdString(), "男鞋");
    EXPECT_EQ(window->detailGrid().text(1, 0), "范围：男鞋      对象：黑/XL");

    // A single-code goods lists every line of its code.
    search(0, "M01");
    EXPECT_EQ(detailColumn(2), (Texts{"商品M01"}));

    search(0, "Z9");
    EXPECT_EQ(script.shownTexts(), (Texts{"指定的查询对象不存在"}));
}

TEST_F(DrilldownWindow, AnArticleCodeListsInTheOrderOfTheRadios) {
    rt::DialogScript script;
    // The radio is set before the search, so the new listing itself has to follow it, with no
    // second click to reorder it.
    panel->order2Radio().setChecked(true);
    search(0, "K9");
    EXPECT_EQ(detailColumn(3), (Texts{"XL"}));
    EXPECT_EQ(detailColumn(4), (Texts{"黑"}));
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(DrilldownWindow, PickingASingleCodeGoodsNeverRunsTheParameterStatisticsOfTheGoodsBefore) {
    rt::DialogScript script;
    // 短裤 has one colour and one size, so its cell grid fits the lists "综合" and "综合".
    search(0, "B1");
    ASSERT_EQ(window->detailGrid().text(1, 0), "范围：短裤      对象：白/F");
    search(1, "草");
    // Both 草帽 and 草帽儿 contain 草 and neither equals it, so both stay listed.
    ASSERT_EQ(panel->detailTree().itemCount(), 2);
    pick(panel->detailTree(), "M01/草帽", [&](int i) { panel->chooseDetailItem(i); });
    EXPECT_EQ(panel->level1Box().items(), (Texts{"综合"}));
    // The detail heading still names 短裤, which shows that filling the boxes for M01 started no
    // listing, while the main grid has moved on to M01.
    EXPECT_EQ(window->detailGrid().text(1, 0), "范围：短裤      对象：白/F");
    EXPECT_EQ(mainColumn(1), (Texts{"M01", "累计"}));
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(DrilldownWindow, ANameSearchListsCandidatesUpToTheExactHitAndShowsItsTable) {
    rt::DialogScript script;
    search(1, "草帽");
    rt::Tree& list = panel->detailTree();
    ASSERT_EQ(list.itemCount(), 0);  // the exact hit comes first in code order
    EXPECT_EQ(mainColumn(1), (Texts{"M01", "累计"}));
    EXPECT_EQ(panel->codeLabel().text().toStdString(), "M01");

    // No exact hit: the candidates stay listed for a pick.
    search(1, "男");
    ASSERT_EQ(list.itemCount(), 1);
    EXPECT_EQ(list.title(0), "K9/男鞋");
    // Each search clears the list first, so the hit for 男 is gone and 衬 leaves one entry.
    search(1, "衬");
    ASSERT_EQ(list.itemCount(), 1);
    EXPECT_EQ(list.title(0), "A01/衬衫");
    pick(list, "A01/衬衫", [&](int i) { panel->chooseDetailItem(i); });
    EXPECT_EQ(mainColumn(1), (Texts{"A01", "累计"}));
    EXPECT_EQ(panel->level1Box().items(), (Texts{"红", "蓝"}));
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(DrilldownWindow, PickingACategoryCountsWhatLiesBelowItNeverASiblingThatBeginsAlike) {
    rt::DialogScript script;
    chooseView("分类汇总");
    chooseDirectory("指定类别");
    pick(panel->detailTree(), "鞋", [&](int i) { panel->chooseDetailItem(i); });
    // The K9 lines count through their path 鞋\男鞋. The category 鞋帽 also begins with 鞋, so a plain
    // comparison of the beginning would bring in M01 as well.
    EXPECT_EQ(mainColumn(1), (Texts{"K9", "累计"}));
    pick(panel->detailTree(), "鞋帽", [&](int i) { panel->chooseDetailItem(i); });
    EXPECT_EQ(mainColumn(1), (Texts{"M01", "累计"}));
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(DrilldownWindow, ClosingTheWindowClosesThePanel) {
    // A separate QPointer follows the panel, because the plain pointer of the fixture cannot tell
    // that the panel has been destroyed.
    QPointer<statistics::StatisticsPanelWindow> p = panel;
    window->close();
    drive::wait(0);
    EXPECT_TRUE(p.isNull());
}

}  // namespace
}  // namespace stattest
