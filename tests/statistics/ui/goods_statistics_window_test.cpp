// The statistics entry, the goods statistics window and its navigation panel, driven by their controls.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "../core/statistics_fixture.h"
#include "common/core/table_store.h"
#include "common/ui/shared_dialogs.h"
#include "runtime/data/data_cipher.h"
#include "runtime/data/ini_file.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/print_sink.h"
#include "runtime/ui/tree.h"
#include "statistics/statistics_windows.h"
#include "support/table_fixture.h"
#include "support/ui_drive.h"

namespace stattest {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The shared dialogs, recording what the statistics entry asks of other modules.
struct Recorder : common::SharedDialogs {
    // The tests give the module no main window to refer to.
    QWidget* mainWindow() const override { return nullptr; }
    void openTreeEditor(common::TreeEditorRequest) override {}
    // A request is kept as its name and its argument, so asking for type 3 leaves "commission 3".
    // Comparing the whole list shows both which module was asked for and that nothing else was.
    void openCommissionStatistics(const common::ModuleContext&, int type) override { asked.push_back("commission " + std::to_string(type)); }
    void openCashierWindow(const common::ModuleContext&, int kind) override { asked.push_back("cashier " + std::to_string(kind)); }
    std::vector<std::string> asked;
};

// Copies the grid as text, heading row included, so a test can compare the whole table in one
// step.
Rows gridRows(const rt::Grid& g) {
    Rows out;
    for (int r = 0; r < g.rowCount(); ++r) {
        std::vector<std::string> cells;
        for (int c = 0; c < g.colCount(); ++c) cells.push_back(g.text(r, c));
        out.push_back(cells);
    }
    return out;
}

// The position of a child among its siblings, bottom first.
int stackIndex(QWidget* child) { return child->parentWidget()->children().indexOf(child); }
// Qt keeps child widgets in stacking order, with later ones drawn over earlier ones. The child is
// on top when no visible sibling widget comes after it; hidden siblings and children that are not
// widgets do not count.
bool onTop(QWidget* child) {
    for (QObject* o : child->parentWidget()->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w != child && w->isVisible() && stackIndex(w) > stackIndex(child))
            return false;
    return true;
}

// Adds to the shared statistics data a module context whose dialogs are recorded. The tests open
// the window through openStatisticsModule, as the program does, and then look for it among the
// application's top-level widgets.
class GoodsStatisticsWindowTest : public StatisticsFixture {
protected:
    void SetUp() override {
        StatisticsFixture::SetUp();
        // The closing day of a period comes from this clock where a test sets just the start,
        // which is why the printed period below ends on 20 January 2026.
        rt::setClockForTests([] { return rt::DateTime{2026, 1, 20, 9}; });
        module.dialogs = &dialogs;
        module.dbPieceKey = "statistics-test-key";
        // The database password is handed over as the module expects it: encrypted under
        // dbPieceKey and written as hex. The key is set on the line before because the encryption
        // here already reads it.
        module.dbKeyPieces = {"", common::bytesToHex(rt::DataCipher::encrypt(kPassword, module.dbPieceKey))};
    }
    // The window belongs to no test variable, so it is searched for and destroyed here. Pending
    // events are then run while the fixture's data still exists.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* g = qobject_cast<statistics::GoodsStatisticsWindow*>(w)) g->destroyWindow();
        QApplication::processEvents();
        StatisticsFixture::TearDown();
    }
    // Looks at visible windows alone, so one that has been closed but not yet deleted is not
    // returned. Null means that no statistics window is open.
    static statistics::GoodsStatisticsWindow* openWindow() {
        statistics::GoodsStatisticsWindow* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* g = qobject_cast<statistics::GoodsStatisticsWindow*>(w); g && g->isVisible()) found = g;
        return found;
    }
    statistics::GoodsStatisticsWindow* openSales() {
        rt::DialogScript script;  // the missing tables of the year are said as the panel opens
        statistics::openStatisticsModule(module, 1, 0);
        return openWindow();
    }
    Recorder dialogs;
};

