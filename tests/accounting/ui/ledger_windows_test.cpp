// The first-level ledger and the account summary windows, driven as a user would.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "../core/accounting_fixture.h"
#include "accounting/accounting_windows.h"
#include "accounting/ledgers/ui/account_summary_window.h"
#include "accounting/ledgers/ui/first_level_ledger_window.h"
#include "common/core/table_store.h"
#include "runtime/data/ini_file.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/print_sink.h"
#include "support/table_fixture.h"
#include "support/ui_drive.h"

namespace accountingtest {
namespace {

using namespace accounting;

// Tests two windows on vouchers of one fixed year, which lets expected texts and totals be written
// out literally. Each test stores its accounts and lines, opens a window, types the year and month
// or the voucher range, and triggers the build with a key, a click or a direct call. Results are
// read back from the grid, the labels, the message script and the shared print sink. The year has
// to be set before a month or account is chosen, because the choice works from whatever year the
// box holds.
constexpr int kYear = 2025;

// Fills firstLevel and leaves posted and detail alone, which is enough for the two windows tested
// here.
VoucherLine line(int year, int month, int number, const std::string& account, double debit, double credit) {
    VoucherLine l;
    l.year = year;
    l.month = month;
    l.day = 3;
    l.number = number;
    l.firstLevel = account;
    l.summary = "付款";
    l.debit = debit;
    l.credit = credit;
    return l;
}

class LedgerWindowsTest : public AccountingFixture {
protected:
    void TearDown() override {
        ledger_.reset();
        summary_.reset();
        AccountingFixture::TearDown();
    }
    // A missing control is reported by name but null is still returned, since ASSERT cannot be
    // used in a function with a return value.
    template <class T = QWidget>
    T* find(QWidget* window, const char* name) {
        T* w = rt::find<T>(window, name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // setText raises textChanged but not textEdited, so only handlers that listen to the former
    // react as they would to real typing.
    void type(QWidget* window, const char* name, const std::string& text) {
        find<QLineEdit>(window, name)->setText(QString::fromStdString(text));
    }
    std::string text(QWidget* window, const char* name) { return find<QLineEdit>(window, name)->text().toStdString(); }

    std::unique_ptr<FirstLevelLedgerWindow> ledger_;
    std::unique_ptr<AccountSummaryWindow> summary_;
};

TEST_F(LedgerWindowsTest, FirstLevelLedgerAsksForTheYearThenBuildsTheCreditSide) {
    addAccount("应付账款", kCreditSide, "yfzk");
    AccountBalanceRow open;
    open.year = kYear - 1;
    open.month = 12;
    open.firstLevel = "应付账款";
    // On the credit side the opening is credit less debit: 340 - 40 = 300.
    open.debit = 40;
    open.credit = 340;
    open.direction = kCreditSide;
    add(open);
    add(line(kYear, 1, 1, "应付账款", 120, 0));
    add(line(kYear, 2, 1, "应付账款", 0, 20));
    // Voucher 2 of March is stored before voucher 1 to check that the ledger sorts by number.
    add(line(kYear, 3, 2, "应付账款", 0, 1250));
    add(line(kYear, 3, 1, "应付账款", 50, 0));
    // Written before the window is built, because the window applies the flags as it opens. The
    // second flag is 0 and hides grid column 1.
    ASSERT_TRUE(rt::IniFile::write(ctx_.unitFile("dycc.ini"), "一级科目账", "打印字段", "1,0,1,1,1,1,1"));

    ledger_ = std::make_unique<FirstLevelLedgerWindow>(ctx_);
    QWidget* w = ledger_.get();
    auto* grid = find<rt::Grid>(w, "总账高级表");
    auto* list = find<rt::ListBox>(w, "名称列表");
    EXPECT_EQ(grid->columnWidth(1), 0);
    type(w, "编辑框5", std::to_string(kYear));
    type(w, "编辑框6", "3");
    list->setCurrent(0);
    {
        rt::DialogScript script;
        // The script matches on the start of the question; the full text with the year is checked
        // after the key press.
        script.answerMessage(rt::kYes, "是否改变当前会计年度为");
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"是否改变当前会计年度为" + std::to_string(kYear)});
    }
    EXPECT_EQ(grid->rowCount(), 1);  // no ledger from the old year's lines
    EXPECT_EQ(ledger_->books().year, kYear);
    // The first Enter only changed the year and emptied the grid. The account has to be selected
    // and entered again to build its ledger.
    list->setCurrent(0);
    QTest::keyClick(list, Qt::Key_Return);
    // These three boxes carry January and February into March: debit 120, credit 20, balance 300 -
    // 120 + 20 = 200.
    EXPECT_EQ(text(w, "编辑框22"), "120");
    EXPECT_EQ(text(w, "编辑框33"), "20");
    EXPECT_EQ(text(w, "编辑框44"), "200");
    // A heading, the opening, two March lines, the month total and the year total.
    ASSERT_EQ(grid->rowCount(), 6);
    EXPECT_EQ(grid->text(1, 3), "上年结转");
    EXPECT_EQ(grid->text(1, 6), "300");
    EXPECT_EQ(grid->text(2, 2), "1");
    EXPECT_EQ(grid->text(4, 3), "本月合计");
    EXPECT_EQ(grid->text(4, 4), "50.00");
    EXPECT_EQ(grid->text(4, 5), "1,250.00");
    // March adds 1250 and takes off 50, so 200 becomes 1400. The year row agrees: 300 + 1270 - 170
    // = 1400.
    EXPECT_EQ(grid->text(4, 6), "1,400.00");
    EXPECT_EQ(grid->text(5, 4), "170.00");
    EXPECT_EQ(grid->text(5, 5), "1,270.00");
    EXPECT_EQ(grid->text(5, 6), "1,400.00");
    EXPECT_EQ(find<QLabel>(w, "总账标题")->text().toStdString(), "应付账款明细账");

