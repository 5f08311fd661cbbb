// The report sheet model: size, cells, merges, styles, paging, page settings,
// the paper table and the template format.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "runtime/ui/paper.h"
#include "runtime/ui/print_sink.h"
#include "runtime/ui/report_sheet.h"
#include "support/temp_dir.h"

namespace {

using rt::CellRange;
using rt::PageSettings;
using rt::ReportSheet;

// A report laid out like the grid print: `fixed` header rows ("H1".."Hn") then
// `data` rows ("D1".."Dn"), two columns.
ReportSheet reportWith(int fixed, int data, int rowsPerPage) {
    ReportSheet s;
    s.setSize(fixed + data, 2);
    for (int r = 1; r <= fixed; ++r) s.setText(r, 1, "H" + std::to_string(r));
    for (int i = 1; i <= data; ++i) s.setText(fixed + i, 1, "D" + std::to_string(i));
    s.setFixedRows(fixed);
    s.pageSettings().setValue(PageSettings::RowsPerPage, rowsPerPage);
    return s;
}

std::vector<std::vector<int>> pageRows(const ReportSheet& s) {
    std::vector<std::vector<int>> out;
    for (const auto& p : s.layout().pages) out.push_back(p.rows);
    return out;
}

TEST(ReportSheetPaging, RowsPerPageRepeatsTheFixedRowsOnEveryPage) {
    struct Case { int fixed, data, perPage; std::vector<std::vector<int>> pages; };
    const Case cases[] = {
        {5, 12, 5, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 11, 12, 13, 14, 15}, {1, 2, 3, 4, 5, 16, 17}}},
        {0, 4, 2, {{1, 2}, {3, 4}}},
        {2, 3, 3, {{1, 2, 3, 4, 5}}},      // exactly one page
        {2, 0, 3, {{1, 2}}},               // only the header block still prints
        {1, 3, 10, {{1, 2, 3, 4}}},
    };
    for (const Case& c : cases) {
        ReportSheet s = reportWith(c.fixed, c.data, c.perPage);
        EXPECT_EQ(pageRows(s), c.pages) << "fixed " << c.fixed << " data " << c.data << " per page " << c.perPage;
    }
}

TEST(ReportSheetPaging, HiddenRowsCountForTheBreakButDoNotPrint) {
    ReportSheet s = reportWith(2, 4, 2);
    s.setRowHeight(1, 0);     // a hidden header row, as the grid report has
    s.setRowHeight(4, 0);     // a hidden data row
    EXPECT_EQ(pageRows(s), (std::vector<std::vector<int>>{{2, 3}, {2, 5, 6}}));
}

TEST(ReportSheetPaging, WithoutRowsPerPageTheBreakFollowsThePaperHeight) {
    ReportSheet s = reportWith(1, 30, 0);
    auto& p = s.pageSettings();
    p.setValue(PageSettings::Paper, 1086);            // 205 x 90 mm
    p.setValue(PageSettings::MarginTop, 100);
    p.setValue(PageSettings::MarginBottom, 100);      // 700 left, 60 per row
    auto pages = pageRows(s);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].size(), 11u);                  // the header row and 10 data rows
    EXPECT_EQ(pages[1].front(), 1);
    EXPECT_EQ(pages[1][1], 12);
    EXPECT_EQ(pages[2].back(), 31);

    // A row taller than the paper still prints, one per page, instead of stalling.
    ReportSheet tall = reportWith(0, 2, 0);
    tall.setRowHeight(1, 5000);
    tall.setRowHeight(2, 5000);
    EXPECT_EQ(pageRows(tall), (std::vector<std::vector<int>>{{1}, {2}}));
}

TEST(ReportSheetPaging, RecorderShowsEachPageBeginningWithTheFixedRows) {
    ReportSheet s = reportWith(5, 12, 5);
    rt::RecorderSink rec;
    ASSERT_TRUE(rec.printSheet(s, 1, "report"));
    const auto& pages = rec.lastJob()->pages;
    ASSERT_EQ(pages.size(), 3u);
    for (const auto& page : pages) {
        ASSERT_GE(page.lines.size(), 5u);
        for (int r = 0; r < 5; ++r) EXPECT_EQ(page.lines[size_t(r)], "H" + std::to_string(r + 1) + "\t");
    }
    EXPECT_EQ(pages[2].lines.back(), "D12\t");
}