TEST_F(GoodsStatisticsWindowTest, TheEntryOpensEachItemOnceAndOtherModulesThroughTheDialogs) {
    struct Case {
        int type, kind;
        std::vector<std::string> asked;
    };
    // Types 3 and 4 go to the commission statistics with the type as argument, and type 0 with
    // kind 2 or 4 goes to the cashier with the kind. The last two cases match nothing and must ask
    // for nothing.
    for (const Case& c : {Case{3, 0, {"commission 3"}}, Case{4, 2, {"commission 4"}}, Case{0, 2, {"cashier 2"}},
                          Case{0, 4, {"cashier 4"}}, Case{5, 0, {}}, Case{0, 0, {}}}) {
        // The record is emptied between cases, so a request left over from one case cannot pass
        // for the next.
        dialogs.asked.clear();
        statistics::openStatisticsModule(module, c.type, c.kind);
        EXPECT_EQ(dialogs.asked, c.asked) << c.type << "/" << c.kind;
    }
    EXPECT_EQ(openWindow(), nullptr) << "no goods statistics were asked for";
}

TEST_F(GoodsStatisticsWindowTest, ThePanelOpensOverTheWindowWithTheGroupsSources) {
    // One purchase line is enough to create the folder's tables for 2026, which leaves the goods
    // table as the one thing to report when the window opens.
    addLines("cgk", 2026, {line({2026, 1, 5}, "CG1", "A01", 1, 1)});
    rt::DialogScript script;
    statistics::openStatisticsModule(module, 2, 0);
    auto* w = openWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), "统计");
    // The purchase folder's tables of 2026 are there; only the goods table is missing.
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"尚未建立仓库数据库"}));
    auto* panel = w->panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), w);
    EXPECT_EQ(panel->sourceList().items(), (std::vector<std::string>{"采购单", "退货单"}));
    EXPECT_TRUE(panel->sourceList().checked(0) && panel->sourceList().checked(1));
    EXPECT_EQ(panel->allSourcesBox().text().toStdString(), "取消");
    EXPECT_EQ(panel->viewList().items(), (std::vector<std::string>{"分类汇总", "商品统计", "单位排行"}));
    w->resize(1000, 700);
    QApplication::processEvents();
    // The panel keeps 16 pixels free below it and is centred across. In a window 700 high and 1000
    // wide, a panel of 200 by 400 would stand at y 484 and x 300. The events are processed first
    // so that the resize has reached it.
    EXPECT_EQ(panel->y(), w->height() - panel->height() - 16);
    EXPECT_EQ(panel->x(), (w->width() - panel->width()) / 2);
    EXPECT_TRUE(onTop(panel));
}

TEST_F(GoodsStatisticsWindowTest, CrossRaisesAndOpenPanelLowers) {
    auto* w = openSales();
    ASSERT_NE(w, nullptr);
    auto* panel = w->panel();
    EXPECT_TRUE(onTop(panel));
    // The panel's own button puts it behind its siblings without closing it, and the window's
    // button brings the same panel to the front again.
    drive::click(panel, "超级按钮1");
    EXPECT_FALSE(onTop(panel));
    drive::click(w, "面板按钮");
    EXPECT_TRUE(onTop(panel));
    // Results coming to the front leave the panel where it is.
    w->showDetailGrid();
    EXPECT_TRUE(onTop(panel));
}

TEST_F(GoodsStatisticsWindowTest, ClosingTheWindowClosesThePanelWithIt) {
    auto* w = openSales();
    ASSERT_NE(w, nullptr);
    // QPointers turn null when their objects are destroyed, so they can still be asked after the
    // close, when w itself must no longer be used.
    QPointer<QWidget> window(w), panel(w->panel());
    drive::click(w->panel(), "超级按钮1");  // behind the window's grids, still open
    EXPECT_TRUE(w->close());
    // Deferred deletions are not run by ordinary event processing outside an event loop, so they
    // are sent explicitly before the pointers are checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(panel.isNull());
}

TEST_F(GoodsStatisticsWindowTest, BackAtTheTopAndPrintingAnEmptyGridAreSaid) {
    auto* w = openSales();
    ASSERT_NE(w, nullptr);
    // The script starts after the window is open, so what was said about missing tables does not
    // count among the messages below.
    rt::DialogScript script;
    drive::click(w, "返回按钮");
    drive::click(w, "打印按钮");
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"到顶了！", "没有可打印的数据"}));
    w->showDetailGrid();
    drive::click(w, "返回按钮");
    // From the detail grid, going back returns to the main level in silence; the count of two
    // messages shows that the top was not reported again.
    EXPECT_EQ(w->state().viewLevel, statistics::ViewLevel::Main);
    EXPECT_EQ(script.shownTexts().size(), 2u);
}

