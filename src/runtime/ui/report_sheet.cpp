/*
 * Keeps a report form as a 1-based grid of cells with merges, border runs, row and column sizes
 * and page settings, and turns it into pages or a JSON template. Row and column insertions and
 * deletions go through reshape, which rebuilds the grid and then swaps it in. Cells hold a number
 * into the shared list styles_, whose entry 0 is the default style, so changing a style means
 * interning a new one and renumbering the cells. layout reads sizes, title and page settings to
 * split rows into pages. saveBytes and load mirror each other, and load replaces the sheet only
 * after everything has been read.
 */
#include "runtime/ui/report_sheet.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

#include "runtime/ui/json_numbers.h"
#include "runtime/ui/owner_only_file.h"
#include "runtime/ui/paper.h"
#include "runtime/ui/qt_text.h"

namespace rt {

// ---------------------------------------------------------------------------------------
// PageSettings

PageSettings::PageSettings() {
    // Fields are numbered from 1 and the array from 0, hence the "- 1" here and in the accessors.
    // Every field starts at 0 except Copies, which starts at one copy.
    values_.fill(0);
    values_[Copies - 1] = 1;
}

int PageSettings::value(int field) const {
    return field >= 1 && field <= kCount ? values_[size_t(field - 1)] : 0;
}

void PageSettings::setValue(int field, int v) {
    if (field >= 1 && field <= kCount) values_[size_t(field - 1)] = v;
}

void PageSettings::setAll(const std::array<int, kCount>& values) { values_ = values; }

// ---------------------------------------------------------------------------------------
// Size

ReportSheet::ReportSheet() { styles_.push_back(CellStyle{}); }

// Resizing this way discards all cell contents, merges and borders; insertRows and its siblings
// are the ones that keep them. Styles, title and page settings stay. A stored height or width of
// -1 means "use the sheet's default".
void ReportSheet::setSize(int rows, int cols) {
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    rows_ = rows;
    cols_ = cols;
    // Each factor is widened before multiplying, so the product is not computed in int.
    cells_.assign(size_t(rows) * size_t(cols), Cell{});
    rowHeights_.assign(size_t(rows), -1);
    colWidths_.assign(size_t(cols), -1);
    merges_.clear();
    borders_.clear();
}

// Moves every cell, merge and border by an insertion or deletion of rows
// (rowDelta at rowAt) or columns (colDelta at colAt). A negative delta deletes.
void ReportSheet::reshape(int rows, int cols, int rowAt, int rowDelta, int colAt, int colDelta) {
    // Inserting 2 at 3 sends index 3 to 5 and leaves 2 alone. Deleting 2 at 3 (delta -2) gives -1
    // for 3 and 4 and moves 5 to 3. A delta of 0 returns every index unchanged, which is how
    // callers leave the other axis as it is.
    auto mapIndex = [](int i, int at, int delta) -> int {  // -1: deleted
        if (delta >= 0) return i >= at ? i + delta : i;
        if (i < at) return i;
        if (i < at - delta) return -1;
        return i + delta;
    };
    std::vector<Cell> cells(size_t(rows) * size_t(cols));
    for (int r = 1; r <= rows_; ++r) {
        int nr = mapIndex(r, rowAt, rowDelta);
        if (nr < 1 || nr > rows) continue;
        for (int c = 1; c <= cols_; ++c) {
            int nc = mapIndex(c, colAt, colDelta);
            if (nc < 1 || nc > cols) continue;
            // The target offset is written out with the new column count because the members still
            // describe the old grid until the end of the function.
            cells[size_t(nr - 1) * size_t(cols) + size_t(nc - 1)] = std::move(cells_[index(r, c)]);
        }
    }
    // Inserted rows and columns keep the -1 they get here and so follow the default size.
    std::vector<int> heights(size_t(rows), -1), widths(size_t(cols), -1);
    for (int r = 1; r <= rows_; ++r) {
        int nr = mapIndex(r, rowAt, rowDelta);
        if (nr >= 1 && nr <= rows) heights[size_t(nr - 1)] = rowHeights_[size_t(r - 1)];
    }
    for (int c = 1; c <= cols_; ++c) {
        int nc = mapIndex(c, colAt, colDelta);
        if (nc >= 1 && nc <= cols) widths[size_t(nc - 1)] = colWidths_[size_t(c - 1)];
    }
    // A range keeps its surviving rows and columns; an insertion strictly inside
    // it widens it, one at its first row or column pushes it along.
    auto mapRange = [&](CellRange g) -> std::optional<CellRange> {
        // Works on one axis at a time. For rows 2 to 5, inserting 2 at row 3 gives first 2 and
        // count 6, while inserting 2 at row 2 gives first 4 and count 4.
        auto span = [&](int first, int count, int at, int delta, int& outFirst, int& outCount) {
            int last = first + count - 1;
            if (delta >= 0) {
                outFirst = first >= at ? first + delta : first;
                outCount = (at > first && at <= last) ? count + delta : count;
            } else {
                int delFirst = at, delLast = at - delta - 1;
                // Subtracts the overlap of the range with the deleted block, and the max with 0
                // covers blocks that do not touch it. Deleting rows 4 to 6 from a range over rows
                // 5 to 8 removes two, so two are kept.
                int kept = count - std::max(0, std::min(last, delLast) - std::max(first, delFirst) + 1);
                // A range whose first row is itself deleted starts where the deleted block began:
                // in the case of rows 5 to 8 with 4 to 6 deleted, old rows 7 and 8 become 4 and 5.
                outFirst = first < delFirst ? first : (first > delLast ? first + delta : delFirst);
                outCount = kept;
            }
        };
        CellRange n = g;
        span(g.row, g.rows, rowAt, rowDelta, n.row, n.rows);
        span(g.col, g.cols, colAt, colDelta, n.col, n.cols);
        // A range that lost all its rows or columns is dropped, and whatever still reaches past
        // the new size is trimmed to it.
        if (n.rows <= 0 || n.cols <= 0 || n.row > rows || n.col > cols) return std::nullopt;
        n.rows = std::min(n.rows, rows - n.row + 1);
        n.cols = std::min(n.cols, cols - n.col + 1);
        return n;
    };
    // A merge shrunk to a single cell no longer joins anything and is dropped, whereas a border
    // run of one cell is still kept.
    std::vector<CellRange> merges;
    for (const CellRange& m : merges_)
        if (auto n = mapRange(m); n && (n->rows > 1 || n->cols > 1)) merges.push_back(*n);
    std::vector<BorderRun> borders;
    for (const BorderRun& b : borders_)
        if (auto n = mapRange(b.range)) borders.push_back({*n, b.mask});
    // The members change only now, since the loops and mapRange above still read the old sizes and
    // contents.
    rows_ = rows;
    cols_ = cols;
    cells_ = std::move(cells);
    rowHeights_ = std::move(heights);
    colWidths_ = std::move(widths);
    merges_ = std::move(merges);
    borders_ = std::move(borders);
}

void ReportSheet::insertRows(int at, int n) {
    if (n <= 0) return;
    // A position past the end becomes an append: with 5 rows, 99 turns into 6. Positions below 1
    // insert before the first row.
    at = std::clamp(at, 1, rows_ + 1);
    reshape(rows_ + n, cols_, at, n, 1, 0);
}

void ReportSheet::appendRow() { insertRows(rows_ + 1, 1); }

void ReportSheet::deleteRows(int at, int n) {
    if (n <= 0 || at < 1 || at > rows_) return;
    // Trims the count to the rows that exist, so that the new row total cannot go negative. With 5
    // rows, deleting 10 from row 4 deletes 2.
    n = std::min(n, rows_ - at + 1);
    reshape(rows_ - n, cols_, at, -n, 1, 0);
}

void ReportSheet::insertColumns(int at, int n) {
    if (n <= 0) return;
    at = std::clamp(at, 1, cols_ + 1);
    // The row arguments 1 and 0 mean no change to rows; only the column pair does any work.
    reshape(rows_, cols_ + n, 1, 0, at, n);
}

void ReportSheet::deleteColumns(int at, int n) {
    if (n <= 0 || at < 1 || at > cols_) return;
    // Same trimming as in deleteRows, so deleting from column 1 with a large count leaves zero
    // columns.
    n = std::min(n, cols_ - at + 1);
    reshape(rows_, cols_ - n, 1, 0, at, -n);
}

// ---------------------------------------------------------------------------------------
// Cells

bool ReportSheet::setText(int row, int col, const std::string& text) {
    if (!inside(row, col)) return false;
    cells_[index(row, col)].text = text;
    return true;
}

std::string ReportSheet::text(int row, int col) const {
    return inside(row, col) ? cells_[index(row, col)].text : std::string();
}

void ReportSheet::setReadOnly(const CellRange& range, bool on) {
    // The range is clipped to the sheet, so one that is partly outside still affects the cells it
    // covers.
    for (int r = std::max(range.row, 1); r <= std::min(range.lastRow(), rows_); ++r)
        for (int c = std::max(range.col, 1); c <= std::min(range.lastCol(), cols_); ++c)
            cells_[index(r, c)].readOnly = on;
}

bool ReportSheet::isReadOnly(int row, int col) const {
    return inside(row, col) && cells_[index(row, col)].readOnly;
}

void ReportSheet::setPicture(int row, int col, const std::string& bytes) {
    if (inside(row, col)) cells_[index(row, col)].picture = bytes;
}

std::string ReportSheet::picture(int row, int col) const {
    return inside(row, col) ? cells_[index(row, col)].picture : std::string();
}

void ReportSheet::setPictureMode(int row, int col, int mode) {
    if (inside(row, col)) cells_[index(row, col)].pictureMode = mode;
}

int ReportSheet::pictureMode(int row, int col) const {
    return inside(row, col) ? cells_[index(row, col)].pictureMode : 0;
}

// ---------------------------------------------------------------------------------------
// Merges

static bool overlaps(const CellRange& a, const CellRange& b) {
    // Last rows and columns are inclusive, so ranges over rows 1 to 2 and 2 to 3 overlap in row 2
    // if their columns meet as well.
    return a.row <= b.lastRow() && b.row <= a.lastRow() && a.col <= b.lastCol() && b.col <= a.lastCol();
}

bool ReportSheet::merge(const CellRange& range) {
    // Both corners must lie on the sheet; unlike setBorder, a merge that sticks out is refused
    // rather than clipped.
    if (range.rows < 1 || range.cols < 1 || !inside(range.row, range.col) ||
        !inside(range.lastRow(), range.lastCol()))
        return false;
    if (range.rows == 1 && range.cols == 1) return true;   // nothing to join
    // Merging over existing merges replaces them, as a user re-merging a bigger block expects.
    std::erase_if(merges_, [&](const CellRange& m) { return overlaps(m, range); });
    // With the overlapping merges removed first, the stored ones stay disjoint. mergeAt relies on
    // this when it returns the first match.
    merges_.push_back(range);
    return true;
}

// Any cell of the merge will do, not just its top-left one. The result tells whether a merge was
// actually removed.
bool ReportSheet::split(int row, int col) {
    auto before = merges_.size();
    std::erase_if(merges_, [&](const CellRange& m) { return m.contains(row, col); });
    return merges_.size() != before;
}

void ReportSheet::clearMerges() { merges_.clear(); }

std::optional<CellRange> ReportSheet::mergeAt(int row, int col) const {
    for (const CellRange& m : merges_)
        if (m.contains(row, col)) return m;
    return std::nullopt;
}

int ReportSheet::mergedWidth(int row, int col) const {
    if (!inside(row, col)) return 0;
    // Summing starts at the given column, not at the start of the merge. In a merge over columns 2
    // to 4, each 250 wide, column 2 gives 750 and column 3 gives 500. A cell without a merge gives
    // its own column width.
    int last = col;
    if (auto m = mergeAt(row, col)) last = m->lastCol();
    int w = 0;
    for (int c = col; c <= last; ++c) w += columnWidth(c);
    return w;
}

// ---------------------------------------------------------------------------------------
// Styles

int ReportSheet::internStyle(const CellStyle& s) {
    // Returns the number of an equal style or appends a new one. Entries are not removed or
    // reordered here, so the numbers already held by cells stay valid.
    for (size_t i = 0; i < styles_.size(); ++i)
        if (styles_[i] == s) return int(i);
    styles_.push_back(s);
    return int(styles_.size() - 1);
}

// Applies `change` to the style of every cell of the range. A range usually
// holds few distinct styles, so each one is changed and interned once.
template <class F>
void ReportSheet::restyle(const CellRange& range, F&& change) {
    std::map<int, int> changed;
    for (int r = std::max(range.row, 1); r <= std::min(range.lastRow(), rows_); ++r)
        for (int c = std::max(range.col, 1); c <= std::min(range.lastCol(), cols_); ++c) {
            // A reference into the cell, so that the assignment at the end of the loop body
            // renumbers it in place.
            int& id = cells_[index(r, c)].style;
            auto it = changed.find(id);
            if (it == changed.end()) {
                // This must be a copy: other cells may share the entry, and internStyle can grow
                // styles_, which would invalidate a reference into it.
                CellStyle s = styles_[size_t(id)];
                change(s);
                it = changed.emplace(id, internStyle(s)).first;
            }
            id = it->second;
        }
}

void ReportSheet::setFont(const CellRange& range, const std::string& name, int size, int style) {
    restyle(range, [&](CellStyle& s) { s.fontName = name; s.fontSize = size; s.fontStyle = style; });
}
void ReportSheet::setFontName(const CellRange& range, const std::string& name) {
    restyle(range, [&](CellStyle& s) { s.fontName = name; });
}
void ReportSheet::setFontSize(const CellRange& range, int size) {
    restyle(range, [&](CellStyle& s) { s.fontSize = size; });
}
void ReportSheet::setFontStyle(const CellRange& range, int style) {
    restyle(range, [&](CellStyle& s) { s.fontStyle = style; });
}
void ReportSheet::setAlignment(const CellRange& range, int code) {
    // Codes outside 1 to 9 fall back to the default alignment instead of being stored; load
    // applies the same rule.
    restyle(range, [&](CellStyle& s) { s.align = (code >= 1 && code <= 9) ? code : kAlignDefault; });
}

CellStyle ReportSheet::style(int row, int col) const {
    return inside(row, col) ? styles_[size_t(cells_[index(row, col)].style)] : styles_[0];
}

void ReportSheet::setBorder(const CellRange& range, int mask) {
    CellRange r = range;
    // Clip to the sheet so that drawing never walks outside it.
    int lastRow = std::min(r.lastRow(), rows_), lastCol = std::min(r.lastCol(), cols_);
    // The last row and column were taken before the start moves; otherwise the range would slide
    // instead of being cut. Row -1 with 4 rows ends at row 2, so it becomes row 1 with 2 rows.
    r.row = std::max(r.row, 1);
    r.col = std::max(r.col, 1);
    r.rows = lastRow - r.row + 1;
    r.cols = lastCol - r.col + 1;
    if (r.rows < 1 || r.cols < 1) return;
    // Runs are appended and earlier ones stay, so the list keeps the order in which borders were
    // set. Only the low six bits of the mask are kept.
    borders_.push_back({r, mask & 63});
}

void ReportSheet::setRowHeight(int row, int height) {
    // Negative heights become 0, so a caller cannot store the -1 marker by accident. A height of 0
    // hides the row from layout.
    if (row >= 1 && row <= rows_) rowHeights_[size_t(row - 1)] = std::max(height, 0);
}

void ReportSheet::setRowHeights(int firstRow, int count, int height) {
    for (int r = firstRow; r < firstRow + count; ++r) setRowHeight(r, height);
}

int ReportSheet::rowHeight(int row) const {
    if (row < 1 || row > rows_) return 0;
    int h = rowHeights_[size_t(row - 1)];
    // Looked up on every call, so rows without a height of their own follow a later change of the
    // default.
    return h < 0 ? defaultRowHeight_ : h;
}

void ReportSheet::setColumnWidth(int col, int width) {
    // Same rule as for rows: negative widths are stored as 0, and columns outside the sheet are
    // ignored.
    if (col >= 1 && col <= cols_) colWidths_[size_t(col - 1)] = std::max(width, 0);
}

void ReportSheet::setColumnWidths(int firstCol, int count, int width) {
    for (int c = firstCol; c < firstCol + count; ++c) setColumnWidth(c, width);
}

int ReportSheet::columnWidth(int col) const {
    if (col < 1 || col > cols_) return 0;
    int w = colWidths_[size_t(col - 1)];
    return w < 0 ? defaultColWidth_ : w;
}

int ReportSheet::totalWidth() const {
    int w = 0;
    for (int c = 1; c <= cols_; ++c) w += columnWidth(c);
    return w;
}

// ---------------------------------------------------------------------------------------
// Page

void ReportSheet::setTitle(const std::string& text, const std::string& fontName, int fontSize) {
    title_ = text;
    titleFont_ = fontName;
    titleSize_ = fontSize;
}

static std::pair<int, int> orientedPaper(const PageSettings& p, bool* known) {
    auto paper = paperByCode(p.paper());
    if (known) *known = paper.has_value();
    // An unknown paper code still yields a usable size; known is the only sign that a substitute
    // was taken.
    Paper use = paper ? *paper : paperOrA4(0);
    int w = use.width, h = use.height;
    if (p.landscape()) std::swap(w, h);
    return {w, h};
}

// Margins come from settings a user types; summed in 64 bits so that no pair of them overflows.
static int lessMargins(int length, int a, int b) {
    // Margins that eat up the whole length give 0, never a negative size: 2100 less 2000 and 500
    // is 0. Negative margins enlarge the area.
    return int(std::clamp<qint64>(qint64(length) - a - b, 0, INT_MAX));
}

int ReportSheet::pageWidth() const {
    auto [w, h] = orientedPaper(page_, nullptr);
    return lessMargins(w, page_.marginLeft(), page_.marginRight());
}

int ReportSheet::pageHeight() const {
    auto [w, h] = orientedPaper(page_, nullptr);
    return lessMargins(h, page_.marginTop(), page_.marginBottom());
}

SheetLayout ReportSheet::layout() const {
    SheetLayout l;
    auto [w, h] = orientedPaper(page_, &l.paperKnown);
    l.paperWidth = w;
    l.paperHeight = h;
    l.printableWidth = pageWidth();
    l.printableHeight = pageHeight();
    int total = totalWidth();
    // Scaling only ever shrinks: a total of 3800 on a printable 1900 gives 0.5, while a narrower
    // sheet is not stretched. The checks for zero keep the scale from becoming 0 or dividing by 0.
    if (scaleToWidth_ && total > l.printableWidth && total > 0 && l.printableWidth > 0)
        l.scale = double(l.printableWidth) / double(total);
    if (!title_.empty()) {
        // A line of the title font (0.25 pt units; 1 pt = 0.3528 mm) plus half a line of air.
        double line = titleSize_ / 4.0 * 3.5278;
        // Size 64 is 16 pt, or about 56.4 tenths of a millimetre; times 1.5 and rounded up this is
        // 85, and a gap of 50 makes 135. A negative gap counts as 0, and the clamp keeps the
        // conversion to int in range.
        l.titleHeight = int(std::clamp(std::ceil(line * 1.5) + std::max(titleGap_, 0), 0.0, 1e9));
    }

    // fixedRows_ may be larger than the sheet, for instance after rows were deleted, so it is
    // capped here.
    int fixed = std::min(fixedRows_, rows_);
    // These rows open every page, so their height is taken off the room of each page below. Hidden
    // ones are left out.
    std::vector<int> fixedVisible;
    double fixedHeight = 0;
    for (int r = 1; r <= fixed; ++r)
        if (rowHeight(r) > 0) {
            fixedVisible.push_back(r);
            fixedHeight += rowHeight(r) * l.scale;
        }
    auto newPage = [&] {
        // The returned pointer is valid only until the next page is added, because the vector may
        // reallocate; both loops therefore take a fresh pointer with every new page.
        l.pages.push_back(SheetPage{fixedVisible});
        return &l.pages.back();
    };
    int perPage = page_.rowsPerPage();
    SheetPage* current = nullptr;
    if (perPage > 0) {
        // Pages are cut by row number alone, without looking at heights. With 1 fixed row, 10 per
        // page and 25 rows, pages start at rows 2, 12 and 22. Hidden rows are not listed but still
        // count towards the 10.
        for (int first = fixed + 1; first <= rows_; first += perPage) {
            current = newPage();
            for (int r = first; r <= std::min(rows_, first + perPage - 1); ++r)
                if (rowHeight(r) > 0) current->rows.push_back(r);
        }
    } else {
        // Title and fixed rows are charged to every page. With room for 1000 and rows of 400, the
        // third row would reach 1200 and so starts the next page.
        double room = l.printableHeight - l.titleHeight - fixedHeight;
        double used = 0;
        int onPage = 0;
        for (int r = fixed + 1; r <= rows_; ++r) {
            double rh = rowHeight(r) * l.scale;
            // Hidden rows are skipped before the page check, so they cannot open a page of their
            // own.
            if (rh <= 0) continue;
            // At least one row per page, so a row taller than the paper cannot stall paging.
            if (!current || (onPage > 0 && used + rh > room)) {
                current = newPage();
                used = 0;
                onPage = 0;
            }
            current->rows.push_back(r);
            used += rh;
            ++onPage;
        }
    }
    // A sheet with only fixed rows, or with all other rows hidden, still gets one page.
    if (l.pages.empty() && rows_ > 0) newPage();
    return l;
}

// ---------------------------------------------------------------------------------------
// Templates: our own JSON, one object per sheet. Only cells that differ from an
// empty default cell are written, so a large mostly empty form stays small.

namespace {
constexpr const char* kFormat = "shopdesk-sheet";
constexpr int kVersion = 1;

QJsonArray rangeJson(const CellRange& r) { return QJsonArray{r.row, r.col, r.rows, r.cols}; }

// A range's numbers stay within the sheet's caps, so its last row and column cannot overflow.
std::optional<CellRange> rangeFrom(const QJsonValue& v, BoundedNumbers& num) {
    QJsonArray a = v.toArray();
    // Elements after the fourth are ignored here, which lets a border carry its mask as a fifth.
    if (a.size() < 4) return std::nullopt;
    return CellRange{num(a[0], 0, kSheetMaxRows, 0), num(a[1], 0, kSheetMaxCols, 0), num(a[2], 0, kSheetMaxRows, 0),
                     num(a[3], 0, kSheetMaxCols, 0)};
}

// The range each page value may take.
std::pair<int, int> pageValueRange(int field) {
    switch (field) {
    case PageSettings::MarginLeft:
    case PageSettings::MarginTop:
    case PageSettings::MarginRight:
    case PageSettings::MarginBottom: return {-kSheetMaxMargin, kSheetMaxMargin};
    case PageSettings::Copies: return {0, kSheetMaxCopies};
    case PageSettings::RowsPerPage: return {0, kSheetMaxRows};
    case PageSettings::Paper:
    case PageSettings::Orientation: return {INT_MIN, INT_MAX};   // unknown codes fall back on their own
    default: return {-1'000'000, 1'000'000};
    }
}

}  // namespace

std::string ReportSheet::saveBytes() const {
    QJsonObject o;
    o["format"] = kFormat;
    o["version"] = kVersion;
    o["rows"] = rows_;
    o["cols"] = cols_;
    o["fixedRows"] = fixedRows_;
    o["defaultRowHeight"] = defaultRowHeight_;
    o["defaultColumnWidth"] = defaultColWidth_;
    QJsonArray heights, widths;
    // The -1 markers are written as they are, so rows that follow the default still do so after
    // loading.
    for (int h : rowHeights_) heights.append(h);
    for (int w : colWidths_) widths.append(w);
    o["rowHeights"] = heights;
    o["columnWidths"] = widths;

    // Styles are renumbered in order of first use so that equal sheets save equal bytes.
    std::map<int, int> styleOut{{0, 0}};
    QJsonArray styles;
    auto styleJson = [](const CellStyle& s) {
        return QJsonObject{{"font", qs(s.fontName)}, {"size", s.fontSize}, {"style", s.fontStyle}, {"align", s.align}};
    };
    // The default style is written first even if no cell uses it, because load takes the first
    // entry as the default.
    styles.append(styleJson(styles_[0]));
    QJsonArray cells;
    const Cell empty;
    for (int r = 1; r <= rows_; ++r)
        for (int c = 1; c <= cols_; ++c) {
            const Cell& cell = cells_[index(r, c)];
            if (cell == empty) continue;
            QJsonObject j{{"r", r}, {"c", c}};
            if (!cell.text.empty()) j["text"] = qs(cell.text);
            if (cell.style != 0) {
                auto it = styleOut.find(cell.style);
                if (it == styleOut.end()) {
                    // The number is the length of the array before appending, and thus the
                    // position the style is about to get. If cells use style 5 and then style 2,
                    // they are saved as 1 and 2; styles that no cell uses are not saved.
                    it = styleOut.emplace(cell.style, int(styles.size())).first;
                    styles.append(styleJson(styles_[size_t(cell.style)]));
                }
                j["style"] = it->second;
            }
            if (cell.readOnly) j["readOnly"] = true;
            if (!cell.picture.empty())
                j["picture"] = QString::fromLatin1(QByteArray(cell.picture.data(), qsizetype(cell.picture.size())).toBase64());
            if (cell.pictureMode != empty.pictureMode) j["pictureMode"] = cell.pictureMode;
            cells.append(j);
        }
    o["styles"] = styles;
    o["cells"] = cells;
    QJsonArray merges, borders;
    for (const CellRange& m : merges_) merges.append(rangeJson(m));
    for (const BorderRun& b : borders_) {
        QJsonArray a = rangeJson(b.range);
        a.append(b.mask);
        borders.append(a);
    }
    o["merges"] = merges;
    o["borders"] = borders;
    QJsonArray page;
    // Values are stored by position in field order, and load reads them back the same way, so
    // reordering the fields would change the meaning of saved templates.
    for (int v : page_.values()) page.append(v);
    o["page"] = page;
    o["title"] = QJsonObject{{"text", qs(title_)}, {"font", qs(titleFont_)}, {"size", titleSize_}, {"gap", titleGap_}};
    o["scaleToWidth"] = scaleToWidth_;
    o["cursor"] = QJsonArray{cursorRow_, cursorCol_};
    o["selection"] = rangeJson(selection_);
    return QJsonDocument(o).toJson(QJsonDocument::Indented).toStdString();
}

bool ReportSheet::load(const std::string& bytes) {
    // Blank input is a valid empty template and resets the sheet. Only source_ and provider_
    // survive, as they are not part of the saved data.
    if (bytes.find_first_not_of(" \t\r\n") == std::string::npos) {
        ReportSheet empty;
        empty.source_ = source_;
        empty.provider_ = provider_;
        *this = std::move(empty);
        return true;
    }
    QJsonParseError err;
    QJsonDocument doc = QJsonDocument::fromJson(QByteArray(bytes.data(), qsizetype(bytes.size())), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) return false;
    QJsonObject o = doc.object();
    // Newer versions are refused. A missing version reads as 0 and passes, but a missing format
    // does not.
    if (o["format"].toString() != kFormat || o["version"].toInt() > kVersion) return false;
    BoundedNumbers num;
    const int rows = num(o["rows"], 0, kSheetMaxRows, 0), cols = num(o["cols"], 0, kSheetMaxCols, 0);
    // Checked before setSize allocates anything, with the product taken in 64 bits.
    if (!num.ok() || qint64(rows) * cols > kSheetMaxCells) return false;

    // Build into a fresh sheet so a file that fails half-way leaves this one untouched.
    ReportSheet s;
    s.source_ = source_;
    s.provider_ = provider_;
    s.setSize(rows, cols);
    s.fixedRows_ = num(o["fixedRows"], 0, kSheetMaxRows, 0);
    s.defaultRowHeight_ = num(o["defaultRowHeight"], 0, kSheetMaxRowHeight, 60);
    s.defaultColWidth_ = num(o["defaultColumnWidth"], 0, kSheetMaxColumnWidth, 250);
    QJsonArray heights = o["rowHeights"].toArray(), widths = o["columnWidths"].toArray();
    // Surplus entries are ignored, and rows without an entry keep the -1 from setSize.
    for (int r = 0; r < rows && r < heights.size(); ++r) s.rowHeights_[size_t(r)] = num(heights[r], -1, kSheetMaxRowHeight, -1);
    for (int c = 0; c < cols && c < widths.size(); ++c) s.colWidths_[size_t(c)] = num(widths[c], -1, kSheetMaxColumnWidth, -1);

    // Maps style numbers of the file to those of this sheet. They can differ, because equal styles
    // are interned as one: entries A, B, B map to 0, 1, 1.
    std::vector<int> styleIn;
    for (const QJsonValue& v : o["styles"].toArray()) {
        QJsonObject j = v.toObject();
        CellStyle st;
        st.fontName = ss(j["font"].toString(qs(st.fontName)));
        st.fontSize = num(j["size"], 0, kSheetMaxFontSize, st.fontSize);
        st.fontStyle = num(j["style"], 0, 0xFFFF, 0);
        st.align = num.anyInt(j["align"], kAlignDefault);
        if (st.align < 1 || st.align > 9) st.align = kAlignDefault;
        if (styleIn.empty()) {
            s.styles_[0] = st;   // the file's default style
            styleIn.push_back(0);
        } else {
            styleIn.push_back(s.internStyle(st));
        }
    }
    for (const QJsonValue& v : o["cells"].toArray()) {
        QJsonObject j = v.toObject();
        int r = num(j["r"], 0, kSheetMaxRows, 0), c = num(j["c"], 0, kSheetMaxCols, 0);
        // A cell outside the declared size fails the whole load, whereas an unknown style number
        // below merely falls back to the default style.
        if (!num.ok() || !s.inside(r, c)) return false;
        Cell& cell = s.cells_[s.index(r, c)];
        cell.text = ss(j["text"].toString());
        int st = num.anyInt(j["style"], 0);
        if (st < 0 || st >= int(styleIn.size())) st = 0;
        cell.style = styleIn.empty() ? 0 : styleIn[size_t(st)];
        cell.readOnly = j["readOnly"].toBool(false);
        if (j.contains("picture")) cell.picture = QByteArray::fromBase64(j["picture"].toString().toLatin1()).toStdString();
        cell.pictureMode = num(j["pictureMode"], 0, 99, 1);
    }
    // Goes through merge, which needs the size set above; a range that does not fit is dropped
    // without failing the load.
    for (const QJsonValue& v : o["merges"].toArray())
        if (auto m = rangeFrom(v, num)) s.merge(*m);
    // setBorder clips each run to the sheet, and a run without a fifth element gets an empty mask.
    for (const QJsonValue& v : o["borders"].toArray())
        if (auto b = rangeFrom(v, num)) s.setBorder(*b, v.toArray().size() > 4 ? num.anyInt(v.toArray()[4], 0) : 0);
    QJsonArray page = o["page"].toArray();
    for (int i = 0; i < PageSettings::kCount && i < page.size(); ++i) {
        auto [low, high] = pageValueRange(i + 1);
        s.page_.setValue(i + 1, num(page[i], low, high, 0));
    }
    QJsonObject t = o["title"].toObject();
    s.setTitle(ss(t["text"].toString()), ss(t["font"].toString("宋体")), num(t["size"], 0, kSheetMaxFontSize, 64));
    s.titleGap_ = num(t["gap"], -kSheetMaxMargin, kSheetMaxMargin, 50);
    s.scaleToWidth_ = o["scaleToWidth"].toBool(false);
    QJsonArray cur = o["cursor"].toArray();
    if (cur.size() >= 2) s.setCursor(num(cur[0], 0, kSheetMaxRows, 1), num(cur[1], 0, kSheetMaxCols, 1));
    if (auto sel = rangeFrom(o["selection"], num)) s.selection_ = *sel;
    // Covers the numbers read since the check in the cell loop. It has to come before the
    // assignment, so that a bad number leaves the current sheet as it was.
    if (!num.ok()) return false;
    *this = std::move(s);
    return true;
}

bool ReportSheet::loadFile(const std::string& path) {
    QFile f(qs(path));
    // A missing file counts as an empty template and succeeds; a file that exists but cannot be
    // opened fails and leaves the sheet unchanged.
    if (!f.exists()) return load("");
    if (!f.open(QIODevice::ReadOnly)) return false;
    return load(f.readAll().toStdString());
}

bool ReportSheet::save(const std::string& path) const {
    // The template is replaced only once the new one is fully written.
    return saveOwnerOnly(qs(path), saveBytes());
}

}  // namespace rt