TEST(ReportSheetPaging, MergedBlocksShowTheirTextWhereTheyBegin) {
    ReportSheet s = reportWith(1, 4, 2);    // pages: H1 D1 D2 | H1 D3 D4
    s.setText(1, 1, "fixed block");
    s.merge({1, 1, 1, 2});                  // in the fixed rows: on every page
    s.setText(3, 1, "D2 and D3");
    s.merge({3, 1, 2, 1});                  // cut by the page break
    rt::RecorderSink rec;
    rec.printSheet(s, 1);
    const auto& pages = rec.lastJob()->pages;
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].lines, (std::vector<std::string>{"fixed block\t", "D1\t", "D2 and D3\t"}));
    EXPECT_EQ(pages[1].lines, (std::vector<std::string>{"fixed block\t", "\t", "D4\t"}));

    // The first row of a block hidden: its text prints on the first row that shows.
    ReportSheet hidden = reportWith(0, 3, 0);
    hidden.setText(1, 1, "block");
    hidden.merge({1, 1, 2, 2});
    hidden.setRowHeight(1, 0);
    rec.printSheet(hidden, 1);
    EXPECT_EQ(rec.lastJob()->pages[0].lines, (std::vector<std::string>{"block\t", "D3\t"}));
}

TEST(ReportSheetCells, SizeInsertAndDeleteKeepTextsMergesAndBordersInPlace) {
    ReportSheet s;
    s.setSize(3, 4);
    EXPECT_EQ(s.text(3, 4), "");
    EXPECT_FALSE(s.setText(4, 1, "outside"));
    EXPECT_FALSE(s.setText(0, 1, "outside"));
    s.setText(2, 2, "b");
    s.setText(3, 4, "end");
    s.merge({2, 2, 2, 2});
    s.setBorder({1, 1, 3, 4}, 15);
    s.setRowHeight(3, 80);

    s.insertRows(2, 2);                       // before the merge: it moves down
    EXPECT_EQ(s.rowCount(), 5);
    EXPECT_EQ(s.text(4, 2), "b");
    EXPECT_EQ(s.rowHeight(5), 80);
    EXPECT_EQ(s.mergeAt(5, 3), (CellRange{4, 2, 2, 2}));
    EXPECT_EQ(s.borders().at(0).range, (CellRange{1, 1, 5, 4}));   // the frame grows around new rows

    s.deleteColumns(1, 1);
    EXPECT_EQ(s.colCount(), 3);
    EXPECT_EQ(s.text(5, 3), "end");
    EXPECT_EQ(s.mergeAt(4, 1), (CellRange{4, 1, 2, 2}));

    s.deleteRows(4, 1);                       // cuts through the merge: it shrinks
    EXPECT_EQ(s.mergeAt(4, 2), (CellRange{4, 1, 1, 2}));
    EXPECT_EQ(s.text(4, 3), "end");
    s.deleteColumns(2, 1);                    // leaves a single cell: no merge at all
    EXPECT_EQ(s.mergeAt(4, 1), std::nullopt);
    s.insertColumns(3, 1);

    // The bill empties the sheet with row count 0 and keeps its column count for appended rows.
    s.setRowCount(0);
    EXPECT_EQ(s.rowCount(), 0);
    EXPECT_EQ(s.colCount(), 3);
    s.appendRow();
    EXPECT_TRUE(s.setText(1, 3, "x"));
    EXPECT_TRUE(s.merges().empty());
    s.setSize(0, 5);
    EXPECT_TRUE(s.layout().pages.empty());
}

TEST(ReportSheetCells, MergesPrintTheFirstCellAndReportTheirWidth) {
    ReportSheet s;
    s.setSize(2, 4);
    s.setColumnWidths(1, 4, 100);
    s.setColumnWidth(3, 250);
    s.setColumnWidth(9, 999);   // past the last column: harmless
    s.setText(1, 1, "title\r\nsecond line");
    s.setText(1, 2, "hidden by the merge");
    EXPECT_TRUE(s.merge({1, 1, 1, 3}));
    EXPECT_FALSE(s.merge({2, 3, 1, 3}));            // runs off the sheet
    EXPECT_EQ(s.mergedWidth(1, 1), 450);
    EXPECT_EQ(s.mergedWidth(1, 2), 350);            // from the cell to the end of the run
    EXPECT_EQ(s.mergedWidth(2, 1), 100);
    rt::RecorderSink rec;
    rec.printSheet(s, 1);
    EXPECT_EQ(rec.lastJob()->pages[0].lines[0], "title / second line\t\t\t");

    EXPECT_TRUE(s.merge({1, 2, 2, 2}));             // overlaps: replaces the old merge
    EXPECT_EQ(s.merges().size(), 1u);
    EXPECT_TRUE(s.split(2, 3));
    EXPECT_FALSE(s.split(2, 3));
    EXPECT_TRUE(s.merges().empty());
}

