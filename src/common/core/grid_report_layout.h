#pragma once
// The report a grid prints as: the page setup a report printout keeps in a section of its print
// settings file, and the sheet laid out from a grid's texts, widths and alignments with it.
//
// The sheet counts rows and columns from 1. With n data rows it has n + 5 rows: rows 1 and 2
// hidden, the title in row 3, the sub-title line (or a half-height gap) in row 4, the bold header
// in row 5 and the data from row 6; the first five rows repeat on every page. An optional first
// column "序" numbers the data rows. Column widths share out the printable page width in the
// proportions of the grid's columns; a hidden grid column stays hidden and empty. A merged range of
// the grid prints as one merged cell holding the text of its first cell, once.
//
// Everything here is plain data, so the layout is tested without a window; the window half
// (common/ui/grid_report.h) hands the result to a report sheet.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace common {

// Keys of the report-print shape of a page-setup section.
inline constexpr const char* kReportPreviewKey = "预览";
inline constexpr const char* kReportTitleKey = "标题";
inline constexpr const char* kReportTitleFontKey = "字体";
inline constexpr const char* kReportBodyFontKey = "字体大小";  // a font, not a size
inline constexpr const char* kReportPaperKey = "纸型";
inline constexpr const char* kReportOrientationKey = "打印方向";
inline constexpr const char* kReportRowsPerPageKey = "行数";
inline constexpr const char* kReportRowHeightKey = "行高";
inline constexpr const char* kReportLineStyleKey = "线型";
inline constexpr const char* kReportNumberedKey = "是否序号";
inline constexpr const char* kReportLeftKey = "左";
inline constexpr const char* kReportRightKey = "右";
inline constexpr const char* kReportTopKey = "上";
inline constexpr const char* kReportBottomKey = "下";
inline constexpr const char* kReportDefaultLeft = "200";
inline constexpr const char* kReportDefaultRight = "100";
inline constexpr const char* kReportDefaultTop = "200";
inline constexpr const char* kReportDefaultBottom = "120";
inline constexpr const char* kReportDefaultLineStyle = "1";
inline constexpr const char* kReportDefaultPreview = "真";
inline constexpr const char* kReportEmptyTitleFont = "黑体,14";
inline constexpr const char* kReportEmptyBodyFont = "宋体,11";

// 纸型 as the page settings take it: a stored 9 stands for the numbered paper 1086.
int reportPaperCode(int stored);

// The caller's defaults of the keys whose default is the caller's.
struct ReportPageDefaults {
    std::string title;
    std::string paper = "2";
    std::string orientation = "0";
    std::string titleFont = kReportEmptyTitleFont;  // "name,size"
    std::string bodyFont = kReportEmptyBodyFont;
    std::string rowHeight = "60";
};

// A font of the section: the name and the size in points.
struct ReportFont {
    std::string name;
    double size = 0;
};

// A print font setting "name,size" (items split at ",", trimmed; items after the size are
// ignored). A size that is missing, no number, or not above 0 and below 1000 points, takes the size of the
// key's own default setting, so a sheet is never printed in a size nobody can read.
ReportFont fontSetting(const std::string& stored, const std::string& keyDefault);

struct ReportPageSetup {
    bool numbered = false;               // 是否序号 "真"
    int paper = 0;                       // 纸型, 9 read as 1086
    int orientation = 0;                 // 打印方向
    int left = 200, right = 100, top = 200, bottom = 120;
    std::optional<int> rowsPerPage;      // 行数, unset when empty
    std::string title;                   // 标题, or the caller's when empty
    ReportFont titleFont;                // 字体; empty gives 黑体 14
    int rowHeight = 0;                   // 行高, truncated
    ReportFont bodyFont;                 // 字体大小; empty gives 宋体 11, the size truncated
    std::string lineStyle = "1";         // 线型, trimmed
    std::string preview = "真";          // 预览, trimmed
};

// Reads the section; a missing key takes its default, every value is trimmed, a text that is no
// number counts 0. A font value without a size takes the size of the caller's default font
// (of the empty-value font when that has none either).
ReportPageSetup readReportPageSetup(const std::string& iniPath, const std::string& section,
                                    const ReportPageDefaults& defaults);

// ---- the sheet -----------------------------------------------------------------------------

inline constexpr int kReportFixedRows = 5;
inline constexpr int kReportPageFieldCount = 19;
using ReportPageBlock = std::array<int, kReportPageFieldCount>;

// The page settings block handed to the sheet: paper, orientation, the four margins (left, top,
// right, bottom), 5 after them and the rows per page when set, on the engine's starting values.
ReportPageBlock reportPageBlock(const ReportPageSetup& setup);

struct SheetSpan {
    int row = 1, col = 1, rows = 1, cols = 1;
    friend bool operator==(const SheetSpan&, const SheetSpan&) = default;
};

// What is read of the grid. Row 0 of texts is the header row; every row has the grid's column
// count of texts. alignment(row, col) is asked for at most four grid rows per column.
struct GridReportSource {
    std::vector<std::vector<std::string>> texts;
    std::vector<int> widths;             // per grid column; 0 hides it
    int controlWidth = 0;                // the grid control's own width
    std::function<int(int row, int col)> alignment;
    // The grid's merged ranges, in grid rows and columns counted from 0 (row 0 the header row).
    std::vector<SheetSpan> merges;
};

// Layout kind 1 puts the title in row 3, 2 also the sub-title line in row 4; any other kind
// neither. The sub-title parts end at these grid column counts (0 leaves a part out).
struct GridReportLayoutKind {
    int kind = 1;
    std::string left, middle, right;
    int leftEnd = 0, middleEnd = 0, rightEnd = 0;
};

struct SheetFontRun {
    SheetSpan span;
    std::optional<std::string> name;
    std::optional<int> size;             // sheet units: points × 4
    std::optional<int> style;            // 1 bold
};

struct SheetStyleRun {
    SheetSpan span;
    int value = 0;                       // an alignment code or a border mask
};

struct GridReportSheet {
    int rows = 0, cols = 0;
    ReportPageBlock page{};
    std::vector<int> columnWidths;                // per sheet column
    std::vector<std::vector<std::string>> cells;  // cells[r - 1][c - 1]
    std::vector<int> rowHeights;                  // per sheet row
    std::vector<SheetSpan> merges;
    std::vector<SheetFontRun> fonts;              // in the order they apply
    std::vector<SheetStyleRun> alignments;        // in the order they apply
    std::vector<SheetStyleRun> borders;
};

// Lays the grid out on a page pageWidth wide (the sheet's printable width under reportPageBlock).
// A grid whose columns are all 0 wide (with the serial column: whose control is 0 wide) gives
// data columns of width 0 rather than dividing by 0.
GridReportSheet layoutGridReport(const ReportPageSetup& setup, const GridReportSource& source, int pageWidth,
                                 const GridReportLayoutKind& layout);

}  // namespace common
