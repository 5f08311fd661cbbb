// The bill window's history tab: ticking a type lists its kept bills of the date range, a ticked
// kept bill loads back read-only, and the summary of the ticked bills totals their amounts.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <memory>

#include "bills/bills_windows.h"
#include "bills/core/bills_fixture.h"
#include "bills/core/entry/bill_lines.h"
#include "bills/ui/entry/bill_window.h"
#include "bills/ui/entry/history_summary_window.h"
#include "runtime/data/date_time.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/timer.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/print_sink.h"
#include "runtime/ui/lists.h"

namespace billstest {
namespace {

using bills::BillWindow;

// Runs a real bill window over kept bills written straight into the test tables. SetUp fixes the
// clock and creates the kept tables; each test then adds what it needs, with keep() for stored
// bills, and builds the window through open(). From there a test sets list ticks and box texts,
// calls the window's handler itself and reads the widgets back. The widget lookups start at
// window_, so open() must come before them.
class HistoryPanel : public BillsFixture {
protected:
    void SetUp() override {
        BillsFixture::SetUp();
        // The fixed day is what the printed summary title shows at the end of these tests; with
        // the real clock that text would change daily.
        rt::setClockForTests([] { return rt::DateTime{2026, 3, 20, 9, 0, 0}; });
        fillModule(bills::BillGroup::Sales);
        module_.state.billDocFolder = "xsk";
        // keep() appends to the table of this same folder and name, so it has to exist before a
        // test body runs.
        ASSERT_TRUE(bills::ensureKeptBillTables(module_.session, "xsk", "bjbf", password_));
        module_.session.closeAll();
    }
    void TearDown() override {
        // The window was built on module_, so it goes before the fixture takes its own state down.
        // The clock is put back afterwards, or later tests would still run on 20 March 2026.
        window_.reset();
        rt::setClockForTests(nullptr);
        BillsFixture::TearDown();
    }
    BillWindow& open() {
        window_ = std::make_unique<BillWindow>(module_);
        return *window_;
    }
    // Stores a kept bill by writing its header record directly, without any posting. The numbers
    // are field positions in keptHeaderTable(); positions not set here keep a default value.
    void keep(const std::string& number, rt::DateTime date, const std::string& settlement) {
        bills::BillLine line(bills::kBillLineColumnCount);
        line[2] = "茶杯";
        line[bills::kColQuantity] = "3";
        std::vector<rt::Value> v(bills::keptHeaderTable().fields.size());
        v[0] = rt::Value(date);
        v[2] = rt::Value(number);
        v[3] = rt::Value("默认");
        v[4] = rt::Value("主仓库");
        // The same line is stored twice, so a loaded bill fills two rows of the line grid.
        v[10] = rt::Value(bills::linesToRowText({line, line}));
        // Parts are divided by $ and found by position, empty ones included: part 0 is 李四 and part
        // 5 is 0.95, and the loading test looks for both in the window.
        v[11] = rt::Value(std::string("李四$张三$备注$$$0.95$$401$ "));
        // Six amounts divided by $. The summary test adds up the first four by position.
        v[12] = rt::Value(settlement);
        append(bills::keptHeaderPath("xsk", "bjbf"), v);
    }
    template <class T>
    T& find(const char* name) { return *rt::find<T>(window_.get(), name); }
    std::vector<std::string> items(rt::ListBox& list) { return list.items(); }

