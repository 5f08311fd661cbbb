// The grid widget: a QTableView kept in step with GridModel, with the cursor, the cells, styles and
// kinds, sizes, merges, totals, content files and print settings callers set. Editing lives in
// grid_editing.cpp, the mouse and keys in grid_input.cpp, the caption rows kept in place while the
// view scrolls in grid_captions.cpp.
#include "runtime/ui/grid.h"

#include "runtime/data/file_ops.h"
#include "runtime/ui/colors.h"
#include "runtime/ui/grid_delegate.h"

#include <QHeaderView>
#include <QPointer>
#include <QStackedWidget>

#include <algorithm>

namespace rt {

Grid::Grid(QWidget* parent, const std::string& objectName) : QTableView(parent), model_(new GridModel(this)) {
    if (!objectName.empty())
        setObjectName(QString::fromStdString(objectName));
    // The model is set before the connections below, so Qt's header views are connected to it
    // first and have updated their sections by the time these handlers run.
    setModel(model_);
    setItemDelegate(new GridDelegate(this));
    setTabKeyNavigation(model_->editable);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setFont(QFont(QString::fromStdString(model_->defaultFontName), model_->defaultFontSize));

    // Row 0 is the grid's own header row, so Qt's headers stay out of the way. A
    // thin column header remains as the handle users drag to resize columns.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(model_->defaultRowHeight);
    // Qt's style-dependent minimum would otherwise stop small heights held by the model from being
    // applied.
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setFixedHeight(6);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(80);
    horizontalHeader()->setHighlightSections(false);
    // Only a user's drag gets past settingWidth_. applyColumnToView raises it, since its own
    // resizing and hiding fire sectionResized too and would otherwise be written back and reported
    // as the user's.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (settingWidth_ || col < 0 || col >= model_->cols())
            return;
        model_->columns()[size_t(col)].width = size;
        emit columnResized(col);
    });
    // New sections start at the header's default of 80 pixels; the model's width, or hiding for
    // width 0, is put on each here.
    connect(model_, &QAbstractItemModel::columnsInserted, this, [this](const QModelIndex&, int first, int last) {
        for (int c = first; c <= last; ++c)
            applyColumnToView(c);
    });
    // A reset can change every row and column at once, so widths, heights and spans are all taken
    // from the model again.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { applyShapeToView(); });
}

// A model change moves Qt's current index on its own; those moves are not the user's and must not
// reach the cursor. The caller puts the cursor back from the cell returned, once the view has the
// new shape.
template <class Change>
GridCell Grid::changeModelHoldingCursor(Change change) {
    // cursor_ stays untouched while currentChanged ignores Qt's moves, so each caller must finish
    // with fixCursor. The flag does not nest: an inner call would clear it before the outer change
    // was done.
    GridCell before = cursor_;
    settingCursor_ = true;
    change();
    settingCursor_ = false;
    return before;
}

void Grid::copyFrom(const Grid& other) {
    if (&other == this)
        return;
    // The cursor is not copied: this grid's old place is held, and fixCursor clamps it to the
    // copied shape.
    GridCell before = changeModelHoldingCursor([&] { model_->assign(*other.model_); });
    print_ = other.print_;
    // Tab navigation is a view setting derived from the model's flag, so it has to be set again
    // after the model changes.
    setTabKeyNavigation(model_->editable);
    applyShapeToView();
    fixCursor(before, false);
}

QWidget* Grid::makeHiddenClone(QWidget* parent) const {
    auto* copy = new Grid(parent);
    // Hidden before it is filled, so the clone does not appear along with its parent. The parent
    // owns it; with a null parent the caller does.
    copy->hide();
    copy->copyFrom(*this);
    copy->setGeometry(geometry());
    return copy;
}

// ---- shape ---------------------------------------------------------------------------

int Grid::rowCount() const { return model_->rows(); }
int Grid::colCount() const { return model_->cols(); }

