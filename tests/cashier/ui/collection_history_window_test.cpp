// The collection history window, driven by its controls over archives of handed-over shifts.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QPushButton>

#include "../core/cashier_fixture.h"
#include "cashier/cashier_windows.h"
#include "cashier/ui/collection_history_window.h"
#include "runtime/data/data_cipher.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/print_sink.h"
#include "support/ui_drive.h"

namespace cashiertest {
namespace {

rt::DateTime may(int day) { return {2026, 5, day}; }

// Opens the window over a fixed set of archived shifts. The archives are filled before the window
// is created, because it reads its cashier choices from them when it opens.
class CollectionHistoryWindowTest : public CashierFixture {
protected:
    void SetUp() override {
        CashierFixture::SetUp();
        // The window opens on the current day, so the clock is pinned; the boxes keep the date and
        // drop the hour.
        rt::setClockForTests([] { return rt::DateTime{2026, 5, 10, 9}; });
        // A's handed-over collections of 3, 4 and 5 May; C only ever paid out.
        add(paths.cashInArchive, {row("A", "LS1", 10, 10, 0, 0, 0, 0, false, may(3)),
                                  row("A", "LS2", 20, 20, 0, 0, 0, 0, false, may(4)),
                                  row("A", "LS3", 40, 40, 0, 0, 0, 0, false, may(5))});
        add(paths.cashOutArchive, {row("C", "CG1", 3, 3, 0, 0, 0, 0, false, may(9))});
        // Two take-overs of 5 May: B received 70 from A, which is A's 10 + 20 + 40, and A received
        // 5 from C. They belong to the hand-over query and must stay out of the collection sums.
        cashier::CashierRecord toB = transfer("B", 70, "A"), toA = transfer("A", 5, "C");
        toB.date = toA.date = may(5);
        add(paths.cashInArchive, {toB, toA});
        session.closeAll();
        ctx.goodsFolder = "spk";
        ctx.dbPieceKey = "cashier-test-key";
        ctx.dbKeyPieces = {"", common::bytesToHex(rt::DataCipher::encrypt(kPassword, ctx.dbPieceKey))};
        window = new cashier::CollectionHistoryWindow(ctx);
        window->show();
    }
    void TearDown() override {
        // QPointer turns null if the window was destroyed earlier, and deleting null does nothing,
        // so there is no double delete.
        delete window.data();  // and the document list it owns
        CashierFixture::TearDown();
    }
    void click(const char* button) { drive::click(rt::find<QPushButton>(window, button), Qt::LeftButton); }
    void setPeriod(int from, int to) {
        window->startBox().setValue(may(from));
        window->endBox().setValue(may(to));
    }
    std::vector<std::string> rowTexts(int r) {
        std::vector<std::string> cells;
        for (int c = 0; c < 8; ++c) cells.push_back(window->historyGrid().text(r, c));
        return cells;
    }