TEST(ReportSheetStyles, RangesRecordFontsBordersAndAlignment) {
    ReportSheet s;
    s.setSize(3, 3);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) s.setText(r, c, "x");
    s.setFont({1, 1, 3, 3}, "宋体", 44);
    s.setFontStyle({1, 1, 1, 3}, rt::kFontBold);
    s.setFontSize({3, 1, 1, 3}, 30);
    s.setAlignment({2, 1, 1, 3}, 6);
    s.setAlignment({3, 1, 1, 1}, 12);               // not a code: the default
    s.setBorder({2, 1, 2, 3}, 47);
    s.setBorder({1, 1, 1, 3}, 63);
    s.setBorder({3, 2, 5, 5}, 15);                  // clipped to the sheet

    EXPECT_EQ(s.style(1, 2).fontStyle, rt::kFontBold);
    EXPECT_EQ(s.style(2, 2).fontStyle, 0);
    EXPECT_EQ(s.style(2, 3).align, 6);
    EXPECT_EQ(s.style(3, 1).align, rt::kAlignDefault);

    rt::RecorderSink rec;
    rec.printSheet(s, 2, "styles");
    const auto& d = rec.lastJob()->details;
    auto has = [&](const std::string& line) { return std::find(d.begin(), d.end(), line) != d.end(); };
    EXPECT_TRUE(has("border\t2\t1\t2\t3\tleft top right bottom inner-v"));
    EXPECT_TRUE(has("border\t1\t1\t1\t3\tleft top right bottom inner-h inner-v"));
    EXPECT_TRUE(has("border\t3\t2\t1\t2\tleft top right bottom"));
    EXPECT_TRUE(has("font\t宋体\t11pt\tbold"));
    EXPECT_TRUE(has("font\t宋体\t11pt"));
    EXPECT_TRUE(has("font\t宋体\t7.5pt"));
    EXPECT_EQ(rec.lastJob()->copies, 2);
}

TEST(ReportSheetPage, PageWidthFollowsPaperOrientationAndMargins) {
    struct Case { int paper, orientation, left, right, width, height; };
    const Case cases[] = {
        {2, 0, 200, 100, 2100, 2970},
        {2, 1, 200, 100, 2970, 2100},
        {2, 2, 200, 100, 2970, 2100},   // 2 is landscape too
        {2, 3, 0, 0, 2100, 2970},       // anything else is portrait
        {0, 0, 230, 230, 2100, 2970},   // the default paper is A4
        {1086, 0, 0, 0, 2050, 900},
        {1117, 0, 0, 0, 4580, 3240},
        {8, 1, 0, 0, 1510, 970},
        {4711, 0, 0, 0, 2100, 2970},    // unknown: A4
        {2, 0, 1500, 1500, 2100, 2970},  // margins wider than the paper leave no width
    };
    for (const Case& c : cases) {
        ReportSheet s;
        s.setSize(1, 1);
        auto& p = s.pageSettings();
        p.setValue(PageSettings::Paper, c.paper);
        p.setValue(PageSettings::Orientation, c.orientation);
        p.setValue(PageSettings::MarginLeft, c.left);
        p.setValue(PageSettings::MarginRight, c.right);
        auto l = s.layout();
        EXPECT_EQ(l.paperWidth, c.width) << c.paper << "/" << c.orientation;
        EXPECT_EQ(l.paperHeight, c.height) << c.paper << "/" << c.orientation;
        EXPECT_EQ(s.pageWidth(), std::max(0, c.width - c.left - c.right)) << c.paper << "/" << c.orientation;
    }
    PageSettings p;
    EXPECT_EQ(p.copies(), 1);
    p.setValue(0, 7);
    p.setValue(20, 7);
    EXPECT_EQ(p.value(0), 0);
    EXPECT_EQ(p.value(20), 0);
    p.setValue(19, -1);
    EXPECT_EQ(p.value(19), -1);
}

TEST(ReportSheetPage, UnknownPaperLeavesANoteAndScaleToWidthShrinksTheTable) {
    ReportSheet s;
    s.setSize(1, 2);
    s.setColumnWidths(1, 2, 1500);                  // 300 mm on 190 mm of paper
    s.pageSettings().setValue(PageSettings::Paper, 4711);
    s.pageSettings().setValue(PageSettings::MarginLeft, 100);
    s.pageSettings().setValue(PageSettings::MarginRight, 100);
    rt::RecorderSink rec;
    rec.printSheet(s, 1);
    ASSERT_EQ(rec.lastJob()->notes.size(), 1u);
    EXPECT_NE(rec.lastJob()->notes[0].find("4711"), std::string::npos);
    EXPECT_DOUBLE_EQ(s.layout().scale, 1.0);
    s.setScaleToWidth(true);
    EXPECT_DOUBLE_EQ(s.layout().scale, 1900.0 / 3000.0);
}