void Grid::setRowCount(int rows) {
    const int old = model_->rows();
    GridCell before = changeModelHoldingCursor([&] { model_->setRows(rows); });
    // Appended rows already have the default height in the view, so only others need work. Going
    // from 3 to 5 rows checks rows 3 and 4; after a cut the loop does not run.
    for (int r = old; r < model_->rows(); ++r)
        if (model_->rowHeight(r) != model_->defaultRowHeight)
            applyRowToView(r);
    // A cut may reach into merges, so the spans are rebuilt from the model's list.
    if (model_->rows() < old)
        applyMergesToView();
    fixCursor(before, false);
}

void Grid::setColCount(int cols) {
    const int old = model_->cols();
    GridCell before = changeModelHoldingCursor([&] { model_->setCols(cols); });
    if (model_->cols() < old)
        applyMergesToView();
    fixCursor(before, false);
}

int Grid::fixedRows() const { return model_->fixedRows; }
void Grid::setFixedRows(int n) {
    // The field is written directly, without a model signal, so the repaint has to be requested
    // here. A negative count becomes 0.
    model_->fixedRows = std::max(n, 0);
    viewport()->update();
}
int Grid::fixedCols() const { return model_->fixedCols; }
void Grid::setFixedCols(int n) {
    model_->fixedCols = std::max(n, 0);
    viewport()->update();
}

// ---- cells ---------------------------------------------------------------------------

std::string Grid::text(int row, int col) const { return model_->text(row, col); }
void Grid::setText(int row, int col, const std::string& text) { model_->setText(row, col, text); }
void Grid::setRowTexts(int row, const std::vector<std::string>& texts) { model_->setRowTexts(row, texts); }
void Grid::setRowTexts(int row, std::vector<std::string>&& texts) { model_->setRowTexts(row, std::move(texts)); }
void Grid::setRowTexts(int row, std::vector<std::string>&& texts, const std::vector<int>& checkedCols) {
    std::vector<int> turnedOn;
    model_->setRowTexts(row, std::move(texts), checkedCols, turnedOn);
    // The signals wait until the whole row is written, so a handler finds the row's texts and
    // marks in place.
    for (int c : turnedOn)
        emit valueChanged(row, c);
}
std::string Grid::displayText(int row, int col) const { return model_->displayText(row, col); }
bool Grid::checked(int row, int col) const { return model_->checked(row, col); }

void Grid::setChecked(int row, int col, bool on) {
    // A check mark is a value, so program changes report it too.
    if (model_->setChecked(row, col, on))
        emit valueChanged(row, col);
}

GridCellValue Grid::cellWithKind(int row, int col) const {
    GridCellValue v;
    v.text = model_->text(row, col);
    // This is the effective kind: a cell without one of its own reports its column's, and
    // setCellWithKind then stores that as the target cell's own kind.
    v.kind = CellKind(model_->kindCode(row, col));
    v.decimals = model_->decimals(row, col);
    v.checked = model_->checked(row, col);
    return v;
}

void Grid::setCellWithKind(int row, int col, const GridCellValue& value) {
    if (!model_->inside(row, col))
        return;
    // Kind and text go in before the check mark, because setChecked may fire valueChanged and its
    // handler should find the cell complete.
    setCellKind(GridRange{row, col, 1, 1}, value.kind, value.decimals);
    setText(row, col, value.text);
    setChecked(row, col, value.checked);
}

void Grid::clear() {
    GridCell before = changeModelHoldingCursor([&] { model_->clearCells(); });
    fixCursor(before, false);
}

// ---- rows and columns ----------------------------------------------------------------

int Grid::appendRow() {
    setRowCount(rowCount() + 1);
    return rowCount() - 1;
}

void Grid::insertRow(int row, const std::string& firstCellText) {
    // A place out of range is pulled in, not refused: in a grid of 5 rows, 99 inserts at 5, the
    // end, and -1 inserts at 0.
    row = std::clamp(row, 0, rowCount());
    GridCell before = changeModelHoldingCursor([&] { model_->insertRowAt(row); });
    // The model decides how merges move, so the spans are rebuilt from its list and not left to
    // Qt's own adjustment.
    applyMergesToView();
    model_->setText(row, 0, firstCellText);
    fixCursor(before, false);
}

void Grid::deleteRow(int row) {
    // Unlike insertRow, a row out of range is ignored: clamping here would delete a row nobody
    // named.
    if (row < 0 || row >= rowCount())
        return;
    GridCell before = changeModelHoldingCursor([&] { model_->removeRowAt(row); });
    applyMergesToView();
    fixCursor(before, true);
}

