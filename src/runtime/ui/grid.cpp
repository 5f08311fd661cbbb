// The grid widget: a QTableView kept in step with GridModel, plus the cursor,
// editing rules and the events callers connect to.
#include "runtime/ui/grid.h"

#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/colors.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid_delegate.h"
#include "runtime/ui/keys.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <vector>

namespace rt {

namespace {

// Grids with a cell editor open, so a click or shortcut elsewhere in their window finds them.
std::vector<Grid*>& editingGrids() {
    static std::vector<Grid*> grids;
    return grids;
}

void forgetEditingGrid(Grid* g) { std::erase(editingGrids(), g); }

// The grids of `window` (every grid for null) with an edit open, held so that a grid closed by
// what another one's hand-over set off is passed over.
std::vector<QPointer<Grid>> editingGridsOf(const QWidget* window) {
    std::vector<QPointer<Grid>> out;
    for (Grid* g : editingGrids())
        if (!window || g->window() == window) out.emplace_back(g);
    return out;
}

bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_AltGr: case Qt::Key_Meta:
    case Qt::Key_Super_L: case Qt::Key_Super_R: case Qt::Key_CapsLock: case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

// A button that takes no focus (a tool button, a button drawn by the skin on its window, a menu)
// acts without the editor ever losing the focus, so the edit would still be open when the action
// reads the grid. One filter on the application sees every press and shortcut before the control
// it is meant for, and hands the open edits of that control's window over first.
class PendingEditFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (!editingGrids().empty())
                if (auto* w = qobject_cast<QWidget*>(watched); w && !commitBefore(w)) {
                    // The edit was refused: the click must not act on the value the cell kept,
                    // neither as it is pressed nor as it is let go.
                    refusedPress_ = w;
                    return true;
                }
            break;
        case QEvent::MouseButtonRelease:
            if (refusedPress_ && watched == refusedPress_) {
                refusedPress_ = nullptr;
                return true;
            }
            break;
        case QEvent::Shortcut:
            // A shortcut acts on the window that has the keyboard.
            if (!editingGrids().empty())
                if (QWidget* active = QApplication::activeWindow(); active && !commitCellEdits(active)) return true;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A press inside the grid itself (its editor, its cells, its scroll bars) is the grid's own
    // business; a press in another window (the editor's drop-down list, a dialog) is not this window's.
    // False when a grid refused its edit.
    static bool commitBefore(QWidget* target) {
        QPointer<QWidget> pressed = target;
        bool handed = true;
        for (const QPointer<Grid>& g : editingGridsOf(target->window()))
            if (g && pressed && g != pressed && !g->isAncestorOf(pressed)) {
                g->commitEdit();
                if (g && g->editRefused()) handed = false;
            }
        return handed;
    }

    QPointer<QWidget> refusedPress_;
};

void watchForPendingEdits() {
    static PendingEditFilter* filter = nullptr;
    if (filter || !qApp) return;
    filter = new PendingEditFilter;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

// The text box of an in-place editor: a line editor itself or the one inside an editable list.
QLineEdit* editorLine(QWidget* editor) {
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return line;
    if (auto* box = qobject_cast<QComboBox*>(editor))
        return box->lineEdit();
    return nullptr;
}

} // namespace

Grid::Grid(QWidget* parent, const std::string& objectName) : QTableView(parent), model_(new GridModel(this)) {
    if (!objectName.empty())
        setObjectName(QString::fromStdString(objectName));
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
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setFixedHeight(6);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(80);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (settingWidth_ || col < 0 || col >= model_->cols())
            return;
        model_->columns()[size_t(col)].width = size;
        emit columnResized(col);
    });
    connect(model_, &QAbstractItemModel::columnsInserted, this, [this](const QModelIndex&, int first, int last) {
        for (int c = first; c <= last; ++c)
            applyColumnToView(c);
    });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { applyShapeToView(); });
}

Grid::~Grid() { forgetEditingGrid(this); }

