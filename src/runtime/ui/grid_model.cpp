// The grid's table model: cells, styles, merges, live totals and formulas.
#include "runtime/ui/grid.h"

#include "runtime/data/text_helpers.h"
#include "runtime/ui/colors.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rt {

namespace {

// rawText returns a reference, so a position outside the grid needs a string that outlives the
// call.
const std::string kEmpty;

// One side of a merge when `delta` rows or columns come in or go at `at`: a merge after the
// change moves, one across it grows or shrinks. `last` is the merge's last row or column.
void shiftMergeSpan(int& start, int& span, int last, int at, int delta) {
    // With a merge on rows 3 to 4, a row put in at 3 moves it to 4 to 5, one at 4 stretches it to
    // 3 to 5, and one at 5 leaves it alone.
    if (delta > 0) {
        if (start >= at)
            start += delta;
        else if (last >= at)
            span += delta;
    } else if (start > at) {
        start += delta;
    } else if (last >= at) {
        // A removal at the merge's own first row lands here too: the next row moves up into its
        // place, so the start stays and the span shrinks. The span can reach 0, and the callers
        // erase such a merge.
        span += delta;
    }
}


// textToNumber gives 0 for text that is no number, so a numeric cell shows a word as it is, not
// as "0.00"; a number it shows is the one every reader of the cell reads.
bool isNumberText(const std::string& t) { return rt::isPlainNumber(t); }

// One mask for every character typed (a UTF-8 character counted once), as a password box shows it.
std::string maskedText(const std::string& t) {
    // UTF-8 continuation bytes have 10 as their top bits and are passed over, so a three-byte
    // character adds one mask.
    std::string masked;
    for (unsigned char ch : t)
        if ((ch & 0xC0) != 0x80)
            masked += "\u25CF";
    return masked;
}

std::string fixedDecimals(double v, int decimals) {
    decimals = std::clamp(decimals, 0, 15);
    // Rounded before printing, so the digits follow roundTo and not printf's own rounding of the
    // binary value.
    double r = rt::roundTo(v, decimals);
    if (r == 0.0)
        r = 0.0;   // no "-0.00"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
    std::string s = buf;
    // A small negative that still prints as zeros loses its sign here: "-0.00" becomes "0.00",
    // while "-0.05" keeps it.
    if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos)
        s.erase(0, 1);
    return s;
}

// Codes 1 to 9 run like a keypad read from the top left: the remainder picks left, centre or
// right, the group of three picks top, middle or bottom. Code 6 gives (6 - 1) % 3 = 2, so right,
// in the middle band. Any other code counts as 4, left and middle.
Qt::Alignment toQtAlignment(int code) {
    if (code < 1 || code > 9)
        code = 4;
    Qt::Alignment h = (code - 1) % 3 == 0 ? Qt::AlignLeft : (code - 1) % 3 == 1 ? Qt::AlignHCenter : Qt::AlignRight;
    Qt::Alignment v = code <= 3 ? Qt::AlignTop : code <= 6 ? Qt::AlignVCenter : Qt::AlignBottom;
    return h | v;
}

} // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {
    // Entry 0 must exist before any cell is asked about: style() falls back to it for positions
    // outside the grid.
    styles_.push_back(Style{});
    rows_.resize(1);   // the header row is always there to write into
}

// Cells hold indexes into styles_, so the rows and the style table have to be copied together. The
// reset makes views drop the indexes they hold on the old contents.
void GridModel::assign(const GridModel& o) {
    if (&o == this)
        return;
    beginResetModel();
    fixedRows = o.fixedRows;
    fixedCols = o.fixedCols;
    defaultRowHeight = o.defaultRowHeight;
    defaultFontName = o.defaultFontName;
    defaultFontSize = o.defaultFontSize;
    editable = o.editable;
    dropDownItems = o.dropDownItems;
    rows_ = o.rows_;
    cols_ = o.cols_;
    columns_ = o.columns_;
    styles_ = o.styles_;
    merges_ = o.merges_;
    totals_ = o.totals_;
    formulas_ = o.formulas_;
    totalsDirty_ = o.totalsDirty_;
    endResetModel();
    // The source's queued flush runs on the source alone, so sums pending there are taken here at
    // once. A copied dirty flag left standing would also make markTotals return early and queue
    // nothing.
    if (totalsDirty_)
        flushTotals();
}

