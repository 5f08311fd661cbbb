// The fund document query window, driven by its controls over a year's documents.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "../core/query_tables.h"
#include "common/core/table_store.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/print_sink.h"
#include "statistics/ui/fund_doc_query_window.h"
#include "support/data_root_test.h"
#include "support/table_fixture.h"
#include "support/ui_drive.h"
#include "vouchers/vouchers.h"

namespace {

// The fixture locks its tables with this password and hands the same one to the window through
// dbPassword, so the two must agree for the window to read what the test wrote.
constexpr const char* kPassword = "pw";

// Builds one record with a fixed amount of 100 and a two-line text. The summary is a list split by
// $: the default holds four items, 李四, 王五, 月底前付清 and 0, while a caller can pass a single item to
// see what happens to the boxes left without one.
vouchers::FinanceDocRecord doc(const std::string& number, rt::DateTime date, const std::string& party = "甲公司",
                               const std::string& summary = "李四$王五$月底前付清$0") {
    return {date, number, party, 100, "收到货款\n余额 0", summary};
}

// SetUp writes a year of documents and two partner tables, then opens the window on them. The
// tests then work through named controls: choose() and chooseType() act as the user, and listed()
// reads back the numbers the grid shows.
class FundDocQueryWindowTest : public testsupport::DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        // The window takes its year and its current month from this clock, so 2026 is the year
        // opened and March, index 2 in the month list, is the month chosen by default.
        rt::setClockForTests([] { return rt::DateTime{2026, 3, 10, 9}; });
        rt::createFolder("cwk");
        const std::string year = vouchers::financeDocTablePath("cwk", "2026");
        testsupport::makeLockedTable(session, year, vouchers::financeDocTable().fields, kPassword);
        // Six documents fall in March and two in April. 5 March has three of them, with prefixes
        // ZX, FH and ZY, so one day can tell a type filter from a date filter; one March document
        // alone has the party 乙公司 and a one-item summary.
        ASSERT_TRUE(common::TableStore<vouchers::FinanceDocRecord>(session, year, kPassword)
                        .appendAll({doc("SH260301t1", {2026, 3, 1}), doc("ST260301t2", {2026, 3, 1}),
                                    doc("ZX260305t1", {2026, 3, 5}), doc("FH260305t2", {2026, 3, 5}, "乙公司", "赵六"),
                                    doc("ZY260305t3", {2026, 3, 5}), doc("TX260320t1", {2026, 3, 20}),
                                    doc("ZY260401t1", {2026, 4, 1}), doc("SH260405t1", {2026, 4, 5})}));
        // 甲公司 stands twice among the customers, and the partner query test expects the drop-down
        // to offer it once.
        statstest::makePartnerTable(session, partners::customerTable(), "khk", {"甲公司", "丙公司", "甲公司"}, kPassword);
        statstest::makePartnerTable(session, partners::supplierTable(), "gyk", {"乙公司", "甲公司"}, kPassword);
        // The fixture's session lets go of the tables before the window opens them by folder and
        // password.
        session.closeAll();
        statistics::StatisticsContext ctx;
        ctx.finDocFolder = "cwk";
        ctx.customerFolder = "khk";
        ctx.supplierFolder = "gyk";
        ctx.goodsFolder = "spk";
        ctx.dbPassword = kPassword;
        window = new statistics::FundDocQueryWindow(ctx);
        window->show();
    }
    // The window goes before the base class tears down the data root it reads from. The QPointer
    // is null if the window has already been destroyed or was never made, and deleting null does
    // nothing.
    void TearDown() override {
        delete window.data();
        DataRootTest::TearDown();
    }
    // Finds a control by name under the window. A missing name is recorded as a failure with that
    // name, but the null pointer is still returned, since a fatal gtest assertion cannot be used
    // in a function that returns a value.
    template <class T>
    T* control(const char* name) {
        T* c = rt::find<T>(window, name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // A click on an entry of one of the lists, as the user chooses it.
    void choose(const char* list, int index) {
        // Indexes count from 0, so entry 2 of the month list is March and entry 4 of the day list
        // is the 5th. The item is scrolled into view first, because the click goes to its position
        // inside the viewport.
        auto* box = control<rt::ListBox>(list);
        box->scrollToItem(box->item(index));
        drive::click(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(box->item(index)).center());
    }
    // Selects the entry and then emits activated by hand, so that whatever listens to that signal
    // sees a user's choice and not just a changed value.
    void chooseType(int entry) {
        auto* types = control<rt::ComboBox>("组合框2");
        types->setCurrent(entry);
        emit types->activated(entry);
    }
    // Row 0 is the heading, so reading starts at row 1; column 1 holds the document number. A grid
    // with no results gives an empty list.
    std::vector<std::string> listed() {
        std::vector<std::string> out;
        for (int r = 1; r < window->grid().rowCount(); ++r) out.push_back(window->grid().text(r, 1));
        return out;
    }

    rt::TableSession session;
    QPointer<statistics::FundDocQueryWindow> window;
};

TEST_F(FundDocQueryWindowTest, OpensOnThisYearWithAllTypesAndAnEmptyList) {
    EXPECT_EQ(window->caption(), "资金单据查询");
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(control<QLineEdit>("年编辑框")->text().toStdString(), "2026");
    EXPECT_EQ(window->yearTablePath(), vouchers::financeDocTablePath("cwk", "2026"));
    EXPECT_EQ(control<rt::ComboBox>("组合框2")->text(), "全部单据");
    // An empty type code stands for 全部单据: no type narrows the next query.
    EXPECT_EQ(window->typeCode(), "");
    // The one row is the heading; opening the window runs no query.
    EXPECT_EQ(window->grid().rowCount(), 1);
    EXPECT_EQ(window->grid().text(0, 2), "收付款单位");
    EXPECT_FALSE(control<rt::TabControl>("查询选择夹")->isVisible());
    // 内容 and 综合 are never shown in the list.
    EXPECT_EQ(window->grid().columnWidth(4), 0);
    EXPECT_EQ(window->grid().columnWidth(5), 0);
}

TEST_F(FundDocQueryWindowTest, TheYearBoxReachesTheFileNameOnlyAsLetters) {
    control<QLineEdit>("年编辑框")->setText("..\\..\\x");
    // The seven characters typed come out as seven letters j before the fixed ending, so neither
    // the dots nor the backslashes survive to lead the path out of the cwk folder.
    EXPECT_EQ(window->yearTablePath(), "cwk\\jjjjjjjcwltt.edb");
    // Such a year has no documents: the month query lists nothing and says nothing.
    rt::DialogScript script;
    choose("月列表框", 2);
    EXPECT_TRUE(script.shown().empty());
    EXPECT_TRUE(listed().empty());
}

TEST_F(FundDocQueryWindowTest, BankDocumentsAreTheZyAndZxNumbersInMonthRefilterAndDay) {
    choose("月列表框", 2);
    // March's six documents come in table order, and the two of April stay out.
    EXPECT_EQ(listed(), (std::vector<std::string>{"SH260301t1", "ST260301t2", "ZX260305t1", "FH260305t2", "ZY260305t3",
                                                  "TX260320t1"}));
    chooseType(6);  // 银行单 refilters the month's rows
    EXPECT_EQ(window->typeCode(), "2");
    EXPECT_EQ(listed(), (std::vector<std::string>{"ZX260305t1", "ZY260305t3"}));
    // The number list keeps what the refill wrote.
    EXPECT_EQ(control<rt::ListBox>("单据列表框")->count(), 6);
    // The day query keeps the chosen type: 5 March has three documents, and FH260305t2 is dropped
    // because it is not a bank number.
    choose("日列表框", 4);
    EXPECT_EQ(listed(), (std::vector<std::string>{"ZX260305t1", "ZY260305t3"}));
    // 全部单据 only forgets the type; the next month query shows every type again, 其他收入 too.
    chooseType(0);
    EXPECT_EQ(listed(), (std::vector<std::string>{"ZX260305t1", "ZY260305t3"}));
    choose("月列表框", 2);
    EXPECT_EQ(listed().size(), 6u);
    // A new month query takes back the day chosen earlier; -1 means that no day is selected.
    EXPECT_EQ(control<rt::ListBox>("日列表框")->current(), -1);
    // ST260301t2 belongs to none of the entries 1 to 6, so it appears only when no type is set.
    // The loop needs the March query above, whose rows the types refilter.
    for (int entry = 1; entry <= 6; ++entry) {
        chooseType(entry);
        for (const auto& n : listed()) EXPECT_NE(n.substr(0, 2), "ST") << "entry " << entry;
    }
}

TEST_F(FundDocQueryWindowTest, ATypeBeforeAnyMonthChoosesThisMonthWithoutQuerying) {
    chooseType(1);
    // The clock stands in March, so the month list moves to index 2. The selection is set without
    // running the month query, which leaves no rows for the type to filter.
    EXPECT_EQ(control<rt::ListBox>("月列表框")->current(), 2);
    EXPECT_TRUE(listed().empty());  // no month result yet
}

TEST_F(FundDocQueryWindowTest, MonthFirstAndThePartnerKindAreAsked) {
    rt::DialogScript script;
    choose("日列表框", 4);
    drive::click(control<QPushButton>("按钮3"), Qt::LeftButton);
    emit control<rt::ComboBox>("组合框1")->dropDownAboutToOpen();
    // Three refused actions give three messages in the order they were made: a day without a
    // month, the partner query without a month, and the partner list with neither kind selected.
    // The count is checked fatally because the lines below index into it.
    ASSERT_EQ(script.shown().size(), 3u);
    EXPECT_EQ(script.shown()[0].text, "请先选择月");
    EXPECT_EQ(script.shown()[0].icon, 0);
    EXPECT_EQ(script.shown()[1].text, "请选择月");
    EXPECT_EQ(script.shown()[1].icon, rt::kIconQuestion);
    EXPECT_EQ(script.shown()[2].text, "请选择是供应商还是客户");
    EXPECT_EQ(script.shown()[2].icon, 0);
    EXPECT_TRUE(listed().empty());
}

TEST_F(FundDocQueryWindowTest, PartnerAndNumberQueriesFindExactMatches) {
    auto* partners = control<rt::ComboBox>("组合框1");
    control<QRadioButton>("单选框8")->setChecked(true);
    emit partners->dropDownAboutToOpen();
    // The customer list drops the second 甲公司 and keeps the order in which the names first occur.
    EXPECT_EQ(partners->items(), (std::vector<std::string>{"甲公司", "丙公司"}));
    control<QRadioButton>("单选框9")->setChecked(true);
    emit partners->dropDownAboutToOpen();
    // The list is filled anew each time it is about to open, from the table of the radio button
    // then checked, so the customers are replaced and not added to.
    EXPECT_EQ(partners->items(), (std::vector<std::string>{"乙公司", "甲公司"}));

    choose("月列表框", 3);  // April
    partners->setText("甲公司");
    drive::click(control<QPushButton>("按钮3"), Qt::LeftButton);
    // 甲公司 has documents in March too, but the partner query stays within the chosen month and
    // lists the two of April.
    EXPECT_EQ(listed(), (std::vector<std::string>{"ZY260401t1", "SH260405t1"}));
    partners->setText("甲");
    drive::click(control<QPushButton>("按钮3"), Qt::LeftButton);
    // The party is compared whole: 甲 is the beginning of 甲公司 and still matches nothing. A partner
    // query without a match empties the list, unlike the number query below.
    EXPECT_TRUE(listed().empty());

    auto* number = control<QLineEdit>("指定编号框");
    number->setText("FH260305t2");
    drive::click(control<QPushButton>("按钮1"), Qt::LeftButton);
    // The document is dated in March while April is chosen, so the number query is not bound to
    // the month.
    EXPECT_EQ(listed(), std::vector<std::string>{"FH260305t2"});
    // A number no document bears leaves the list as it is.
    number->setText("FH260305");
    drive::click(control<QPushButton>("按钮1"), Qt::LeftButton);
    EXPECT_EQ(listed(), std::vector<std::string>{"FH260305t2"});
    EXPECT_EQ(control<rt::ListBox>("单据列表框")->items(), std::vector<std::string>{"FH260305t2"});

    // The row's text and staff show under the list; a 综合 of one item fills one box.
    window->grid().setCursor(1, 0);
    EXPECT_EQ(control<QPlainTextEdit>("提示信息框")->toPlainText().toStdString(), "收到货款\n余额 0");
    // The summary of this document has one item, 赵六, which goes to the first box; the boxes for
    // the items it lacks are left blank and not filled with something from another row.
    EXPECT_EQ(control<QLineEdit>("经手框")->text().toStdString(), "赵六");
    EXPECT_EQ(control<QLineEdit>("制单人框")->text().toStdString(), "");
    EXPECT_EQ(control<QLineEdit>("备注框")->text().toStdString(), "");
}

TEST_F(FundDocQueryWindowTest, PrintListUsesItsTitleAndTheQueryMenusOpenThePanel) {
    choose("月列表框", 2);
    // Emptying the sink first makes sure that the last job found below is the one this call
    // printed.
    rt::printSinkForTests().clear();
    ASSERT_TRUE(window->printList());
    const rt::RecordedJob* job = rt::printSinkForTests().lastJob();
    ASSERT_NE(job, nullptr);
    // Both checks are fatal, since the title is read through the job pointer and from its first
    // page.
    ASSERT_FALSE(job->pages.empty());
    EXPECT_EQ(job->pages[0].title, "商品单据查询明细表");

    auto* menu = control<rt::PopupMenu>("查询菜单");
    // The menu's entry index is also the index of the page shown. The first choice has to make the
    // panel visible, as the window opens with it hidden.
    emit menu->chosenItem(1);
    auto* panel = control<rt::TabControl>("查询选择夹");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->currentIndex(), 1);
    emit menu->chosenItem(0);
    EXPECT_EQ(panel->currentIndex(), 0);
    drive::click(control<QPushButton>("超级按钮1"), Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
}

}  // namespace