void Grid::insertColumn(int col, const std::string& title) {
    col = std::clamp(col, 0, colCount());
    GridCell before = changeModelHoldingCursor([&] { model_->insertColAt(col); });
    applyMergesToView();
    // With no rows there is no header cell to hold the title.
    if (rowCount() > 0)
        model_->setText(0, col, title);
    fixCursor(before, false);
}

void Grid::deleteColumn(int col) {
    if (col < 0 || col >= colCount())
        return;
    GridCell before = changeModelHoldingCursor([&] { model_->removeColAt(col); });
    applyMergesToView();
    fixCursor(before, false);
}

// ---- cursor --------------------------------------------------------------------------

GridCell Grid::cursor() const { return cursor_; }

void Grid::setCursor(int row, int col) {
    if (!model_->inside(row, col)) {
        // One bad index means no cursor at all, so both become -1 and {-1, -1} is the form that
        // "none" takes.
        row = col = -1;
    }
    moveCursorTo(row, col);
}

void Grid::moveCursorTo(int row, int col) {
    GridCell want{row, col};
    // Setting the cursor where it already stands fires nothing and does not scroll.
    if (want == cursor_)
        return;
    // Rows added since the last layout are not yet in the scroll range; laid out first, the view
    // can scroll a new last row wholly into sight instead of stopping at the old end.
    if (row >= 0)
        executeDelayedItemsLayout();
    // currentChanged runs inside the calls below. The flag makes it leave cursor_ and the signals
    // to this method, so a move is reported once.
    settingCursor_ = true;
    if (row < 0)
        selectionModel()->clearCurrentIndex();
    else
        selectionModel()->setCurrentIndex(model_->index(row, col), QItemSelectionModel::ClearAndSelect);
    settingCursor_ = false;
    GridCell old = cursor_;
    // Stored before the signals, so a handler that calls cursor() reads the new cell. From {2, 1}
    // to {5, 1} only cursorMoved fires; to {5, 3} cursorEntersColumn(3) follows.
    cursor_ = want;
    emit cursorMoved(row, col);
    if (col != old.col && col >= 0)
        emit cursorEntersColumn(col);
}

void Grid::setCursorMoveGuard(CursorMoveGuard guard) { moveGuard_ = std::move(guard); }

bool Grid::userMayMoveTo(const QModelIndex& to, bool sameCellCounts) {
    // True here means the guard has nothing to say, not that the move will happen: while a refused
    // edit is open, currentChanged keeps the cursor on its cell.
    if (!moveGuard_ || !to.isValid() || editRefused())
        return true;
    const GridCell target{to.row(), to.column()};
    // A title cell is let through unasked because currentChanged sends the cursor back anyway, and
    // a question about a move that cannot happen would only confuse. sameCellCounts is for callers
    // where choosing the cursor's own cell again is an act of its own.
    if ((target == cursor_ && !sameCellCounts) || target.row < fixedRows() || target.col < fixedCols())
        return true;
    // The guard may ask through a modal question; the grid outlives it only if nobody closed it.
    QPointer<Grid> self(this);
    const bool may = moveGuard_(cursor_.row, target.row);
    // If the grid was destroyed while the guard ran, self is null and the answer is false, so the
    // caller is told not to go on with the move. No member is read after the guard returns.
    return may && self;
}

// Keys, Tab and the step after an edit move the cursor through here: a refused move stays put.
QModelIndex Grid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // The base class only works out the target; the view moves to whatever index is returned, so
    // returning the current one is how a move is refused.
    const QModelIndex to = QTableView::moveCursor(action, modifiers);
    if (!userMayMoveTo(to, false))
        return currentIndex();
    return to;
}