TEST_F(GoodsStatisticsWindowTest, AViewCollectsAndAllGoodsFillsTheMainGrid) {
    addLines("xsk", 2026, {line({2026, 1, 5}, "LS1", "A01", 3, 30, 9), line({2026, 1, 6}, "XT1", "A01", 1, 10, 3, 3),
                           line({2026, 1, 7}, "PF1", "B02", 1, 5, 1, 2)});
    auto* w = openSales();
    ASSERT_NE(w, nullptr);
    auto* panel = w->panel();
    // The end of the period stays at the clock's day, so all three lines fall between 1 and 20
    // January.
    panel->startBox().setValue({2026, 1, 1});
    panel->sourceList().setChecked(1, false);  // 零售 and 退货
    panel->chooseView(1);                       // 商品统计
    EXPECT_EQ(w->titleLabel().text().toStdString(), "商品零售、退货综合统计表");
    // Choosing a view collects the lines and fills the directory tree. The grid keeps just its
    // heading until an entry of the tree is chosen.
    EXPECT_EQ(w->mainGrid().rowCount(), 1);
    ASSERT_EQ(panel->directoryTree().itemCount(), 1);
    EXPECT_EQ(panel->directoryTree().title(0), "全部商品");
    panel->chooseDirectoryItem(0);
    // The return is subtracted from the retail sale: quantity 3 - 1 = 2, amount 30 - 10 = 20,
    // profit 9 - 3 = 6. Cost is then 20 - 6 = 14 and the average price 20 / 2 = 10. B02 is missing
    // because its source was unticked.
    const Rows expected{
        {"序号", "商品编号", "商品名称", "", "", "数量", "单位", "均价", "金额", "成本", "利润", "实际编号"},
        {"1", "A01", "商品A01", "", "", "2", "件", "10", "20", "14", "6", "A01"},
        {"", "累计", "", "", "", "2", "", "", "20", "14", "6", ""},
    };
    Rows got = gridRows(w->mainGrid());
    // Columns 3 and 4 are blanked in the rows read back, heading included, so their text takes no
    // part in the comparison.
    for (auto& row : got) row[3] = row[4] = "";
    EXPECT_EQ(got, expected);
    EXPECT_EQ(w->state().objectText, "全部商品");
    EXPECT_FALSE(panel->busy());

    // 单位排行 lists its two roots in order.
    panel->chooseView(2);
    ASSERT_EQ(panel->directoryTree().itemCount(), 2);
    EXPECT_EQ(panel->directoryTree().title(1), "指定单位");

    // A start after the end is said and keeps the title of the last collection.
    rt::DialogScript script;
    // The end is still 20 January, so a start of 1 February turns the period round and nothing is
    // collected.
    panel->startBox().setValue({2026, 2, 1});
    panel->chooseView(1);
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"时间填写错误，请修改"}));
    EXPECT_EQ(w->titleLabel().text().toStdString(), "商品零售、退货综合统计表");
}

// A collection that is there but cannot be read shows no goods and no 累计 of zeros: the window
// names the file once and writes nothing over it. The lines "全部商品" adds up lie in the copy of
// the year's line table the collection made.
TEST_F(GoodsStatisticsWindowTest, ADamagedCollectionIsNamedAndShowsNoFigures) {
    addLines("xsk", 2026, {line({2026, 1, 5}, "LS1", "A01", 3, 30, 9)});
    auto* w = openSales();
    ASSERT_NE(w, nullptr);
    auto* panel = w->panel();
    panel->startBox().setValue({2026, 1, 1});
    for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
        SCOPED_TRACE(testsupport::tableDamageName(damage));
        // The copy damaged in the last round cannot be used again, so every kind of damage starts
        // from a freshly collected one.
        panel->chooseView(1);  // collects anew
        // The window's session must let go of the copy before the test changes the file underneath
        // it.
        w->session().closeAll();
        const std::vector<std::string> copies = rt::listFiles("lsk", statistics::kCollectionCopyPattern, false);
        ASSERT_EQ(copies.size(), 1u);
        // Takes what follows the last slash or backslash and puts the folder back in the form the
        // message uses, so a listed lsk/a.edb becomes lsk\a.edb. A name without a separator is
        // kept whole, since npos + 1 wraps to 0.
        const std::string file = "lsk\\" + copies[0].substr(copies[0].find_last_of("\\/") + 1);
        const testsupport::DamagedTableFile damaged(file, damage, kPassword);
        rt::DialogScript script;
        panel->chooseDirectoryItem(0);
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{common::damagedTableMessage(file)});
        // The heading alone is left: neither a goods row nor a 累计 row may suggest that the figures
        // were added up.
        EXPECT_EQ(w->mainGrid().rowCount(), 1);
        EXPECT_EQ(w->mainGrid().text(0, 1), "商品编号");
        // The session is closed once more so that anything it still held back has been written
        // before the file is compared with its damaged state.
        w->session().closeAll();
        EXPECT_TRUE(damaged.untouched());
    }
}

