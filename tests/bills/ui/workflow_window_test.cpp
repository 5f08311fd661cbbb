// The bill window's workflow: an action on the current held bill stores its state, adds its row to
// the table of its next step and resets the window; a refresh rebuilds the tables from the held
// bills; a failure says so.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "bills/bills_windows.h"
#include "bills/core/bills_fixture.h"
#include "bills/core/entry/bill_lines.h"
#include "bills/core/entry/document_types.h"
#include "bills/ui/entry/bill_window.h"
#include "common/core/table_store.h"
#include "runtime/data/date_time.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/print_sink.h"

namespace billstest {
namespace {

using bills::BillWindow;

// Drives a bill window over held bills written straight to the store, then checks the window's
// tables, its button captions, the stored records and the books. A case writes its bills with
// hold() before open(), because the new window's tables are filled from what is held at that
// moment. Then show() or a pick from a table makes one bill current, and a toolbar click or
// processHeldBill() acts on it. The clock stands at 10 May 2026, so the split between orders in
// period and expired, and the day counts beside them, do not depend on the day of the run.
class WorkflowWindow : public BillsFixture {
protected:
    void SetUp() override {
        BillsFixture::SetUp();
        rt::setClockForTests([] { return rt::DateTime{2026, 5, 10, 9, 0, 0}; });
    }
    void TearDown() override {
        // The window was built on module_, so it is destroyed before the slots, the clock and the
        // fixture underneath are taken down.
        window_.reset();
        bills::resetBillModuleSlots();
        rt::setClockForTests(nullptr);
        BillsFixture::TearDown();
    }
    // May be called again within a test. The old window goes before the session's tables are
    // closed and module_ is refilled, so a grid or box reference taken earlier is no longer valid
    // afterwards.
    BillWindow& open(bills::BillGroup group) {
        window_.reset();
        module_.session.closeAll();
        fillModule(group);
        window_ = std::make_unique<BillWindow>(module_);
        return *window_;
    }
    rt::Grid& grid(const char* name) { return *rt::find<rt::Grid>(window_.get(), name); }
    rt::ToolBar& toolbar() { return *rt::find<rt::ToolBar>(window_.get(), "单据工具条"); }
    QLineEdit& box(const char* name) { return *rt::find<QLineEdit>(window_.get(), name); }
    // A held bill of the folder with one line, typed by its index in the group's type list.
    void hold(const std::string& folder, const std::string& number, int typeIndex, int state = 0,
              rt::DateTime expiry = {}) {
        bills::HeldBillRecord r;
        r.date = {2026, 5, 10};
        r.number = number;
        // The header is one text of fields parted by $, with the type index first: type 2 gives
        // "2$甲公司$$主仓库$...". The index counts within the group's list, so the same number means
        // another type in another group.
        r.header = std::to_string(typeIndex) + "$甲公司$$主仓库$$张三$$1$401$2026年5月10日$$ ";
        bills::BillLine line(bills::kBillLineColumnCount);
        line[2] = "商品";
        // The line has a quantity but no price. A test that needs the bill to be worth something
        // must type a price or a subtotal itself.
        line[bills::kColQuantity] = "2";
        r.content = bills::linesToRowText({line});
        r.party = "甲公司";
        r.expiry = expiry;
        r.state = state;
        addHeldBill(folder, r);
    }
    // Puts the held bill on screen as the start-up or a pick would.
    void show(const std::string& number) {
        // showHeldBillStamps() takes no number, so the box has to hold it before the call.
        box("正在编辑单据框").setText(QString::fromStdString(number));
        window_->showHeldBillStamps();
    }
    std::vector<bills::HeldBillRecord> held(const std::string& folder) {
        // Reads the records from the store and not from the window's tables, so a state checked
        // through here was really saved. The tests index the result in the order of their hold()
        // calls.
        common::TableStore<bills::HeldBillRecord> store(module_.session, bills::heldBillTableIn(folder).programPath(),
                                                        password_);
        return store.list();
    }
    // Gives the first six cells. Row 0 of these tables is the heading, so the first listed bill is
    // row 1 and a table with no bills has a rowCount of 1.
    std::vector<std::string> row(rt::Grid& g, int r) {
        std::vector<std::string> out;
        for (int c = 0; c < 6; ++c) out.push_back(g.text(r, c));
        return out;
    }