TEST(PaperTable, HoldsTheNamedAndNumberedPapers) {
    struct Case { int code, width, height; const char* line; };
    const Case cases[] = {
        {0, 2100, 2970, "0     #默认纸；"},
        {1, 2970, 4200, "1     #A3纸(297x420毫米)"},
        {2, 2100, 2970, "2     #A4纸(210x297毫米)"},
        {7, 1460, 2150, "7     #十六开(146x215毫米)"},
        {9, 2160, 2790, "9     #信纸(216x279毫米)"},
        {16, 2160, 3300, "16    #对开纸(216x330毫米)"},
        {1001, 2160, 2790, "1001  216x279"},
        {1008, 2100, 2970, "1008  210x297"},
        {1086, 2050, 900, "1086  205x90"},
        {1117, 4580, 3240, "1117  458x324"},
    };
    for (const Case& c : cases) {
        auto p = rt::paperByCode(c.code);
        ASSERT_TRUE(p) << c.code;
        EXPECT_EQ(p->width, c.width) << c.code;
        EXPECT_EQ(p->height, c.height) << c.code;
        EXPECT_EQ(rt::paperListLine(*p), c.line);
    }
    for (int missing : {-1, 17, 1000, 1009, 1047, 1048, 1118}) EXPECT_FALSE(rt::paperByCode(missing)) << missing;
    EXPECT_EQ(rt::paperTable().size(), 131u);   // the paper list of the settings window
    EXPECT_EQ(rt::paperOrA4(1009).width, 2100);
}

TEST(ReportSheetTemplate, SavedTemplateLoadsBackIdentically) {
    ReportSheet s;
    s.setSize(4, 3);
    s.setText(1, 1, "人 事 档 案 卡");
    s.setText(2, 1, "姓名");
    s.setText(3, 2, "line1\r\nline2");
    s.merge({1, 1, 1, 3});
    s.setFont({1, 1, 1, 3}, "黑体", 64, rt::kFontBold);
    s.setAlignment({2, 1, 3, 1}, 5);
    s.setBorder({2, 1, 3, 3}, 63);
    s.setRowHeight(1, 141);
    s.setColumnWidth(2, 257);
    s.setReadOnly({2, 1, 1, 1}, true);
    s.setPicture(2, 3, std::string("\x89PNG\0bytes", 10));
    s.setPictureMode(2, 3, 3);
    s.setFixedRows(1);
    s.pageSettings().setValue(PageSettings::Paper, 1086);
    s.pageSettings().setValue(19, -1);
    s.setTitle("标题", "黑体", 56);
    s.setCursor(2, 2);
    s.setSelection({2, 2, 2, 1});

    testsupport::TempDir dir;
    ASSERT_TRUE(s.save(dir.file("drk.grd")));
    ReportSheet back;
    ASSERT_TRUE(back.loadFile(dir.file("drk.grd")));
    EXPECT_EQ(back.saveBytes(), s.saveBytes());
    EXPECT_EQ(back.text(3, 2), "line1\r\nline2");
    EXPECT_EQ(back.style(1, 2).fontName, "黑体");
    EXPECT_TRUE(back.isReadOnly(2, 1));
    EXPECT_FALSE(back.isReadOnly(2, 2));
    EXPECT_EQ(back.picture(2, 3), std::string("\x89PNG\0bytes", 10));
    EXPECT_EQ(back.pictureMode(2, 3), 3);
    EXPECT_EQ(back.pageSettings(), s.pageSettings());
    EXPECT_EQ(back.cursorRow(), 2);
    EXPECT_EQ(back.selection(), (CellRange{2, 2, 2, 1}));
}

TEST(ReportSheetTemplate, MissingFileLoadsEmptyAndDamagedBytesChangeNothing) {
    testsupport::TempDir dir;
    ReportSheet s;
    s.setSize(2, 2);
    s.setText(1, 1, "kept");
    s.setSource("数据源1");
    for (const std::string& bad : {std::string("{not json"), std::string("[1,2]"),
                                  std::string(R"({"format":"other","rows":1,"cols":1})"),
                                  std::string(R"({"format":"shopdesk-sheet","version":1,"rows":100000,"cols":100000})"),
                                  std::string(R"({"format":"shopdesk-sheet","version":1,"rows":1,"cols":1,"cells":[{"r":5,"c":1}]})")}) {
        EXPECT_FALSE(s.load(bad)) << bad;
        EXPECT_EQ(s.text(1, 1), "kept") << bad;
    }
    ASSERT_TRUE(s.loadFile(dir.file("absent.grd")));
    EXPECT_EQ(s.rowCount(), 0);
    EXPECT_EQ(s.source(), "数据源1");   // the binding belongs to the control, not the file
}

