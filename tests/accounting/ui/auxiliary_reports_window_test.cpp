// The auxiliary reports window, driven as a user would.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QPushButton>

#include "../core/accounting_fixture.h"
#include "accounting/statements/ui/auxiliary_reports_window.h"
#include "common/core/table_store.h"
#include "runtime/data/ini_file.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/print_sink.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "support/table_fixture.h"

namespace accountingtest {
namespace {

using namespace accounting;

// Each test gets a window built over fresh books: two accounts with one detail each, of which only
// 应收账款 has figures. The window is created after the rows are added, and its fields and buttons are
// then reached by object name, so renaming a widget breaks these tests.
class AuxiliaryReportsWindowTest : public AccountingFixture {
protected:
    void SetUp() override {
        AccountingFixture::SetUp();
        addDetail("应收账款", "甲店");
        // 乙厂 gets neither a balance nor a voucher, which makes 应付账款 the account that adds no row
        // to a summary.
        addDetail("应付账款", "乙厂", kCreditSide);
        // The 80 carried from December 2024 is the start for 2025. With the April debit of 20 and
        // the May credit of 30 the balance to May is 80 + 20 - 30 = 70.
        add(DetailBalanceRow{2024, 12, "应收账款", "甲店", 80, 0, 80, kDebitSide, 0});
        for (const auto& [month, debit, credit] : std::vector<std::tuple<int, double, double>>{{4, 20, 0}, {5, 0, 30}}) {
            VoucherLine l;
            l.year = 2025;
            l.month = month;
            l.posted = "应收账款";
            l.detail = "甲店";
            l.debit = debit;
            l.credit = credit;
            l.direction = kDebitSide;
            add(l);
        }
        window_ = std::make_unique<AuxiliaryReportsWindow>(ctx_);
        rt::find<QLineEdit>(window_.get(), "往来年")->setText("2025");
        rt::find<QLineEdit>(window_.get(), "往来月")->setText("5");
    }
    void TearDown() override {
        // The window was built from the fixture's ctx_, so it goes before the base class tears
        // that down; left to the member's destructor it would outlive TearDown.
        window_.reset();
        AccountingFixture::TearDown();
    }
    void click(const char* name) { rt::find<QPushButton>(window_.get(), name)->click(); }
    // The pointer belongs to the current window and dangles once window_ is reset.
    rt::Grid* grid(const char* name) { return rt::find<rt::Grid>(window_.get(), name); }
    // The title row stands above the header, among the sheet's first rows.
    bool sheetHolds(const std::string& text) {
        const rt::ReportSheet& sheet = window_->partnerReport();
        for (int r = 0; r < std::min(6, sheet.rowCount()); ++r)
            for (int c = 0; c < sheet.colCount(); ++c)
                if (sheet.text(r, c) == text) return true;
        return false;
    }
    std::unique_ptr<AuxiliaryReportsWindow> window_;
};

TEST_F(AuxiliaryReportsWindowTest, PartnerBalanceCountsTheYearToTheMonth) {
    auto* all = rt::find<rt::ListBox>(window_.get(), "导航列表框1");
    ASSERT_EQ(all->items(), (std::vector<std::string>{"应付账款", "应收账款"}));
    // Index 1 is 应收账款 in the order asserted above. Emitting the signal runs the handler without
    // changing the list's current row.
    emit all->chosen(1);
    rt::Grid* g = grid("往来汇总表");
    // Three rows are the header, 甲店 and the total.
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->text(1, 1), "甲店");
    EXPECT_EQ(g->text(1, 2), "70");
    EXPECT_EQ(g->text(2, 1), "合计");
    EXPECT_EQ(rt::find<QLabel>(window_.get(), "标签33")->text().toStdString(), "2025年5月应收账款明细报表");
}

TEST_F(AuxiliaryReportsWindowTest, PartnerPagePrintsUnderItsSectionsTitle) {
    emit rt::find<rt::ListBox>(window_.get(), "导航列表框1")->chosen(1);
    // The sink is shared, so it is emptied first for the count of one job to mean this print
    // alone.
    rt::printSinkForTests().clear();
    window_->printPartnerSummary();
    ASSERT_EQ(rt::printSinkForTests().jobs().size(), 1u);
    EXPECT_TRUE(sheetHolds("往来汇总"));
    // A title saved in the page's settings takes the fixed one's place.
    ASSERT_TRUE(rt::IniFile::write(ctx_.unitFile("dycc.ini"), "往来汇总", "标题", "往来对账"));
    // The same window prints again, so a title saved while it is open has to take effect without
    // reopening it.
    window_->printPartnerSummary();
    EXPECT_TRUE(sheetHolds("往来对账"));
}

TEST_F(AuxiliaryReportsWindowTest, SeriesListsRefuseAMoveWithNothingChosen) {
    rt::DialogScript script;
    click("按钮6");
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{kPickToRemove});
    auto* all = rt::find<rt::ListBox>(window_.get(), "导航列表框1");
    all->setCurrent(0);
    click("按钮4");
    // No row is chosen again here, so the first move must leave the remaining account current. The
    // third click finds the list empty and gets the message.
    click("按钮4");
    EXPECT_TRUE(all->items().empty());
    click("按钮4");
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{kPickToRemove, kPickToAdd}));
    click("按钮31");
    // The series runs in order; an account without balances adds no row.
    ASSERT_EQ(grid("往来汇总表")->rowCount(), 3);
    EXPECT_EQ(grid("往来汇总表")->text(1, 0), "应收账款");
    EXPECT_EQ(grid("往来汇总表")->text(2, 1), "合计");
}