// After rows or columns come and go the cursor keeps its place where it can:
// a deleted row moves it to the same row index (the last row past the end),
// column 0; with no data row left there is no cursor.
void Grid::fixCursor(const GridCell& before, bool afterRowDelete) {
    // Example: 5 rows, 1 of them fixed, cursor {4, 3}. Deleting row 4 leaves 4 rows, so the row
    // becomes min(4, 3) = 3 and the column 0; cursorMoved(3, 0) and cursorEntersColumn(0) fire.
    // Deleting row 2 with the cursor at {2, 0} gives the same cell again, and nothing fires.
    GridCell want = before;
    if (before.row >= 0) {
        // Only title rows are left, or no column, so there is no cell a cursor could rest on.
        if (rowCount() <= fixedRows() || colCount() == 0) {
            want = {-1, -1};
        } else {
            want.row = std::min(before.row, rowCount() - 1);
            want.col = afterRowDelete ? 0 : std::min(before.col, colCount() - 1);
        }
    }
    cursor_ = GridCell{-2, -2};   // force the view back in step
    if (want.row < 0) {
        settingCursor_ = true;
        selectionModel()->clearCurrentIndex();
        settingCursor_ = false;
        cursor_ = want;
        // A grid that had no cursor before stays silent; only losing one is news.
        if (before != want)
            emit cursorMoved(-1, -1);
        return;
    }
    settingCursor_ = true;
    // Done even when the cell is unchanged, since Qt may have moved its current index during the
    // model change.
    selectionModel()->setCurrentIndex(model_->index(want.row, want.col), QItemSelectionModel::ClearAndSelect);
    settingCursor_ = false;
    cursor_ = want;
    if (before != want) {
        emit cursorMoved(want.row, want.col);
        if (want.col != before.col)
            emit cursorEntersColumn(want.col);
    }
}

// Puts Qt's current index and selection back on cursor_ without any signal of the grid's own. It
// is the way back whenever the view has strayed from the cursor.
void Grid::syncViewToCursor() {
    settingCursor_ = true;
    if (cursor_.row < 0)
        selectionModel()->clearCurrentIndex();
    else
        selectionModel()->setCurrentIndex(model_->index(cursor_.row, cursor_.col), QItemSelectionModel::ClearAndSelect);
    settingCursor_ = false;
}

// Qt puts the cursor on the first cell when a view without one gets the focus. Here
// "no cursor" has to survive that: callers test for it before acting on the cursor row.
void Grid::focusInEvent(QFocusEvent* e) {
    // The flag hides the base class's jump to the first cell from currentChanged, so cursor_ keeps
    // its value and can be compared with what the view shows afterwards.
    settingCursor_ = true;
    QTableView::focusInEvent(e);
    settingCursor_ = false;
    QModelIndex cur = currentIndex();
    GridCell shown = cur.isValid() ? GridCell{cur.row(), cur.column()} : GridCell{-1, -1};
    if (shown != cursor_)
        syncViewToCursor();
}

// Takes in the moves Qt makes for the user. Moves by code return early, as their callers store the
// cursor and fire the signals. Other moves are either undone through syncViewToCursor or stored
// and reported.
void Grid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (settingCursor_)
        return;
    // A move away from an edit the cell refused: the edit is still open, and the cursor stays on it.
    if (editing_.isValid() && editing_ != current && indexWidget(editing_)) {
        // This moves the current index again from inside currentChanged; the nested call returns
        // at once because syncViewToCursor raises settingCursor_.
        syncViewToCursor();
        return;
    }
    GridCell now = current.isValid() ? GridCell{current.row(), current.column()} : GridCell{-1, -1};
    if (now == cursor_)
        return;
    // Fixed rows and columns are titles: the user cannot put the cursor there (code can).
    if (now.row >= 0 && (now.row < fixedRows() || now.col < fixedCols())) {
        syncViewToCursor();
        return;
    }
    GridCell old = cursor_;
    // As in moveCursorTo, the new cell is stored before the signals so that handlers read it.
    cursor_ = now;
    emit cursorMoved(now.row, now.col);
    if (now.col >= 0 && now.col != old.col)
        emit cursorEntersColumn(now.col);
}

// ---- styles --------------------------------------------------------------------------

