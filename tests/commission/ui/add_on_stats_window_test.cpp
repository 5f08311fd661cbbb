// The business add-on statistics window, driven by its controls over kept sales of two years.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QPushButton>

#include "../core/kept_sales_fixture.h"
#include "grid_rows.h"
#include "commission/commission_windows.h"
#include "commission/ui/add_on_stats_window.h"
#include "common/ui/busy_window.h"
#include "common/core/commission_scheme.h"
#include "common/core/table_store.h"
#include "runtime/data/data_cipher.h"
#include "runtime/data/file_ops.h"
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

void choose(rt::ComboBox& box, int index) {
    box.setCurrent(index);
    emit box.chosen(index);
}

class AddOnStatsWindowTest : public KeptSalesFixture {
protected:
    void SetUp() override {
        KeptSalesFixture::SetUp();
        ctx.dbPieceKey = "commission-test-key";
        ctx.dbKeyPieces = {"", common::bytesToHex(rt::DataCipher::encrypt(kPassword, ctx.dbPieceKey))};
        make(commission::addOnRatioTable());
        make(commission::addOnLinkTable());
        ASSERT_TRUE(commission::saveTableRows(session, commission::addOnRatioTable().programPath(), kPassword,
                                              {{"固定比例", "", "", "0.8", "0.05"},
                                               {"分段比例1", "0", "500", "", "0.01"},
                                               {"分段比例2", "500", "2000", "", "0.025"},
                                               {"分段比例3", "2000", "100000", "", "0.04"}})
                        .ok);
        ASSERT_TRUE(commission::saveTableRows(session, commission::addOnLinkTable().programPath(), kPassword,
                                              {{"A", "张三", "分段比例"}, {"B", "李四", "固定比例"}, {"C", "", "分段比例"}})
                        .ok);
        // A's sales run from December into January; B sells 100 of one goods and takes back 100
        // of another; C sells nothing in the period.
        lines({{day(2026, 12, 20), "LS001", "客户1", "衬衫", "张三", 300, 0, "A"},
               {day(2027, 1, 5, 15, 30), "PF002", "客户2", "衬衫", "张三", 500, 0, "A"},
               {day(2027, 1, 6), "XT003", "客户2", "裤子", "张三", 100, 0, "A"},
               {day(2027, 1, 6), "LS004", "客户2", "裤子", "张三", 100, 0, "A"},
               {day(2027, 1, 7), "LS005", "客户3", "帽子", "李四", 100, 0, "B"},
               {day(2027, 1, 7), "XT006", "客户3", "鞋子", "李四", 100, 0, "B"},
               {day(2027, 1, 8), "LS007", "客户4", "帽子", "", 70, 0, ""},
               {day(2027, 2, 1), "LS008", "客户1", "衬衫", "", 999, 0, "C"}});
    }
    std::unique_ptr<commission::AddOnStatsWindow> open() {
        auto w = std::make_unique<commission::AddOnStatsWindow>(ctx);
        w->startBox().setValue(day(2026, 12, 1));
        w->endBox().setValue(day(2027, 1, 31));
        return w;
    }
};

TEST_F(AddOnStatsWindowTest, OpensFromTheStatisticsEntryWithTheLinksAndNoChoice) {
    ASSERT_TRUE(common::writeCommissionScheme("tck", "2"));
    commission::restoreCommissionStatisticsWindows();
    std::vector<std::string> links;
    int method = 0;
    const int hook = rt::onModalShown("AddOnStatsWindow", [&](QWidget* w) {
        auto& window = *static_cast<commission::AddOnStatsWindow*>(w);
        EXPECT_EQ(window.caption(), "业务附加统计");
        links = window.linkBox().items();
        method = window.methodBox().current();
        EXPECT_EQ(window.linkBox().current(), -1);
        EXPECT_EQ(gridRows(window.grid()), (Rows{{"关联人名称", "销售总额", "分成总额"}}));
        w->close();
    });
    commission::openCommissionStatistics(ctx, commission::CommissionStatistics::AddOn);
    rt::removeModalHook(hook);
    EXPECT_EQ(links, (std::vector<std::string>{"所有关联人", "A", "B", "C"}));
    EXPECT_EQ(method, -1);
}

