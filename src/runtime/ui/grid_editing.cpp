// Grid editing: the in-place editors, the hand-over of an open edit before another control acts,
// the refusal of a text a number cell cannot take, and the Delete key's clearing of a cell.
#include "runtime/ui/grid.h"

#include "runtime/data/text_helpers.h"
#include "runtime/ui/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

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

Grid::~Grid() { forgetEditingGrid(this); }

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

} // namespace rt
