// The sales region window: the proposed code, an add with its commission lists, the full range,
// and a delete.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "../core/partners_fixture.h"
#include "goods/goods.h"
#include "partners/core/region_rules.h"
#include "partners/ui/sales_region_window.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/make_control.h"
#include "support/ui_drive.h"
#include "support/unsaved_close.h"

namespace partnerstest {
namespace {

// Drives the sales region window through its named boxes, buttons and grid, and compares what it
// shows with the region and commission tables. A test first seeds its rows, then calls open(),
// because the helpers look controls up in window_, which is null until then. The close test builds
// its own windows instead and leaves window_ unused.
class SalesRegionWindowTest : public PartnersFixture {
protected:
    void open() { window_ = std::make_unique<partners::SalesRegionWindow>(module()); }
    // The window is built on the fixture's module, so it is destroyed before the base class tears
    // down.
    void TearDown() override {
        window_.reset();
        PartnersFixture::TearDown();
    }
    QLineEdit* box(const char* name) { return rt::find<QLineEdit>(window_.get(), name); }
    rt::Grid* grid() { return rt::find<rt::Grid>(window_.get(), "区域设置高级表"); }
    void click(const char* name) { drive::click(rt::find<QPushButton>(window_.get(), name), Qt::LeftButton); }
    std::string commissionPath() const { return goods::commissionTable().programPath(); }
    // Only the ratio is set; the record's other fields keep their defaults. The ratios form one
    // slash-separated string with an entry per region.
    void addRatioList(const std::string& ratios) {
        goods::CommissionRecord r;
        r.ratio = ratios;
        append(commissionPath(), common::RecordCodec<goods::CommissionRecord>::values(r));
    }

    std::unique_ptr<partners::SalesRegionWindow> window_;
};

TEST_F(SalesRegionWindowTest, NewProposesTheGapAndSaveAddsTheRegionWithAnEmptyRatio) {
    addRegion(10001, "华东");
    addRegion(10002, "华北");
    addRegion(10004, "华南");
    addRatioList("0.05/0.1/0.2");
    open();
    // Row 0 holds the headings, so three regions make four rows and the first region is at row 1.
    ASSERT_EQ(grid()->rowCount(), 4);
    EXPECT_EQ(grid()->text(0, 0), "区域编号");
    EXPECT_EQ(grid()->text(3, 0), "10004");

    click("按钮1");
    // 10001, 10002 and 10004 are taken, so the proposal is the gap at 10003, not 10005.
    EXPECT_EQ(box("编号框")->text().toStdString(), "10003");
    box("名称框")->setText(QString::fromUtf8("西北"));
    rt::DialogScript script;
    click("按钮2");
    EXPECT_TRUE(script.shown().empty());
    ASSERT_EQ(grid()->rowCount(), 5);
    EXPECT_EQ(grid()->text(4, 0), "10003");
    EXPECT_EQ(grid()->text(4, 1), "西北");
    // Adding a region appends a slash and a single space to the list: three ratios become four
    // entries, the last one blank.
    EXPECT_EQ(records(commissionPath()).at(0).at(goods::kGoodsRatio), "0.05/0.1/0.2/ ");
    // The next region is prepared at once.
    EXPECT_EQ(box("编号框")->text().toStdString(), "10005");
    EXPECT_EQ(box("名称框")->text().toStdString(), "");

    // Moving the cursor to a row loads that region into the boxes, and the delete below then acts
    // on it.
    grid()->setCursor(1, 0);
    EXPECT_EQ(box("名称框")->text().toStdString(), "华东");
    click("按钮4");
    EXPECT_EQ(grid()->rowCount(), 4);
    EXPECT_EQ(grid()->text(1, 0), "10002");
    // Deleting the first region takes out the first entry, 0.05, so the remaining ratios stay
    // lined up with their regions.
    EXPECT_EQ(records(commissionPath()).at(0).at(goods::kGoodsRatio), "0.1/0.2/ ");
}

TEST_F(SalesRegionWindowTest, AFullRangeIsReportedAndItsEmptyCodeIsNotSaved) {
    // This one row at 19999 is enough for the window to report the range as full.
    addRegion(19999, "边远");
    open();
    {
        rt::DialogScript script;
        click("按钮1");
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"编号已满，请另外分类"});
    }
    EXPECT_EQ(box("编号框")->text().toStdString(), "");
    box("名称框")->setText(QString::fromUtf8("华东"));
    rt::DialogScript script;
    click("按钮2");
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{partners::kRegionCodeMissing});
    // The refused save leaves the one seeded row in the table, and the grid keeps its heading plus
    // that row.
    EXPECT_EQ(rows(regionPath()).size(), 1u);
    EXPECT_EQ(grid()->rowCount(), 2);
}

TEST_F(SalesRegionWindowTest, ModifyRenamesTheRowAndWithoutARowAsksForOne) {
    addRegion(10001, "华东");
    open();
    {
        rt::DialogScript script;
        // No row has been picked since the window opened, so the click brings a request to choose
        // one.
        click("按钮6");
        EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"请选择修改对象"});
    }
    grid()->setCursor(1, 1);
    box("名称框")->setText(QString::fromUtf8("东部"));
    rt::DialogScript script;
    click("按钮6");
    EXPECT_EQ(script.shownTexts(), std::vector<std::string>{"完成！"});
    EXPECT_EQ(grid()->text(1, 1), "东部");
    EXPECT_EQ(rows(regionPath()).at(0).at(1), "东部");
}

// Closing over a typed, unsaved region asks first; boxes as the window filled them (a picked row),
// or saved, close without a question.
TEST_F(SalesRegionWindowTest, ClosingOverTypedBoxesAsksFirst) {
    addRegion(10001, "华东");
    const auto name = [](rt::Window& w) { return rt::find<QLineEdit>(&w, "名称框"); };
    testsupport::expectCloseAsksOverUnsavedInput({
        "区域设置",
        [&] {
            auto w = std::make_unique<partners::SalesRegionWindow>(module());
            // Picking a row fills the boxes without any typing, which gives the check a window
            // that has text but nothing unsaved.
            rt::find<rt::Grid>(w.get(), "区域设置高级表")->setCursor(1, 0);
            EXPECT_EQ(name(*w)->text().toStdString(), "华东");
            return w;
        },
        [&](rt::Window& w) {
            // 新建 comes first so that the typed name belongs to a new region and does not rename
            // the picked 华东.
            drive::click(rt::find<QPushButton>(&w, "按钮1"), Qt::LeftButton);
            drive::typeWithInputMethod(name(w), QString::fromUtf8("西北"));
        },
        [](rt::Window& w) { drive::click(rt::find<QPushButton>(&w, "按钮2"), Qt::LeftButton); },
        [&] { return testsupport::joinedRows(rows(regionPath())); },
        [&](rt::Window& w) { return name(w)->text().toStdString() == "西北"; },
    });
}

}  // namespace
}  // namespace partnerstest