// A model change moves Qt's current index on its own; those moves are not the user's and must not
// reach the cursor. The caller puts the cursor back from the cell returned, once the view has the
// new shape.
template <class Change>
GridCell Grid::changeModelHoldingCursor(Change change) {
    GridCell before = cursor_;
    settingCursor_ = true;
    change();
    settingCursor_ = false;
    return before;
}

void Grid::copyFrom(const Grid& other) {
    if (&other == this)
        return;
    GridCell before = changeModelHoldingCursor([&] { model_->assign(*other.model_); });
    print_ = other.print_;
    setTabKeyNavigation(model_->editable);
    applyShapeToView();
    fixCursor(before, false);
}

QWidget* Grid::makeHiddenClone(QWidget* parent) const {
    auto* copy = new Grid(parent);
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
    for (int r = old; r < model_->rows(); ++r)
        if (model_->rowHeight(r) != model_->defaultRowHeight)
            applyRowToView(r);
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
    v.kind = CellKind(model_->kindCode(row, col));
    v.decimals = model_->decimals(row, col);
    v.checked = model_->checked(row, col);
    return v;
}

void Grid::setCellWithKind(int row, int col, const GridCellValue& value) {
    if (!model_->inside(row, col))
        return;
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
    row = std::clamp(row, 0, rowCount());
    GridCell before = changeModelHoldingCursor([&] { model_->insertRowAt(row); });
    applyMergesToView();
    model_->setText(row, 0, firstCellText);
    fixCursor(before, false);
}

void Grid::deleteRow(int row) {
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
        row = col = -1;
    }
    moveCursorTo(row, col);
}

void Grid::moveCursorTo(int row, int col) {
    GridCell want{row, col};
    if (want == cursor_)
        return;
    // Rows added since the last layout are not yet in the scroll range; laid out first, the view
    // can scroll a new last row wholly into sight instead of stopping at the old end.
    if (row >= 0)
        executeDelayedItemsLayout();
    settingCursor_ = true;
    if (row < 0)
        selectionModel()->clearCurrentIndex();
    else
        selectionModel()->setCurrentIndex(model_->index(row, col), QItemSelectionModel::ClearAndSelect);
    settingCursor_ = false;
    GridCell old = cursor_;
    cursor_ = want;
    emit cursorMoved(row, col);
    if (col != old.col && col >= 0)
        emit cursorEntersColumn(col);
}

void Grid::setCursorMoveGuard(CursorMoveGuard guard) { moveGuard_ = std::move(guard); }

bool Grid::userMayMoveTo(const QModelIndex& to, bool sameCellCounts) {
    if (!moveGuard_ || !to.isValid() || editRefused())
        return true;
    const GridCell target{to.row(), to.column()};
    if ((target == cursor_ && !sameCellCounts) || target.row < fixedRows() || target.col < fixedCols())
        return true;
    // The guard may ask through a modal question; the grid outlives it only if nobody closed it.
    QPointer<Grid> self(this);
    const bool may = moveGuard_(cursor_.row, target.row);
    return may && self;
}

// Keys, Tab and the step after an edit move the cursor through here: a refused move stays put.
QModelIndex Grid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex to = QTableView::moveCursor(action, modifiers);
    if (!userMayMoveTo(to, false))
        return currentIndex();
    return to;
}

// After rows or columns come and go the cursor keeps its place where it can:
// a deleted row moves it to the same row index (the last row past the end),
// column 0; with no data row left there is no cursor.
void Grid::fixCursor(const GridCell& before, bool afterRowDelete) {
    GridCell want = before;
    if (before.row >= 0) {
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
        if (before != want)
            emit cursorMoved(-1, -1);
        return;
    }
    settingCursor_ = true;
    selectionModel()->setCurrentIndex(model_->index(want.row, want.col), QItemSelectionModel::ClearAndSelect);
    settingCursor_ = false;
    cursor_ = want;
    if (before != want) {
        emit cursorMoved(want.row, want.col);
        if (want.col != before.col)
            emit cursorEntersColumn(want.col);
    }
}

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
    settingCursor_ = true;
    QTableView::focusInEvent(e);
    settingCursor_ = false;
    QModelIndex cur = currentIndex();
    GridCell shown = cur.isValid() ? GridCell{cur.row(), cur.column()} : GridCell{-1, -1};
    if (shown != cursor_)
        syncViewToCursor();
}