    std::unique_ptr<BillWindow> window_;
};

TEST_F(WorkflowWindow, ExecutingAnOrderListsItInPeriodAndWritesItsDepositOnce) {
    hold("xsk", "XD260510t1", 2, 0, {2026, 5, 20});
    open(bills::BillGroup::Sales);
    show("XD260510t1");
    // The deposit steps below apply to a customer order, so the test stops here if index 2 of the
    // sales list is another type.
    ASSERT_EQ(module_.state.currentBillType, bills::kCustomerOrder);
    makeBooks();
    // The deposit is typed into both the box and cell (1, 1) of the bottom table. Cell (0, 3) is
    // the subtotal, and 30 against 100 stays within the limit that the next test exceeds.
    box("定金金额框").setText("30");
    grid("窗底表").setText(1, 1, "30");
    grid("窗底表").setText(0, 3, "100");
    // show() stands in for a table pick, so the caption is put on the button by hand. Where a test
    // picks from a table, the pick sets it.
    toolbar().setCaption(BillWindow::kHeldAction, "执行订货");
    rt::DialogScript script;
    toolbar().click(BillWindow::kHeldAction);
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"处理成功"});
    // The two lines balance: 30 on the debit side of cash, 30 on the credit side of the deposit
    // account.
    EXPECT_EQ(bookedLines(), (std::vector<testsupport::BookedLine>{{"现金", "", 30, 0}, {"其他应付款", "定金", 0, 30}}));
    // The last two cells are the deposit and the days left: from 10 May to 20 May is 10.
    EXPECT_EQ(row(grid("期内表格"), 1),
              (std::vector<std::string>{"1", "XD260510t1", "2026年5月10日", "2026年5月20日", "30", "10"}));
    EXPECT_EQ(held("xsk").at(0).state, 1);
    common::TableStore<common::ReconciliationRecord> rows(module_.session, module_.context.salesReconcilePath,
                                                          password_);
    const auto deposits = rows.list();
    ASSERT_EQ(deposits.size(), 1u);
    EXPECT_EQ(deposits[0].cash, 30);
    EXPECT_EQ(deposits[0].docNo, "XD260510t1");
    // The action ends with a reset, so nothing is left for a second deposit row.
    EXPECT_EQ(box("正在编辑单据框").text(), "");
    EXPECT_EQ(toolbar().caption(BillWindow::kHeldAction), bills::kButtonUnused);
}

// A deposit above the bill, or one the chart has no accounts for, is refused with its message
// before anything is stored; the order stays on screen to be put right.
TEST_F(WorkflowWindow, ADepositTheBooksCannotTakeRefusesTheExecution) {
    struct Case {
        const char* deposit;
        const char* subtotal;
        std::vector<std::string> chart;
        const char* message;
    };
    // Each case can fail for one reason. In the first both accounts exist but 100 exceeds 22.5; in
    // the second 30 is within 37.5 but the chart has cash alone.
    const Case cases[] = {
        {"100", "22.5", {"现金", "其他应付款"}, "订金不能超过单据金额（小计加运费），请修改订金"},
        {"30", "37.5", {"现金"}, "会计科目中缺少其他应付款，订金无法记账"},
    };
    // One held order and one window serve both cases. That works because a refusal leaves the
    // stored state at 0, so the order can be tried again.
    hold("xsk", "XD260510t1", 2, 0, {2026, 5, 20});
    open(bills::BillGroup::Sales);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        makeBooks(c.chart);
        show("XD260510t1");
        box("定金金额框").setText(c.deposit);
        grid("窗底表").setText(1, 1, c.deposit);
        grid("窗底表").setText(0, 3, c.subtotal);
        toolbar().setCaption(BillWindow::kHeldAction, "执行订货");
        rt::DialogScript script;
        toolbar().click(BillWindow::kHeldAction);
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(box("正在编辑单据框").text(), "XD260510t1");
        EXPECT_EQ(held("xsk").at(0).state, 0);
        EXPECT_EQ(grid("期内表格").rowCount(), 1);
        EXPECT_TRUE(bookedLines().empty());
    }
}

