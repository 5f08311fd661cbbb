/*
 * Checks the way from an ini section and a grid to a printable sheet. readReportPageSetup() merges
 * the section's keys with the caller's defaults, and layoutGridReport() turns that setup, the
 * grid's texts and widths and a subtitle description into cells, merges, fonts, borders and sizes.
 * Sheet rows and columns count from 1: the title is in row 3, the subtitle in row 4, the grid's
 * header in row 5 and its data from row 6. A serial column, when switched on, takes column 1 and
 * moves the grid one to the right.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "common/core/grid_report_layout.h"
#include "runtime/data/ini_file.h"
#include "support/temp_dir.h"

namespace {

using common::GridReportLayoutKind;
using common::GridReportSheet;
using common::GridReportSource;
using common::ReportPageSetup;
using common::SheetSpan;

constexpr const char* kSection = "上年总账余额";

// Holds an ini file that does not exist until set() writes a key, so setup() first gives the
// defaults alone. setup() reads the file anew each time, and keys stay for the rest of the test.
class GridReportLayout : public testing::Test {
protected:
    void set(const char* key, const char* value) { ASSERT_TRUE(rt::IniFile::write(ini, kSection, key, value)); }
    ReportPageSetup setup() const { return common::readReportPageSetup(ini, kSection, defaults); }

    // A grid of `cols` columns of `width` and `rows` data rows whose cells read "r,c".
    static GridReportSource grid(int cols, int rows, int width = 100) {
        // Row 0 is the header, so `rows` data rows make rows + 1 rows of texts. The control width
        // equals the sum of the columns unless a test changes it.
        GridReportSource s;
        for (int r = 0; r <= rows; ++r) {
            std::vector<std::string> texts;
            for (int c = 0; c < cols; ++c) texts.push_back(r == 0 ? "列" + std::to_string(c) : std::to_string(r) + "," + std::to_string(c));
            s.texts.push_back(texts);
        }
        s.widths.assign(static_cast<size_t>(cols), width);
        s.controlWidth = cols * width;
        return s;
    }

    // The alignment code the sheet ends with at a cell, applying the runs in order.
    static int alignmentAt(const GridReportSheet& sheet, int row, int col) {
        // Runs may overlap and the last one covering the cell wins, so the loop must not stop at
        // the first match.
        int code = 0;
        for (const auto& a : sheet.alignments)
            if (row >= a.span.row && row < a.span.row + a.span.rows && col >= a.span.col && col < a.span.col + a.span.cols)
                code = a.value;
        return code;
    }
    static std::string cell(const GridReportSheet& sheet, int row, int col) {
        return sheet.cells.at(static_cast<size_t>(row - 1)).at(static_cast<size_t>(col - 1));
    }

    testsupport::TempDir dir;
    // Built from `dir`, so it has to be declared after it.
    std::string ini = dir.file("dycc.ini");
    common::ReportPageDefaults defaults{"上年总账科目余额结转表", "1", "1", "黑体,12", "宋体,10", "60"};
};

TEST_F(GridReportLayout, PageBlockTakesTheSectionsPaperMarginsAndRows) {
    struct Case {
        const char* paper;  // nullptr: key missing
        const char* rows;
        int expectedPaper, expectedRows;
    };
    // Paper "9" is turned into 1086, blanks are trimmed, a missing key takes the default 1 and a
    // text that is no number gives 0. The row count drops its fraction, 30.9 to 30, and is 0 when
    // missing or empty.
    for (const Case& c : {Case{"9", nullptr, 1086, 0}, Case{"1086", "", 1086, 0}, Case{" 2 ", "30", 2, 30},
                          Case{nullptr, "30.9", 1, 30}, Case{"A4", nullptr, 0, 0}}) {
        SCOPED_TRACE(c.paper ? c.paper : "(none)");
        // Keys written by the previous case would otherwise still be there when this one leaves
        // them out.
        std::filesystem::remove(ini);
        if (c.paper) set("纸型", c.paper);
        if (c.rows) set("行数", c.rows);
        const common::ReportPageBlock b = common::reportPageBlock(setup());
        EXPECT_EQ(b[0], c.expectedPaper);
        EXPECT_EQ(b[17], c.expectedRows);
        // Entries 0 and 17 are copied from the result because they were checked just above; this
        // comparison fixes the other places of the block.
        const common::ReportPageBlock rest{b[0], 1, 200, 200, 100, 120, 5, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, b[17], 0};
        EXPECT_EQ(b, rest);
    }
}

TEST_F(GridReportLayout, FontsTitleAndLineStyleFallBackAsTheCallerSays) {
    {
        const ReportPageSetup s = setup();
        EXPECT_EQ(s.title, "上年总账科目余额结转表");
        EXPECT_EQ(s.titleFont.name, "黑体");
        EXPECT_EQ(s.titleFont.size, 12);
        EXPECT_EQ(s.bodyFont.name, "宋体");
        EXPECT_EQ(s.bodyFont.size, 10);
        EXPECT_EQ(s.lineStyle, "1");
        EXPECT_FALSE(s.numbered);
    }
    set("字体", "");
    set("字体大小", "楷体");        // a name without a size keeps the caller's size
    set("标题", " ");
    set("线型", " 3");
    set("是否序号", " 真");
    set("行高", "55.8");
    const ReportPageSetup s = setup();
    // A title of blanks counts as none and takes the caller's title.
    EXPECT_EQ(s.title, "上年总账科目余额结转表");
    EXPECT_EQ(s.titleFont.name, "黑体");
    // A font key that is present but empty does not act like a missing one: the name is the
    // caller's, but the size is 14, not the caller's 12.
    EXPECT_EQ(s.titleFont.size, 14);
    EXPECT_EQ(s.bodyFont.name, "楷体");
    EXPECT_EQ(s.bodyFont.size, 10);
    EXPECT_EQ(s.lineStyle, "3");
    EXPECT_TRUE(s.numbered);
    EXPECT_EQ(s.rowHeight, 55);

    const GridReportSheet sheet = common::layoutGridReport(s, grid(2, 3), 1000, {});
    // Eight rows: four above the grid, the header at 66 and three data rows at the section's
    // height of 55.
    EXPECT_EQ(sheet.rowHeights, (std::vector<int>{0, 0, 98, 27, 66, 55, 55, 55}));
    ASSERT_EQ(sheet.borders.size(), 1u);
    // The border covers the header and three data rows, and the serial column besides the grid's
    // two.
    EXPECT_EQ(sheet.borders[0].span, (SheetSpan{5, 1, 4, 3}));
    EXPECT_EQ(sheet.borders[0].value, 31);
    EXPECT_EQ(cell(sheet, 3, 1), "上年总账科目余额结转表");
    EXPECT_EQ(cell(sheet, 5, 1), "序");
    EXPECT_EQ(cell(sheet, 8, 1), "3");
    EXPECT_EQ(cell(sheet, 8, 3), "3,1");
    // Several font runs may touch the title row, so one exact match is enough. The size 14 appears
    // on the sheet as 56, four times as much.
    bool titleSized = false;
    for (const auto& f : sheet.fonts)
        if (f.span == SheetSpan{3, 1, 1, 3} && f.name == "黑体" && f.size == 56) titleSized = true;
    EXPECT_TRUE(titleSized);
}

// A print font setting: a size that is missing or unusable takes the size of the key's default,
// never 0.
TEST(PrintFontSetting, ASizeThatIsMissingOrUnusableTakesTheDefaultsSize) {
    // The name and the size fall back separately: an unusable size leaves the name alone, and an
    // empty name stays empty instead of taking the default's. Zero, negative and very large sizes
    // such as 1000 count as unusable, and a third part is ignored.
    const struct {
        const char* stored;
        const char* name;
        double size;
    } cases[] = {
        {"楷体,18", "楷体", 18},  {" 楷体 , 9.5 ", "楷体", 9.5}, {"楷体,18,粗", "楷体", 18},
        {"楷体", "楷体", 14},     {"楷体,", "楷体", 14},         {"楷体,大", "楷体", 14},
        {"楷体,0", "楷体", 14},   {"楷体,-3", "楷体", 14},       {"楷体,1000", "楷体", 14},
        {"", "", 14},             {",12", "", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const common::ReportFont f = common::fontSetting(c.stored, "黑体,14");
        EXPECT_EQ(f.name, c.name);
        EXPECT_DOUBLE_EQ(f.size, c.size);
    }
}

TEST_F(GridReportLayout, ZeroWidthsGiveZeroColumnsInsteadOfDividing) {
    // With all widths 0 the control width is 0 as well, and the text of a column without width is
    // left blank.
    GridReportSource all0 = grid(3, 2, 0);
    const GridReportSheet plain = common::layoutGridReport(setup(), all0, 1180, {});
    EXPECT_EQ(plain.columnWidths, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(cell(plain, 6, 1), "");

    set("是否序号", "真");
    GridReportSource noControl = grid(2, 2, 100);
    // The columns have widths here but the total they are scaled by is 0. The serial column does
    // not depend on it and keeps its 47 and its numbers.
    noControl.controlWidth = 0;
    const GridReportSheet numbered = common::layoutGridReport(setup(), noControl, 1180, {});
    EXPECT_EQ(numbered.columnWidths, (std::vector<int>{47, 0, 0}));
    EXPECT_EQ(cell(numbered, 7, 1), "2");
    EXPECT_EQ(cell(numbered, 7, 2), "");
}

// Four grid rows stand for a column's alignment; with one data row the header row takes grid row 0's.
TEST_F(GridReportLayout, AlignmentsComeFromFourGridRows) {
    struct Case {
        int dataRows;
        std::map<int, int> expected;  // sheet row -> code
    };
    // The callback answers 10 plus the grid row, so a code shows which row was asked. With six
    // data rows the first, second, second last and last are asked (11, 12, 15, 16), and sheet row
    // 9 in the middle repeats row 2's 12. From two data rows on, the header gets the fixed code 2.
    for (const Case& c : {Case{1, {{5, 10}, {6, 11}}}, Case{2, {{5, 2}, {6, 11}, {7, 12}}},
                          Case{6, {{5, 2}, {6, 11}, {7, 12}, {9, 12}, {10, 15}, {11, 16}}}}) {
        SCOPED_TRACE(c.dataRows);
        GridReportSource src = grid(1, c.dataRows);
        std::vector<int> asked;
        src.alignment = [&asked](int row, int) {
            asked.push_back(row);
            return 10 + row;
        };
        const GridReportSheet sheet = common::layoutGridReport(setup(), src, 1000, {});
        for (const auto& [row, code] : c.expected) EXPECT_EQ(alignmentAt(sheet, row, 1), code) << row;
        // The grid is asked at most four times for its one column, however many rows it has.
        EXPECT_LE(asked.size(), 4u);
    }
}

TEST_F(GridReportLayout, SubtitlePartsSpanTheirColumns) {
    GridReportLayoutKind kind;
    kind.kind = 2;
    kind.left = "核算单位：本店";
    kind.right = "结转年度：2024年1月";
    // Equal left and middle ends leave the middle part no columns, so the right part starts at
    // column 5 and runs to 7.
    kind.leftEnd = 4;
    kind.middleEnd = 4;
    kind.rightEnd = 7;
    for (bool numbered : {false, true}) {
        SCOPED_TRACE(numbered);
        if (numbered) set("是否序号", "真");
        const GridReportSheet sheet = common::layoutGridReport(setup(), grid(7, 1), 1400, kind);
        // The serial column widens the title and the left part by one and moves the right part,
        // which keeps its three columns.
        const int s = numbered ? 1 : 0;
        EXPECT_EQ(cell(sheet, 4, 1), "核算单位：本店");
        EXPECT_EQ(cell(sheet, 4, 5 + s), "结转年度：2024年1月");
        EXPECT_EQ(sheet.merges, (std::vector<SheetSpan>{{3, 1, 1, 7 + s}, {4, 1, 1, 4 + s}, {4, 5 + s, 1, 3}}));
        EXPECT_EQ(alignmentAt(sheet, 4, 1), 7);
        EXPECT_EQ(alignmentAt(sheet, 4, 5 + s), 9);
        EXPECT_EQ(sheet.rowHeights[3], 72);
    }
    // Bounds past the sheet stay inside it; a kind other than 1 or 2 has no title.
    kind.rightEnd = 12;
    // The serial column is still switched on, so the sheet has eight columns; the right part
    // starts at 6 and is cut to three.
    const GridReportSheet wide = common::layoutGridReport(setup(), grid(7, 1), 1400, kind);
    EXPECT_EQ(wide.merges.back(), (SheetSpan{4, 6, 1, 3}));
    GridReportLayoutKind none;
    none.kind = 0;
    const GridReportSheet bare = common::layoutGridReport(setup(), grid(7, 1), 1400, none);
    EXPECT_TRUE(bare.merges.empty());
    EXPECT_EQ(cell(bare, 3, 1), "");
    EXPECT_EQ(bare.rowHeights, (std::vector<int>{60, 60, 60, 60, 72, 60}));
}

// A merged range of the grid is one merged sheet cell with its text once, where the grid reads
// the merge's text in every cell it spans.
TEST_F(GridReportLayout, GridMergesPrintAsOneCellWithTheirTextOnce) {
    struct Case {
        const char* what;
        SheetSpan merge;        // grid rows and columns from 0
        int hiddenColumn;       // -1: none
        SheetSpan sheetMerge;
        std::string firstText;  // the sheet cell the merge starts at
    };
    // A merge at grid row r and column c lands at sheet row r + 5 and column c + 1. The last case
    // is cut to the grid: from row 2, column 3 only two rows and two columns are left of its 4 by
    // 9.
    const Case cases[] = {
        {"a header over three columns", {0, 1, 1, 3}, -1, SheetSpan{5, 2, 1, 3}, "收款情况"},
        {"a person row across the grid", {1, 0, 1, 5}, -1, SheetSpan{6, 1, 1, 5}, "收款情况"},
        {"a header over two rows", {0, 0, 2, 1}, -1, SheetSpan{5, 1, 2, 1}, "收款情况"},
        {"a merge from a hidden column", {1, 0, 1, 3}, 0, SheetSpan{6, 1, 1, 3}, "收款情况"},
        {"a merge of a hidden column only", {1, 0, 2, 1}, 0, SheetSpan{6, 1, 2, 1}, ""},
        {"a merge past the grid's end", {2, 3, 4, 9}, -1, SheetSpan{7, 4, 2, 2}, "收款情况"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GridReportSource source = grid(5, 3);
        // A width of 0 is what makes a column hidden.
        if (c.hiddenColumn >= 0) source.widths[static_cast<size_t>(c.hiddenColumn)] = 0;
        // The grid reads a merge's text in each cell it covers.
        const SheetSpan& m = c.merge;
        // The bounds are the grid's four rows, header included, and its five columns, since the
        // last case's merge reaches past both.
        for (int r = m.row; r < std::min(m.row + m.rows, 4); ++r)
            for (int col = m.col; col < std::min(m.col + m.cols, 5); ++col)
                source.texts[static_cast<size_t>(r)][static_cast<size_t>(col)] = "收款情况";
        source.merges = {m};
        const GridReportSheet sheet = common::layoutGridReport(setup(), source, 1400, {});
        // The title and subtitle have merges of their own in rows 3 and 4, so only those from row
        // 5 on come from the grid.
        std::vector<SheetSpan> gridMerges;
        for (const SheetSpan& s : sheet.merges)
            if (s.row >= 5) gridMerges.push_back(s);
        EXPECT_EQ(gridMerges, std::vector<SheetSpan>{c.sheetMerge});
        // The text must appear once on the whole sheet, or not at all when the merge covers
        // nothing but the hidden column.
        int shown = 0;
        for (const auto& row : sheet.cells)
            for (const std::string& text : row) shown += text == "收款情况";
        EXPECT_EQ(shown, c.firstText.empty() ? 0 : 1);
        const int firstRow = 5 + m.row, firstCol = 1 + m.col;
        EXPECT_EQ(cell(sheet, firstRow, firstCol), c.firstText);
    }
    // With the serial column the merge moves one column right; "序" stays its own.
    set("是否序号", "真");
    // The cells keep their separate texts here, which shows that the merge prints its first cell's
    // "1,0" and blanks the next one.
    GridReportSource source = grid(5, 1);
    source.merges = {{1, 0, 1, 5}};
    const GridReportSheet numbered = common::layoutGridReport(setup(), source, 1400, {});
    EXPECT_EQ(numbered.merges.back(), (SheetSpan{6, 2, 1, 5}));
    EXPECT_EQ(cell(numbered, 6, 1), "1");
    EXPECT_EQ(cell(numbered, 6, 2), "1,0");
    EXPECT_EQ(cell(numbered, 6, 3), "");
}

}  // namespace