TEST_F(AddOnStatsWindowTest, AllLinksByGoodsReadBothYearsNegateReturnsAndDropBlocksThatSumToZero) {
    auto w = open();
    choose(w->methodBox(), 0);
    choose(w->linkBox(), 0);
    drive::click(w.get(), "统计");
    // A: 衬衫 300 + 500 over the year boundary; 裤子 sold and returned. B's sale of 帽子 and return
    // of 鞋子 cancel out, so B leaves no row; C has no line in the period.
    EXPECT_EQ(gridRows(w->grid()), (Rows{{"商品名称", "销售总额", "分成总额"},
                                         {"A", "A", "A"},
                                         {"衬衫", "800", ""},
                                         {"累计", "800", "20"}}));
    rt::Grid& g = w->grid();
    EXPECT_TRUE(g.mergeAt(1, 2).has_value());
    EXPECT_EQ(w->reportTitle(), "提成关联人分成表");
    EXPECT_EQ(w->periodText(), "2026年12月1日--2027年1月31日");
    EXPECT_EQ(w->yearLetters(), "bjbf");

    choose(w->methodBox(), 1);
    drive::click(w.get(), "统计");
    EXPECT_EQ(gridRows(w->grid()), (Rows{{"客户名称", "销售总额", "分成总额"},
                                         {"A", "A", "A"},
                                         {"客户1", "300", ""},
                                         {"客户2", "500", ""},
                                         {"累计", "800", "20"}}));
}

TEST_F(AddOnStatsWindowTest, ByLinkDisablesTheLinkBoxAndOneLinkTakesItsOwnMode) {
    auto w = open();
    choose(w->linkBox(), 2);
    choose(w->methodBox(), 2);
    EXPECT_FALSE(w->linkBox().isEnabled());
    EXPECT_EQ(w->linkBox().current(), -1);
    drive::click(w.get(), "统计");
    EXPECT_EQ(gridRows(w->grid()), (Rows{{"姓名", "销售总额", "分成总额"}, {"A", "800", "20"}}));
    EXPECT_EQ(w->reportTitle(), "分成表");

    // One link: A under its own mode, after choosing B and then A.
    choose(w->methodBox(), 1);
    EXPECT_TRUE(w->linkBox().isEnabled());
    choose(w->linkBox(), 2);
    EXPECT_EQ(w->currentMode(), "固定比例");
    choose(w->linkBox(), 1);
    drive::click(w.get(), "统计");
    EXPECT_EQ(gridRows(w->grid()),
              (Rows{{"客户名称", "销售总额", "分成总额"}, {"客户1", "300", ""}, {"客户2", "500", ""}, {"累计", "800", "20"}}));
    EXPECT_EQ(w->reportTitle(), "A分成表");

    // A typed name is looked up exactly as typed, and never joins the list.
    w->linkBox().setCurrent(-1);
    w->linkBox().setText("A ");
    drive::key(&w->linkBox(), Qt::Key_Return);
    drive::click(w.get(), "统计");
    EXPECT_EQ(w->grid().rowCount(), 1);
    EXPECT_EQ(w->reportTitle(), "A 分成表");
    EXPECT_EQ(w->linkBox().items().size(), 4u);
}

TEST_F(AddOnStatsWindowTest, PrintingPreviewsTheRunUnderItsTitleAndPeriod) {
    auto w = open();
    choose(w->methodBox(), 0);
    choose(w->linkBox(), 0);
    drive::click(w.get(), "统计");
    rt::printSinkForTests().clear();
    drive::click(w.get(), "打印");
    const rt::RecordedJob* job = rt::printSinkForTests().lastJob();
    ASSERT_NE(job, nullptr);
    EXPECT_TRUE(job->preview);
    EXPECT_EQ(job->name, "提成关联人分成表");
    const std::string all = rt::printSinkForTests().dump();
    EXPECT_NE(all.find("统计时间：2026年12月1日--2027年1月31日"), std::string::npos) << all;
    EXPECT_NE(all.find("衬衫"), std::string::npos) << all;
    // The link's title row is one merged cell: its name prints once.
    ASSERT_FALSE(job->pages.empty());
    const std::vector<std::string>& lines = job->pages[0].lines;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "A\t\t"), lines.end()) << all;
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "A\tA\tA"), lines.end()) << all;
}

TEST_F(AddOnStatsWindowTest, AWrongPeriodOrNoMethodIsRefusedAndPrintingBeforeARunHasNothing) {
    auto w = open();
    rt::DialogScript script;
    drive::click(w.get(), "打印");
    choose(w->linkBox(), 0);
    drive::click(w.get(), "统计");
    w->startBox().setValue(day(2027, 2, 1));
    choose(w->methodBox(), 0);
    drive::click(w.get(), "统计");
    ASSERT_EQ(script.shown().size(), 3u);
    EXPECT_EQ(script.shown()[0].text, "当前没有可打印的内容。");
    EXPECT_EQ(script.shown()[1].text, "请选择一种统计方法！");
    EXPECT_EQ(script.shown()[1].title, "提示");
    EXPECT_EQ(script.shown()[1].icon, rt::kIconQuestion);
    EXPECT_EQ(script.shown()[2].text, "时间填列错误，请修改");
    EXPECT_EQ(script.shown()[2].icon, rt::kIconError);
    EXPECT_EQ(w->grid().rowCount(), 1);
    EXPECT_EQ(w->reportTitle(), "");
}

