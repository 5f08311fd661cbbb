// The reconciliation-note summary window, driven by its controls over two years of sales bills.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>

#include "../core/query_tables.h"
#include "bills/bills.h"
#include "common/core/year_letters.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/print_sink.h"
#include "statistics/ui/reconciliation_summary_window.h"
#include "support/data_root_test.h"
#include "support/ui_drive.h"

namespace {

// Used both to write the tables and as the context's dbPassword, so the window can open what the
// test made.
constexpr const char* kSummaryWindowPassword = "pw";

// A test first writes the bills it needs, then calls open(), which makes the window on the
// finished tables. This order also lets a test open the window with no bills at all. The checks
// read the grid, where row 0 is the title, row 1 the headings and results begin at row 2.
class ReconciliationSummaryWindowTest : public testsupport::DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        // Gives the year whose headers are opened and the day that both date boxes start with.
        rt::setClockForTests([] { return rt::DateTime{2026, 1, 10, 9}; });
        rt::createFolder("xsk");
        statstest::makePartnerTable(session, partners::customerTable(), "khk", {"甲公司", "乙公司", "甲公司"}, kSummaryWindowPassword);
        ctx.salesFolder = "xsk";
        ctx.customerFolder = "khk";
        ctx.goodsFolder = "spk";
        ctx.dbPassword = kSummaryWindowPassword;
    }
    void TearDown() override {
        delete window.data();
        DataRootTest::TearDown();
    }
    void addBill(rt::DateTime date, const std::string& number, const std::string& party, double amount,
                 const std::string& summary) {
        statstest::addKeptHeader(session, "xsk", date, number, party, amount, summary, kSummaryWindowPassword);
    }
    // The dates lie on both sides of a period from 20 December to 5 January: the first and last
    // bill are one day outside it. The third is timed at 20:00 on the closing day, so it is found
    // only if that day counts to its end. Its summary has three items where the others have five.
    void addBills() {
        addBill({2025, 12, 19}, "LS251219t1", "甲公司", 5, "a$b$c$早于期间$e");
        addBill({2025, 12, 20}, "LS251220t1", "乙公司", 10, "a$b$c$请核对欠款$e");
        addBill({2026, 1, 5, 20, 0, 0}, "LS260105t1", "甲公司", 20.5, "a$b$c");
        addBill({2026, 1, 6}, "LS260106t1", "甲公司", 7, "a$b$c$晚于期间$e");
    }
    // The test's session releases its tables before the window reads them. It is called once the
    // bills are written, as the window looks for the year's table while opening.
    void open() {
        session.closeAll();
        window = new statistics::ReconciliationSummaryWindow(ctx);
        window->show();
    }
    template <class T>
    T* control(const char* name) {
        T* c = rt::find<T>(window, name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void click(const char* name) { drive::click(control<QWidget>(name), Qt::LeftButton); }
    // Five columns are read: date, number, customer, amount and note.
    std::vector<std::string> row(int r) {
        std::vector<std::string> cells;
        for (int c = 0; c < 5; ++c) cells.push_back(window->grid().text(r, c));
        return cells;
    }

    rt::TableSession session;
    statistics::StatisticsContext ctx;
    QPointer<statistics::ReconciliationSummaryWindow> window;
};

TEST_F(ReconciliationSummaryWindowTest, OpensOnThisYearsSalesHeadersWithItsInputsDisabled) {
    addBills();
    // The script is in place before the window opens, so the check below shows that a year with
    // its table is opened without a message.
    rt::DialogScript script;
    open();
    EXPECT_TRUE(script.shown().empty());
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(rt::textOf(control<QWidget>("标签4")), "对账提示汇总");
    EXPECT_EQ(window->yearPrefix(), common::yearToLetters(2026));
    EXPECT_EQ(window->billHeaderPath(), bills::keptHeaderPath("xsk", common::yearToLetters(2026)));
    // The window's year is its own: the context it was handed is not changed.
    EXPECT_TRUE(ctx.docFolder.empty());
    auto* customers = control<rt::ComboBox>("客户名称框");
    EXPECT_EQ(customers->text(), "默认");
    // The customer box keeps the repeated 甲公司: it lists the table's rows as they stand.
    EXPECT_EQ(customers->items(), (std::vector<std::string>{"甲公司", "乙公司", "甲公司"}));
    for (const char* name : {"日期框1", "日期框2", "客户名称框"}) EXPECT_FALSE(control<QWidget>(name)->isEnabled()) << name;
    // Title and headings are the two fixed rows, so a grid of two rows has no results.
    EXPECT_EQ(window->grid().rowCount(), 2);
    EXPECT_EQ(window->grid().fixedRows(), 2);
    EXPECT_EQ(row(1), (std::vector<std::string>{"日期", "单据编号", "客户名称", "金额", "对账提示内容"}));
    EXPECT_TRUE(window->grid().bold(1, 4));
    // Column 3 lies inside the title's merged cell, which spans all five columns. The merge is
    // tested first because the next line reads through it.
    ASSERT_TRUE(window->grid().mergeAt(0, 3));
    EXPECT_EQ(window->grid().mergeAt(0, 3)->cols, 5);
}

TEST_F(ReconciliationSummaryWindowTest, AMissingYearTableIsReportedOnceAndTheWindowStaysUsable) {
    rt::DialogScript script;
    open();
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"尚未建立数据"});
    EXPECT_TRUE(window->isVisible());
    click("选择框1");
    click("统计");
    EXPECT_EQ(window->grid().rowCount(), 2);
    // Both date boxes still hold the clock's day. The title is written even though the search
    // finds nothing to list.
    EXPECT_EQ(window->grid().text(0, 0), "统计时间：2026年1月10日-2026年1月10日");
}

