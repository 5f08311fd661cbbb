#pragma once
// The report sheet: a grid of cells with styles, merges, borders and page
// settings that prints through a PrintSink (print_sink.h). It is a plain model,
// testable without any widget; the paint code lives in the sinks.
//
// Units, everywhere on this sheet:
//   - lengths (row heights, column widths, margins, positions) are 0.1 mm;
//   - font sizes are 0.25 pt, so 44 prints at 11 pt and 30 at 7.5 pt.
// Rows and columns count from 1. A range is (row, col, rows, cols).

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rt {

struct CellRange {
    int row = 1, col = 1, rows = 1, cols = 1;
    int lastRow() const { return row + rows - 1; }
    int lastCol() const { return col + cols - 1; }
    bool contains(int r, int c) const { return r >= row && r <= lastRow() && c >= col && c <= lastCol(); }
    friend bool operator==(const CellRange&, const CellRange&) = default;
};

// Border masks: the frame of a range is 1|2|4|8 = 15; 16 adds the lines between
// its rows and 32 the lines between its columns (31, 47, 63 combine them).
enum BorderBits : int {
    kBorderLeft = 1, kBorderTop = 2, kBorderRight = 4, kBorderBottom = 8,
    kBorderInnerHorizontal = 16, kBorderInnerVertical = 32,
};

// Nine-position alignment codes, as on a phone key pad:
//   1 top-left    2 top-centre    3 top-right
//   4 mid-left    5 centre        6 mid-right
//   7 bottom-left 8 bottom-centre 9 bottom-right
// Anything else is treated as 4.
constexpr int kAlignDefault = 4;

constexpr int kFontBold = 1;

// The largest sheet a template file may describe; past these the file is taken as damaged.
// Lengths are capped so that no sum over a whole sheet, nor a paper less its margins, leaves an int.
constexpr int kSheetMaxRows = 1'000'000, kSheetMaxCols = 1'000, kSheetMaxCells = 4'000'000;
constexpr int kSheetMaxRowHeight = 2'000;      // 0.1 mm: 20 cm
constexpr int kSheetMaxColumnWidth = 20'000;   // 0.1 mm: 2 m
constexpr int kSheetMaxMargin = 10'000;        // 0.1 mm, either way from the paper's edge
constexpr int kSheetMaxFontSize = 4'000;       // 0.25 pt: 1000 pt
constexpr int kSheetMaxCopies = 999;

struct CellStyle {
    std::string fontName = "宋体";
    int fontSize = 40;      // 0.25 pt: 10 pt
    int fontStyle = 0;      // kFontBold
    int align = kAlignDefault;
    friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

struct BorderRun {
    CellRange range;
    int mask = 0;
};

// The 19 page values a report hands over before printing. Indexes 1..19 follow
// the order callers fill them in; the named ones are the ones that matter.
class PageSettings {
public:
    static constexpr int kCount = 19;
    enum Field : int {
        Paper = 1, Orientation = 2, MarginLeft = 3, MarginTop = 4, MarginRight = 5, MarginBottom = 6,
        AfterMargins = 7, Copies = 8, RowsPerPage = 18, Last = 19,
    };
    PageSettings();
    int value(int field1Based) const;              // 0 outside 1..19
    void setValue(int field1Based, int v);         // ignored outside 1..19
    void setAll(const std::array<int, kCount>& values);
    const std::array<int, kCount>& values() const { return values_; }

    int paper() const { return value(Paper); }
    int orientation() const { return value(Orientation); }
    // 1 and 2 both mean landscape: settings windows store a combo position and
    // some defaults come from a coding with 1 portrait, 2 landscape.
    bool landscape() const { int o = orientation(); return o == 1 || o == 2; }
    int marginLeft() const { return value(MarginLeft); }
    int marginTop() const { return value(MarginTop); }
    int marginRight() const { return value(MarginRight); }
    int marginBottom() const { return value(MarginBottom); }
    int copies() const { return value(Copies); }
    int rowsPerPage() const { return value(RowsPerPage); }

    friend bool operator==(const PageSettings&, const PageSettings&) = default;
private:
    std::array<int, kCount> values_{};
};

// One printed page of a sheet: the rows it shows, in order (fixed rows first).
struct SheetPage {
    std::vector<int> rows;
};

// Geometry of a sheet on paper, in 0.1 mm, before any scaling.
struct SheetLayout {
    int paperWidth = 0, paperHeight = 0;   // oriented
    bool paperKnown = true;                // false: an unknown code fell back to A4
    int printableWidth = 0, printableHeight = 0;
    double scale = 1.0;                    // < 1 when the table is shrunk to the width
    int titleHeight = 0;                   // the title band on every page, 0 without title
    std::vector<SheetPage> pages;
};

class ReportSheet {
public:
    ReportSheet();

    // ---- binding to a data source and its provider (names only) ----
    void setSource(const std::string& name) { source_ = name; }
    void clearSource() { source_.clear(); }
    const std::string& source() const { return source_; }
    void setProvider(const std::string& name) { provider_ = name; }
    void clearProvider() { provider_.clear(); }
    const std::string& provider() const { return provider_; }

    // ---- size ----
    // Exactly rows × cols empty cells; 0 in either leaves no cell. Styles,
    // merges, borders, heights and widths go with the old cells.
    void setSize(int rows, int cols);
    // Row or column count alone: the sheet is emptied the same way, keeping the
    // other count, so that rows appended later have the right width.
    void setRowCount(int rows) { setSize(rows, cols_); }
    void setColumnCount(int cols) { setSize(rows_, cols); }
    int rowCount() const { return rows_; }
    int colCount() const { return cols_; }
    void insertRows(int at, int n);        // before row `at` (rowCount()+1 appends)
    void appendRow();
    void deleteRows(int at, int n);
    void insertColumns(int at, int n);
    void deleteColumns(int at, int n);

    // ---- cells ----
    // Text may contain CR LF (or LF): each piece prints on its own line.
    bool setText(int row, int col, const std::string& text);   // false outside the sheet
    std::string text(int row, int col) const;
    void setReadOnly(const CellRange& range, bool on);
    bool isReadOnly(int row, int col) const;

    // ---- merges ----
    // A merged range prints as one cell showing its first cell's text.
    bool merge(const CellRange& range);    // false when outside or overlapping another merge
    bool split(int row, int col);          // removes the merge holding the cell
    void clearMerges();
    std::optional<CellRange> mergeAt(int row, int col) const;
    const std::vector<CellRange>& merges() const { return merges_; }
    // Width of the cell, or of the merged run it starts, from the cell to the right end of the run.
    int mergedWidth(int row, int col) const;

    // ---- styles ----
    void setFont(const CellRange& range, const std::string& name, int size, int style = 0);
    void setFontName(const CellRange& range, const std::string& name);
    void setFontSize(const CellRange& range, int size);
    void setFontStyle(const CellRange& range, int style);
    void setAlignment(const CellRange& range, int code);
    CellStyle style(int row, int col) const;
    // Each call adds one border run; runs are drawn in the order set.
    void setBorder(const CellRange& range, int mask);
    const std::vector<BorderRun>& borders() const { return borders_; }

    // Row height 0 hides the row. Setting past the end is ignored.
    void setRowHeight(int row, int height);
    void setRowHeights(int firstRow, int count, int height);
    int rowHeight(int row) const;
    void setDefaultRowHeight(int height) { defaultRowHeight_ = height; }
    // Column width 0 drops the column from print. Setting past the end is ignored.
    void setColumnWidth(int col, int width);
    void setColumnWidths(int firstCol, int count, int width);
    int columnWidth(int col) const;
    void setDefaultColumnWidth(int width) { defaultColWidth_ = width; }
    int totalWidth() const;                // sum of the column widths

    // ---- page ----
    // Rows 1..n repeat at the top of every page.
    void setFixedRows(int n) { fixedRows_ = n < 0 ? 0 : n; }
    int fixedRows() const { return fixedRows_; }
    PageSettings& pageSettings() { return page_; }
    const PageSettings& pageSettings() const { return page_; }
    void setPageSettings(const PageSettings& p) { page_ = p; }
    // The printable width under the current settings: paper width less the
    // left and right margins, never below 0.
    int pageWidth() const;
    int pageHeight() const;

    // A title centred above the table on every page (grid print).
    void setTitle(const std::string& text, const std::string& fontName = "宋体", int fontSize = 64);
    const std::string& title() const { return title_; }
    const std::string& titleFontName() const { return titleFont_; }
    int titleFontSize() const { return titleSize_; }
    void setTitleGap(int gap) { titleGap_ = gap; }   // between title and table
    int titleGap() const { return titleGap_; }
    // Shrink the whole table to the printable width when it is wider.
    void setScaleToWidth(bool on) { scaleToWidth_ = on; }
    bool scaleToWidth() const { return scaleToWidth_; }

    // Pages and geometry as they will print.
    SheetLayout layout() const;

    // ---- card templates: design state kept with the sheet ----
    void setCursor(int row, int col) { cursorRow_ = row; cursorCol_ = col; }
    int cursorRow() const { return cursorRow_; }
    int cursorCol() const { return cursorCol_; }
    void setSelection(const CellRange& r) { selection_ = r; }
    const CellRange& selection() const { return selection_; }
    // A picture (image file bytes) shown in a cell in place of its text.
    void setPicture(int row, int col, const std::string& bytes);
    std::string picture(int row, int col) const;
    void setPictureMode(int row, int col, int mode);   // 1 design, 3 saved
    int pictureMode(int row, int col) const;           // 0 outside the sheet

    // Our own JSON template format (".grd"). A missing file or empty bytes load
    // an empty sheet; malformed bytes load nothing and return false.
    bool load(const std::string& bytes);
    bool loadFile(const std::string& path);
    std::string saveBytes() const;
    bool save(const std::string& path) const;

private:
    bool inside(int r, int c) const { return r >= 1 && r <= rows_ && c >= 1 && c <= cols_; }
    size_t index(int r, int c) const { return size_t(r - 1) * size_t(cols_) + size_t(c - 1); }
    void reshape(int rows, int cols, int rowAt, int rowDelta, int colAt, int colDelta);
    template <class F> void restyle(const CellRange& range, F&& change);
    int internStyle(const CellStyle& s);

    std::string source_, provider_;
    int rows_ = 0, cols_ = 0;
    struct Cell {
        std::string text;
        std::string picture;
        int style = 0;                     // index into styles_
        int pictureMode = 1;
        bool readOnly = false;
        friend bool operator==(const Cell&, const Cell&) = default;
    };
    std::vector<Cell> cells_;
    std::vector<CellStyle> styles_;        // styles_[0] is the default; only grows
    std::vector<CellRange> merges_;
    std::vector<BorderRun> borders_;
    std::vector<int> rowHeights_, colWidths_;   // -1: default
    int defaultRowHeight_ = 60, defaultColWidth_ = 250;
    int fixedRows_ = 0;
    PageSettings page_;
    std::string title_, titleFont_ = "宋体";
    int titleSize_ = 64, titleGap_ = 50;
    bool scaleToWidth_ = false;
    int cursorRow_ = 1, cursorCol_ = 1;
    CellRange selection_{1, 1, 1, 1};
};

} // namespace rt