    // Resizing lays the columns out again, and a column switched off in the settings must not get
    // a width back from that.
    ledger_->resize(1100, 700);
    QApplication::processEvents();
    EXPECT_EQ(grid->columnWidth(1), 0);
    EXPECT_GT(grid->columnWidth(3), 0);
    rt::printSinkForTests().clear();
    ledger_->printFirstLevelLedger();
    ASSERT_EQ(rt::printSinkForTests().jobs().size(), 1u);
    const rt::ReportSheet& sheet = ledger_->report();
    // Report columns count from 1, so this is the hidden grid column 1.
    EXPECT_EQ(sheet.columnWidth(2), 0);  // 日 stays out of the print
    EXPECT_GT(sheet.columnWidth(4), 0);
}

TEST_F(LedgerWindowsTest, QuickInputListsOnlyTheExactShortcutStart) {
    // Only the first shortcut fits "yh". The others fail by case, by being shorter than the typed
    // text, and by having it in the middle.
    addAccount("银行存款", kDebitSide, "yhck");
    addAccount("大写", kDebitSide, "YHCK");
    addAccount("短", kDebitSide, "y");
    addAccount("中间", kDebitSide, "ayh");
    ledger_ = std::make_unique<FirstLevelLedgerWindow>(ctx_);
    auto* list = find<rt::ListBox>(ledger_.get(), "名称列表");
    EXPECT_EQ(list->count(), 4);
    ledger_->showAllAccounts();
    type(ledger_.get(), "编辑框4", "yh");
    EXPECT_EQ(list->items(), std::vector<std::string>{"银行存款"});
}

TEST_F(LedgerWindowsTest, PrintingAnEmptyLedgerStopsAtTheMessage) {
    ledger_ = std::make_unique<FirstLevelLedgerWindow>(ctx_);
    // Leaves only the heading row, which counts as nothing to print.
    find<rt::Grid>(ledger_.get(), "总账高级表")->setRowCount(1);
    rt::printSinkForTests().clear();
    rt::DialogScript script;
    ledger_->printFirstLevelLedger();
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"当前没有可打印的内容。"});
    EXPECT_TRUE(rt::printSinkForTests().jobs().empty());
}