void Grid::setBold(const GridRange& r, bool on) {
    // Each of these setters changes only its own fields of the style, so whatever else a cell was
    // given stays.
    model_->updateStyle(r, [on](GridModel::Style& s) { s.bold = on; });
}
void Grid::setUnderline(const GridRange& r, bool on) {
    model_->updateStyle(r, [on](GridModel::Style& s) { s.underline = on; });
}
void Grid::setFontName(const GridRange& r, const std::string& name) {
    model_->updateStyle(r, [&name](GridModel::Style& s) { s.fontName = name; });
}
void Grid::setFontSize(const GridRange& r, int points) {
    // 0 stands for the grid's own size, so a negative size falls back to it as well.
    model_->updateStyle(r, [points](GridModel::Style& s) { s.fontSize = std::max(points, 0); });
}
void Grid::setForeColor(const GridRange& r, int bgr) {
    // The many values that mean "the grid's own" are folded into one, so styles that look alike
    // also compare equal and can share an entry of the style table.
    if (rt::isDefaultColor(bgr))
        bgr = kGridDefaultColor;
    model_->updateStyle(r, [bgr](GridModel::Style& s) { s.fore = bgr; });
}
void Grid::setBackColor(const GridRange& r, int bgr) {
    if (rt::isDefaultColor(bgr))
        bgr = kGridDefaultColor;
    model_->updateStyle(r, [bgr](GridModel::Style& s) { s.back = bgr; });
}
void Grid::setAlignment(const GridRange& r, int code) {
    // A code outside 1–9 becomes 0, which aligns by kind: 4 for text, 6 for numbers.
    model_->updateStyle(r, [code](GridModel::Style& s) { s.align = code >= 1 && code <= 9 ? code : 0; });
}
void Grid::setReadOnly(const GridRange& r, bool on) {
    model_->updateStyle(r, [on](GridModel::Style& s) { s.readOnly = on; });
}
void Grid::setCellKind(const GridRange& r, CellKind kind, int decimals) {
    model_->updateStyle(r, [kind, decimals](GridModel::Style& s) {
        s.kind = int(kind);
        // Held within 0–15: a request for 20 decimals stores 15, and -1 stores 0.
        s.decimals = std::clamp(decimals, 0, 15);
    });
}

bool Grid::bold(int row, int col) const { return model_->style(row, col).bold; }
bool Grid::underline(int row, int col) const { return model_->style(row, col).underline; }
std::string Grid::fontName(int row, int col) const {
    const auto& n = model_->style(row, col).fontName;
    // An empty name in the style means the grid's font, so callers get a usable name either way.
    return n.empty() ? model_->defaultFontName : n;
}
int Grid::fontSize(int row, int col) const {
    int s = model_->style(row, col).fontSize;
    return s > 0 ? s : model_->defaultFontSize;
}
int Grid::foreColor(int row, int col) const {
    int c = model_->style(row, col).fore;
    return rt::isDefaultColor(c) ? 0x000000 : c;
}
int Grid::backColor(int row, int col) const {
    int c = model_->style(row, col).back;
    // A colour set on the cell wins even in the fixed rows and columns; only without one does a
    // title cell turn grey and any other white.
    if (!rt::isDefaultColor(c))
        return c;
    return row < fixedRows() || col < fixedCols() ? kGridFixedBack : kGridWhite;
}
int Grid::alignment(int row, int col) const { return model_->alignment(row, col); }
bool Grid::readOnly(int row, int col) const { return model_->style(row, col).readOnly; }

// ---- kinds ---------------------------------------------------------------------------

void Grid::setColumnKind(int col, CellKind kind, int decimals) {
    if (col < 0 || col >= colCount())
        return;
    // Applies to cells whose style has no kind of its own; one given by setCellKind stays in
    // force.
    auto& column = model_->columns()[size_t(col)];
    column.kind = int(kind);
    column.decimals = std::clamp(decimals, 0, 15);
    // The column record is changed behind the model's back, so the model's signal is sent from
    // here. With no rows there is no valid index to send.
    if (rowCount() > 0)
        emit model_->dataChanged(model_->index(0, col), model_->index(rowCount() - 1, col));
}
CellKind Grid::cellKind(int row, int col) const { return CellKind(model_->kindCode(row, col)); }
int Grid::decimals(int row, int col) const { return model_->decimals(row, col); }