// ---- Qt model interface --------------------------------------------------------------

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows(); }
int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

QVariant GridModel::data(const QModelIndex& index, int role) const {
    int r = index.row(), c = index.column();
    if (!inside(r, c))
        return {};
    const Style& s = style(r, c);
    bool fixed = r < fixedRows || c < fixedCols;
    switch (role) {
    case Qt::DisplayRole: {
        int kind = kindCode(r, c);
        // A check cell's mark goes out through CheckStateRole and the delegate draws the picture
        // cell's marker, so neither hands text to the view.
        if (kind == int(CellKind::Check) || kind == int(CellKind::Picture))
            return {};
        return QString::fromStdString(displayText(r, c));
    }
    case Qt::EditRole:
        // A secret never leaves the model through the view: its editor is filled from the model itself.
        if (kindCode(r, c) == int(CellKind::Password))
            return QString::fromStdString(displayText(r, c));
        return QString::fromStdString(text(r, c));
    case Qt::CheckStateRole:
        if (kindCode(r, c) == int(CellKind::Check))
            return checked(r, c) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::BackgroundRole:
        if (!isDefaultColor(s.back))
            return QBrush(toQColor(s.back));
        if (fixed)
            return QBrush(toQColor(kGridFixedBack));
        return {};
    case Qt::ForegroundRole:
        if (!isDefaultColor(s.fore))
            return QBrush(toQColor(s.fore));
        return {};
    case Qt::FontRole: {
        // With nothing set, the view's own font applies. One set property is enough to build a
        // whole font, with the missing family or size taken from the grid's defaults.
        if (s.fontName.empty() && s.fontSize <= 0 && !s.bold && !s.underline)
            return {};
        QFont f(QString::fromStdString(s.fontName.empty() ? defaultFontName : s.fontName));
        f.setPointSize(s.fontSize > 0 ? s.fontSize : defaultFontSize);
        f.setBold(s.bold);
        f.setUnderline(s.underline);
        return f;
    }
    case Qt::TextAlignmentRole:
        return int(toQtAlignment(alignment(r, c)));
    default:
        return {};
    }
}