    std::unique_ptr<BillWindow> window_;
};

TEST_F(HistoryPanel, TickingRetailListsTheMarchBillsAndUntickingRemovesOnlyThem) {
    keep("LS260301t1", {2026, 3, 1}, "10$10$0$0$0$0");
    keep("LS260228t1", {2026, 2, 28}, "10$10$0$0$0$0");
    keep("PF260305t1", {2026, 3, 5}, "10$10$0$0$0$0");
    // The evening of the last day checks the upper end of the range: the end date below is given
    // without a time, yet a bill of 18:00 that day must still be listed.
    keep("LS260331t1", {2026, 3, 31, 18, 0, 0}, "10$10$0$0$0$0");
    open();
    find<rt::DateBox>("日期框1").setValue({2026, 3, 1});
    find<rt::DateBox>("日期框2").setValue({2026, 3, 31});
    auto& types = find<rt::CheckedListBox>("草稿类别选择框");
    auto& results = find<rt::CheckedListBox>("查询结果框");
    // The tick is set first because the handler is told only the index of the type and has to look
    // at the list for its state.
    types.setChecked(1, true);
    window_->queryHistoryBills(true, 1);
    types.setChecked(0, true);
    window_->queryHistoryBills(true, 0);
    // The PF bill comes first because its type was queried first; the second query adds below it.
    // LS260228t1 is a day too early for the range.
    EXPECT_EQ(items(results), (std::vector<std::string>{"PF260305t1", "LS260301t1", "LS260331t1"}));
    types.setChecked(0, false);
    // This is the same call as the one that listed the retail bills. Only the tick differs, and
    // that turns adding into removing.
    window_->queryHistoryBills(true, 0);
    EXPECT_EQ(items(results), std::vector<std::string>{"PF260305t1"});
}

TEST_F(HistoryPanel, ATickedKeptBillLoadsBackAndCannotBeChanged) {
    keep("LS260301t1", {2026, 3, 1}, "60$50$10$0$0$0");
    open();
    auto& results = find<rt::CheckedListBox>("查询结果框");
    // The number is put into the list by hand, so the load has nothing but this text to find the
    // stored bill with.
    results.add("LS260301t1");
    window_->onKeptResultPick(0);  // not ticked: nothing
    EXPECT_EQ(find<QLineEdit>("正在编辑单据框").text(), "");
    // A customer of the list was the party of the bill shown before; this bill's party is not in
    // the list, and the window shows this bill's party, not the one left from before.
    auto& parties = find<rt::ListBox>("单位列表框");
    parties.setItemData(parties.add("张三商行"), "800001");
    parties.setCurrent(0);
    rt::Grid& header = find<rt::Grid>("基本表");
    header.setText(1, 1, "张三商行");
    results.setChecked(0, true);
    window_->onKeptResultPick(0);
    EXPECT_EQ(header.text(1, 1), "默认");
    EXPECT_EQ(header.text(0, 1), "商品零售");
    EXPECT_EQ(header.text(0, 3), "LS260301t1");
    // This and the 0.95 below come out of the one $-divided text that keep() writes, so a shift in
    // its parts shows up here.
    EXPECT_EQ(header.text(1, 3), "李四");
    EXPECT_EQ(find<rt::Grid>("窗底表").text(1, 3), "0.95");
    // 应收 and 现收 follow the loaded lines' totals; the other settlement amounts are the kept ones.
    EXPECT_EQ(find<QLineEdit>("挂账金额").text(), "10");
    // One heading row and the two equal lines from keep().
    EXPECT_EQ(find<rt::Grid>("物流高级表").rowCount(), 3);
    auto& toolbar = find<rt::ToolBar>("单据工具条");
    for (int b : {0, 1, 3, 7, 8}) EXPECT_EQ(toolbar.caption(b), "不可用") << b;
    // Loading a kept bill must leave this timer idle.
    EXPECT_FALSE(find<rt::Timer>("时钟1").busy());
}

TEST_F(HistoryPanel, SelectAllTicksEveryResultAndRemovingTickedHeldEntriesTakesExactlyThem) {
    open();
    auto& results = find<rt::CheckedListBox>("查询结果框");
    for (const char* n : {"LS1", "LS2", "LS3"}) results.add(n);
    auto& all = find<QCheckBox>("选择框1");
    all.setChecked(true);
    window_->onSelectAllClicked();
    // The caption names what the next click will do, so it changes over together with the ticks.
    EXPECT_EQ(all.text(), "全取消");
    EXPECT_EQ(results.checkedIndexes(), (std::vector<int>{0, 1, 2}));
    all.setChecked(false);
    window_->onSelectAllClicked();
    EXPECT_EQ(all.text(), "全选");
    EXPECT_TRUE(results.checkedIndexes().empty());

    auto& heldList = find<rt::CheckedListBox>("历史单据组合框");
    for (const char* n : {"XD1", "XD2", "XD3", "XD4", "XD5"}) heldList.add(n);
    heldList.setChecked(1, true);
    heldList.setChecked(3, true);
    // With 2 the ticked entries go: indexes 1 and 3, which are XD2 and XD4. Removing one must not
    // shift the other out of reach.
    window_->removeFromHistoryList(2);
    EXPECT_EQ(items(heldList), (std::vector<std::string>{"XD1", "XD3", "XD5"}));
    find<QLineEdit>("正在编辑单据框").setText("XD3");
    // With 1 the entry named in the editing box goes, here XD3, though nothing is ticked any more.
    window_->removeFromHistoryList(1);
    EXPECT_EQ(items(heldList), (std::vector<std::string>{"XD1", "XD5"}));
}

TEST_F(HistoryPanel, TheSummaryOfThreeBillsHasFiveRowsAndTotals) {
    keep("LS260301t1", {2026, 3, 1}, "60$50$10$0$0$0");
    keep("LS260302t1", {2026, 3, 2}, "40.5$40.5$0$0$0$0");
    keep("LS260303t1", {2026, 3, 3}, "100$0$90$10$0$0");
    open();
    auto& results = find<rt::CheckedListBox>("查询结果框");
    for (const char* n : {"LS260301t1", "LS260302t1", "LS260303t1"}) results.add(n);
    results.checkAll(true);
    window_->openBillSummary();
    // The summary is looked up among the bill window's children, so it has to be opened with that
    // window as its parent.
    auto* summary = window_->findChild<bills::BillSummaryWindow*>();
    ASSERT_NE(summary, nullptr);
    rt::Grid& g = summary->grid();
    // One heading row, three bills and the totals row.
    ASSERT_EQ(g.rowCount(), 5);
    ASSERT_EQ(g.colCount(), 11);
    EXPECT_EQ(g.text(0, 0), "序");
    EXPECT_EQ(g.text(0, 3), "单位名称（仓库）");
    EXPECT_EQ(g.text(0, 10), "赠送抹尾");
    EXPECT_TRUE(g.bold(0, 4));
    EXPECT_EQ(g.text(4, 1), "合计");
    // Column 5 adds the first settlement part: 60 + 40.5 + 100 = 200.5. The next columns follow
    // the parts in order: 50 + 40.5 + 0, then 10 + 0 + 90, then 0 + 0 + 10.
    EXPECT_DOUBLE_EQ(rt::textToNumber(g.text(4, 5)), 200.5);
    EXPECT_DOUBLE_EQ(rt::textToNumber(g.text(4, 6)), 90.5);
    EXPECT_DOUBLE_EQ(rt::textToNumber(g.text(4, 7)), 100);
    EXPECT_DOUBLE_EQ(rt::textToNumber(g.text(4, 8)), 10);
    EXPECT_EQ(g.text(2, 2), "LS260302t1");
    // It lies over the bill's line area, tall enough to show its rows, its totals among them.
    EXPECT_GE(g.height(), g.cellRect(4, 1).bottom());
    // A totals row of no height could pass the check above without being seen.
    EXPECT_GT(g.cellRect(4, 1).height(), 0);
    EXPECT_GE(summary->height(), 200);

    auto sink = std::make_shared<rt::RecorderSink>();
    rt::setPrintSink(sink);
    EXPECT_TRUE(summary->printSummary());
    // The sink is taken out before the assertions, since a failing ASSERT leaves the test at once
    // and would keep it installed for later tests.
    rt::setPrintSink(nullptr);
    ASSERT_NE(sink->lastJob(), nullptr);
    ASSERT_FALSE(sink->lastJob()->pages.empty());
    // Both ends are the day of the fixed clock, not the days of the bills, which run from 1 to 3
    // March.
    EXPECT_EQ(sink->lastJob()->pages[0].title, "2026年3月20日-2026年3月20日单据汇总表");
    summary->close();
}

}  // namespace
}  // namespace billstest