// A voucher store that is there but cannot be read is named, both when the month's vouchers are
// counted and when they are gathered; it is no month without vouchers.
TEST_F(LedgerWindowsTest, AccountSummaryNamesADamagedVoucherStore) {
    for (int n : {1, 2}) add(line(kYear, 3, n, "A", 10, 0));
    for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
        SCOPED_TRACE(testsupport::tableDamageName(damage));
        // Opened and counted while the store is still whole, so the later drop from 2 to 0 comes
        // from the damage.
        summary_ = std::make_unique<AccountSummaryWindow>(ctx_);
        QWidget* w = summary_.get();
        type(w, "编辑框10", std::to_string(kYear));
        // Months are picked by position from 0, so 2 is March.
        summary_->pickMonth(2);
        ASSERT_EQ(summary_->monthVoucherCount(), 2);
        const testsupport::DamagedTableFile damaged(ctx_.voucherStorePath, damage, kPassword);
        const std::string message = common::damagedTableMessage(ctx_.voucherStorePath);
        type(w, "编辑框4", "1");
        // The range 1 to 2 lies within the count, so the click gets past the range checks and
        // reaches the damaged store.
        type(w, "编辑框5", "2");
        rt::DialogScript script;
        find<QPushButton>(w, "按钮1")->click();
        summary_->pickMonth(2);
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{message, message}));
        EXPECT_EQ(summary_->monthVoucherCount(), 0);
        // Only the four rows above the data remain, so nothing was gathered.
        EXPECT_EQ(find<rt::Grid>(w, "汇总表")->rowCount(), 4);
        summary_.reset();
        EXPECT_TRUE(damaged.untouched());
    }
}

TEST_F(LedgerWindowsTest, AccountSummaryCountsChecksTheRangeAndGathers) {
    // Numbers 3 to 6 are left unused on purpose. The count shown is the highest number, 7, and not
    // the three vouchers that exist.
    for (int n : {1, 2, 7}) add(line(kYear, 3, n, "A", 10, 0));
    add(line(kYear, 3, 2, "B", 0, 5));
    add(line(kYear, 3, 2, "C", 1, 0));
    summary_ = std::make_unique<AccountSummaryWindow>(ctx_);
    QWidget* w = summary_.get();
    type(w, "编辑框10", std::to_string(kYear));
    summary_->pickMonth(2);
    EXPECT_EQ(find<QLabel>(w, "标签2")->text().toStdString(), "2025年3月共有凭证7张");

    struct Case {
        const char *first, *last, *message;
        int flags;
    };
    // The cases are an end past 7, a start after the end, and an empty start. Each must stop at
    // its own single message.
    for (const Case& c : {Case{"3", "8", "凭证尾号超出范围，请修改", 0}, Case{"5", "2", "凭证号序列错误", 48},
                          Case{"", "2", "请选择凭证起始号码", 0}}) {
        SCOPED_TRACE(c.message);
        type(w, "编辑框4", c.first);
        type(w, "编辑框5", c.last);
        rt::DialogScript script;
        find<QPushButton>(w, "按钮1")->click();
        ASSERT_EQ(script.shownTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(script.shown()[0].icon, c.flags);
    }
    // Starting at 2 leaves out voucher 1, so A totals 10 + 10 = 20 from vouchers 2 and 7.
    type(w, "编辑框4", "2");
    type(w, "编辑框5", "7");
    find<QPushButton>(w, "按钮1")->click();
    auto* grid = find<rt::Grid>(w, "汇总表");
    std::vector<std::string> names;
    for (int r = 4; r < grid->rowCount(); ++r) names.push_back(grid->text(r, 0));
    // A (2), B, C, A (7): four lines of three accounts turn the rows left by one.
    EXPECT_EQ(names, (std::vector<std::string>{"B", "C", "A", "合计"}));
    EXPECT_EQ(grid->text(6, 1), "20.00");
    // The total row's credit is the 5 of B, the only credit in the range.
    EXPECT_EQ(grid->text(7, 2), "5.00");
    rt::printSinkForTests().clear();
    find<QPushButton>(w, "按钮2")->click();
    EXPECT_EQ(rt::printSinkForTests().jobs().size(), 1u);
    // The top row must still be hidden once printing is done.
    EXPECT_EQ(grid->rowHeight(0), 0);
}

TEST_F(LedgerWindowsTest, TheLauncherOpensTheSummaryAndTheFirstLevelLedger) {
    for (int type : {kAccountSummaryWindowType, kFirstLevelLedgerWindowType}) {
        rt::DialogScript script;  // a store without this month's vouchers says nothing
        ASSERT_TRUE(accounting::loadAccountingWindow(ctx_, type));
    }
    for (const char* title : {"科目汇总表", "一级科目明细账"}) {
        // The fixture holds no pointer to windows opened by the launcher, so they are found by
        // title and closed here to keep them out of later tests.
        QWidget* found = rt::findTopLevelByTitle(title);
        ASSERT_NE(found, nullptr) << title;
        found->close();
    }
    QApplication::processEvents();
}

}  // namespace
}  // namespace accountingtest