void Grid::setColumnInputKind(int col, int inputKind) {
    // Anything but kDropDownListOnly is stored as kDropDownFree, so an input kind of 7 reads back
    // as 1.
    if (col >= 0 && col < colCount())
        model_->columns()[size_t(col)].inputKind = inputKind == kDropDownListOnly ? kDropDownListOnly : kDropDownFree;
}
int Grid::columnInputKind(int col) const {
    return col >= 0 && col < colCount() ? model_->columns()[size_t(col)].inputKind : kDropDownFree;
}
void Grid::setColumnNumbersOnly(int col, bool on) {
    if (col >= 0 && col < colCount())
        model_->columns()[size_t(col)].numbersOnly = on;
}
bool Grid::columnNumbersOnly(int col) const {
    return col >= 0 && col < colCount() && model_->columns()[size_t(col)].numbersOnly;
}
void Grid::setDropDownItems(const std::vector<std::string>& items) { model_->dropDownItems = items; }
const std::vector<std::string>& Grid::dropDownItems() const { return model_->dropDownItems; }

// ---- sizes ---------------------------------------------------------------------------

int Grid::columnWidth(int col) const {
    // A column outside the grid answers 0, the same as a hidden one.
    return col >= 0 && col < colCount() ? model_->columns()[size_t(col)].width : 0;
}

void Grid::setColumnWidth(int col, int px) {
    if (col < 0 || col >= colCount())
        return;   // callers set widths for more columns than some grids have
    // The model is written first because applyColumnToView reads the width back from it. Negative
    // widths become 0, which hides the column. No columnResized fires, as that signal is for the
    // user's drags.
    model_->columns()[size_t(col)].width = std::max(px, 0);
    applyColumnToView(col);
}

int Grid::rowHeight(int row) const { return model_->rowHeight(row); }

int Grid::heightShowingRows(int rows) const {
    // For 10 rows at the default 22 pixels, with the 6-pixel column handle and a frame 1 pixel
    // wide, this is 220 + 6 + 2 = 228.
    return rows * model_->defaultRowHeight + horizontalHeader()->height() + 2 * frameWidth();
}

void Grid::setRowHeight(int row, int px) {
    if (row < 0 || row >= rowCount())
        return;
    model_->setRowHeight(row, px);
    // The view gets the height the model now reports, not px itself.
    applyRowToView(row);
}

QRect Grid::cellRect(int row, int col) const {
    if (!model_->inside(row, col))
        return {};
    QRect r = visualRect(model_->index(row, col));   // covers the span of a merge
    if (!r.isValid())
        return {};
    // visualRect counts from the viewport, which starts inside the frame and below the column
    // handle. With a 1-pixel frame and the 6-pixel handle, a cell at (0, 22) there is at (1, 29)
    // in the grid.
    return QRect(viewport()->mapTo(this, r.topLeft()), r.size());
}

void Grid::setColumnTextRightInset(int col, int px) {
    // Only columns with an inset have an entry. Entries go by index, and insertColumn and
    // deleteColumn do not shift them.
    if (px > 0) textRightInsets_[col] = px;
    else textRightInsets_.erase(col);
    viewport()->update();
}

int Grid::columnTextRightInset(int col) const {
    const auto it = textRightInsets_.find(col);
    return it == textRightInsets_.end() ? 0 : it->second;
}

void Grid::setCellWrapsText(int row, int col, bool on) {
    if (on) wrappedCells_.insert({row, col});
    else wrappedCells_.erase({row, col});
    viewport()->update();
}

bool Grid::cellWrapsText(int row, int col) const { return wrappedCells_.count({row, col}) > 0; }

void Grid::applyColumnToView(int col) {
    int w = model_->columns()[size_t(col)].width;
    // Hiding, showing and resizing a section all fire sectionResized; the flag keeps the
    // constructor's handler from taking them for a drag.
    settingWidth_ = true;
    setColumnHidden(col, w == 0);
    if (w > 0)
        QTableView::setColumnWidth(col, w);
    settingWidth_ = false;
}

void Grid::applyRowToView(int row) {
    int h = model_->rowHeight(row);
    setRowHidden(row, h == 0);
    // The base class is named on purpose: Grid::setRowHeight would call this method again without
    // end. The same holds for setColumnWidth in applyColumnToView.
    if (h > 0)
        QTableView::setRowHeight(row, h);
}