// A run raises the statistics busy window over the window while it computes; the window's 时钟1
// reads 0 again when the run is done, and the busy window goes with it. A run started while the
// marker is set does nothing.
TEST_F(AddOnStatsWindowTest, ARunShowsTheBusyWindowAndARunDuringAnotherDoesNothing) {
    auto w = open();
    choose(w->methodBox(), 2);
    drive::click(w.get(), "统计");
    ASSERT_EQ(w->grid().rowCount(), 2);
    // The run raised the strip over the window, and the strip went as the run ended.
    auto* raised = w.get()->findChild<common::BusyWindow*>();
    ASSERT_NE(raised, nullptr);
    EXPECT_FALSE(raised->isVisible());
    EXPECT_EQ(w->busyMarker().period(), 0);
    EXPECT_EQ(common::openBusyWindow(common::BusyModule::Statistics), nullptr);

    w->grid().setRowCount(1);
    w->busyMarker().setPeriod(500);
    drive::click(w.get(), "统计");
    EXPECT_EQ(w->grid().rowCount(), 1);
    EXPECT_EQ(common::openBusyWindow(common::BusyModule::Statistics), nullptr);
    w->busyMarker().setPeriod(0);
}

// The add-on names and share modes (fields 1 and 3 of glyg.edb) and the ratio "比例" of
// fcbl.edb are read as text; a table with another kind of field there is refused when the window
// opens and at every run, and nothing is computed from it.
TEST_F(AddOnStatsWindowTest, ALinkOrRatioFieldThatIsNotTextIsRefused) {
    using K = rt::FieldKind;
    struct Case {
        const char* what;
        bool links;  // the link table is the odd one, else the ratio table
        std::vector<rt::FieldDef> fields;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"name", true, {{"名称", K::Double, 0}, {"提成人", K::Text, 20}, {"方式", K::Text, 20}},
         commission::kAddOnLinkFieldsNotText},
        {"mode", true, {{"名称", K::Text, 20}, {"提成人", K::Text, 20}, {"方式", K::Int32, 0}},
         commission::kAddOnLinkFieldsNotText},
        {"missing mode", true, {{"名称", K::Text, 20}, {"提成人", K::Text, 20}}, commission::kAddOnLinkFieldsNotText},
        {"ratio", false,
         {{"分成类别", K::Text, 20}, {"起点", K::Text, 20}, {"最高", K::Text, 20}, {"降低", K::Text, 20},
          {"比例", K::Double, 0}},
         commission::kAddOnShareFieldNotText},
        {"ratio memo", false,
         {{"分成类别", K::Text, 20}, {"起点", K::Text, 20}, {"最高", K::Text, 20}, {"降低", K::Text, 20},
          {"比例", K::Memo, 0}},
         commission::kAddOnShareFieldNotText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const common::TableDef& def = c.links ? commission::addOnLinkTable() : commission::addOnRatioTable();
        ASSERT_TRUE(rt::deleteFile(def.programPath()));
        testsupport::makeLockedTable(session, def.programPath(), c.fields, kPassword);
        {
            rt::DialogScript script;
            auto w = open();
            EXPECT_EQ(script.shownTexts(), std::vector<std::string>{c.message});
            EXPECT_EQ(w->linkBox().items(), std::vector<std::string>{"所有关联人"});
            choose(w->methodBox(), 2);
            drive::click(w.get(), "统计");
            EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{c.message, c.message}));
            EXPECT_EQ(w->grid().rowCount(), 1);
            EXPECT_EQ(script.shown().back().icon, rt::kIconError);
        }
        ASSERT_TRUE(rt::deleteFile(def.programPath()));
        rt::deleteFile(def.programPath().substr(0, def.programPath().size() - 4) + ".edt");  // a memo's companion
        make(def);
    }
    // The tables as the settings window writes them pass.
    rt::DialogScript script;
    auto w = open();
    EXPECT_TRUE(script.shown().empty());
}

// A link or ratio table that is there but will not open is no table without links or ratios: the
// window names the damaged file when it opens and at every run, and computes nothing. (A table
// with other fields is refused by the field checks above.)
TEST_F(AddOnStatsWindowTest, ADamagedLinkOrRatioTableIsNamed) {
    for (const common::TableDef* def : {&commission::addOnLinkTable(), &commission::addOnRatioTable()})
        for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
            if (damage == testsupport::TableDamage::OtherFields) continue;
            SCOPED_TRACE(def->file + " " + testsupport::tableDamageName(damage));
            session.closeAll();
            const testsupport::DamagedTableFile damaged(def->programPath(), damage, kPassword);
            const std::string message = common::damagedTableMessage(def->programPath());
            rt::DialogScript script;
            auto w = open();
            EXPECT_EQ(script.shownTexts(), std::vector<std::string>{message});
            choose(w->methodBox(), 2);
            drive::click(w.get(), "统计");
            EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{message, message}));
            EXPECT_EQ(w->grid().rowCount(), 1);
            w.reset();
            EXPECT_TRUE(damaged.untouched());
        }
}

}  // namespace
}  // namespace commissiontest