void Grid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (settingCursor_)
        return;
    // A move away from an edit the cell refused: the edit is still open, and the cursor stays on it.
    if (editing_.isValid() && editing_ != current && indexWidget(editing_)) {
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
    cursor_ = now;
    emit cursorMoved(now.row, now.col);
    if (now.col >= 0 && now.col != old.col)
        emit cursorEntersColumn(now.col);
}

// ---- styles --------------------------------------------------------------------------

void Grid::setBold(const GridRange& r, bool on) {
    model_->updateStyle(r, [on](GridModel::Style& s) { s.bold = on; });
}
void Grid::setUnderline(const GridRange& r, bool on) {
    model_->updateStyle(r, [on](GridModel::Style& s) { s.underline = on; });
}
void Grid::setFontName(const GridRange& r, const std::string& name) {
    model_->updateStyle(r, [&name](GridModel::Style& s) { s.fontName = name; });
}
void Grid::setFontSize(const GridRange& r, int points) {
    model_->updateStyle(r, [points](GridModel::Style& s) { s.fontSize = std::max(points, 0); });
}
void Grid::setForeColor(const GridRange& r, int bgr) {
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
    model_->updateStyle(r, [code](GridModel::Style& s) { s.align = code >= 1 && code <= 9 ? code : 0; });
}
void Grid::setReadOnly(const GridRange& r, bool on) {
    model_->updateStyle(r, [on](GridModel::Style& s) { s.readOnly = on; });
}
void Grid::setCellKind(const GridRange& r, CellKind kind, int decimals) {
    model_->updateStyle(r, [kind, decimals](GridModel::Style& s) {
        s.kind = int(kind);
        s.decimals = std::clamp(decimals, 0, 15);
    });
}

bool Grid::bold(int row, int col) const { return model_->style(row, col).bold; }
bool Grid::underline(int row, int col) const { return model_->style(row, col).underline; }
std::string Grid::fontName(int row, int col) const {
    const auto& n = model_->style(row, col).fontName;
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
    auto& column = model_->columns()[size_t(col)];
    column.kind = int(kind);
    column.decimals = std::clamp(decimals, 0, 15);
    if (rowCount() > 0)
        emit model_->dataChanged(model_->index(0, col), model_->index(rowCount() - 1, col));
}
CellKind Grid::cellKind(int row, int col) const { return CellKind(model_->kindCode(row, col)); }
int Grid::decimals(int row, int col) const { return model_->decimals(row, col); }

