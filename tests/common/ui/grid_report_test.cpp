/*
 * Checks how a small grid becomes a print report: its cells, column widths, borders and printed
 * lines. The fixture builds a 3 by 3 grid whose row 0 is the header and writes page choices to an
 * ini file in a temporary directory; request() points at that same grid, sheet and file. A test
 * may change the grid or the settings first, then calls printGridReport and reads the result from
 * the sheet. Two tests go on to showReportAsSectionSays and read the page from the shared print
 * sink.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/ui/grid_report.h"
#include "runtime/data/ini_file.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/print_sink.h"
#include "runtime/ui/report_sheet.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kReportSection = "科目表";

class GridReport : public testing::Test {
protected:
    GridReport() {
        grid.setColCount(3);
        grid.setRowCount(3);
        const int widths[] = {100, 0, 300};
        for (int c = 0; c < 3; ++c) {
            grid.setColumnWidth(c, widths[c]);
            grid.setText(0, c, "头" + std::to_string(c));
            for (int r = 1; r < 3; ++r) grid.setText(r, c, std::to_string(r) + "-" + std::to_string(c));
        }
        // The range is first row, first column, rows, columns: grid rows 1 and 2 of column 2,
        // which land in sheet rows 6 and 7 of column 3.
        grid.setAlignment({1, 2, 2, 1}, 6);
        set("纸型", "3");
        set("打印方向", "0");
        set("线型", "4");
        // The sink outlives a single test, so without this lastJob() could return a job of an
        // earlier one.
        rt::printSinkForTests().clear();
    }
    // ASSERT_TRUE needs a function returning void, so the constructor can use it only through a
    // helper. A failed write returns from set() alone; its caller runs on.
    void set(const char* key, const char* value) { ASSERT_TRUE(rt::IniFile::write(ini, kReportSection, key, value)); }

    common::GridReportRequest request() {
        common::GridReportRequest r;
        r.grid = &grid;
        r.sheet = &sheet;
        r.sourceName = "数据源1";
        r.providerName = "通用提供者1";
        r.settingsFile = ini;
        r.section = kReportSection;
        r.title = "一级科目设置表";
        // Paper and orientation differ from the stored 3 and 0, so the sheet shows which of the
        // two was used.
        r.paper = "2";
        r.orientation = "1";
        r.font = "黑体,12";
        r.fontSize = "宋体,11";
        r.rowHeight = "60";
        return r;
    }
    std::vector<int> widths() const {
        std::vector<int> out;
        for (int c = 1; c <= sheet.colCount(); ++c) out.push_back(sheet.columnWidth(c));
        return out;
    }
    // Gives -1 when no run has exactly this range; a larger run around it does not count.
    int maskOver(const rt::CellRange& range) const {
        for (const rt::BorderRun& b : sheet.borders())
            if (b.range == range) return b.mask;
        return -1;
    }

    testsupport::TempDir dir;
    // Must stay below dir: members are initialised in order and the path comes from it.
    std::string ini = dir.file("dycc.ini");
    rt::Grid grid;
    rt::ReportSheet sheet;
};

// A5 portrait less the margins 200 and 100 is 1180 wide, shared 100 : 0 : 300.
TEST_F(GridReport, SharesThePageWidthAndDrawsTheLinesOfItsStyle) {
    ASSERT_TRUE(common::printGridReport(request()));
    EXPECT_EQ(sheet.rowCount(), 7);
    EXPECT_EQ(sheet.colCount(), 3);
    EXPECT_EQ(sheet.pageWidth(), 1180);
    // The widths add up to 400, so 1180 * 100 / 400 = 295 and 1180 * 300 / 400 = 885.
    EXPECT_EQ(widths(), (std::vector<int>{295, 0, 885}));
    EXPECT_EQ(sheet.fixedRows(), 5);
    // The stored 3 wins over the request's 2.
    EXPECT_EQ(sheet.pageSettings().paper(), 3);
    EXPECT_EQ(sheet.pageSettings().value(rt::PageSettings::AfterMargins), 5);
    EXPECT_EQ(sheet.source(), "数据源1");
    EXPECT_EQ(sheet.text(3, 1), "一级科目设置表");
    EXPECT_EQ(sheet.text(5, 2), "头1");
    for (int r = 6; r <= 7; ++r) {
        EXPECT_EQ(sheet.text(r, 1), std::to_string(r - 5) + "-0");
        // The hidden column keeps its place and its header text, but its cells "1-1" and "2-1" are
        // not copied.
        EXPECT_EQ(sheet.text(r, 2), "") << r;
        EXPECT_EQ(sheet.text(r, 3), std::to_string(r - 5) + "-2");
        EXPECT_EQ(sheet.style(r, 3).align, 6);
    }
    EXPECT_EQ(maskOver({5, 1, 1, 3}), 63);
    // 47 is 63 without the bit worth 16, so the body's lines differ from the header's.
    EXPECT_EQ(maskOver({6, 1, 2, 3}), 47);
    EXPECT_EQ(sheet.borders().size(), 2u);
    EXPECT_TRUE(sheet.style(5, 1).fontStyle & rt::kFontBold);
    // Four times the 11 of the request's fontSize; the 12 of its font would give 48.
    EXPECT_EQ(sheet.style(6, 1).fontSize, 44);
    EXPECT_EQ(sheet.rowHeight(1), 0);

    // The caller shows it as 预览 says; the recorder sees the hidden column left out.
    ASSERT_TRUE(common::showReportAsSectionSays(sheet, ini, kReportSection, "一级科目设置汇总表"));
    const rt::RecordedJob* job = rt::printSinkForTests().lastJob();
    ASSERT_NE(job, nullptr);
    EXPECT_TRUE(job->preview);
    ASSERT_FALSE(job->pages.empty());
    const auto& lines = job->pages[0].lines;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "2-0\t2-2"), lines.end());
}

TEST_F(GridReport, TheSerialColumnScalesByTheControlsWidth) {
    set("是否序号", "真");
    grid.resize(500, 200);
    ASSERT_TRUE(common::printGridReport(request()));
    // The data columns fill only 400 of the control's 500, so 47 + 229 + 687 = 963 stays short of
    // the page's 1180.
    EXPECT_EQ(widths(), (std::vector<int>{47, 229, 0, 687}));
    EXPECT_EQ(sheet.text(5, 1), "序");
    EXPECT_EQ(sheet.text(7, 1), "2");
    // The serial column moves the others right by one, so the hidden grid column 1 is now sheet
    // column 3.
    EXPECT_EQ(sheet.text(7, 3), "");
    EXPECT_EQ(sheet.style(7, 1).align, 5);

    // No width to share: every data column 0 wide, nothing divided by 0.
    grid.resize(0, 200);
    ASSERT_TRUE(common::printGridReport(request()));
    EXPECT_EQ(widths(), (std::vector<int>{47, 0, 0, 0}));
    set("是否序号", "假");
    // Without the serial column it is the sum of the column widths that becomes 0.
    for (int c = 0; c < 3; ++c) grid.setColumnWidth(c, 0);
    ASSERT_TRUE(common::printGridReport(request()));
    EXPECT_EQ(widths(), (std::vector<int>{0, 0, 0}));
}

TEST_F(GridReport, AHeaderOnlyGridSaysThereIsNothingAndKeepsTheSheet) {
    ASSERT_TRUE(common::printGridReport(request()));
    grid.setRowCount(1);
    rt::DialogScript script;
    // The script must exist before this call, as it records the message the call shows.
    EXPECT_FALSE(common::printGridReport(request()));
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, "当前没有可打印的内容。");
    EXPECT_EQ(script.shown()[0].title, "温馨提示");
    // Still the 7 rows of the first, successful call: the refusal comes before the sheet is
    // touched.
    EXPECT_EQ(sheet.rowCount(), 7);
    EXPECT_EQ(rt::waitCursorDepth(), 0);
}

// A grid whose first column is hidden still prints its title and sub-title line, which start in
// that column; a merge of the grid prints its text once, from its first printed column.
TEST_F(GridReport, AHiddenFirstColumnKeepsTheTitlesAndAMergePrintsOnce) {
    grid.setColumnWidth(0, 0);
    grid.setColumnWidth(1, 200);
    grid.merge({2, 0, 1, 3});
    grid.setText(2, 0, "合计");
    common::GridReportRequest r = request();
    r.layout = 2;
    r.leftText = "核算年度：2026年";
    r.rightText = "核算单位：本店";
    r.leftBound = 2;
    r.middleBound = 2;
    r.rightBound = 3;
    ASSERT_TRUE(common::printGridReport(r));
    // The merge starts in the hidden column, so its text sits in sheet column 1 and still has to
    // print under 头1.
    EXPECT_EQ(sheet.text(7, 1), "合计");
    EXPECT_EQ(sheet.text(7, 2), "");
    EXPECT_EQ(sheet.text(7, 3), "");
    ASSERT_TRUE(common::showReportAsSectionSays(sheet, ini, kReportSection, "一级科目设置汇总表"));
    const rt::RecordedJob* job = rt::printSinkForTests().lastJob();
    ASSERT_NE(job, nullptr);
    ASSERT_FALSE(job->pages.empty());
    // Two printed columns give one tab a line. The last grid row is sheet row 7, yet five lines
    // are recorded: two sheet rows leave none.
    EXPECT_EQ(job->pages[0].lines, (std::vector<std::string>{"一级科目设置表\t", "核算年度：2026年\t核算单位：本店",
                                                            "头1\t头2", "1-1\t1-2", "合计\t"}));
}

}  // namespace
