// The detail and multi-column ledger windows over a small set of books: the build of a choice,
// the year question on every choice, and printing an empty ledger.

#include <gtest/gtest.h>

#include <QDate>
#include <QLineEdit>

#include <functional>
#include <set>

#include "../core/accounting_fixture.h"
#include "accounting/accounting_windows.h"
#include "accounting/ledgers/core/first_level_ledger.h"
#include "accounting/ledgers/core/ledger_books.h"
#include "accounting/ledgers/ui/first_level_ledger_window.h"
#include "accounting/ledgers/ui/ledger_windows.h"
#include "common/core/table_store.h"
#include "common/ui/busy_window.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/print_sink.h"
#include "support/table_fixture.h"

namespace accountingtest {
namespace {

using accounting::MultiColumnLedgerWindow;
using accounting::SecondLevelLedgerWindow;

// Tests the ledger windows on vouchers dated in the current year and month, the period the windows
// start on, so most tests need not touch the year and month boxes. Each test fills the chart and
// voucher tables first, because the windows read them while being constructed, then makes a choice
// and reads the grid, the messages or the recorded print job. The damage tests swap in an
// unreadable table, build each window over it and compare the exact messages shown. Windows kept
// in the fixture are destroyed before the base fixture's own teardown.
int thisYear() { return QDate::currentDate().year(); }
int thisMonth() { return QDate::currentDate().month(); }

class DetailLedgerWindowsTest : public AccountingFixture {
protected:
    void TearDown() override {
        detail_.reset();
        multi_.reset();
        AccountingFixture::TearDown();
    }
    // Sets posted but not firstLevel, which is enough for the detail and multi-column ledgers. The
    // test that needs a first-level line sets firstLevel itself. The summary carries the number,
    // so a test can read the order of the rows from it.
    void addLine(const std::string& posted, const std::string& detail, int number, double debit, double credit) {
        accounting::VoucherLine l;
        l.year = thisYear();
        l.month = thisMonth();
        l.day = 1;
        l.number = number;
        l.posted = posted;
        l.detail = detail;
        l.summary = "摘要" + std::to_string(number);
        l.debit = debit;
        l.credit = credit;
        add(l);
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A missing
    // control is reported by name and null still goes back to the caller.
    template <class T = QWidget>
    T* find(QWidget* w, const char* name) {
        T* c = rt::find<T>(w, name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Starts at row 1 because row 0 holds the headings.
    std::vector<std::string> column(rt::Grid* g, int col) {
        std::vector<std::string> out;
        for (int r = 1; r < g->rowCount(); ++r) out.push_back(g->text(r, col));
        return out;
    }

    std::unique_ptr<SecondLevelLedgerWindow> detail_;
    std::unique_ptr<MultiColumnLedgerWindow> multi_;
};

TEST_F(DetailLedgerWindowsTest, DetailLedgerBuildsThePickedDetailAccount) {
    addDetail("应收账款", "甲公司");
    addDetail("应收账款", "乙公司");
    addDetail("现金", "零钱");
    // Voucher 2 is added before voucher 1 to show that the ledger sorts by number. The line of 乙公司
    // must stay out of the result.
    addLine("应收账款", "甲公司", 2, 10, 0);
    addLine("应收账款", "甲公司", 1, 0, 40);
    addLine("应收账款", "乙公司", 3, 99, 0);
    detail_ = std::make_unique<SecondLevelLedgerWindow>(ctx_);
    auto* combo = find<rt::ComboBox>(detail_.get(), "组合框1");
    EXPECT_EQ(combo->items(), (std::vector<std::string>{"应收账款", "现金"}));
    combo->setCurrent(0);
    // The handler is called directly with the position, after the same position has been made
    // current in the box.
    detail_->chooseFirstLevel(0);
    auto* list = find<rt::ListBox>(detail_.get(), "名称列表");
    EXPECT_EQ(list->items(), (std::vector<std::string>{"甲公司", "乙公司"}));
    list->setCurrent(0);
    detail_->chooseDetail(0);
    auto* grid = find<rt::Grid>(detail_.get(), "三栏表");
    EXPECT_EQ(column(grid, 3), (std::vector<std::string>{"上年结转", "摘要1", "摘要2", "本月合计", "本年累计"}));
    // The balance is the debit of 10 less the credit of 40. The 99 of the other detail account
    // would have made it 69.
    EXPECT_EQ(column(grid, 6).back(), "-30.00");
    EXPECT_EQ(find<QLineEdit>(detail_.get(), "编辑框7")->text().toStdString(), "0");

    // The printed header line names the unit and the detail account.
    rt::printSinkForTests().clear();
    detail_->printDetailLedger();
    ASSERT_EQ(rt::printSinkForTests().jobs().size(), 1u);
    std::set<std::string> cells;
    const rt::ReportSheet& sheet = detail_->report();
    // Report cells are numbered from 1, unlike grid cells. Collecting them in a set lets the test
    // look for the words without fixing their position.
    for (int r = 1; r <= sheet.rowCount(); ++r)
        for (int c = 1; c <= sheet.colCount(); ++c) cells.insert(sheet.text(r, c));
    EXPECT_TRUE(cells.count("核算单位：本店"));
    EXPECT_TRUE(cells.count("明细科目：甲公司"));
}

TEST_F(DetailLedgerWindowsTest, EveryChoiceChecksTheYearBoxFirst) {
    addDetail("应收账款", "甲公司");
    addColumn("管理费用", "工资");
    // The multi-column ledger needs this structure table for its account; without it the choice
    // ends in a message.
    makeTable(accounting::ledgerTemplatePath(folder(), "管理费用"), accounting::multiColumnLedgerFields({"工资"}));
    detail_ = std::make_unique<SecondLevelLedgerWindow>(ctx_);
    multi_ = std::make_unique<MultiColumnLedgerWindow>(ctx_);
    const std::string other = std::to_string(thisYear() - 1);
    struct Case {
        QWidget* window;
        std::function<void()> choose;
        std::function<std::string()> loaded;
    };
    // The selections are made while the year box still shows the current year, so that later only
    // the choice under test can raise the year question.
    find<rt::ComboBox>(detail_.get(), "组合框1")->setCurrent(0);
    detail_->chooseFirstLevel(0);
    find<rt::ListBox>(detail_.get(), "名称列表")->setCurrent(0);
    find<rt::ComboBox>(multi_.get(), "组合框1")->setCurrent(0);
    // The two windows share no common method for choosing or for the loaded year, so each case
    // wraps its own in functions.
    const std::vector<Case> cases = {
        {detail_.get(), [&] { detail_->chooseDetail(0); }, [&] { return detail_->loadedVoucherYear(); }},
        {multi_.get(), [&] { multi_->chooseMultiColumnAccount(0); }, [&] { return multi_->loadedYear(); }},
    };
    for (const Case& c : cases) {
        auto* year = find<QLineEdit>(c.window, "编辑框5");
        year->setText(QString::fromStdString(other));
        {
            rt::DialogScript script;
            // Answering no puts the box back to the loaded year, so the other year has to be typed
            // again before the yes pass. verify() makes sure the question was really asked.
            script.answerMessage(rt::kNo, "是否改变当前会计年度为" + other);
            c.choose();
            script.verify();
        }
        EXPECT_EQ(year->text().toStdString(), std::to_string(thisYear()));
        year->setText(QString::fromStdString(other));
        {
            rt::DialogScript script;
            script.answerMessage(rt::kYes, "是否改变当前会计年度为" + other);
            c.choose();
            script.verify();
        }
        // After yes the window holds the books of the other year: in a run during 2030, typing
        // 2029 leaves 2029 loaded.
        EXPECT_EQ(c.loaded(), other);
    }
}

// A year box that holds no year is refused on the box before the year question: 是 would empty the
// choice and load no year. And no ledger shows a message while its busy strip stands, which would
// be left unpainted behind the message.
TEST_F(DetailLedgerWindowsTest, EntryIsCheckedBeforeTheYearQuestionAndTheBusyStrip) {
    // The first-level ledger needs an account of its own to choose, since the other two windows
    // take their lists from the detail and column tables.
    addAccount("应收账款");
    addDetail("应收账款", "甲公司");
    addColumn("管理费用", "工资");
    makeTable(accounting::ledgerTemplatePath(folder(), "管理费用"), accounting::multiColumnLedgerFields({"工资"}));
    detail_ = std::make_unique<SecondLevelLedgerWindow>(ctx_);
    multi_ = std::make_unique<MultiColumnLedgerWindow>(ctx_);
    auto first = std::make_unique<accounting::FirstLevelLedgerWindow>(ctx_);
    find<rt::ComboBox>(detail_.get(), "组合框1")->setCurrent(0);
    detail_->chooseFirstLevel(0);
    find<rt::ListBox>(detail_.get(), "名称列表")->setCurrent(0);
    find<rt::ComboBox>(multi_.get(), "组合框1")->setCurrent(0);
    auto* firstList = find<rt::ListBox>(first.get(), "名称列表");

    // The observer runs at each message and looks for a finance busy strip that is still working.
    // The flag only ever goes from false to true within a case, so a later message cannot hide an
    // earlier hit.
    bool busyAtAMessage = false;
    rt::DialogScript::setObserver([&](const rt::DialogRecord&) {
        const common::BusyWindow* strip = common::openBusyWindow(common::BusyModule::Finance);
        busyAtAMessage = busyAtAMessage || (strip && strip->stillWorking());
    });
    const std::string year = std::to_string(thisYear());
    struct Case {
        const char* name;
        QWidget* window;
        std::string yearText, monthText;
        std::function<void()> choose;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"detail, no year", detail_.get(), "20x6", "1", [&] { detail_->chooseDetail(0); }, "填写有误：年度"},
        {"multi-column, no year", multi_.get(), "20x6", "1", [&] { multi_->chooseMultiColumnAccount(0); },
         "填写有误：年度"},
        {"first-level, no year", first.get(), "20x6", "1",
         [&] {
             // This handler takes no position and works from the list's current entry, so the
             // entry is selected again in each case.
             firstList->setCurrent(0);
             first->chooseAccountFromList();
         },
         "填写有误：年度"},
        {"detail, no month", detail_.get(), year, "", [&] { detail_->chooseDetail(0); }, "请填写会计时间"},
        {"multi-column, no month", multi_.get(), year, "", [&] { multi_->chooseMultiColumnAccount(0); },
         "请填写会计期间"},
        {"multi-column, month 13", multi_.get(), year, "13", [&] { multi_->chooseMultiColumnAccount(0); },
         "填写有误：月份"},
        {"first-level, no month", first.get(), year, "",
         [&] {
             firstList->setCurrent(0);
             first->chooseAccountFromList();
         },
         "请填写会计期间"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        find<QLineEdit>(c.window, "编辑框5")->setText(QString::fromStdString(c.yearText));
        find<QLineEdit>(c.window, "编辑框6")->setText(QString::fromStdString(c.monthText));
        // Cleared for each case, so that a hit is reported under the case that caused it.
        busyAtAMessage = false;
        rt::DialogScript script;
        c.choose();
        // The exact list also proves that no year question followed, since that would appear as a
        // second text.
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{c.message});
        EXPECT_FALSE(busyAtAMessage);
    }
    // The observer is static and captures a local of this test, so it has to be removed before the
    // test returns.
    rt::DialogScript::setObserver({});
    // Nothing was asked, so every window keeps its year and the multi-column ledger its account.
    EXPECT_EQ(detail_->loadedVoucherYear(), year);
    EXPECT_EQ(multi_->loadedYear(), year);
    EXPECT_EQ(first->books().year, thisYear());
    EXPECT_EQ(find<rt::ComboBox>(multi_.get(), "组合框1")->text(), "管理费用");
}

// A voucher store cut short, overwritten, emptied or with other fields is named by its file in
// every ledger, the same words whatever the table layer found wrong with it.
TEST_F(DetailLedgerWindowsTest, EveryLedgerNamesADamagedVoucherStore) {
    addDetail("应收账款", "甲公司");
    addLine("应收账款", "甲公司", 1, 100, 0);
    // Factories and not ready windows, because the store is read and the message shown during
    // construction, which must happen after the file is damaged.
    const std::vector<std::function<std::unique_ptr<QWidget>()>> opens = {
        [&] { return std::make_unique<accounting::FirstLevelLedgerWindow>(ctx_); },
        [&] { return std::make_unique<SecondLevelLedgerWindow>(ctx_); },
        [&] { return std::make_unique<MultiColumnLedgerWindow>(ctx_); },
    };
    for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
        SCOPED_TRACE(testsupport::tableDamageName(damage));
        const testsupport::DamagedTableFile damaged(ctx_.voucherStorePath, damage, kPassword);
        for (size_t i = 0; i < opens.size(); ++i) {
            rt::DialogScript script;
            // Declared after the script, so the window is destroyed first and the script is still
            // there for anything it shows while closing. It is also gone before the file is
            // checked below.
            const std::unique_ptr<QWidget> w = opens[i]();
            EXPECT_EQ(script.shownTexts(), std::vector<std::string>{common::damagedTableMessage(ctx_.voucherStorePath)})
                << i;
        }
        EXPECT_TRUE(damaged.untouched());
    }
}

// A balance table that is there but cannot be read is no year opening on nothing: each ledger
// that reads it says which file is damaged, and the table is left as it is. The first-level
// ledger reads only the general balances, and the detail and multi-column ledgers only the detail
// ones, so a damaged table a ledger never shows does not stop it.
TEST_F(DetailLedgerWindowsTest, EveryLedgerNamesADamagedBalanceTableItReads) {
    addDetail("应收账款", "甲公司");
    addLine("应收账款", "甲公司", 1, 100, 0);
    // Both rows are for December of last year, the month whose closing balance becomes this year's
    // opening.
    add(accounting::AccountBalanceRow{thisYear() - 1, 12, "应收账款", 50, 0, 50, accounting::kDebitSide, 0});
    add(accounting::DetailBalanceRow{thisYear() - 1, 12, "应收账款", "甲公司", 50, 0, 50, accounting::kDebitSide, 0});
    struct Open {
        std::function<std::unique_ptr<QWidget>()> window;
        const common::TableDef* reads;
    };
    const std::vector<Open> opens = {
        {[&] { return std::make_unique<accounting::FirstLevelLedgerWindow>(ctx_); }, &accounting::accountBalanceTable()},
        {[&] { return std::make_unique<SecondLevelLedgerWindow>(ctx_); }, &accounting::detailBalanceTable()},
        {[&] { return std::make_unique<MultiColumnLedgerWindow>(ctx_); }, &accounting::detailBalanceTable()},
    };
    // One table is damaged at a time while the other stays readable, and all three windows are
    // opened over each kind of damage.
    for (const common::TableDef* table : {&accounting::accountBalanceTable(), &accounting::detailBalanceTable()})
        for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
            SCOPED_TRACE(table->file + " " + testsupport::tableDamageName(damage));
            const std::string file = path(*table);
            const testsupport::DamagedTableFile damaged(file, damage, kPassword);
            for (size_t i = 0; i < opens.size(); ++i) {
                rt::DialogScript script;
                const std::unique_ptr<QWidget> w = opens[i].window();
                // Compares addresses, which works because each table function returns a reference
                // to the same definition on every call.
                const bool reads = table == opens[i].reads;
                // The window that reads the damaged table shows exactly one message, and the
                // others must show none at all.
                EXPECT_EQ(script.shownTexts(),
                          reads ? std::vector<std::string>{common::damagedTableMessage(file)} : std::vector<std::string>{})
                    << i;
            }
            EXPECT_TRUE(damaged.untouched());
        }
}

// The first-level ledger shows its account's opening and month from the general balances and the
// store, whatever state the detail balance table is in.
TEST_F(DetailLedgerWindowsTest, TheFirstLevelLedgerOpensOnItsBooksWithADamagedDetailBalanceTable) {
    accounting::VoucherLine l;
    l.year = thisYear();
    l.month = thisMonth();
    l.number = 1;
    l.firstLevel = l.posted = "应收账款";
    l.debit = 100;
    add(l);
    add(accounting::AccountBalanceRow{thisYear() - 1, 12, "应收账款", 50, 0, 50, accounting::kDebitSide, 0});
    // One kind of damage is enough here, since the table should not be read at all.
    const testsupport::DamagedTableFile damaged(path(accounting::detailBalanceTable()), testsupport::kEveryTableDamage[0],
                                                kPassword);
    // Declared after the damaged file, so the session is gone before that object is destroyed.
    rt::TableSession session;
    std::string error;
    const accounting::LedgerBooks books = accounting::loadFirstLevelBooks(session, ctx_, thisYear(), &error);
    ASSERT_TRUE(books.loaded) << error;
    // The detail openings stay empty although the books count as loaded: this load leaves them out
    // and does not fail on them.
    EXPECT_TRUE(books.openingDetail.empty());
    const accounting::FirstLevelLedger ledger =
        accounting::buildFirstLevelLedger(books, "应收账款", accounting::kDebitSide, thisMonth());
    // The month's debit is the single line of 100, and the opening is last December's balance of
    // 50.
    EXPECT_EQ(ledger.monthDebitTotal, 100);
    EXPECT_EQ(ledger.yearOpeningBalance, 50);
}

// The detail and multi-column ledgers list their accounts from the chart's detail and column
// tables: a damaged one is named, not shown as a chart without accounts.
TEST_F(DetailLedgerWindowsTest, DetailAndMultiColumnLedgersNameADamagedChartTable) {
    addDetail("应收账款", "甲公司");
    addColumn("管理费用", "工资");
    struct Case {
        const common::TableDef* table;
        std::function<std::unique_ptr<QWidget>()> open;
    };
    // Each window is paired with the one table its account box is filled from.
    const Case cases[] = {
        {&accounting::detailAccountTable(), [&] { return std::make_unique<SecondLevelLedgerWindow>(ctx_); }},
        {&accounting::columnAccountTable(), [&] { return std::make_unique<MultiColumnLedgerWindow>(ctx_); }},
    };
    for (const Case& c : cases)
        for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
            SCOPED_TRACE(c.table->file + " " + testsupport::tableDamageName(damage));
            const std::string file = path(*c.table);
            const testsupport::DamagedTableFile damaged(file, damage, kPassword);
            rt::DialogScript script;
            const std::unique_ptr<QWidget> w = c.open();
            EXPECT_EQ(script.shownTexts(), std::vector<std::string>{common::damagedTableMessage(file)});
            // The box stays empty, so the message is all that tells a damaged table from a chart
            // with no accounts.
            EXPECT_TRUE(find<rt::ComboBox>(w.get(), "组合框1")->items().empty());
        }
}

TEST_F(DetailLedgerWindowsTest, MultiColumnLedgerFillsTheLinesColumnAndStopsAnEmptyPrint) {
    addColumn("管理费用", "工资");
    addColumn("管理费用", "水电");
    addLine("管理费用", "工资", 1, 800, 0);
    // 房租 is not a column of this account. The line's 9 must still count in the debit column while
    // appearing under no sub-account.
    addLine("管理费用", "房租", 2, 9, 0);
    multi_ = std::make_unique<MultiColumnLedgerWindow>(ctx_);
    auto* combo = find<rt::ComboBox>(multi_.get(), "组合框1");
    EXPECT_EQ(combo->items(), (std::vector<std::string>{"管理费用"}));
    combo->setCurrent(0);
    {
        rt::DialogScript script;
        multi_->chooseMultiColumnAccount(0);
        // The account is listed but has no structure table yet, so choosing it stops at this
        // message and the grid stays empty for the print check.
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"尚未创建多栏结构，请从科目设置中创建"});
    }
    {
        rt::DialogScript script;
        rt::printSinkForTests().clear();
        multi_->printMultiColumnLedger();
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"当前没有可打印的内容。"});
        EXPECT_TRUE(rt::printSinkForTests().jobs().empty());
    }
    // The structure is looked up on each choice, so the window that is already open finds it
    // without being built again.
    makeTable(accounting::ledgerTemplatePath(folder(), "管理费用"), accounting::multiColumnLedgerFields({"工资", "水电"}));
    multi_->chooseMultiColumnAccount(0);
    auto* grid = find<rt::Grid>(multi_.get(), "多栏高级表");
    // Ten fixed columns and one for each of the two sub-accounts.
    ASSERT_EQ(grid->colCount(), 12);
    EXPECT_EQ(grid->text(0, 10), "工资");
    // The rows are the two lines, the month total and the year total. The 房租 line leaves its cell
    // blank.
    EXPECT_EQ(column(grid, 10), (std::vector<std::string>{"800", "", "800", "800"}));
    // A column without postings stays blank even in the totals, where it does not show 0.
    EXPECT_EQ(column(grid, 11), (std::vector<std::string>{"", "", "", ""}));
    // The totals are 800 + 9 = 809, so they include the line that has no column of its own.
    EXPECT_EQ(column(grid, 5), (std::vector<std::string>{"800", "9", "809", "809"}));
    EXPECT_EQ(grid->columnWidth(0), 0);

    // The year column is hidden; the title and the year and unit line over it still print.
    rt::printSinkForTests().clear();
    multi_->printMultiColumnLedger();
    const rt::RecordedJob* job = rt::printSinkForTests().lastJob();
    ASSERT_NE(job, nullptr);
    ASSERT_FALSE(job->pages.empty());
    const std::vector<std::string>& lines = job->pages[0].lines;
    ASSERT_GE(lines.size(), 2u);
    // Printed cells are separated by tabs, so the text before the first tab is the first cell.
    // With no tab, substr takes the whole line.
    EXPECT_EQ(lines[0].substr(0, lines[0].find('\t')), "管理费用多栏明细账");
    EXPECT_EQ(lines[1].substr(0, lines[1].find('\t')), "核算年度：" + std::to_string(thisYear()) + "年");
    // The tab in the searched text makes sure the unit starts a cell of its own and is not run
    // together with the year.
    EXPECT_NE(lines[1].find("\t核算单位：本店"), std::string::npos) << lines[1];
}

}  // namespace
}  // namespace accountingtest