// Template numbers are checked against the caps before the sheet is sized, summed or paged by
// them: a file past them fails as a whole and the sheet keeps what it had.
TEST(ReportSheetTemplate, NumbersPastTheCapsFailTheLoadAndChangeNothing) {
    ReportSheet s;
    s.setSize(2, 2);
    s.setText(1, 1, "kept");
    s.setColumnWidth(2, 300);
    const std::string before = s.saveBytes();
    auto file = [](const std::string& shape, const std::string& extra = "") {
        return R"({"format":"shopdesk-sheet","version":1,)" + shape + extra + "}";
    };
    const std::string ok = R"("rows":3,"cols":2)";
    const std::string cases[] = {
        file(R"("rows":2147483647,"cols":0)"),
        file(R"("rows":1000001,"cols":0)"),
        file(R"("rows":1,"cols":1001)"),
        file(R"("rows":-3,"cols":2)"),
        file(R"("rows":1e20,"cols":2)"),
        file(ok, R"(,"fixedRows":2147483647)"),
        file(ok, R"(,"defaultRowHeight":2147483647)"),
        file(ok, R"(,"defaultColumnWidth":-7)"),
        file(ok, R"(,"rowHeights":[2147483647])"),
        file(ok, R"(,"columnWidths":[60,3000000000])"),
        file(ok, R"(,"styles":[{"size":1000000000}])"),
        file(ok, R"(,"cells":[{"r":1e20,"c":1}])"),
        file(ok, R"(,"cells":[{"r":1,"c":1,"pictureMode":1e9}])"),
        file(ok, R"(,"merges":[[1,1,2147483647,2147483647]])"),
        file(ok, R"(,"merges":[[2147483647,1,2,2]])"),
        file(ok, R"(,"borders":[[1,1,2147483647,1,15]])"),
        file(ok, R"(,"page":[9,0,2147483647,0,2147483647,0])"),
        file(ok, R"(,"page":[9,0,0,0,0,0,0,2147483647])"),                            // copies
        file(ok, R"(,"page":[9,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,2147483647])"),        // rows per page
        file(ok, R"(,"title":{"text":"t","size":2147483647})"),
        file(ok, R"(,"title":{"text":"t","gap":2147483647})"),
        file(ok, R"(,"cursor":[2147483647,1])"),
        file(ok, R"(,"selection":[1,1,2147483647,1])"),
    };
    for (const std::string& bad : cases) {
        EXPECT_FALSE(s.load(bad)) << bad;
        EXPECT_EQ(s.saveBytes(), before) << bad;
    }

    // At the caps the file loads and its geometry stays within range.
    ASSERT_TRUE(s.load(file(ok, R"(,"rowHeights":[2000,0,60],"columnWidths":[20000,20000],)"
                                R"("page":[9,0,-10000,-10000,10000,10000,0,999],"title":{"text":"t","size":4000})")));
    EXPECT_EQ(s.rowHeight(1), 2000);
    EXPECT_EQ(s.totalWidth(), 40000);
    EXPECT_EQ(s.pageSettings().copies(), 999);
    const rt::SheetLayout l = s.layout();
    EXPECT_GT(l.titleHeight, 0);
    EXPECT_EQ(l.printableWidth, l.paperWidth);   // the left margin reaches past the edge by as much as the right falls short
    ASSERT_TRUE(s.load(file(R"("rows":1000000,"cols":0)")));
    EXPECT_EQ(s.rowCount(), rt::kSheetMaxRows);

    // Margins set from code are summed in 64 bits: the page size is clamped, never wrapped round.
    ReportSheet wide;
    wide.pageSettings().setValue(PageSettings::MarginLeft, INT_MIN);
    wide.pageSettings().setValue(PageSettings::MarginRight, INT_MIN);
    wide.pageSettings().setValue(PageSettings::MarginTop, INT_MAX);
    wide.pageSettings().setValue(PageSettings::MarginBottom, INT_MAX);
    EXPECT_EQ(wide.pageHeight(), 0);
    EXPECT_EQ(wide.pageWidth(), INT_MAX);
}

}  // namespace