void Grid::setColumnInputKind(int col, int inputKind) {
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

// ---- editing -------------------------------------------------------------------------

// Tab walks the cells of a grid that takes input; a grid nobody types into hands Tab on to the
// window's next control, so the keyboard is not caught in it (with no cursor, Tab would land on
// a title cell again and again).
void Grid::setEditable(bool on) {
    model_->editable = on;
    setTabKeyNavigation(on);
}
bool Grid::editable() const { return model_->editable; }
void Grid::setColumnEditable(int col, bool on) {
    if (col >= 0 && col < colCount())
        model_->columns()[size_t(col)].editable = on;
}
bool Grid::columnEditable(int col) const {
    return col >= 0 && col < colCount() && model_->columns()[size_t(col)].editable;
}
void Grid::allowEditCursorCell(bool on) {
    if (cursor_.row >= 0)
        model_->setLocked(cursor_.row, cursor_.col, !on);
}
bool Grid::cellEditable(int row, int col) const { return model_->mayEdit(row, col); }

bool Grid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    bool starting = index.isValid() && state() != EditingState &&
                    (trigger == AllEditTriggers || (editTriggers() & trigger));
    if (!starting || !(model_->flags(index) & Qt::ItemIsEditable))
        return QTableView::edit(index, trigger, event);
    bool cancel = false;
    emit editStarting(index.row(), index.column(), &cancel);
    if (cancel)
        return false;
    editStartText_ = model_->text(index.row(), index.column());
    // As in a spreadsheet: a typed key replaces the cell's text, F2 or a double click edits it
    // with the cursor at its end. The delegate selects the text before the key reaches it.
    typedEdit_ = trigger == AnyKeyPressed && event && event->type() == QEvent::KeyPress;
    bool opened = QTableView::edit(index, trigger, event);
    const bool typed = typedEdit_;
    typedEdit_ = false;
    if (opened) {
        editing_ = index;
        watchForPendingEdits();
        if (std::find(editingGrids().begin(), editingGrids().end(), this) == editingGrids().end())
            editingGrids().push_back(this);
        if (!typed)
            if (QLineEdit* line = editorLine(indexWidget(index))) {
                line->deselect();
                line->end(false);
            }
    }
    return opened;
}

bool Grid::commitEdit() {
    QWidget* editor = editing_.isValid() ? indexWidget(editing_) : nullptr;
    if (!editor) {
        // The editor went with its row or a reset of the model: nothing is pending any more.
        forgetEditingGrid(this);
        return false;
    }
    // The keyboard stays with the grid when it was in the editor (also in the text box of a list),
    // as it does when the user ends the edit with Enter.
    QWidget* focus = QApplication::focusWidget();
    const bool hadFocus = focus && (focus == editor || editor->isAncestorOf(focus));
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (editing_.isValid())
        return false;  // refused: the editor is still open
    if (hadFocus && !hasFocus()) setFocus(Qt::OtherFocusReason);
    return true;
}

bool commitCellEdits(const QWidget* window) {
    bool handed = true;
    for (const QPointer<Grid>& g : editingGridsOf(window))
        if (g) {
            g->commitEdit();
            if (g && g->editRefused()) handed = false;
        }
    return handed;
}

bool Grid::editRefused() const {
    QWidget* editor = editing_.isValid() ? indexWidget(editing_) : nullptr;
    return editor && refusesText(editor);
}

bool Grid::cellTakesNumbers(int row, int col) const {
    return CellKind(model_->kindCode(row, col)) == CellKind::Numeric || columnNumbersOnly(col);
}

bool Grid::refusesText(QWidget* editor) const {
    if (!editing_.isValid())
        return false;
    if (!cellTakesNumbers(editing_.row(), editing_.column()))
        return false;
    const QLineEdit* line = editorLine(editor);
    if (!line)
        return false;
    // A text left as the cell showed it (a shown "1,234.50", say) is no new input to refuse.
    const std::string text = line->text().toStdString();
    return text != editStartText_ && text.find_first_not_of(" \t") != std::string::npos && !isPlainNumber(text);
}

void Grid::tellRefusal() {
    if (refusalQueued_ || tellingRefusal_)
        return;
    refusalQueued_ = true;
    // Told once the event that tried to end the edit is over: a click that took the focus from the
    // editor tries again as it lands, and one message does for both.
    QTimer::singleShot(0, this, [this] {
        refusalQueued_ = false;
        QPointer<QWidget> editor = editing_.isValid() ? indexWidget(editing_) : nullptr;
        if (!editor || !refusesText(editor))
            return;
        // The box takes the focus from the editor, which would end the edit once more.
        tellingRefusal_ = true;
        messageBox(kNotANumberMessage, "", kIconWarning);
        tellingRefusal_ = false;
        if (editor) {
            editor->setFocus(Qt::OtherFocusReason);
            if (QLineEdit* line = editorLine(editor)) line->selectAll();
        }
    });
}