TEST_F(ReconciliationSummaryWindowTest, NeitherBoxTickedRefusesAndLeavesTheGrid) {
    addBills();
    open();
    rt::DialogScript script;
    click("统计");
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, "请选择是否指定时间或是否指定客户名称。");
    EXPECT_EQ(script.shown()[0].icon, rt::kIconError);
    EXPECT_EQ(window->grid().rowCount(), 2);
    // The refusal comes before the title is written, so row 0 is still blank.
    EXPECT_EQ(window->grid().text(0, 0), "");
}

TEST_F(ReconciliationSummaryWindowTest, APeriodAcrossNewYearListsBothYearsWithTheirTotal) {
    addBills();
    open();
    click("选择框1");
    auto* byPeriod = control<QCheckBox>("选择框1");
    EXPECT_EQ(byPeriod->text().toStdString(), "指定统计时间");
    EXPECT_TRUE(control<QWidget>("日期框1")->isEnabled());
    control<rt::DateBox>("日期框1")->setValue({2025, 12, 20});
    control<rt::DateBox>("日期框2")->setValue({2026, 1, 5});
    click("统计");
    EXPECT_EQ(window->grid().text(0, 0), "统计时间：2025年12月20日-2026年1月5日");
    // Two fixed rows, the two bills inside the period and the 合计 row make 5. The bills of 19
    // December and 6 January are left out.
    ASSERT_EQ(window->grid().rowCount(), 5);
    // The note is the fourth of the summary's five items: in a$b$c$请核对欠款$e, the text after the
    // third $.
    EXPECT_EQ(row(2), (std::vector<std::string>{"2025年12月20日", "LS251220t1", "乙公司", "10", "请核对欠款"}));
    // A 综合 of fewer than 5 items shows whole.
    EXPECT_EQ(row(3), (std::vector<std::string>{"2026年1月5日", "LS260105t1", "甲公司", "20.5", "a$b$c"}));
    // The total covers the listed bills of both years: 10 + 20.5 = 30.5.
    EXPECT_EQ(row(4), (std::vector<std::string>{"合计", "", "", "30.5", ""}));

    // Both boxes: the customer narrows the period; the box text is compared exactly.
    click("选择框2");
    EXPECT_EQ(control<QCheckBox>("选择框2")->text().toStdString(), "指定客户名称");
    control<rt::ComboBox>("客户名称框")->setText("甲公司");
    click("统计");
    EXPECT_EQ(window->grid().text(0, 0), "时间：2025年12月20日-2026年1月5日/客户：甲公司");
    // The bill of 乙公司 falls away, which leaves two fixed rows, one bill and the total.
    ASSERT_EQ(window->grid().rowCount(), 4);
    EXPECT_EQ(row(2)[1], "LS260105t1");

    // No bill matches: no 合计 row.
    control<rt::ComboBox>("客户名称框")->setText("默认");
    click("统计");
    // 默认 is what the box shows at opening, but with the customer box ticked it is compared like a
    // name, and no bill bears it.
    EXPECT_EQ(window->grid().rowCount(), 2);

    // Unticking disables the inputs but keeps their values; the customer alone reads this year.
    click("选择框1");
    EXPECT_EQ(byPeriod->text().toStdString(), "取消指定时间");
    EXPECT_FALSE(control<QWidget>("日期框1")->isEnabled());
    EXPECT_EQ(control<rt::DateBox>("日期框1")->value(), (rt::DateTime{2025, 12, 20}));
    control<rt::ComboBox>("客户名称框")->setText("甲公司");
    click("统计");
    // With the period switched off, the title names the customer alone and the dates kept in the
    // boxes no longer limit the search.
    EXPECT_EQ(window->grid().text(0, 0), "客户：甲公司");
    ASSERT_EQ(window->grid().rowCount(), 5);
    EXPECT_EQ(row(2)[1], "LS260105t1");
    EXPECT_EQ(row(3)[1], "LS260106t1");
    // 20.5 + 7 = 27.5. The bill of 5 from December 2025 belongs to the same customer but lies in
    // the other year's table.
    EXPECT_EQ(row(4)[3], "27.5");
}

// The checkout's note begins with a line break: the list shows its text, not an elided first line.
TEST_F(ReconciliationSummaryWindowTest, TheNoteColumnShowsTheCheckoutsNoteOnOneLine) {
    // The fourth item starts and ends with a line break, so its first line is blank.
    addBill({2026, 1, 5}, "LS260105t1", "甲公司", 60, "a$b$c$\r\n上次单据号：XS0001，上次应收账：200元，应收账累计：260元，\r\n$e");
    open();
    click("选择框2");
    control<rt::ComboBox>("客户名称框")->setText("甲公司");
    click("统计");
    ASSERT_EQ(window->grid().rowCount(), 4);
    // displayText gives the text as the cell draws it, which here has lost the line breaks at both
    // ends.
    EXPECT_EQ(window->grid().displayText(2, 4), "上次单据号：XS0001，上次应收账：200元，应收账累计：260元，");
}

TEST_F(ReconciliationSummaryWindowTest, PrintsUnderItsOwnTitle) {
    addBills();
    open();
    // Earlier jobs are cleared so that lastJob can return nothing but the job printed on the next
    // line.
    rt::printSinkForTests().clear();
    ASSERT_TRUE(window->printSummary());
    const rt::RecordedJob* job = rt::printSinkForTests().lastJob();
    ASSERT_NE(job, nullptr);
    ASSERT_FALSE(job->pages.empty());
    EXPECT_EQ(job->pages[0].title, "对账提示内容汇总表");
}

}  // namespace
