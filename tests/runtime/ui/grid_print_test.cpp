// Grid print through the recording sink: what reaches paper and how it is laid out.
#include "runtime/ui/grid.h"

#include "runtime/ui/print_sink.h"
#include "runtime/ui/report_sheet.h"

#include <gtest/gtest.h>

namespace {

// Prints a small price grid and checks it in two forms: the tab-joined lines a recording sink
// captures, and the report sheet the grid builds. priceList makes the grid for each test, with the
// heading in row 0, data from row 1 and column 2 at width 0, whose texts must stay out of print.
// Grid indexes start at 0 and sheet indexes at 1, and the hidden column has no place in the sheet,
// so grid column 3 is also sheet column 3.
std::unique_ptr<rt::Grid> priceList(int dataRows) {
    auto g = std::make_unique<rt::Grid>(nullptr, "导航表");
    g->setColCount(4);
    g->setRowCount(dataRows + 1);
    g->setRowTexts(0, {"编号", "名称", "内部", "单价"});
    for (int r = 1; r <= dataRows; ++r)
        g->setRowTexts(r, {std::to_string(r), "货" + std::to_string(r), "秘" + std::to_string(r), "5"});
    // The cells hold the text "5"; the 2 here gives the two decimals that print as "5.00".
    g->setColumnKind(3, rt::CellKind::Numeric, 2);
    g->setColumnWidth(0, 40);
    g->setColumnWidth(1, 100);
    g->setColumnWidth(2, 0);             // hidden: data only
    g->setColumnWidth(3, 60);
    return g;
}

TEST(GridPrint, HiddenColumnsMergesAndNumbersAsPrinted) {
    auto g = priceList(3);
    // Row 2, columns 0 to 2. Of these, 0 and 1 print, so the line is "2", an empty field for the
    // covered name, then the price.
    g->merge({2, 0, 1, 3});              // spans the hidden column too
    g->setPrintTitle("价格表", "黑体", 18);
    rt::RecorderSink sink;
    ASSERT_TRUE(g->print(sink, "价格"));
    const rt::RecordedJob* job = sink.lastJob();
    ASSERT_NE(job, nullptr);
    ASSERT_EQ(job->pages.size(), 1u);
    const auto& lines = job->pages[0].lines;
    std::string all;
    for (const auto& l : lines)
        all += l + "\n";
    EXPECT_EQ(all.find("秘"), std::string::npos) << "a width-0 column is absent:\n" << all;
    EXPECT_NE(all.find("编号\t名称\t单价"), std::string::npos) << all;
    EXPECT_NE(all.find("1\t货1\t5.00"), std::string::npos) << "numbers print as shown:\n" << all;
    // The merge prints its value once.
    EXPECT_NE(all.find("2\t\t5.00"), std::string::npos) << all;
    EXPECT_EQ(all.find("货2"), std::string::npos) << all;
}

TEST(GridPrint, SheetCarriesTitleWidthsAndFixedRows) {
    auto g = priceList(2);
    g->setFixedRows(1);
    g->setPrintTitle("价格表", "黑体", 18);
    // The first four are left, right, top and bottom, and the last is the title gap. These five
    // differ, so a swap among them would fail below.
    g->setPrintMargins({150, 120, 200, 100, 40, 40, 60});
    g->setPrintOption(32, 1);
    EXPECT_EQ(g->printOption(32), 1);
    rt::ReportSheet sheet = g->toReportSheet();
    EXPECT_EQ(sheet.colCount(), 3);
    EXPECT_EQ(sheet.rowCount(), 3);
    EXPECT_EQ(sheet.columnWidth(1), 100);   // px × 2.5, in 0.1 mm
    EXPECT_EQ(sheet.columnWidth(2), 250);
    EXPECT_EQ(sheet.columnWidth(3), 150);
    EXPECT_EQ(sheet.fixedRows(), 1);
    EXPECT_EQ(sheet.title(), "价格表");
    EXPECT_EQ(sheet.titleFontName(), "黑体");
    EXPECT_EQ(sheet.titleFontSize(), 72);   // 18 pt in 0.25 pt
    EXPECT_EQ(sheet.titleGap(), 60);
    EXPECT_EQ(sheet.pageSettings().marginLeft(), 150);
    EXPECT_EQ(sheet.pageSettings().marginRight(), 120);
    EXPECT_EQ(sheet.pageSettings().marginTop(), 200);
    EXPECT_EQ(sheet.pageSettings().marginBottom(), 100);
    EXPECT_TRUE(sheet.scaleToWidth());
    // Sheet cell (2, 3) is the price in grid row 1, the first data row.
    EXPECT_EQ(sheet.style(2, 3).align, 6) << "numbers keep their right alignment";
}

TEST(GridPrint, LongGridRepeatsTheHeaderOnEveryPage) {
    auto g = priceList(150);
    rt::RecorderSink sink;
    ASSERT_TRUE(g->print(sink));
    const rt::RecordedJob* job = sink.lastJob();
    ASSERT_NE(job, nullptr);
    ASSERT_GE(job->pages.size(), 2u);
    size_t dataLines = 0;
    for (const auto& page : job->pages) {
        ASSERT_FALSE(page.lines.empty());
        EXPECT_NE(page.lines.front().find("编号\t名称\t单价"), std::string::npos) << page.lines.front();
        // The repeated heading is left out of the count: with two pages, counting it would let 148
        // data rows pass as 150.
        dataLines += page.lines.size() - 1;
    }
    EXPECT_GE(dataLines, 150u) << "no row is lost between pages";
}

} // namespace
