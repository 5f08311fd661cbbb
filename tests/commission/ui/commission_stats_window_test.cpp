// The commission statistics windows, driven by their controls over kept sales lines.
#include <gtest/gtest.h>

#include <algorithm>

#include <QPushButton>
#include <QRadioButton>

#include "../core/kept_sales_fixture.h"
#include "grid_rows.h"
#include "commission/commission_windows.h"
#include "commission/ui/commission_stats_window.h"
#include "common/ui/busy_window.h"
#include "common/core/commission_scheme.h"
#include "common/core/table_store.h"
#include "runtime/data/data_cipher.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/print_sink.h"
#include "runtime/ui/timer.h"
#include "support/table_fixture.h"
#include "support/ui_drive.h"

namespace commissiontest {
namespace {

void chooseEntry(rt::ComboBox& box, int index) {
    box.setCurrent(index);
    emit box.activated(index);
}

// The lines of the first page the window's 打印 records; none when it recorded no page.
std::vector<std::string> printedLines(commission::CommissionStatsWindow& w) {
    rt::printSinkForTests().clear();
    EXPECT_TRUE(w.print());
    const rt::RecordedJob* job = rt::printSinkForTests().lastJob();
    if (!job || job->pages.empty()) {
        ADD_FAILURE() << "no page printed";
        return {};
    }
    return job->pages[0].lines;
}

class CommissionStatsWindows : public KeptSalesFixture {
protected:
    void SetUp() override {
        KeptSalesFixture::SetUp();
        ctx.dbPieceKey = "commission-test-key";
        ctx.dbKeyPieces = {"", common::bytesToHex(rt::DataCipher::encrypt(kPassword, ctx.dbPieceKey))};
        roster({"A", "B", "C"});
        make(commission::commissionPersonTable());
        make(commission::salesTierTable());
        ASSERT_TRUE(commission::saveSalesTiers(session, "tck", kPassword, {{0, 2000, 0.02}, {2000, 8000, 0.03}}).ok);
        const rt::DateTime today = rt::today();
        lines({{today, "LS001", "甲", "衬衫", "A", 1500, 15}, {today, "LS002", "乙", "袜子", "B", 2500, 25}});
    }
    void TearDown() override {
        for (int id : hooks) rt::removeModalHook(id);
        commission::restoreCommissionStatisticsWindows();
        KeptSalesFixture::TearDown();
    }
    std::vector<int> hooks;
};

TEST_F(CommissionStatsWindows, SalesTotalByPersonPaysTheTiersAndAnEmptiedTierGridPaysNothing) {
    {
        commission::SalesTotalCommissionStatsWindow w(ctx);
        // No commission person is kept: the whole roster follows "所有提成人".
        EXPECT_EQ(w.personBox().items(), (std::vector<std::string>{"所有提成人", "A", "B", "C"}));
        EXPECT_EQ(w.methodBox().items(), (std::vector<std::string>{"按商品汇总", "按客户汇总", "按提成人汇总"}));
        {
            rt::DialogScript script;
            drive::click(&w, "统计");
            EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"请选择一种统计方法！"}));
            // Nothing to print before a run has filled the grid.
            EXPECT_FALSE(w.print());
            ASSERT_EQ(script.shown().size(), 2u);
            EXPECT_EQ(script.shown()[1].text, "当前没有可打印的内容。");
            EXPECT_EQ(script.shown()[1].title, "温馨提示");
        }
        chooseEntry(w.methodBox(), 2);
        EXPECT_FALSE(w.personBox().isEnabled());
        drive::click(&w, "统计");
        EXPECT_EQ(gridRows(w.grid(), 0), (Rows{{"姓名", "销售总额", "提成总额"},
                                               {"A", "1500", "30"},
                                               {"B", "2500", "75"},
                                               {"累计", "4000", "105"}}));
        EXPECT_EQ(w.reportTitle(), "提成汇总表");

        // Goods of every person: a person row merged across the grid (each cell of a merge reads
        // as its first) before each block.
        chooseEntry(w.methodBox(), 0);
        EXPECT_TRUE(w.personBox().isEnabled());
        {
            rt::DialogScript script;
            drive::click(&w, "统计");
            EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"请选择提成人！"}));
        }
        chooseEntry(w.personBox(), 0);
        drive::click(&w, "统计");
        EXPECT_EQ(gridRows(w.grid(), 1), (Rows{{"A", "A", "A"},
                                               {"衬衫", "1500", "15"},
                                               {"累计", "1500", "30"},
                                               {"B", "B", "B"},
                                               {"袜子", "2500", "25"},
                                               {"累计", "2500", "75"}}));
        // Printed, a person's row is one cell with the name once.
        const std::vector<std::string> lines = printedLines(w);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "A\t\t"), 1) << rt::printSinkForTests().dump();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "B\t\t"), 1);
    }
    ASSERT_TRUE(commission::saveSalesTiers(session, "tck", kPassword, {}).ok);
    commission::SalesTotalCommissionStatsWindow next(ctx);
    EXPECT_TRUE(next.tiers().empty());
    chooseEntry(next.methodBox(), 2);
    drive::click(&next, "统计");
    EXPECT_EQ(gridRows(next.grid(), 1), (Rows{{"A", "1500", "0"}, {"B", "2500", "0"}, {"累计", "4000", "0"}}));
}