void Grid::commitData(QWidget* editor) {
    // The cell keeps its value: nothing of a refused text reaches the model.
    if (editor && editing_.isValid() && editor == indexWidget(editing_) && refusesText(editor)) {
        tellRefusal();
        return;
    }
    QTableView::commitData(editor);
}

void Grid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // However the edit was to end (Enter, Tab, the focus leaving, a hand-over), a refused text stays
    // in its editor for the person to mend; only Esc gives it up.
    if (editor && hint != QAbstractItemDelegate::RevertModelCache && editing_.isValid() &&
        editor == indexWidget(editing_) && refusesText(editor)) {
        tellRefusal();
        return;
    }
    QPersistentModelIndex was = editing_;
    editing_ = QModelIndex();
    forgetEditingGrid(this);
    QTableView::closeEditor(editor, hint);
    if (!was.isValid())
        return;
    int r = was.row(), c = was.column();
    if (model_->text(r, c) != editStartText_) {
        typedInto_ = true;
        emit cellEdited(r, c);
    }
    emit editEnded(r, c);
}

void Grid::toggleCheck(int row, int col) {
    if (!model_->inside(row, col) || cellKind(row, col) != CellKind::Check || !model_->mayEdit(row, col))
        return;
    setChecked(row, col, !checked(row, col));
}

// ---- input events --------------------------------------------------------------------

void Grid::keyPressEvent(QKeyEvent* e) {
    // Open before the key came: the key is one the editor left unused. (A key that opens an edit
    // is passed on to the new editor and reported here as unused too.)
    const bool fromEditor = state() == EditingState;
    if (int vk = rt::vkFromEvent(e))
        emit keyDown(vk);
    if (int code = rt::charCodeFromEvent(e))
        emit charTyped(code);
    if (cursor_.row >= 0 && state() != EditingState) {
        auto kind = cellKind(cursor_.row, cursor_.col);
        if (e->key() == Qt::Key_Space && kind == CellKind::Check) {
            toggleCheck(cursor_.row, cursor_.col);
            e->accept();
            return;
        }
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
            (kind == CellKind::Button || kind == CellKind::Activate)) {
            emit cellActivated(cursor_.row, cursor_.col);
            e->accept();
            return;
        }
        if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier && deleteClearsCell_) {
            clearCursorCellByUser();
            e->accept();
            return;
        }
    }
    QTableView::keyPressEvent(e);
    // A key the editor left unused goes on to the window, whose own keys (F1 and the like) may act
    // on what the grid holds: the edit is handed over first. A modifier pressed alone is part of
    // typing and leaves the edit open.
    // A refused hand-over keeps the key from the window too.
    if (fromEditor && !e->isAccepted() && state() == EditingState && !isModifierKey(e->key()) && !commitEdit() &&
        editRefused())
        e->accept();
}

void Grid::wheelEvent(QWheelEvent* e) {
    emit wheelTurned(e->angleDelta().y());
    QTableView::wheelEvent(e);
}

void Grid::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->position().y() < pinnedCaptionHeight() || pressRefused_) return e->accept();
    if (editRefused()) {
        tellRefusal();
        return e->accept();
    }
    QModelIndex at = indexAt(e->position().toPoint());
    QTableView::mouseDoubleClickEvent(e);
    // A double click that is the first press on its cell goes through the press, which the guard
    // may refuse.
    if (at.isValid() && !pressRefused_)
        emit cellDoubleClicked(at.row(), at.column(), int(e->position().x()), int(e->position().y()));
}