void Grid::applyMergesToView() {
    // Spans the model no longer has would stay in the view if the old ones were not dropped first.
    clearSpans();
    for (const auto& m : model_->merges())
        setSpan(m.row, m.col, m.rows, m.cols);
}

void Grid::applyShapeToView() {
    for (int c = 0; c < colCount(); ++c)
        applyColumnToView(c);
    // Rows of the default height are skipped to spare long grids the work, which relies on the
    // vertical header already giving them that height.
    for (int r = 0; r < rowCount(); ++r)
        if (model_->rowHeight(r) != model_->defaultRowHeight)
            applyRowToView(r);
    applyMergesToView();
}

// ---- merges --------------------------------------------------------------------------

bool Grid::merge(const GridRange& r) {
    // The model judges the range first; a merge it refuses leaves the view's spans as they were.
    if (!model_->merge(r))
        return false;
    // Qt adds no span for a single cell and prints a warning when asked to.
    if (r.rows > 1 || r.cols > 1)
        setSpan(r.row, r.col, r.rows, r.cols);
    return true;
}

void Grid::unmergeAll() {
    model_->unmergeAll();
    clearSpans();
    viewport()->update();
}

std::optional<GridRange> Grid::mergeAt(int row, int col) const { return model_->mergeAt(row, col); }

// ---- totals and formulas -------------------------------------------------------------

void Grid::setColumnTotal(int col, int firstRow, int lastRow, int targetRow) {
    // The braces fill Total by position, so the order of its fields matters here.
    model_->setTotal(GridModel::Total{col, firstRow, lastRow, targetRow});
}
void Grid::removeColumnTotal(int col) { model_->removeTotal(col); }
void Grid::recalc() { model_->recalcAll(); }
bool Grid::setFormula(int target, int a, char op, int b) {
    // Formula declares op last, while this method takes it between the operands, hence the changed
    // order.
    return model_->setFormula(GridModel::Formula{target, a, b, op});
}
void Grid::clearFormula(int target) { model_->clearFormula(target); }

// ---- content files -------------------------------------------------------------------

std::string Grid::contentJson() const { return model_->toJson(); }

bool Grid::setContentJson(const std::string& json) {
    bool ok = false;
    GridCell before = changeModelHoldingCursor([&] { ok = model_->fromJson(json); });
    // Runs whether or not the text was accepted, so view and cursor match the model in either
    // case. Only the return value tells the caller of a failure.
    applyShapeToView();
    fixCursor(before, false);
    return ok;
}

bool Grid::saveContent(const std::string& path) const { return rt::writeAll(path, contentJson()); }

bool Grid::loadContent(const std::string& path) {
    auto bytes = rt::readAll(path);
    // A file that cannot be read returns false before the grid is touched.
    return bytes && setContentJson(*bytes);
}

// ---- print settings ------------------------------------------------------------------

void Grid::setPrintTitle(const std::string& text, const std::string& font, int points) {
    print_.title = text;
    // The title is replaced each time, even by an empty one, while an empty font or a size of 0 or
    // less keeps the earlier setting: 宋体 at 16 points in a new grid.
    if (!font.empty())
        print_.titleFont = font;
    if (points > 0)
        print_.titleSize = points;
}
void Grid::setPrintMargins(const std::array<int, 7>& margins) { print_.margins = margins; }
void Grid::setPrintMargin(int index1Based, int value) {
    // Positions count from 1, so 3 sets margins[2], the top margin. Others are ignored.
    if (index1Based >= 1 && index1Based <= 7)
        print_.margins[size_t(index1Based - 1)] = value;
}
void Grid::setPrintOption(int option, int value) { print_.options[option] = value; }
int Grid::printOption(int option) const {
    auto it = print_.options.find(option);
    // An option never set reads as 0, and looking it up adds no entry.
    return it == print_.options.end() ? 0 : it->second;
}
const GridPrintSettings& Grid::printSettings() const { return print_; }

void Grid::bringToFront() {
    // A stacked widget shows one page at a time, so raising the grid would not bring its page up;
    // the stack has to switch to it.
    if (auto* stack = qobject_cast<QStackedWidget*>(parentWidget())) {
        stack->setCurrentWidget(this);
        return;
    }
    raise();
}

} // namespace rt