// 修改 of an order moves it in 期内 and 过期 at once, as its stored expiry and deposit say: no
// 刷新 is needed for the lists to show what the held bills hold.
TEST_F(WorkflowWindow, ModifyMovesTheOrderInTheOrderTablesAtOnce) {
    makeBooks();
    // State 1 is an executed order. With its expiry ten days ahead it starts in 期内, and the counts
    // below are the heading plus one row, and the heading alone.
    hold("xsk", "XD260510t1", 2, 1, {2026, 5, 20});
    open(bills::BillGroup::Sales);
    ASSERT_EQ(grid("期内表格").rowCount(), 2);
    ASSERT_EQ(grid("过期表格").rowCount(), 1);
    // The pick is told the table but not the row: it takes the row under the cursor, which must be
    // set first.
    grid("期内表格").setCursor(1, 1);
    window_->onHeldTablePick(bills::HeldTable::InPeriod);
    ASSERT_EQ(box("正在编辑单据框").text().toStdString(), "XD260510t1");
    // The held line has no price. Two pieces at 50 make 100, so the deposit of 10 typed below does
    // not exceed the bill.
    grid("物流高级表").setText(1, bills::kColBasePrice, "50");
    grid("物流高级表").setText(1, bills::kColConversion, "1");
    // 8 May is two days before the fixed clock, which is what carries the order from 期内 to 过期.
    grid("基本表").setText(1, 5, "2026年5月8日");
    box("定金金额框").setText("10");
    grid("窗底表").setText(1, 1, "10");
    {
        rt::DialogScript script;
        toolbar().click(BillWindow::kModify);
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"修改成功"});
    }
    ASSERT_EQ(held("xsk").at(0).expiry, (rt::DateTime{2026, 5, 8}));
    EXPECT_EQ(grid("期内表格").rowCount(), 1);
    ASSERT_EQ(grid("过期表格").rowCount(), 2);
    // In 过期 the last cell counts the days past the expiry: from 8 May to 10 May is 2.
    EXPECT_EQ(row(grid("过期表格"), 1),
              (std::vector<std::string>{"1", "XD260510t1", "2026年5月10日", "2026年5月8日", "10", "2"}));
}

// An executed order picked from 期内 or 过期 takes a deposit first typed on 修改 into its deposit
// row and its books at once, and gives it back when it is deleted: the order is executed by its
// stored state, whichever table lists it.
TEST_F(WorkflowWindow, ADepositTypedOnModifyOfAnExecutedOrderIsBookedFromEitherOrderTable) {
    struct Case {
        const char* number;
        bills::HeldTable table;
        const char* grid;
        rt::DateTime expiry;
    };
    // Both orders are held in state 1 and differ in expiry: 20 May lies after the fixed clock and
    // 8 May before it, which puts one in each table.
    const Case cases[] = {
        {"XD260510t1", bills::HeldTable::InPeriod, "期内表格", {2026, 5, 20}},
        {"XD260510t2", bills::HeldTable::Expired, "过期表格", {2026, 5, 8}},
    };
    makeBooks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        // Held inside the loop: the round before ended by deleting its order, so this one is alone
        // in the store and at(0) below is the right record.
        hold("xsk", c.number, 2, 1, c.expiry);
        open(bills::BillGroup::Sales);
        rt::Grid& listed = grid(c.grid);
        ASSERT_EQ(listed.rowCount(), 2);
        listed.setCursor(1, 1);
        window_->onHeldTablePick(c.table);
        ASSERT_EQ(box("正在编辑单据框").text().toStdString(), c.number);
        // The line sells at 50 a piece.
        grid("物流高级表").setText(1, bills::kColBasePrice, "50");
        grid("物流高级表").setText(1, bills::kColConversion, "1");
        box("定金金额框").setText("10");
        grid("窗底表").setText(1, 1, "10");
        {
            rt::DialogScript script;
            toolbar().click(BillWindow::kModify);
            EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"修改成功"});
        }
        EXPECT_EQ(held("xsk").at(0).deposit, 10);
        EXPECT_EQ(bookedLines(), (std::vector<testsupport::BookedLine>{{"现金", "", 10, 0}, {"其他应付款", "定金", 0, 10}}));
        common::TableStore<common::ReconciliationRecord> rows(module_.session, module_.context.salesReconcilePath,
                                                              password_);
        // The store object is kept, and list() is called on it again after the deletion to see
        // that the deposit row has gone.
        auto deposits = rows.list();
        ASSERT_EQ(deposits.size(), 1u);
        EXPECT_EQ(deposits[0].docNo, c.number);
        EXPECT_EQ(deposits[0].cash, 10);
        {
            rt::DialogScript script;
            // The script answers the confirmation by part of its text. The question still counts
            // among the shown texts, ahead of the result message.
            script.answerMessage(rt::kOk, "即将删除单据");
            toolbar().click(BillWindow::kDelete);
            EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"即将删除单据，请确认", "处理成功"}));
        }
        EXPECT_TRUE(held("xsk").empty());
        EXPECT_TRUE(rows.list().empty());
        // The deletion does not erase booked lines. It adds the same two with their sides swapped,
        // so cash goes 10 in and 10 out and both accounts end at zero.
        EXPECT_EQ(bookedLines(), (std::vector<testsupport::BookedLine>{{"现金", "", 10, 0},
                                                                       {"其他应付款", "定金", 0, 10},
                                                                       {"现金", "", 0, 10},
                                                                       {"其他应付款", "定金", 10, 0}}));
        // The next round expects its books to start empty, so these four lines must not remain.
        makeBooks();
    }
}

