// The year-end carry forward window, driven as a user would.

#include <gtest/gtest.h>

#include <QDate>
#include <QLineEdit>
#include <QPushButton>

#include "../core/accounting_fixture.h"
#include "accounting/ledgers/core/year_end_carry.h"
#include "accounting/ledgers/ui/year_end_carry_window.h"
#include "common/core/table_store.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "support/table_fixture.h"

namespace accountingtest {
namespace {

using namespace accounting;

// Drives the window through its own boxes and button, then checks the dialogs shown and the rows
// or files left behind. Each test starts from one December 2024 cash balance and one February 2025
// voucher line, with the window built on the fixture's context after both are stored. A test types
// a year and month, puts a DialogScript in scope, clicks, and compares the script's recorded texts
// in full, so an extra or missing dialog fails it.
class YearEndCarryWindowTest : public AccountingFixture {
protected:
    void SetUp() override {
        AccountingFixture::SetUp();
        add(AccountBalanceRow{2024, 12, "现金", 1000, 400, 600, kDebitSide, 0});
        VoucherLine l;
        l.year = 2025;
        l.month = 2;
        l.firstLevel = l.posted = "现金";
        l.debit = 200;
        l.direction = kDebitSide;
        add(l);
        window_ = std::make_unique<YearEndCarryWindow>(ctx_);
    }
    void TearDown() override {
        // The window is built from ctx_, so it is destroyed before the base fixture is torn down.
        window_.reset();
        AccountingFixture::TearDown();
    }
    void type(const char* box, const char* text) { rt::find<QLineEdit>(window_.get(), box)->setText(text); }
    void start() { rt::find<QPushButton>(window_.get(), "按钮2")->click(); }

    std::unique_ptr<YearEndCarryWindow> window_;
};

TEST_F(YearEndCarryWindowTest, StartsOnTodayAndAsksBeforeReplacingAPeriod) {
    const QDate today = QDate::currentDate();
    EXPECT_EQ(rt::find<QLineEdit>(window_.get(), "编辑框1")->text(), QString::number(today.year()));
    EXPECT_EQ(rt::find<QLineEdit>(window_.get(), "编辑框2")->text(), QString::number(today.month()));

    type("编辑框1", "2025");
    type("编辑框2", "3");
    {
        // The script has to exist before the click, since it answers and records the dialogs; a
        // fresh one per block keeps each run's texts apart.
        rt::DialogScript script;
        start();
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{kCarryDone});
    }
    // The seeded December 2024 row plus one carried row for March 2025 make 2.
    EXPECT_EQ(all<AccountBalanceRow>().size(), 2u);
    {
        rt::DialogScript script;
        script.answerMessage(rt::kNo, kCarryOverwriteQuestion);
        start();
        // Answering no ends the run at the question: no completion message follows.
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{kCarryOverwriteQuestion});
    }
    {
        rt::DialogScript script;
        script.answerMessage(rt::kYes, kCarryOverwriteQuestion);
        start();
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{kCarryOverwriteQuestion, kCarryDone}));
    }
    // Still 2 after the yes: the March row was replaced, where a plain append would have made 3.
    EXPECT_EQ(all<AccountBalanceRow>().size(), 2u);
}

// A balance table that is there but cannot be read is named, and the carry writes nothing: not
// the table, nor the copies it takes first.
TEST_F(YearEndCarryWindowTest, NamesADamagedBalanceTableAndWritesNothing) {
    add(DetailBalanceRow{2024, 12, "应收账款", "甲店", 80, 0, 80, kDebitSide, 0});
    for (const common::TableDef* table : {&accountBalanceTable(), &detailBalanceTable()})
        for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
            SCOPED_TRACE(table->file + " " + testsupport::tableDamageName(damage));
            window_.reset();
            const std::string file = path(*table);
            // Tables are told apart by address, so whichever one is damaged, the healthy one is
            // watched for writes.
            const std::string other = path(table == &accountBalanceTable() ? detailBalanceTable() : accountBalanceTable());
            // A table's first reading makes and counts its keys: that reading is not the carry's.
            { const rt::TableReading keyed(other, kPassword); }
            const std::string otherBefore = testsupport::fileBytes(other);
            const testsupport::DamagedTableFile damaged(file, damage, kPassword);
            // The window is created only once the damage is in place, so nothing it does can
            // precede it.
            window_ = std::make_unique<YearEndCarryWindow>(ctx_);
            type("编辑框1", "2025");
            type("编辑框2", "12");
            rt::DialogScript script;
            start();
            EXPECT_EQ(script.shownTexts(), std::vector<std::string>{common::damagedTableMessage(file)});
            window_.reset();
            EXPECT_TRUE(damaged.untouched());
            EXPECT_EQ(testsupport::fileBytes(other), otherBefore);
            // A missing bak folder shows that the refusal came before any copy was taken.
            EXPECT_FALSE(rt::exists(folder() + "\\bak"));
        }
}

TEST_F(YearEndCarryWindowTest, RefusesAMonthOutsideTheYear) {
    type("编辑框1", "2025");
    type("编辑框2", "13");
    rt::DialogScript script;
    start();
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{kCarryPeriodMissing});
    // Only the seeded row remains, so month 13 added nothing.
    EXPECT_EQ(all<AccountBalanceRow>().size(), 1u);
}

}  // namespace
}  // namespace accountingtest