// A tiers table that is there but cannot be read is no emptied tier grid: the run stops with the
// file named instead of paying no commission.
TEST_F(CommissionStatsWindows, SalesTotalRefusesADamagedTiersTableNamingIt) {
    const std::string file = commission::salesTierTable().pathIn("tck");
    for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
        SCOPED_TRACE(testsupport::tableDamageName(damage));
        session.closeAll();
        const testsupport::DamagedTableFile damaged(file, damage, kPassword);
        commission::SalesTotalCommissionStatsWindow w(ctx);
        chooseEntry(w.methodBox(), 2);
        rt::DialogScript script;
        drive::click(&w, "统计");
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{common::damagedTableMessage(file)});
        EXPECT_EQ(w.grid().rowCount(), 1);
        EXPECT_TRUE(damaged.untouched());
    }
}

TEST_F(CommissionStatsWindows, RegionGoodsSummaryByPersonGivesThreeRowsEachAndAGoodsSummaryNeedsAPerson) {
    commission::RegionGoodsCommissionStatsWindow w(ctx);
    EXPECT_EQ(w.personBox().items(), (std::vector<std::string>{"所有提成人", "A", "B", "C"}));
    EXPECT_TRUE(w.methodBox().items().empty());
    {
        rt::DialogScript script;
        drive::click(&w, "统计");
        EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"请选择一个统计方式！"}));
    }
    drive::click(&w.summaryRadio());
    EXPECT_EQ(w.methodBox().items(), (std::vector<std::string>{"按商品汇总", "按单位汇总", "按提成人汇总"}));
    chooseEntry(w.methodBox(), 2);
    drive::click(&w, "统计");
    EXPECT_EQ(gridRows(w.grid(), 1), (Rows{{"A", "A", "A"},
                                           {"", "1500", "15"},
                                           {"累计", "1500", "15"},
                                           {"B", "B", "B"},
                                           {"", "2500", "25"},
                                           {"累计", "2500", "25"}}));

    chooseEntry(w.methodBox(), 0);
    {
        rt::DialogScript script;
        drive::click(&w, "统计");
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, "请选择提成人！");
        EXPECT_EQ(script.shown()[0].title, "提示");
        EXPECT_EQ(script.shown()[0].icon, 32);
    }
    // A typed name is that person alone, compared exactly.
    w.personBox().setText("B");
    drive::click(&w, "统计");
    EXPECT_EQ(gridRows(w.grid(), 0), (Rows{{"商品名称", "销售总额", "提成总额"}, {"袜子", "2500", "25"}, {"累计", "2500", "25"}}));
    EXPECT_EQ(w.reportTitle(), "B提成汇总表");

    // The detail by bill has its two header rows.
    drive::click(&w.detailRadio());
    chooseEntry(w.methodBox(), 0);
    drive::click(&w, "统计");
    EXPECT_EQ(w.grid().fixedRows(), 2);
    EXPECT_EQ(w.grid().text(1, 3), "现收");

    // Printed, each merge is one cell: the header over the three payment columns and the
    // headers over both header rows show once.
    const std::vector<std::string> lines = printedLines(w);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "单据编号\t销售单位\t销售金额\t收款情况\t\t\t提成金额"), lines.end())
        << rt::printSinkForTests().dump();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "\t\t\t现收\t挂账\t赠送\t"), lines.end());
}

TEST_F(CommissionStatsWindows, TheStatisticsSlotsOpenTheWindowsOfTheScheme) {
    std::vector<std::string> opened;
    for (const char* name : {"SalesTotalCommissionStatsWindow", "RegionGoodsCommissionStatsWindow"})
        hooks.push_back(rt::onModalShown(name, [&opened, name](QWidget* w) {
            opened.push_back(name);
            w->close();
        }));
    ASSERT_TRUE(common::writeCommissionScheme("tck", "1"));
    commission::openCommissionStatistics(ctx, commission::CommissionStatistics::Commission);
    ASSERT_TRUE(common::writeCommissionScheme("tck", "2"));
    commission::openCommissionStatistics(ctx, commission::CommissionStatistics::Commission);
    EXPECT_EQ(opened, (std::vector<std::string>{"SalesTotalCommissionStatsWindow", "RegionGoodsCommissionStatsWindow"}));
}

// Both commission statistics show the statistics busy window over themselves while a run
// computes, and ignore a run started while their 时钟1 says one is under way.
TEST_F(CommissionStatsWindows, ARunShowsTheBusyWindowAndARunDuringAnotherDoesNothing) {
    commission::SalesTotalCommissionStatsWindow total(ctx);
    commission::RegionGoodsCommissionStatsWindow region(ctx);
    for (commission::CommissionStatsWindow* w : {static_cast<commission::CommissionStatsWindow*>(&total),
                                                 static_cast<commission::CommissionStatsWindow*>(&region)}) {
        SCOPED_TRACE(w->objectName().toStdString());
        rt::DialogScript script;  // whatever the run has to say is not what this case is about
        choose(w->methodBox(), 0);
        drive::click(w, "统计");
        // The run raised the strip over the window, and the strip went as the run ended.
        auto* raised = w->findChild<common::BusyWindow*>();
        ASSERT_NE(raised, nullptr);
        EXPECT_FALSE(raised->isVisible());
        EXPECT_EQ(w->busyMarker().period(), 0);
        EXPECT_EQ(common::openBusyWindow(common::BusyModule::Statistics), nullptr);

        w->busyMarker().setPeriod(500);
        const std::size_t shownBefore = script.shown().size();
        drive::click(w, "统计");
        EXPECT_EQ(common::openBusyWindow(common::BusyModule::Statistics), nullptr);
        EXPECT_EQ(script.shown().size(), shownBefore);
        w->busyMarker().setPeriod(0);
    }
}

}  // namespace
}  // namespace commissiontest