TEST_F(WorkflowWindow, HandingInAPurchaseAddsAnAwaitingRow) {
    hold("cgk", "CG260510t1", 0);
    open(bills::BillGroup::Purchases);
    show("CG260510t1");
    toolbar().setCaption(BillWindow::kHeldAction, "交库验收");
    rt::DialogScript script;
    window_->processHeldBill();
    // The approval tables have other columns than the order tables: after the number come the
    // party, the date, the verdict and the reason, which is empty until a bill is rejected.
    EXPECT_EQ(row(grid("待验表格"), 1),
              (std::vector<std::string>{"1", "CG260510t1", "甲公司", "2026年5月10日", "待审", ""}));
    // State 2 is what the warehouse test below holds its bills in to have them listed as awaiting.
    EXPECT_EQ(held("cgk").at(0).state, 2);
}

TEST_F(WorkflowWindow, ARejectionGoesToTheReturnedTableAndReadsRejectedAfterARefresh) {
    hold("cgk", "RK260510t1", 0, 2);
    hold("cgk", "RK260510t2", 0, 2);
    open(bills::BillGroup::Warehouse);
    rt::Grid& awaiting = grid("待验表格");
    ASSERT_EQ(awaiting.rowCount(), 3);
    // The second bill is picked, so a handler that took the first row regardless of the cursor
    // would fail here.
    awaiting.setCursor(2, 1);
    window_->onHeldTablePick(bills::HeldTable::Awaiting);
    EXPECT_EQ(box("正在编辑单据框").text(), "RK260510t2");
    EXPECT_EQ(toolbar().caption(BillWindow::kHeldAction), "审验驳回");
    EXPECT_EQ(toolbar().caption(BillWindow::kMainAction), "开始入库");
    EXPECT_EQ(toolbar().caption(BillWindow::kGoodsDetail), bills::kButtonUnused);

    rt::DialogScript script;
    script.answerInput("数量不符", "驳回原因");
    window_->processHeldBill();
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"请简要填写驳回原因", "处理成功"}));
    ASSERT_EQ(awaiting.rowCount(), 2);
    EXPECT_EQ(awaiting.text(1, 1), "RK260510t1");
    rt::Grid& returned = grid("退回表格");
    // The row added by the action reads 驳回. After the refresh below it is rebuilt from the stored
    // state 4 and opinion, and the same verdict reads 不合格.
    EXPECT_EQ(row(returned, 1),
              (std::vector<std::string>{"1", "RK260510t2", "甲公司", "2026年5月10日", "驳回", "数量不符"}));
    EXPECT_EQ(held("cgk").at(1).state, 4);
    EXPECT_EQ(held("cgk").at(1).opinion, "数量不符");

    window_->refreshApprovalTables();
    EXPECT_EQ(returned.text(1, 4), "不合格");
    EXPECT_EQ(returned.text(1, 5), "数量不符");
}

TEST_F(WorkflowWindow, AStateThatCannotBeStoredSaysSoAndAddsNoRow) {
    hold("cgk", "CG260510t1", 0);
    open(bills::BillGroup::Purchases);
    show("CG260510t1");
    toolbar().setCaption(BillWindow::kHeldAction, "交库验收");
    // show() has already filled in the type and the lines from a bill that exists. Changing just
    // the number makes the storing fail, and not one of the checks before it.
    box("正在编辑单据框").setText("CG260510t9");  // no longer held
    rt::DialogScript script;
    window_->processHeldBill();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, "单据处理失败");
    EXPECT_EQ(script.shown()[0].icon, rt::kIconError);
    EXPECT_EQ(grid("待验表格").rowCount(), 1);
    EXPECT_EQ(held("cgk").at(0).state, 0);
}