void Grid::mousePressEvent(QMouseEvent* e) {
    // A click on another cell would end an edit the cell refused.
    if (editRefused()) {
        tellRefusal();
        return e->accept();
    }
    // A click on the kept captions is on a caption, not on the row scrolled under it.
    if (e->position().y() < pinnedCaptionHeight()) {
        pressRow_ = pressCol_ = -1;
        return e->accept();
    }
    QModelIndex at = indexAt(e->position().toPoint());
    pressRefused_ = false;
    // The view moves its current cell to the one pressed with any button, so every press is asked
    // about; only the left one also chooses the cursor's own cell again.
    if (!userMayMoveTo(at, e->button() == Qt::LeftButton)) {
        pressRefused_ = true;
        pressRow_ = pressCol_ = -1;
        return e->accept();
    }
    pressRow_ = at.isValid() ? at.row() : -1;
    pressCol_ = at.isValid() ? at.column() : -1;
    const GridCell before = cursor_;
    QTableView::mousePressEvent(e);
    // A click on the cell that already holds the cursor is a choice of that cell all the same:
    // callers refill what belongs to the chosen row just as after a move.
    if (e->button() == Qt::LeftButton && at.isValid() && before == cursor_ &&
        cursor_ == GridCell{at.row(), at.column()})
        emit cursorMoved(cursor_.row, cursor_.col);
}

// The menu a right press opens belongs to the row pressed: once the guard kept the cursor where it
// was, a menu would act on the row the person just declined to leave.
bool Grid::viewportEvent(QEvent* e) {
    if (e->type() == QEvent::ContextMenu && pressRefused_ &&
        static_cast<QContextMenuEvent*>(e)->reason() == QContextMenuEvent::Mouse) {
        e->accept();
        return true;
    }
    return QTableView::viewportEvent(e);
}

void Grid::setDeleteKeyClearsCell(bool on) { deleteClearsCell_ = on; }

// Delete on a cell that may be edited empties it as an edit of the user's would: the same
// start, change and end signals, so windows recount what depends on the cell.
void Grid::clearCursorCellByUser() {
    const int r = cursor_.row, c = cursor_.col;
    if (!model_->inside(r, c) || !model_->mayEdit(r, c) || model_->text(r, c).empty())
        return;
    const CellKind kind = cellKind(r, c);
    if (kind == CellKind::Check || kind == CellKind::Button || kind == CellKind::Activate ||
        kind == CellKind::Picture)
        return;
    bool cancel = false;
    emit editStarting(r, c, &cancel);
    if (cancel || !model_->inside(r, c))
        return;
    setText(r, c, "");
    typedInto_ = true;
    emit cellEdited(r, c);
    emit editEnded(r, c);
}

// ---- caption rows kept in place ----------------------------------------------------------------
//
// The caption rows are rows of the grid, so scrolling took them away with the rows under them and
// a long list showed columns without titles. While the view is scrolled they are drawn again over
// its top, and the band they stand in behaves as the captions, not as the rows it hides.

int Grid::pinnedCaptionHeight() const {
    const int fixed = std::min(model_->fixedRows, model_->rows());
    if (fixed <= 0 || verticalOffset() <= 0) return 0;
    int h = 0;
    for (int r = 0; r < fixed; ++r)
        if (!verticalHeader()->isSectionHidden(r)) h += verticalHeader()->sectionSize(r);
    return std::min(h, viewport()->height());
}