// The edit rules are not asked here; flags() applies them before an editor opens. True means the
// position was valid, even when the cell already held that value.
bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!inside(index.row(), index.column()))
        return false;
    if (role == Qt::EditRole) {
        setText(index.row(), index.column(), value.toString().toStdString());
        return true;
    }
    if (role == Qt::CheckStateRole) {
        setChecked(index.row(), index.column(), value.toInt() == Qt::Checked);
        return true;
    }
    return false;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    int kind = kindCode(index.row(), index.column());
    // Check, button, activate and picture cells get no editor even where mayEdit allows a change:
    // Grid answers their clicks and keys itself. Grid::edit reads this flag before it announces an
    // edit.
    bool textEditor = kind == int(CellKind::Text) || kind == int(CellKind::Numeric) ||
                      kind == int(CellKind::Date) || kind == int(CellKind::DropDown) ||
                      kind == int(CellKind::Password);
    if (textEditor && mayEdit(index.row(), index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool GridModel::mayEdit(int r, int c) const {
    // The inside test has to come first, since columns_ is indexed by c below. After it, the grid,
    // the column, the cell's style and its lock can each forbid the edit.
    if (!inside(r, c) || !editable || r < fixedRows || c < fixedCols)
        return false;
    if (!columns_[size_t(c)].editable || style(r, c).readOnly || locked(r, c))
        return false;
    return true;
}

// ---- shape ---------------------------------------------------------------------------

GridModel::Row GridModel::blankRow() const { return Row{}; }

// A row starts without cells and gets its full width on the first write. The row must exist, and
// the reference holds only until rows are added or removed or the column count changes.
std::vector<GridModel::Cell>& GridModel::cellsOf(int r) {
    auto& cells = rows_[size_t(r)].cells;
    if (cells.size() != size_t(cols_))
        cells.resize(size_t(cols_));
    return cells;
}

// Reading an unwritten row gives a shared blank cell and allocates nothing. A row's list is either
// empty or exactly cols_ wide; the methods that change the columns keep it so, and the index below
// relies on it.
const GridModel::Cell& GridModel::cellAt(int r, int c) const {
    static const Cell blank;
    const auto& cells = rows_[size_t(r)].cells;
    return cells.empty() ? blank : cells[size_t(c)];
}

// Asking for a writable cell fills in its row; the const overload leaves the row as it is. Both
// give null outside the grid.
GridModel::Cell* GridModel::cell(int r, int c) {
    return inside(r, c) ? &cellsOf(r)[size_t(c)] : nullptr;
}
const GridModel::Cell* GridModel::cell(int r, int c) const {
    return inside(r, c) ? &cellAt(r, c) : nullptr;
}

void GridModel::setRows(int n) {
    n = std::max(n, 0);
    int old = rows();
    if (n > old) {
        beginInsertRows({}, old, n - 1);
        // Grown by doubling: lists are filled one appended row at a time, and reserving just
        // enough for each would copy every row on every append.
        if (size_t(n) > rows_.capacity())
            rows_.reserve(std::max(size_t(n), rows_.capacity() * 2));
        rows_.resize(size_t(n));
        endInsertRows();
        // Runs after the insertion is announced, because a formula may emit dataChanged for a row
        // the views must already know.
        for (int i = old; i < n; ++i)
            applyFormulasToRow(i);
        markTotals(-1);
    } else if (n < old) {
        beginRemoveRows({}, n, old - 1);
        rows_.resize(size_t(n));
        endRemoveRows();
        // Merges that start in the removed rows go, and the others are cut at the new end: one on
        // rows 2 to 5 keeps two rows when n is 4. Totals stay as set, since flushTotals limits
        // their ranges to the rows there are.
        std::erase_if(merges_, [n](const GridRange& m) { return m.row >= n; });
        for (auto& m : merges_)
            m.rows = std::min(m.rows, n - m.row);
        // A merge cut down to one cell is no merge. Its cell may keep the kInMerge flag, which
        // does no harm because mergeAt still looks for a range.
        std::erase_if(merges_, [](const GridRange& m) { return m.rows * m.cols == 1; });
        markTotals(-1);
    }
}

void GridModel::setCols(int n) {
    n = std::max(n, 0);
    if (n == cols_)
        return;
    // Between the model's begin and end calls, so views see the columns come or go at once.
    auto resizeColumns = [this, n] {
        // Unwritten rows stay empty and take the new width when they are first written.
        for (auto& row : rows_)
            if (!row.cells.empty())
                row.cells.resize(size_t(n));
        columns_.resize(size_t(n));
        cols_ = n;
    };
    if (n > cols_) {
        beginInsertColumns({}, cols_, n - 1);
        resizeColumns();
        endInsertColumns();
    } else {
        beginRemoveColumns({}, n, cols_ - 1);
        resizeColumns();
        endRemoveColumns();
        std::erase_if(merges_, [n](const GridRange& m) { return m.col >= n; });
        for (auto& m : merges_)
            m.cols = std::min(m.cols, n - m.col);
        std::erase_if(merges_, [](const GridRange& m) { return m.rows * m.cols == 1; });
        std::erase_if(totals_, [n](const Total& t) { return t.col >= n; });
        // applyFormulasToRow indexes the cells by these columns without a check, so a formula that
        // names a removed column must not stay.
        std::erase_if(formulas_, [n](const Formula& f) { return f.target >= n || f.a >= n || f.b >= n; });
    }
}

// r is clamped, so rows() or more appends. The ranges are shifted before formulas and totals are
// touched, as both work with the new row numbers.
void GridModel::insertRowAt(int r) {
    r = std::clamp(r, 0, rows());
    beginInsertRows({}, r, r);
    rows_.insert(rows_.begin() + r, blankRow());
    endInsertRows();
    shiftRowIndexes(r, +1);
    applyFormulasToRow(r);
    markTotals(-1);
}

void GridModel::removeRowAt(int r) {
    if (r < 0 || r >= rows())
        return;
    beginRemoveRows({}, r, r);
    rows_.erase(rows_.begin() + r);
    endRemoveRows();
    shiftRowIndexes(r, -1);
    markTotals(-1);
}

// The cells of written rows, columns_ and cols_ change together between the begin and end calls;
// if one lagged behind, later lookups would read a neighbour's column.
void GridModel::insertColAt(int c) {
    c = std::clamp(c, 0, cols_);
    beginInsertColumns({}, c, c);
    for (auto& row : rows_)
        if (!row.cells.empty())
            row.cells.insert(row.cells.begin() + c, Cell{});
    columns_.insert(columns_.begin() + c, Column{});
    ++cols_;
    endInsertColumns();
    shiftColIndexes(c, +1);
}

void GridModel::removeColAt(int c) {
    if (c < 0 || c >= cols_)
        return;
    beginRemoveColumns({}, c, c);
    for (auto& row : rows_)
        if (!row.cells.empty())
            row.cells.erase(row.cells.begin() + c);
    columns_.erase(columns_.begin() + c);
    --cols_;
    endRemoveColumns();
    shiftColIndexes(c, -1);
}

// Merges, totals and formulas follow the rows they were set on, the way a
// spreadsheet keeps its ranges when rows come and go.
void GridModel::shiftRowIndexes(int at, int delta) {
    // lastRow() is worked out before the call changes the start and span it depends on.
    for (auto& m : merges_)
        shiftMergeSpan(m.row, m.rows, m.lastRow(), at, delta);
    std::erase_if(merges_, [](const GridRange& m) { return m.rows <= 0 || m.rows * m.cols == 1; });
    if (delta > 0)
        for (const auto& m : merges_)
            markMergedCells(m);   // a merge grows over an inserted row
    std::vector<Total> kept;
    for (Total t : totals_) {
        if (delta < 0 && t.targetRow == at)
            continue;   // its result row is gone
        // Takes the end of the range apart from its start. For rows 2 to 5, removing row 5 gives 2
        // to 4, and removing row 2 also gives 2 to 4, as the next row moves up. A row inserted at
        // 5 is taken in; one inserted at 6, just below, is not.
        auto shift = [&](int& row, bool isLast) {
            if (delta > 0 ? row >= at : row > at)
                row += delta;
            else if (delta < 0 && row == at && isLast)
                row += delta;
        };
        shift(t.firstRow, false);
        shift(t.lastRow, true);
        shift(t.targetRow, false);
        // When a range's only row is removed, its end falls below its start and the total goes
        // with it.
        if (t.lastRow >= t.firstRow)
            kept.push_back(t);
    }
    totals_ = std::move(kept);
}

void GridModel::shiftColIndexes(int at, int delta) {
    for (auto& m : merges_)
        shiftMergeSpan(m.col, m.cols, m.lastCol(), at, delta);
    std::erase_if(merges_, [](const GridRange& m) { return m.cols <= 0 || m.rows * m.cols == 1; });
    if (delta > 0)
        for (const auto& m : merges_)
            markMergedCells(m);
    // Entries that use the removed column are dropped before the shift; otherwise they would
    // silently point at the column that moved into its place.
    if (delta < 0) {
        std::erase_if(totals_, [at](const Total& t) { return t.col == at; });
        std::erase_if(formulas_, [at](const Formula& f) { return f.target == at || f.a == at || f.b == at; });
    }
    auto shift = [&](int& col) {
        if (delta > 0 ? col >= at : col > at)
            col += delta;
    };
    for (auto& t : totals_)
        shift(t.col);
    for (auto& f : formulas_) {
        shift(f.target);
        shift(f.a);
        shift(f.b);
    }
}

// ---- cells ---------------------------------------------------------------------------

const std::string& GridModel::rawText(int r, int c) const {
    // Totals are brought up to date on reading, so a reader gets the present sum without waiting
    // for the queued flush.
    if (totalsDirty_)
        flushTotals();
    const Cell* p = cell(r, c);
    return p ? p->text : kEmpty;
}

std::string GridModel::text(int r, int c) const {
    if (auto m = mergeAt(r, c))
        return rawText(m->row, m->col);
    return rawText(r, c);
}

void GridModel::setText(int r, int c, const std::string& t) {
    // A write to any cell of a merge lands in its first cell, the one text() reads for the whole
    // range.
    if (auto m = mergeAt(r, c)) {
        r = m->row;
        c = m->col;
    }
    Cell* p = cell(r, c);
    // An unchanged text stops here, with no recalculation and no signal.
    if (!p || p->text == t)
        return;
    p->text = t;
    // Must follow the store: the formulas read the new text out of the cell.
    cellChanged(r, c);
    emitChanged(r, c, r, c);
}

void GridModel::setRowTexts(int r, const std::vector<std::string>& texts) {
    setRowTexts(r, std::vector<std::string>(texts));
}

void GridModel::setRowTexts(int r, std::vector<std::string>&& texts) {
    std::vector<int> none;
    setRowTexts(r, std::move(texts), {}, none);
}

void GridModel::setRowTexts(int r, std::vector<std::string>&& texts, const std::vector<int>& checkedCols,
                            std::vector<int>& turnedOn) {
    // Cleared before the checks, so a caller with a bad row gets an empty list, not an earlier
    // row's columns.
    turnedOn.clear();
    if (r < 0 || r >= rows() || (texts.empty() && checkedCols.empty()))
        return;
    auto& cells = cellsOf(r);
    int last = 0;
    for (int c : checkedCols) {
        // Columns already ticked are passed over, so turnedOn names just the changes, and a column
        // listed twice is reported once.
        if (c < 0 || c >= cols_ || (cells[size_t(c)].flags & kChecked))
            continue;
        cells[size_t(c)].flags = std::uint8_t(cells[size_t(c)].flags | kChecked);
        turnedOn.push_back(c);
        last = std::max(last, c);
    }
    // Surplus texts are dropped, and cells beyond a short list keep what they hold. Texts go to
    // the cells as numbered, without the redirection setText makes for merges.
    const int n = std::min(int(texts.size()), cols_);
    for (int c = 0; c < n; ++c)
        cells[size_t(c)].text = std::move(texts[size_t(c)]);
    if (!texts.empty()) {
        // The formulas run once for the whole row, after every text is in place, and may overwrite
        // a text given for a target column.
        applyFormulasToRow(r);
        for (int c = 0; c < n; ++c)
            markTotals(c, r);
    }
    // One signal covers the row up to the rightmost cell written: three texts and a new tick in
    // column 7 report columns 0 to 7.
    if (!texts.empty() || !turnedOn.empty())
        emitChanged(r, 0, r, std::max(n - 1, last));
}

std::string GridModel::displayText(int r, int c) const {
    std::string t = text(r, c);
    if (kindCode(r, c) == int(CellKind::Password))
        return maskedText(t);
    if (kindCode(r, c) != int(CellKind::Numeric) || !isNumberText(t))
        return t;
    // With 2 decimals a stored 3.14159 shows as 3.14; the cell keeps its full text, which the
    // editor and the totals read.
    return fixedDecimals(rt::textToNumber(t), decimals(r, c));
}

bool GridModel::checked(int r, int c) const {
    const Cell* p = cell(r, c);
    return p && (p->flags & kChecked);
}

// Returns true just when the mark changed, so a caller can tell a real change from a repeat.
bool GridModel::setChecked(int r, int c, bool on) {
    Cell* p = cell(r, c);
    if (!p || bool(p->flags & kChecked) == on)
        return false;
    // Works on one bit, because the lock and merge marks share the byte.
    p->flags = std::uint8_t(on ? (p->flags | kChecked) : (p->flags & ~kChecked));
    emitChanged(r, c, r, c);
    return true;
}

bool GridModel::locked(int r, int c) const {
    const Cell* p = cell(r, c);
    return p && (p->flags & kLocked);
}

void GridModel::setLocked(int r, int c, bool on) {
    if (Cell* p = cell(r, c))
        p->flags = std::uint8_t(on ? (p->flags | kLocked) : (p->flags & ~kLocked));
}

// Empties text, marks, locks and cell styles but keeps the size, the column settings, the totals
// and the formulas. The merge flags go with the cells, so clearing the list is enough.
void GridModel::clearCells() {
    beginResetModel();
    for (auto& row : rows_)
        for (auto& cl : row.cells)
            cl = Cell{};
    merges_.clear();
    endResetModel();
    for (int r = 0; r < rows(); ++r)
        applyFormulasToRow(r);
    markTotals(-1);
}

void GridModel::emitChanged(int r0, int c0, int r1, int c1) {
    // An empty range has no valid corner indexes to report.
    if (r0 > r1 || c0 > c1)
        return;
    emit dataChanged(index(r0, c0), index(r1, c1));
}

void GridModel::cellChanged(int r, int c) {
    // A result written by a formula must not start the formulas again. For other changes the first
    // formula that reads this column is enough, since applyFormulasToRow runs the whole list.
    if (!inFormula_) {
        for (const auto& f : formulas_)
            if ((f.a == c || f.b == c) && f.target != c) {
                applyFormulasToRow(r);
                break;
            }
    }
    markTotals(c, r);
}

// ---- styles --------------------------------------------------------------------------

const GridModel::Style& GridModel::style(int r, int c) const {
    // The reference points into styles_ and may dangle once internStyle adds an entry.
    const Cell* p = cell(r, c);
    return styles_[p ? p->style : 0];
}

// Equal styles share one entry. Entries are not removed singly, so the indexes held by cells stay
// good.
std::uint32_t GridModel::internStyle(const Style& s) {
    for (size_t i = 0; i < styles_.size(); ++i)
        if (styles_[i] == s)
            return std::uint32_t(i);
    styles_.push_back(s);
    return std::uint32_t(styles_.size() - 1);
}

// `change` runs once per distinct style, not once per cell: a thousand cells in two styles call it
// twice. It must therefore depend on nothing but the style it is given.
void GridModel::updateStyle(const GridRange& range, const std::function<void(Style&)>& change) {
    int r0 = std::max(range.row, 0), c0 = std::max(range.col, 0);
    int r1 = std::min(range.lastRow(), rows() - 1), c1 = std::min(range.lastCol(), cols_ - 1);
    if (r0 > r1 || c0 > c1)
        return;
    // Most ranges hold a handful of distinct styles; map each once.
    std::vector<std::int64_t> mapped(styles_.size(), -1);
    for (int r = r0; r <= r1; ++r) {
        auto& cells = cellsOf(r);
        for (int c = c0; c <= c1; ++c) {
            std::uint32_t id = cells[size_t(c)].style;
            if (id >= mapped.size())
                mapped.resize(styles_.size(), -1);
            if (mapped[id] < 0) {
                // A copy, because internStyle may move the table while the changed style is being
                // added.
                Style s = styles_[id];
                change(s);
                mapped[id] = internStyle(s);
            }
            cells[size_t(c)].style = std::uint32_t(mapped[id]);
        }
    }
    emitChanged(r0, c0, r1, c1);
}

// A column's kind covers its data rows; the title rows above keep plain text.
int GridModel::kindCode(int r, int c) const {
    const Style& s = style(r, c);
    // A kind set on the cell wins over the column's, in the title rows too. decimals() makes the
    // same choice, so kind and decimals come from one source.
    if (s.kind >= 0)
        return s.kind;
    return c >= 0 && c < cols_ && r >= fixedRows ? columns_[size_t(c)].kind : 0;
}

int GridModel::decimals(int r, int c) const {
    const Style& s = style(r, c);
    if (s.kind >= 0)
        return s.decimals;
    return c >= 0 && c < cols_ && r >= fixedRows ? columns_[size_t(c)].decimals : 0;
}

int GridModel::alignment(int r, int c) const {
    int a = style(r, c).align;
    if (a >= 1 && a <= 9)
        return a;
    // Without an alignment of its own, a number stands right and other content left, both centred
    // in height.
    return kindCode(r, c) == int(CellKind::Numeric) ? 6 : 4;
}

int GridModel::rowHeight(int r) const {
    if (r < 0 || r >= rows())
        return 0;
    int h = rows_[size_t(r)].height;
    // A negative height means the default, so 0 is a real height. setRowHeight stores no negatives
    // and thus cannot bring the default back.
    return h < 0 ? defaultRowHeight : h;
}

void GridModel::setRowHeight(int r, int px) {
    if (r >= 0 && r < rows())
        rows_[size_t(r)].height = std::max(px, 0);
}

// ---- merges --------------------------------------------------------------------------

bool GridModel::merge(const GridRange& range) {
    if (range.rows < 1 || range.cols < 1 || !inside(range.row, range.col) ||
        !inside(range.lastRow(), range.lastCol()))
        return false;
    for (const auto& m : merges_) {
        // Two ranges are apart when one ends before the other begins in either direction.
        // Two-by-two ranges at (1,1) and (2,2) share cell (2,2), so the second is refused.
        bool apart = m.lastRow() < range.row || range.lastRow() < m.row ||
                     m.lastCol() < range.col || range.lastCol() < m.col;
        if (!apart)
            return false;
    }
    // Tested after the overlap, so a single cell inside an existing merge is still refused.
    if (range.rows == 1 && range.cols == 1)
        return true;
    merges_.push_back(range);
    markMergedCells(range);
    emitChanged(range.row, range.col, range.lastRow(), range.lastCol());
    return true;
}

void GridModel::unmergeAll() {
    // Rows without cells carry no flags, and the emptiness test keeps them unallocated. Texts
    // hidden under a merge were kept and can be read again afterwards.
    for (const auto& m : merges_)
        for (int r = m.row; r <= m.lastRow() && r < rows(); ++r)
            for (int c = m.col; c <= m.lastCol() && c < cols_ && !rows_[size_t(r)].cells.empty(); ++c)
                rows_[size_t(r)].cells[size_t(c)].flags &= std::uint8_t(~kInMerge);
    merges_.clear();
}

void GridModel::markMergedCells(const GridRange& m) {
    for (int r = std::max(m.row, 0); r <= m.lastRow() && r < rows(); ++r)
        for (int c = std::max(m.col, 0); c <= m.lastCol() && c < cols_; ++c)
            cellsOf(r)[size_t(c)].flags |= kInMerge;
}

std::optional<GridRange> GridModel::mergeAt(int r, int c) const {
    const Cell* p = cell(r, c);
    // The flag spares ordinary cells the search through the merges. A cell of a merge without its
    // flag would count as unmerged, so new or grown merges must go through markMergedCells.
    if (!p || !(p->flags & kInMerge))
        return std::nullopt;
    for (const auto& m : merges_)
        if (m.contains(r, c))
            return m;
    return std::nullopt;
}

// ---- totals and formulas -------------------------------------------------------------

void GridModel::setTotal(const Total& t) {
    // A column has one total at most; setting another replaces it. The new one must be in the list
    // before markTotals, which looks only at listed totals.
    removeTotal(t.col);
    if (t.col < 0 || t.col >= cols_)
        return;
    totals_.push_back(t);
    markTotals(t.col);
}

void GridModel::removeTotal(int col) {
    std::erase_if(totals_, [col](const Total& t) { return t.col == col; });
}

// Totals are summed lazily: an edit only marks them, and the sum is taken when
// a total is read or when the event loop comes round. A fill of 10k rows thus
// sums once instead of once per cell.
void GridModel::markTotals(int col, int row) {
    bool hit = false;
    // A negative column or row stands for any, so markTotals(-1) marks every total.
    for (const auto& t : totals_)
        if ((col < 0 || t.col == col) && (row < 0 || (row >= t.firstRow && row <= t.lastRow)))
            hit = true;
    if (!hit || totalsDirty_)
        return;
    totalsDirty_ = true;
    // Kept apart from totalsDirty_, because a read may settle the sums before the queued call
    // runs, and the next edit would then queue a second one.
    if (!flushQueued_) {
        flushQueued_ = true;
        QMetaObject::invokeMethod(this, [this] {
            flushQueued_ = false;
            if (totalsDirty_)
                flushTotals();
            // Needed even when a read has already taken the sums, as flushTotals changes cells
            // without telling the views.
            emitTotalTargets();
        }, Qt::QueuedConnection);
    }
}

void GridModel::emitTotalTargets() {
    for (const auto& t : totals_)
        if (t.targetRow >= 0 && t.targetRow < rows() && t.col < cols_)
            emitChanged(t.targetRow, 0, t.targetRow, cols_ - 1);
}

void GridModel::flushTotals() const {
    auto* self = const_cast<GridModel*>(this);
    // Reached from data() while the view paints: change cells, signal nothing here.
    ++self->batch_;
    // A total row can feed a formula, and a formula column can be totalled; a few
    // passes settle any such chain.
    for (int pass = 0; pass < 4 && totalsDirty_; ++pass) {
        // Cleared before the sums, so a mark made during this pass asks for another.
        totalsDirty_ = false;
        for (const auto& t : totals_) {
            if (t.targetRow < 0 || t.targetRow >= rows() || t.col < 0 || t.col >= cols_)
                continue;
            double sum = 0;
            int last = std::min(t.lastRow, rows() - 1);
            for (int r = std::max(t.firstRow, 0); r <= last; ++r)
                if (r != t.targetRow)
                    sum += rt::textToNumber(cellAt(r, t.col).text);
            std::string s = rt::numberText(sum);
            auto& target = self->cellsOf(t.targetRow)[size_t(t.col)].text;
            if (target != s) {
                target = s;
                self->applyFormulasToRow(t.targetRow);
                // Another column's total that covers this row may now be out of date, through a
                // formula here, so one more pass is asked for.
                for (const auto& other : totals_)
                    if (other.col != t.col && t.targetRow >= other.firstRow && t.targetRow <= other.lastRow)
                        totalsDirty_ = true;
            }
        }
    }
    // Ends the work after four passes even if a chain is still moving, so a circular one cannot
    // hold up painting.
    totalsDirty_ = false;
    --self->batch_;
}

void GridModel::recalcAll() {
    for (int r = fixedRows; r < rows(); ++r)
        applyFormulasToRow(r);
    // Set directly, so the sums are taken again even when no edit marked them.
    totalsDirty_ = true;
    flushTotals();
    emitTotalTargets();
}

bool GridModel::setFormula(const Formula& f) {
    if (f.target < 0 || f.target >= cols_ || f.a < 0 || f.a >= cols_ || f.b < 0 || f.b >= cols_)
        return false;
    if (f.op != '+' && f.op != '/')
        return false;
    if (f.target == f.a || f.target == f.b)
        return false;   // would feed on itself
    // A replaced formula goes to the end of the list, and the order matters: each row is worked
    // through once from the front. A formula that reads another's result must be set after it.
    clearFormula(f.target);
    formulas_.push_back(f);
    for (int r = fixedRows; r < rows(); ++r)
        applyFormulasToRow(r);
    if (rows() > fixedRows)
        emitChanged(fixedRows, f.target, rows() - 1, f.target);
    return true;
}

void GridModel::clearFormula(int target) {
    // The results already written stay in the cells as plain text.
    std::erase_if(formulas_, [target](const Formula& f) { return f.target == target; });
}

void GridModel::applyFormulasToRow(int r) {
    // inFormula_ stops a second run from inside the first, as when a listener to dataChanged
    // writes to a cell.
    if (formulas_.empty() || r < fixedRows || r >= rows() || inFormula_)
        return;
    inFormula_ = true;
    auto& cells = cellsOf(r);
    for (const auto& f : formulas_) {
        const std::string& ta = cells[size_t(f.a)].text;
        const std::string& tb = cells[size_t(f.b)].text;
        std::string result;
        // A blank row stays blank rather than filling with zeros.
        if (!(ta.empty() && tb.empty())) {
            // Text that is no number counts as 0, so "5" and a blank add up to 5.
            double a = rt::textToNumber(ta), b = rt::textToNumber(tb);
            if (f.op == '+')
                result = rt::numberText(a + b);
            else if (std::fabs(b) > 1e-7)
                result = rt::numberText(a / b);
        }
        auto& target = cells[size_t(f.target)].text;
        if (target != result) {
            target = result;
            markTotals(f.target, r);
            // During flushTotals batch_ is above zero and nothing is emitted, since the view may
            // be painting; emitTotalTargets reports the row later.
            if (batch_ == 0)
                emitChanged(r, f.target, r, f.target);
        }
    }
    inFormula_ = false;
}

} // namespace rt