// The trial balances and the partner balances read the same books: a damaged balance table stops
// both with the file named, and is left as it is.
TEST_F(AuxiliaryReportsWindowTest, TrialAndPartnerBalancesNameADamagedBalanceTable) {
    // With this row both balance tables hold a record before either is damaged.
    add(AccountBalanceRow{2024, 12, "应收账款", 80, 0, 80, kDebitSide, 0});
    window_.reset();
    for (const common::TableDef* table : {&accountBalanceTable(), &detailBalanceTable()})
        for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
            SCOPED_TRACE(table->file + " " + testsupport::tableDamageName(damage));
            const std::string file = path(*table);
            const testsupport::DamagedTableFile damaged(file, damage, kPassword);
            // The window is rebuilt after the damage, so nothing read from the sound table can
            // hide it.
            window_ = std::make_unique<AuxiliaryReportsWindow>(ctx_);
            rt::find<QLineEdit>(window_.get(), "往来年")->setText("2025");
            rt::find<QLineEdit>(window_.get(), "往来月")->setText("5");
            rt::DialogScript script;
            click("当月合计钮");
            EXPECT_EQ(grid("平衡表")->rowCount(), 1);
            emit rt::find<rt::ListBox>(window_.get(), "导航列表框1")->chosen(1);
            EXPECT_EQ(grid("往来汇总表")->rowCount(), 1);
            const std::string message = common::damagedTableMessage(file);
            // One message comes from the trial balance and one from the partner list, whichever of
            // the two tables is damaged, so both reports must read both tables.
            EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{message, message}));
            // Closing the window first lets the check below cover whatever closing does to the
            // file.
            window_.reset();
            EXPECT_TRUE(damaged.untouched());
        }
}

TEST_F(AuxiliaryReportsWindowTest, TrialBalanceColumnsFollowTheGridWidth) {
    rt::Grid* g = grid("平衡表");
    g->resize(777, 300);
    QResizeEvent e(window_->size(), window_->size());
    // sendEvent returns only after the window has handled the event, so the widths can be read at
    // once. The grid must already be 777 wide by then.
    QCoreApplication::sendEvent(window_.get(), &e);
    // The widths match 16, 10 and 4 percent of 777 rounded down: 124.32 gives 124, 77.7 gives 77
    // and 31.08 gives 31. The narrow fifth column parts two halves of four.
    const std::vector<int> want = {124, 77, 77, 77, 31, 124, 77, 77, 77};
    for (int c = 0; c < 9; ++c) EXPECT_EQ(g->columnWidth(c), want[c]) << c;
    click("当月合计钮");
    EXPECT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->text(1, 0), "累计：");
    EXPECT_EQ(g->text(1, 5), "累计：");
}

}  // namespace
}  // namespace accountingtest