void Grid::paintEvent(QPaintEvent* e) {
    QTableView::paintEvent(e);
    const int pinned = pinnedCaptionHeight();
    if (pinned <= 0) return;
    QPainter p(viewport());
    p.setClipRect(QRect(0, 0, viewport()->width(), pinned));
    p.fillRect(QRect(0, 0, viewport()->width(), pinned), viewport()->palette().brush(viewport()->backgroundRole()));
    QStyleOptionViewItem base;
    initViewItemOption(&base);
    base.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    const QColor gridColor = QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &base, this)));
    const int fixed = std::min(model_->fixedRows, model_->rows());
    auto rowTop = [&](int row) {
        int y = 0;
        for (int r = 0; r < row; ++r)
            if (!verticalHeader()->isSectionHidden(r)) y += verticalHeader()->sectionSize(r);
        return y;
    };
    for (int r = 0; r < fixed; ++r) {
        if (verticalHeader()->isSectionHidden(r)) continue;
        for (int c = 0; c < model_->cols(); ++c) {
            if (isColumnHidden(c) || columnWidth(c) <= 0) continue;
            GridRange cell{r, c, 1, 1};
            if (const auto merged = model_->mergeAt(r, c)) {
                // A merge is drawn once, from its first cell, over the caption rows it spans.
                if (merged->col != c || std::max(merged->row, 0) != r) continue;
                cell = *merged;
            }
            const int last = std::min(cell.lastRow(), fixed - 1);
            int w = 0;
            for (int k = cell.col; k <= cell.lastCol() && k < model_->cols(); ++k)
                if (!isColumnHidden(k)) w += columnWidth(k);
            const int top = rowTop(cell.row);
            const QRect rect(columnViewportPosition(cell.col), top, w, rowTop(last + 1) - top);
            if (rect.isEmpty() || rect.right() < 0 || rect.left() > viewport()->width()) continue;
            QStyleOptionViewItem opt = base;
            opt.rect = showGrid() ? rect.adjusted(0, 0, -1, -1) : rect;
            itemDelegate()->paint(&p, opt, model_->index(cell.row, cell.col));
            if (showGrid()) {
                p.setPen(gridColor);
                p.drawLine(rect.topRight(), rect.bottomRight());
                p.drawLine(rect.bottomLeft(), rect.bottomRight());
            }
        }
    }
}

void Grid::scrollContentsBy(int dx, int dy) {
    const bool pinnedBefore = pinnedCaptionHeight() > 0;
    QTableView::scrollContentsBy(dx, dy);
    // The view moves its pixels by the scroll: the captions drawn over its top moved with them.
    if (pinnedBefore || pinnedCaptionHeight() > 0) viewport()->update();
}

void Grid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QTableView::scrollTo(index, hint);
    if (!index.isValid() || index.row() < model_->fixedRows) return;
    // A row scrolled into sight under the kept captions is still hidden: scroll on until it
    // stands below them.
    for (int guard = 0; guard < model_->rows(); ++guard) {
        const int pinned = pinnedCaptionHeight();
        QScrollBar* bar = verticalScrollBar();
        if (pinned <= 0 || visualRect(index).top() >= pinned || bar->value() <= bar->minimum()) break;
        const int step = verticalScrollMode() == ScrollPerItem ? 1 : pinned - visualRect(index).top();
        bar->setValue(bar->value() - step);
    }
}

void Grid::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() == Qt::NoButton && e->position().y() < pinnedCaptionHeight()) return e->accept();
    // A drag takes the cursor along from cell to cell: each step is a move the guard may refuse,
    // and a refused one ends the drag.
    if (e->buttons() & Qt::LeftButton) {
        if (pressRefused_) return e->accept();
        if (!userMayMoveTo(indexAt(e->position().toPoint()), false)) {
            pressRefused_ = true;
            return e->accept();
        }
    }
    QTableView::mouseMoveEvent(e);
}

void Grid::mouseReleaseEvent(QMouseEvent* e) {
    if (pressRefused_) {
        // The release of a refused press or drag: no click, no tick, no activation.
        if (state() == DragSelectingState) setState(NoState);
        return e->accept();
    }
    if (e->position().y() < pinnedCaptionHeight() && pressRow_ < 0) return e->accept();
    QModelIndex at = indexAt(e->position().toPoint());
    QTableView::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton || !at.isValid() || at.row() != pressRow_ || at.column() != pressCol_)
        return;
    auto kind = cellKind(at.row(), at.column());
    if (kind == CellKind::Check)
        toggleCheck(at.row(), at.column());
    else if (kind == CellKind::Button || kind == CellKind::Activate)
        emit cellActivated(at.row(), at.column());
}

// ---- sizes ---------------------------------------------------------------------------

int Grid::columnWidth(int col) const {
    return col >= 0 && col < colCount() ? model_->columns()[size_t(col)].width : 0;
}

void Grid::setColumnWidth(int col, int px) {
    if (col < 0 || col >= colCount())
        return;   // callers set widths for more columns than some grids have
    model_->columns()[size_t(col)].width = std::max(px, 0);
    applyColumnToView(col);
}