TEST_F(WorkflowWindow, TheCommandNeedsATypeAndLines) {
    hold("cgk", "CG260510t1", 0);
    open(bills::BillGroup::Purchases);
    show("CG260510t1");
    toolbar().setCaption(BillWindow::kHeldAction, "交库验收");
    // Leaves the heading row alone, so the bill has no lines and the command returns without a
    // message.
    grid("物流高级表").setRowCount(1);
    {
        rt::DialogScript script;
        window_->processHeldBill();
        EXPECT_TRUE(script.shown().empty());
    }
    // The lines are still missing here, yet the message is about the type: the type is checked
    // before the lines.
    grid("基本表").setText(0, 1, "");
    rt::DialogScript script;
    window_->processHeldBill();
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"请选择单据类型"});
    EXPECT_EQ(held("cgk").at(0).state, 0);
}

TEST_F(WorkflowWindow, PicksOfTheOrderTablesDoNothingInTheWarehouseGroup) {
    hold("cgk", "CD260510t1", 1, 1, {2026, 5, 20});
    open(bills::BillGroup::Warehouse);
    // Fills 期内 explicitly so that there is a row to pick. The box staying empty then shows that
    // the pick was ignored, not that it found nothing.
    window_->refreshOrderTables();
    rt::Grid& inPeriod = grid("期内表格");
    ASSERT_EQ(inPeriod.rowCount(), 2);
    inPeriod.setCursor(1, 1);
    window_->onHeldTablePick(bills::HeldTable::InPeriod);
    EXPECT_EQ(box("正在编辑单据框").text(), "");
}

TEST_F(WorkflowWindow, AnExpiredPurchaseOrderHandedInMovesOverAndLeavesOtherBillsRowsAlone) {
    hold("cgk", "CD260510t1", 1, 1, {2026, 5, 8});
    // State 3 puts this bill in 退回, where its row must outlast the other bill's move.
    hold("cgk", "CG260510t2", 0, 3);
    open(bills::BillGroup::Purchases);
    rt::Grid& expired = grid("过期表格");
    rt::Grid& returned = grid("退回表格");
    ASSERT_EQ(expired.rowCount(), 2);
    EXPECT_EQ(expired.text(1, 5), "2");
    ASSERT_EQ(returned.rowCount(), 2);
    returned.setCursor(1, 1);  // another bill's row under the cursor
    expired.setCursor(1, 1);
    window_->onHeldTablePick(bills::HeldTable::Expired);
    EXPECT_EQ(toolbar().caption(BillWindow::kHeldAction), "交库验收");
    EXPECT_EQ(toolbar().caption(BillWindow::kMainAction), "直接入库");
    rt::DialogScript script;
    window_->processHeldBill();
    EXPECT_EQ(expired.rowCount(), 1);
    EXPECT_EQ(grid("待验表格").text(1, 1), "CD260510t1");
    EXPECT_EQ(grid("待验表格").text(1, 4), "待审");
    ASSERT_EQ(returned.rowCount(), 2);
    EXPECT_EQ(returned.text(1, 1), "CG260510t2");
}

TEST_F(WorkflowWindow, APrintButtonPrintsItsTableUnderItsTitle) {
    hold("cgk", "CG260510t1", 0, 2);
    open(bills::BillGroup::Purchases);
    auto sink = std::make_shared<rt::RecorderSink>();
    rt::setPrintSink(sink);
    rt::find<QPushButton>(window_.get(), "打印按钮1")->click();
    // The sink is taken out before the first ASSERT, since a failing one leaves the test at once
    // and would keep the recorder installed for later tests.
    rt::setPrintSink(nullptr);
    ASSERT_NE(sink->lastJob(), nullptr);
    ASSERT_FALSE(sink->lastJob()->pages.empty());
    EXPECT_EQ(sink->lastJob()->pages[0].title, "仓库待验单据汇总表");
    EXPECT_NE(sink->dump().find("CG260510t1"), std::string::npos);
    EXPECT_EQ(grid("待验表格").printSettings().titleFont, "黑体");
}

}  // namespace
}  // namespace billstest