TEST_F(GoodsStatisticsWindowTest, PrintingTheGoodsTablePreviewsItWithThePeriodAndLowersThePanel) {
    addLines("xsk", 2026, {line({2026, 1, 5}, "LS1", "A01", 3, 30, 9)});
    auto* w = openSales();
    ASSERT_NE(w, nullptr);
    auto* panel = w->panel();
    panel->startBox().setValue({2026, 1, 1});
    panel->chooseView(1);
    panel->chooseDirectoryItem(0);
    rt::printSinkForTests().clear();
    drive::click(w, "打印按钮");
    const rt::RecordedJob* job = rt::printSinkForTests().lastJob();
    ASSERT_NE(job, nullptr);
    EXPECT_TRUE(job->preview);
    const std::string all = rt::printSinkForTests().dump();
    // The line above the table joins the period, the view and the directory entry chosen. The
    // start is the one set above and the end is the clock's day.
    EXPECT_NE(all.find("时间：2026年1月1日-2026年1月20日    范围：商品统计  对象：全部商品"), std::string::npos) << all;
    EXPECT_NE(all.find("A01"), std::string::npos) << all;
    EXPECT_FALSE(onTop(panel));
}

TEST_F(GoodsStatisticsWindowTest, TheParameterOrderIsReadAtOpeningAndWrittenByItsRadio) {
    ASSERT_TRUE(rt::createFolder("spk"));
    // The setting has to be in the file before the window opens, because the radios take their
    // state from it at that moment.
    ASSERT_TRUE(rt::IniFile::write("spk\\dycc.ini", "统计", "颜色尺码排序", "2"));
    module.level1TitleLayout = "颜色";
    module.level2TitleLayout = "尺码";
    auto* w = openSales();
    ASSERT_NE(w, nullptr);
    auto* panel = w->panel();
    EXPECT_TRUE(panel->order2Radio().isChecked());
    EXPECT_EQ(panel->order1Radio().text().toStdString(), "按颜色—>尺码排列");
    EXPECT_EQ(panel->order2Radio().text().toStdString(), "按尺码—>颜色排列");
    // The click goes 8 pixels from the left edge, onto the radio's round mark. A radio button
    // reacts to its mark and text, so the middle of a wide one could miss both.
    drive::click(&panel->order1Radio(), Qt::LeftButton, {}, QPoint(8, panel->order1Radio().height() / 2));
    // The new order is in the file straight after the click, with the window still open.
    EXPECT_EQ(rt::IniFile::read("spk\\dycc.ini", "统计", "颜色尺码排序"), "1");
}

TEST_F(GoodsStatisticsWindowTest, TheAllSourcesBoxTicksAndUnticksEverySource) {
    auto* w = openSales();
    ASSERT_NE(w, nullptr);
    auto* panel = w->panel();
    // All sources are ticked at opening, so the first click clears them. The caption names what
    // the next click will do: 取消 while they are ticked, 全选 once they are not.
    drive::click(&panel->allSourcesBox());
    EXPECT_TRUE(panel->sourceList().checkedIndexes().empty());
    EXPECT_EQ(panel->allSourcesBox().text().toStdString(), "全选");
    drive::click(&panel->allSourcesBox());
    EXPECT_EQ(panel->sourceList().checkedIndexes().size(), 3u);
    rt::DialogScript script;
    panel->setAllSourcesTicked(false);
    panel->chooseView(0);
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"没有选择单据来源"}));
    // The refused view collects nothing, so the title is still the one the window opened with.
    EXPECT_EQ(w->titleLabel().text().toStdString(), "商品综合统计表");
}

}  // namespace
}  // namespace stattest
