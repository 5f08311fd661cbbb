// The payroll statistics window, driven by its toolbar and lists over saved sheets.
#include <gtest/gtest.h>

#include "../core/pay_data_fixture.h"
#include "payroll/payroll_windows.h"
#include "payroll/ui/payroll_stats_window.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/print_sink.h"
#include "runtime/ui/test_mode.h"
#include "support/ui_drive.h"

namespace paytest {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Drives the statistics window over one set with two stored months and compares its grid as plain
// texts. The fixture stores the roster, the set and the sheets; a test then makes the window, sets
// the period and chooses a set or an employee before it runs a toolbar button. Button 0 totals by
// set, button 1 shows one set month by month, button 2 one employee month by month, and button 4
// prints the statistic on show.
Rows gridRows(const rt::Grid& g) {
    Rows rows;
    for (int r = 0; r < g.rowCount(); ++r) {
        std::vector<std::string> cells;
        for (int c = 0; c < g.colCount(); ++c) cells.push_back(g.text(r, c));
        rows.push_back(cells);
    }
    return rows;
}

class PayrollStatsWindowTest : public PayDataFixture {
protected:
    // December's sheet has three employees and January's only 甲 and 乙, which leaves 丙 on the
    // roster but missing from one month. Each stored body ends with its totals row, such as 1000 +
    // 2000 + 3000 = 6000, and the statistics must not count that row as a further employee.
    void SetUp() override {
        PayDataFixture::SetUp();
        roster({"甲", "乙", "丙"});
        addSet({"门店", {"甲", "乙", "丙"}, {"底薪"}, {"社保"}, {"101", "102", "103"}, "管理费用", "工资"});
        addSheet({"门店", "2024", "12", "1000!100!900&2000!200!1800&3000!300!2700&6000!600!5400", "甲!乙!丙&底薪!社保", "1",
                  "6000", "600"});
        addSheet({"门店", "2025", "1", "1500!150!1350&2500!250!2250&4000!400!3600", "甲!乙&底薪!社保", "1", "4000", "400"});
    }
    void period(rt::DateTime from, rt::DateTime to) {
        w->startBox().setValue(from);
        w->endBox().setValue(to);
    }
    void runTool(int index) { ASSERT_TRUE(w->toolBar().click(index)); }
    std::unique_ptr<payroll::PayrollStatsWindow> w;
};

TEST_F(PayrollStatsWindowTest, AnUnreadableRosterShowsTheTableErrorOnce) {
    session.closeAll();
    put("rsk/hmc.edb", "not a table");
    // The script has to exist before the window, because the roster is read, and its error shown,
    // while the window is being constructed.
    rt::DialogScript script;
    w = std::make_unique<payroll::PayrollStatsWindow>(ctx, std::vector<std::string>{"门店"}, nullptr);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].icon, rt::kIconError);
    EXPECT_FALSE(script.shown()[0].text.empty());
}

TEST_F(PayrollStatsWindowTest, ListsTheSetsHandedOverAndTheWholeRoster) {
    w = std::make_unique<payroll::PayrollStatsWindow>(ctx, std::vector<std::string>{"门店", "后勤"}, nullptr);
    EXPECT_EQ(w->setBox().items(), (std::vector<std::string>{"门店", "后勤"}));
    EXPECT_EQ(w->employeeBox().items(), (std::vector<std::string>{"甲", "乙", "丙"}));
    EXPECT_EQ(w->caption(), "工资统计");
}

TEST_F(PayrollStatsWindowTest, ThreeStatisticsFillTheGridWithTheirTotalsRow) {
    w = std::make_unique<payroll::PayrollStatsWindow>(ctx, std::vector<std::string>{"门店"}, nullptr);
    // The period crosses the turn of the year, so the rows must be ordered by year before month,
    // with 2024年12月 ahead of 2025年1月.
    period(day(2024, 12, 1), day(2025, 1, 31));
    {
        rt::DialogScript script;
        runTool(1);  // 单帐套累计 without a set
        runTool(2);  // 单人累计 without an employee
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"请选择统计帐套", "请选择一个职工姓名"}));
    }
    w->setBox().setCurrent(0);
    runTool(1);
    EXPECT_EQ(gridRows(w->grid()), (Rows{{"月份", "应发项目", "应扣项目", "合计"},
                                         {"月份", "底薪", "社保", "合计"},
                                         {"2024年12月", "6000.00", "600.00", "5400.00"},
                                         {"2025年1月", "4000.00", "400.00", "3600.00"},
                                         {"累计", "10000.00", "1000.00", "9000.00"}}));
    EXPECT_EQ(w->printTitle(), "2024年12月1日-2025年1月31日门店统计表");

    w->employeeBox().setCurrent(2);  // 丙 is not on January's sheet
    runTool(2);
    EXPECT_EQ(gridRows(w->grid()).back(), (std::vector<std::string>{"累计", "3000.00", "300.00", "2700.00"}));
    // Row 3 is January, after two heading rows and December. A month whose sheet lacks the
    // employee stays in the grid as zeros.
    EXPECT_EQ(gridRows(w->grid())[3], (std::vector<std::string>{"2025年1月", "0.00", "0.00", "0.00"}));

    runTool(0);
    EXPECT_EQ(gridRows(w->grid()), (Rows{{"帐套名称", "应发工资", "应扣工资", "合计"},
                                         {"门店", "10000.00", "1000.00", "9000.00"},
                                         {"累计", "10000.00", "1000.00", "9000.00"}}));

    // The sink is shared between tests, so earlier jobs would spoil the count of one; it is
    // emptied again at the end for the same reason.
    rt::printSinkForTests().clear();
    runTool(4);
    ASSERT_EQ(rt::printSinkForTests().jobs().size(), 1u);
    // The title follows the statistic run last, here button 0, and so no longer names 门店.
    EXPECT_EQ(rt::printSinkForTests().lastJob()->pages.front().title, "2024年12月1日-2025年1月31日工资累计表");
    rt::printSinkForTests().clear();
}

TEST_F(PayrollStatsWindowTest, EditHandsTheListToTheFilterAndClearEmptiesIt) {
    std::vector<std::string> seen;
    // The lambda takes the place of the employee filter. It receives the lists by reference, and
    // what it leaves in them becomes the window's employee list; names and codes are replaced
    // together so that 乙 keeps the code 102.
    w = std::make_unique<payroll::PayrollStatsWindow>(
        ctx, std::vector<std::string>{"门店"},
        [&](QWidget*, std::vector<std::string>& names, std::vector<std::string>& codes) {
            seen = names;
            names = {"乙"};
            codes = {"102"};
        });
    drive::click(w.get(), "按钮4");
    EXPECT_EQ(seen, (std::vector<std::string>{"甲", "乙", "丙"}));
    EXPECT_EQ(w->employeeBox().items(), (std::vector<std::string>{"乙"}));
    drive::click(w.get(), "按钮2");
    EXPECT_TRUE(w->employeeBox().items().empty());
    // With a set chosen, the missing employee is the only thing left for the window to ask for.
    w->setBox().setCurrent(0);
    rt::DialogScript script;
    runTool(2);
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"请选择一个职工姓名"}));
}

}  // namespace
}  // namespace paytest