    common::ModuleContext ctx;
    QPointer<cashier::CollectionHistoryWindow> window;
};

TEST_F(CollectionHistoryWindowTest, OpensOnTodayWithEveryCashierChosen) {
    EXPECT_EQ(window->caption(), "历史收款查询");
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(window->startBox().value(), may(10));
    EXPECT_EQ(window->endBox().value(), may(10));
    // A is found only in the money-in archive and still offered.
    EXPECT_EQ(window->cashierBox().items(), (std::vector<std::string>{"所有", "C", "A", "B"}));
    EXPECT_EQ(window->cashierBox().current(), 0);
    EXPECT_EQ(rowTexts(0), (std::vector<std::string>{"收款人", "交班人", "应收金额", "现金余额", "挂帐金额", "卡抵金额",
                                                     "分抵金额", "赠送金额"}));
    // Only the header: nothing is queried until a button is pressed.
    EXPECT_EQ(window->historyGrid().rowCount(), 1);
}

TEST_F(CollectionHistoryWindowTest, CollectionQueriesSumThePeriod) {
    setPeriod(4, 4);
    click("按钮2");
    ASSERT_EQ(window->historyGrid().rowCount(), 2);
    EXPECT_EQ(rowTexts(1), (std::vector<std::string>{"A", "", "20", "20", "0", "0", "0", "0"}));
    // The start lies after the end here. The expected 50 is the 10 of 3 May and the 40 of 5 May,
    // without the 20 of 4 May.
    setPeriod(5, 3);
    click("按钮2");
    ASSERT_EQ(window->historyGrid().rowCount(), 2);
    EXPECT_EQ(window->historyGrid().text(1, 3), "50");
    EXPECT_EQ(window->historyReportTitle(), "收银查询统计表");
    // The handing-over cashier has no meaning in a collection query, so that column is hidden.
    EXPECT_EQ(window->historyGrid().columnWidth(1), 0);

    // A named cashier: C's payment of 9 May alone.
    setPeriod(1, 31);
    window->cashierBox().setCurrent(1);
    click("按钮2");
    ASSERT_EQ(window->historyGrid().rowCount(), 2);
    EXPECT_EQ(rowTexts(1)[0], "C");
    // A payment counts against the cash, so C, with no income at all, ends below zero.
    EXPECT_EQ(rowTexts(1)[3], "-3");

    // 打印 prints the list with the period in its title.
    rt::printSinkForTests().clear();
    click("按钮1");
    const rt::RecordedJob* job = rt::printSinkForTests().lastJob();
    ASSERT_NE(job, nullptr);
    ASSERT_FALSE(job->pages.empty());
    EXPECT_EQ(job->pages[0].title, "收银查询统计表(2026年5月1日-2026年5月31日)");
}

TEST_F(CollectionHistoryWindowTest, HandOverQueriesListThePairsAndRefuseDetails) {
    setPeriod(5, 5);
    click("按钮3");
    EXPECT_EQ(window->historyGrid().text(0, 0), "接班人");
    // Header and two pairs, successor first. A's ordinary sale of 5 May is not listed.
    ASSERT_EQ(window->historyGrid().rowCount(), 3);
    EXPECT_EQ(rowTexts(1), (std::vector<std::string>{"B", "A", "0", "70", "0", "0", "0", "0"}));
    EXPECT_EQ(rowTexts(2)[0], "A");
    EXPECT_EQ(rowTexts(2)[1], "C");
    const int w = window->historyGrid().width();
    EXPECT_EQ(window->historyGrid().columnWidth(1), w * 12 / 100);
    EXPECT_EQ(window->historyGrid().columnWidth(2), w * 12 / 100);

    // 明细 after 交班查询 does nothing, not even a message.
    window->historyGrid().setCursor(1, 0);
    {
        rt::DialogScript script;
        EXPECT_EQ(window->showPayeeDocuments(), nullptr);
        click("历史明细");
        EXPECT_TRUE(script.shown().empty());
    }
    // The next collection query must undo what the hand-over query did to the first header and to
    // the column widths.
    click("按钮2");
    EXPECT_EQ(window->historyGrid().text(0, 0), "收款人");
    EXPECT_EQ(window->historyGrid().columnWidth(1), 0);
}

TEST_F(CollectionHistoryWindowTest, DetailsListThePayeesDocumentsOfThePeriod) {
    {
        rt::DialogScript script;
        // Before any query there is no payee to select, so the call asks for a name and returns
        // null.
        EXPECT_EQ(window->showPayeeDocuments(), nullptr);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, "请选择姓名");
    }
    setPeriod(3, 5);
    click("按钮2");
    window->historyGrid().setCursor(1, 0);
    click("历史明细");
    // This list is not modal: the click returns while it is open, so it is looked up as a child of
    // the window and needs no hook.
    cashier::CashDocStatsWindow* docs = window->findChild<cashier::CashDocStatsWindow*>("CashDocStatsWindow");
    ASSERT_NE(docs, nullptr);
    EXPECT_EQ(docs->parentWidget(), window.data());
    // It opens maximised, and its columns share the maximised width, so the headers are not cut.
    EXPECT_TRUE(docs->isWindow());
    EXPECT_TRUE(docs->isMaximized());
    // The resize that comes with maximising arrives as events, so they are handled before any
    // geometry is read.
    QApplication::processEvents();
    EXPECT_EQ(docs->frameGeometry(), docs->screen()->availableGeometry());
    EXPECT_EQ(docs->grid().width(), docs->width() - 16);
    EXPECT_EQ(docs->grid().columnWidth(4), docs->grid().width() * 7 / 100);
    // The payee's three documents of the period, then 合计.
    ASSERT_EQ(docs->grid().rowCount(), 5);
    // 10 + 20 + 40 = 70; the 5 that A took over from C on 5 May is no document of this list.
    EXPECT_EQ(docs->grid().text(4, 5), "70");
}

// A work table that cannot be written says so instead of showing an empty list as the answer.
TEST_F(CollectionHistoryWindowTest, AWorkTableThatCannotBeWrittenIsReported) {
    // A folder that occupies the table's path keeps the file from being created.
    ASSERT_TRUE(rt::createFolder(cashier::historyPaths().historyAllTable));
    rt::DialogScript script;
    setPeriod(3, 5);
    click("按钮2");
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, "查询失败，工作表无法写入");
    // The grid keeps its header alone, so no stale or partial rows stand beside the message.
    EXPECT_EQ(window->historyGrid().rowCount(), 1);
}

}  // namespace
}  // namespace cashiertest