int Grid::rowHeight(int row) const { return model_->rowHeight(row); }

int Grid::heightShowingRows(int rows) const {
    return rows * model_->defaultRowHeight + horizontalHeader()->height() + 2 * frameWidth();
}

void Grid::setRowHeight(int row, int px) {
    if (row < 0 || row >= rowCount())
        return;
    model_->setRowHeight(row, px);
    applyRowToView(row);
}

QRect Grid::cellRect(int row, int col) const {
    if (!model_->inside(row, col))
        return {};
    QRect r = visualRect(model_->index(row, col));   // covers the span of a merge
    if (!r.isValid())
        return {};
    return QRect(viewport()->mapTo(this, r.topLeft()), r.size());
}

void Grid::setColumnTextRightInset(int col, int px) {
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
    settingWidth_ = true;
    setColumnHidden(col, w == 0);
    if (w > 0)
        QTableView::setColumnWidth(col, w);
    settingWidth_ = false;
}

void Grid::applyRowToView(int row) {
    int h = model_->rowHeight(row);
    setRowHidden(row, h == 0);
    if (h > 0)
        QTableView::setRowHeight(row, h);
}

void Grid::applyMergesToView() {
    clearSpans();
    for (const auto& m : model_->merges())
        setSpan(m.row, m.col, m.rows, m.cols);
}

void Grid::applyShapeToView() {
    for (int c = 0; c < colCount(); ++c)
        applyColumnToView(c);
    for (int r = 0; r < rowCount(); ++r)
        if (model_->rowHeight(r) != model_->defaultRowHeight)
            applyRowToView(r);
    applyMergesToView();
}

// ---- merges --------------------------------------------------------------------------

bool Grid::merge(const GridRange& r) {
    if (!model_->merge(r))
        return false;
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
    model_->setTotal(GridModel::Total{col, firstRow, lastRow, targetRow});
}
void Grid::removeColumnTotal(int col) { model_->removeTotal(col); }
void Grid::recalc() { model_->recalcAll(); }
bool Grid::setFormula(int target, int a, char op, int b) {
    return model_->setFormula(GridModel::Formula{target, a, b, op});
}
void Grid::clearFormula(int target) { model_->clearFormula(target); }

// ---- content files -------------------------------------------------------------------

std::string Grid::contentJson() const { return model_->toJson(); }

bool Grid::setContentJson(const std::string& json) {
    bool ok = false;
    GridCell before = changeModelHoldingCursor([&] { ok = model_->fromJson(json); });
    applyShapeToView();
    fixCursor(before, false);
    return ok;
}

bool Grid::saveContent(const std::string& path) const { return rt::writeAll(path, contentJson()); }

bool Grid::loadContent(const std::string& path) {
    auto bytes = rt::readAll(path);
    return bytes && setContentJson(*bytes);
}

// ---- print settings ------------------------------------------------------------------

void Grid::setPrintTitle(const std::string& text, const std::string& font, int points) {
    print_.title = text;
    if (!font.empty())
        print_.titleFont = font;
    if (points > 0)
        print_.titleSize = points;
}
void Grid::setPrintMargins(const std::array<int, 7>& margins) { print_.margins = margins; }
void Grid::setPrintMargin(int index1Based, int value) {
    if (index1Based >= 1 && index1Based <= 7)
        print_.margins[size_t(index1Based - 1)] = value;
}
void Grid::setPrintOption(int option, int value) { print_.options[option] = value; }
int Grid::printOption(int option) const {
    auto it = print_.options.find(option);
    return it == print_.options.end() ? 0 : it->second;
}
const GridPrintSettings& Grid::printSettings() const { return print_; }

void Grid::bringToFront() {
    if (auto* stack = qobject_cast<QStackedWidget*>(parentWidget())) {
        stack->setCurrentWidget(this);
        return;
    }
    raise();
}

} // namespace rt
